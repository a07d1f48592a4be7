#include "focus_stack.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "dof_answer.h"
#include "dof_formulas.h"
#include "number_text.h"
#include "scene_answer.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

StackRequest Request(double focalLengthMm, double fNumber, double cocMm, double nearWanted,
                     double farWanted, double overlapPercent = 0,
                     DistanceUnits units = DistanceUnits::Metres) {
    StackRequest request;
    request.focalLengthMm = focalLengthMm;
    request.fNumber = fNumber;
    request.circleOfConfusionMm = cocMm;
    request.units = units;
    request.nearWanted = nearWanted;
    request.farWanted = farWanted;
    request.overlapPercent = overlapPercent;
    return request;
}

class FrameList final : public StackFrameSink {
public:
    explicit FrameList(std::int64_t stopAfter = -1) : stopAfter_(stopAfter) {}
    bool Begin(std::int64_t frameCount) override {
        announced = frameCount;
        return true;
    }
    bool Frame(const StackFrame& frame) override {
        frames.push_back(frame);
        return static_cast<std::int64_t>(frames.size()) != stopAfter_;
    }
    std::int64_t announced = -1;
    std::vector<StackFrame> frames;

private:
    std::int64_t stopAfter_;
};

std::vector<StackFrame> Frames(const StackRequest& request) {
    FrameList list;
    const StackPlan plan = PlanFocusStack(request, &list);
    EXPECT_EQ(plan.refusal, StackRefusal::None) << plan.message;
    EXPECT_EQ(list.announced, plan.frameCount);
    EXPECT_EQ(static_cast<std::int64_t>(list.frames.size()), plan.frameCount);
    return list.frames;
}

// Units in the last place between two doubles of the same sign.
double Ulps(double a, double b) {
    return std::fabs(a - b) / (std::nextafter(b, INF) - b);
}

}  // namespace

TEST(FocusStack, HandCheckedPlans) {
    // 24 mm, f/8, 0.03 mm, to 0.5 m: focused at about 2424, 813.4 and 492.6 mm.
    const std::vector<StackFrame> wide = Frames(Request(24, 8, 0.03, 0.5, INF));
    ASSERT_EQ(wide.size(), 3u);
    EXPECT_EQ(wide[0].focus, 2.4240000000000004);  // the hyperfocal distance
    EXPECT_NEAR(wide[1].focus, 0.8134, 0.00005);
    EXPECT_NEAR(wide[2].focus, 0.4926, 0.00005);
    EXPECT_EQ(wide[0].nearLimit, 1.2120000000000002);
    for (std::size_t i = 0; i < wide.size(); ++i) EXPECT_EQ(wide[i].frame, std::int64_t(i + 1));

    // 150 mm, f/8, 0.019 mm, 0.45 m to infinity: 201 frames, whatever the unit (a rule of
    // thumb says 165).
    const StackRequest close = Request(150, 8, 0.019, 0.45, INF);
    EXPECT_EQ(PlanFocusStack(close).frameCount, 201);
    const double metre = 1000 / MM_PER_FOOT;
    EXPECT_EQ(PlanFocusStack(Request(150, 8, 0.019, 0.45 * metre, INF, 0, DistanceUnits::Feet))
                  .frameCount,
              201);

    // 2 m to 5 m with the 24 mm lens: one frame holds it.
    const std::vector<StackFrame> one = Frames(Request(24, 8, 0.03, 2, 5));
    ASSERT_EQ(one.size(), 1u);
    EXPECT_GE(one[0].farLimit, 5);
    EXPECT_LE(one[0].nearLimit, 2);
}

TEST(FocusStack, FramesMeetWithoutGapsFromTheWantedFarToTheWantedNear) {
    const StackRequest requests[] = {
        Request(24, 8, 0.03, 0.5, INF),     Request(150, 8, 0.019, 0.45, INF),
        Request(12, 1.4, 0.005, 0.2, 1000), Request(24, 32, 0.03, 0.45, 20),
        Request(50, 2.8, 0.03, 0.3, 5, 0, DistanceUnits::Feet),
        Request(100, 2.8, 0.03, 0.1001, 0.3),  // macro: thousands of frames
        Request(12, 1.4, 0.019, 0.2, 1e15),  // far wanted far beyond the hyperfocal distance
    };
    for (const StackRequest& request : requests) {
        SCOPED_TRACE(testing::Message() << request.focalLengthMm << " mm f/" << request.fNumber
                                        << ", " << request.nearWanted << " to "
                                        << request.farWanted);
        const std::vector<StackFrame> frames = Frames(request);
        ASSERT_FALSE(frames.empty());
        EXPECT_GE(frames.front().farLimit, request.farWanted);
        EXPECT_LE(frames.back().nearLimit, request.nearWanted);
        if (frames.size() > 1) {
            EXPECT_GT(frames[frames.size() - 2].nearLimit, request.nearWanted);
        }
        double worst = 0;
        for (std::size_t i = 1; i < frames.size(); ++i) {
            // Each far limit reaches the previous near limit, past it by rounding alone.
            ASSERT_GE(frames[i].farLimit, frames[i - 1].nearLimit) << "frame " << i + 1;
            worst = std::max(worst, Ulps(frames[i].farLimit, frames[i - 1].nearLimit));
            EXPECT_LT(frames[i].nearLimit, frames[i].focus);
            EXPECT_LT(frames[i].focus, frames[i].farLimit);
        }
        EXPECT_LE(worst, 8);
    }
}

TEST(FocusStack, OverlapNeverTakesFewerFramesAndOverlapsByItsShare) {
    const StackRequest lenses[] = {Request(24, 8, 0.03, 0.5, INF),
                                   Request(150, 8, 0.019, 0.45, INF),
                                   Request(50, 4, 0.02, 1, 10),
                                   Request(100, 2.8, 0.03, 0.2, 0.5)};
    for (const StackRequest& lens : lenses) {
        std::int64_t previous = 0;
        for (const double overlap : {0.0, 10.0, 30.0, 50.0, 90.0}) {
            StackRequest request = lens;
            request.overlapPercent = overlap;
            const std::int64_t count = PlanFocusStack(request).frameCount;
            EXPECT_GE(count, previous) << lens.focalLengthMm << " mm, " << overlap << "%";
            previous = count;
        }
    }
    // 30%: each next far limit lies 30% of the previous frame's depth (in dioptres) inside it.
    const std::vector<StackFrame> frames = Frames(Request(50, 4, 0.02, 1, 10, 30));
    ASSERT_GT(frames.size(), 2u);
    for (std::size_t i = 2; i < frames.size(); ++i) {
        const double nearDioptres = 1 / frames[i - 1].nearLimit;
        const double depth = nearDioptres - 1 / frames[i - 1].farLimit;
        EXPECT_NEAR((nearDioptres - 1 / frames[i].farLimit) / depth, 0.3, 1e-12);
    }
}

TEST(FocusStack, Refusals) {
    struct Case {
        StackRequest request;
        StackRefusal refusal;
        const char* message;
    };
    const Case cases[] = {
        {Request(50, 8, 0.03, 0.05, INF), StackRefusal::NearNotBeyondFocalLength,
         "the near limit 0.05 metres is not beyond the focal length 50 mm: a lens cannot be "
         "sharp that near"},
        {Request(50, 8, 0.03, 5, 5), StackRefusal::NearNotBeforeFar,
         "the near limit 5 metres is not before the far limit 5 metres: the near limit comes "
         "first"},
        {Request(50, 8, 0.03, 1, INF, 91), StackRefusal::OverlapOutOfRange,
         "the overlap 91% is not from 0 to 90%"},
        {Request(50, 8, 0.03, 1, INF, -1), StackRefusal::OverlapOutOfRange,
         "the overlap -1% is not from 0 to 90%"},
        {Request(50, 8, 0.03, 1, INF, std::nan("")), StackRefusal::OverlapOutOfRange,
         "the overlap nan% is not from 0 to 90%"},
        // A very long lens, stopped down, with a tiny circle of confusion: millions of frames.
        {Request(1000, 1, 0.0001, 1.5, INF), StackRefusal::TooManyFrames,
         "the plan needs more than 1000000 frames: take a smaller aperture (a larger "
         "f-number) or a nearer limit farther from the lens"},
        // A near limit a hair beyond the focal length: the frames stop getting nearer.
        {Request(50, 8, 0.03, 0.0500000000000001, INF), StackRefusal::Incomputable,
         "the plan cannot be computed in double precision: the frames stop getting nearer at "
         "frame 3261 (the numbers are too large or too small, or the near limit too close to "
         "the focal length)"},
        // Lengths whose squares overflow.
        {Request(1e200, 8, 0.03, 1e199, INF), StackRefusal::Incomputable,
         "the plan cannot be computed in double precision: the frames stop getting nearer at "
         "frame 1 (the numbers are too large or too small, or the near limit too close to the "
         "focal length)"},
    };
    for (const Case& c : cases) {
        FrameList list;
        const StackPlan plan = PlanFocusStack(c.request, &list);
        EXPECT_EQ(plan.refusal, c.refusal) << c.message;
        EXPECT_EQ(plan.message, c.message);
        EXPECT_EQ(plan.frameCount, 0);
        EXPECT_EQ(list.announced, -1);  // nothing handed over
        EXPECT_TRUE(list.frames.empty());
    }
}

TEST(FocusStack, TheSinkCanStopThePlan) {
    FrameList list(2);
    const StackPlan plan = PlanFocusStack(Request(150, 8, 0.019, 0.45, INF), &list);
    EXPECT_TRUE(plan.stopped);
    EXPECT_EQ(plan.frameCount, 201);
    EXPECT_EQ(list.frames.size(), 2u);
}

// From the sensor, the camera fixed: each frame's limits, measured from the sensor as the dof
// answer from the sensor gives them at that focus, meet the next frame's; the plan is never
// shorter than the same numbers typed as lens distances would need, and a near limit within
// four focal lengths of the sensor is refused.
TEST(FocusStack, FromTheSensorTheFramesMeetFromTheSensorsSide) {
    struct Range {
        double focalLengthMm;
        double fNumber;
        double near;
        double far;
    };
    const Range ranges[] = {{100, 8, 0.4, 0.5},  {50, 5.6, 0.21, 0.3}, {100, 2.8, 1, 1.2},
                            {24, 8, 0.5, INF},   {35, 11, 0.3, 2},     {200, 4, 0.81, 1}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.focalLengthMm << " mm f/" << r.fNumber << ", "
                                        << r.near << " to " << r.far);
        StackRequest request = Request(r.focalLengthMm, r.fNumber, 0.03, r.near, r.far);
        request.from = DistanceOrigin::Sensor;
        FrameList list;
        const StackPlan plan = PlanFocusStack(request, &list);
        ASSERT_EQ(plan.refusal, StackRefusal::None) << plan.message;
        ASSERT_FALSE(list.frames.empty());
        EXPECT_GE(list.frames.front().farLimit, r.far);
        EXPECT_LE(list.frames.back().nearLimit, r.near);
        for (std::size_t i = 0; i < list.frames.size(); ++i) {
            const StackFrame& frame = list.frames[i];
            const DofAnswer check = ComputeDofAnswer(r.focalLengthMm, 0.03, r.fNumber,
                                                     frame.focus, DistanceUnits::Metres,
                                                     DistanceOrigin::Sensor);
            EXPECT_NEAR(check.nearLimit, frame.nearLimit, frame.nearLimit * 1e-9) << i;
            if (!std::isinf(frame.farLimit)) {
                EXPECT_NEAR(check.farLimit, frame.farLimit, frame.farLimit * 1e-9) << i;
            }
            if (i > 0) {
                EXPECT_GE(frame.farLimit, list.frames[i - 1].nearLimit) << i;
            }
        }
        const StackPlan lensSide = PlanFocusStack(Request(r.focalLengthMm, r.fNumber, 0.03,
                                                          r.near, r.far));
        EXPECT_GE(plan.frameCount, lensSide.frameCount);
    }
    // The title and the JSON say where the distances are measured from; from the lens, neither.
    StackRequest macro = Request(100, 8, 0.03, 0.4, 0.5);
    macro.from = DistanceOrigin::Sensor;
    StringChartSink text;
    WriteStackPlan(macro, StackFormat::Text, text);
    EXPECT_NE(text.text().find("sharp from 0.400 m to 0.500 m from the sensor plane\r\n"),
              std::string::npos) << text.text();
    StringChartSink json;
    WriteStackPlan(macro, StackFormat::Json, json);
    EXPECT_NE(json.text().find("  \"units\": \"metres\",\r\n  \"from\": \"sensor\",\r\n"),
              std::string::npos) << json.text();
    macro.from = DistanceOrigin::Lens;
    StringChartSink lens;
    WriteStackPlan(macro, StackFormat::Json, lens);
    EXPECT_EQ(lens.text().find("from"), std::string::npos);

    StackRequest tooNear = Request(100, 8, 0.03, 0.3, 0.5);
    tooNear.from = DistanceOrigin::Sensor;
    const StackPlan refused = PlanFocusStack(tooNear);
    EXPECT_EQ(refused.refusal, StackRefusal::NearerThanTheLensFocuses);
    EXPECT_NE(refused.message.find("at least 0.4 metres"), std::string::npos) << refused.message;
}

// A frame whose near limit reaches the wanted one but for rounding noise is the last, and is
// written as reaching it; one truly short of it is not. 35 mm, f/2, 0.04 mm: the frame focused
// at the hyperfocal distance, 15.3475 m, is sharp from 7.67375 m (computed 7.673750000000002).
TEST(FocusStack, AFrameShortOfTheNearLimitByRoundingNoiseAloneIsTheLast) {
    const double onLimit = 7.67375;
    const struct {
        double nearWanted;
        std::size_t frames;
    } cases[] = {
        {onLimit, 1},
        {7.67, 2},
        {onLimit * (1 - ROUNDING_NOISE / 10), 1},
        {onLimit * (1 - ROUNDING_NOISE * 10), 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nearWanted);
        const std::vector<StackFrame> frames = Frames(Request(35, 2, 0.04, c.nearWanted, INF));
        ASSERT_EQ(frames.size(), c.frames);
        EXPECT_LE(frames.back().nearLimit, c.nearWanted);
    }
}
