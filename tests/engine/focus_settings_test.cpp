#include "focus_settings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <limits>

#include "diffraction.h"
#include "dof_answer.h"
#include "number_text.h"
#include "scene_answer.h"
#include "tables.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

FocusRequest Request(double focalLengthMm, double cocMm, double nearWanted, double farWanted,
                     DistanceUnits units = DistanceUnits::Metres,
                     StopSeries series = StopSeries::Third) {
    FocusRequest request;
    request.focalLengthMm = focalLengthMm;
    request.circleOfConfusionMm = cocMm;
    request.units = units;
    request.nearWanted = nearWanted;
    request.farWanted = farWanted;
    request.series = series;
    return request;
}

}  // namespace

TEST(SeriesMarks, SeriesAscendFromF1ToF128AndFullStopsAreTheChartsRows) {
    EXPECT_EQ(SeriesMarks(StopSeries::Full).size(), 15u);
    EXPECT_EQ(SeriesMarks(StopSeries::Half).size(), 29u);
    EXPECT_EQ(SeriesMarks(StopSeries::Third).size(), 43u);
    for (const StopSeries series : {StopSeries::Full, StopSeries::Half, StopSeries::Third}) {
        const std::vector<double>& marks = SeriesMarks(series);
        EXPECT_EQ(marks.front(), 1);
        EXPECT_EQ(marks.back(), 128);
        for (std::size_t i = 1; i < marks.size(); ++i) EXPECT_LT(marks[i - 1], marks[i]);
    }
    for (int i = 0; i < FStopTable::COUNT; ++i) {
        EXPECT_EQ(SeriesMarks(StopSeries::Full)[static_cast<std::size_t>(i)], FStopTable::At(i));
    }
}

TEST(FocusSettings, HandCheckedValuesBitForBit) {
    // 50 mm, 0.03 mm, 2 m to 5 m: focus 2.857 m, exact f/12.72, third-stop mark f/13.
    const FocusAnswer closed = ComputeFocusSettings(Request(50, 0.03, 2, 5));
    EXPECT_EQ(closed.refusal, FocusRefusal::None);
    EXPECT_EQ(closed.focus, 2.8571428571428572);
    EXPECT_EQ(closed.fNumberExact, 12.722646310432573);
    EXPECT_EQ(closed.fNumber, 13);
    EXPECT_EQ(closed.nearLimit, 1.9870049873825186);
    EXPECT_EQ(closed.farLimit, 5.0831088293600351);
    // Diffraction at the effective f-number: m = 0.0178, f/13 works as f/13.23.
    EXPECT_EQ(closed.airyMm, AIRY_DIAMETER_PER_F_NUMBER_MM * (13 * (1 + 0.05 / (closed.focus - 0.05))));
    EXPECT_FALSE(closed.diffraction);
    EXPECT_NEAR(closed.diffractionLimitFNumber, 22.354694485842025 / (1 + 0.05 / 2.80714), 1e-5);

    // 3 m to infinity: focus 6 m, exact f/14.01, mark f/16, sharp to infinity.
    const FocusAnswer open = ComputeFocusSettings(Request(50, 0.03, 3, INF));
    EXPECT_EQ(open.focus, 6);
    EXPECT_EQ(open.fNumberExact, 14.00560224089636);
    EXPECT_EQ(open.fNumber, 16);
    EXPECT_EQ(open.farLimit, INF);

    // 1 m to infinity, focused at 2 m: the sharpest f-number sqrt(1.25 mm / AIRY), f/30.52, with
    // a blur of sqrt(2) x the Airy disk there at its effective f-number, 59.4 um; the mark f/45
    // that holds the range is past the diffraction limit.
    const FocusAnswer deep = ComputeFocusSettings(Request(50, 0.03, 1, INF));
    EXPECT_NEAR(deep.optimumFNumber, 30.5196, 0.00005);
    EXPECT_NEAR(deep.optimumBlurMm, 0.0594076, 0.0000005);
    EXPECT_EQ(deep.optimumMark, 32);
    EXPECT_EQ(deep.fNumber, 45);
    EXPECT_TRUE(deep.diffraction);

    // The same lens and range in feet: the same focus and f-numbers up to rounding.
    const double metre = 1000 / MM_PER_FOOT;
    const FocusAnswer feet = ComputeFocusSettings(Request(50, 0.03, 2 * metre, 5 * metre,
                                                          DistanceUnits::Feet));
    EXPECT_NEAR(feet.focus / metre, 2.857142857, 1e-9);
    EXPECT_NEAR(feet.fNumberExact, 12.7226463, 1e-6);
    EXPECT_EQ(feet.fNumber, 13);
}

TEST(FocusSettings, SharpestFNumberAndDiffractionLimitAtTheEffectiveFNumber) {
    struct Case {
        double focalLengthMm;
        double near;
        double far;
        double sharpest;          // N = sqrt((B - A) / (A + B) f^2 / (AIRY s))
        double diffractionLimit;  // to set on the lens: 0.03 mm / AIRY / (1 + m)
    };
    const Case cases[] = {
        {24, 1.5, INF, 11.96, 22.18},   // at distance as the image-side rule, within 1 %
        {100, 0.5, 0.55, 26.03, 18.09}, // close up they part: f/32.17 by the image-side spread
        {100, 0.3, 0.35, 42.12, 15.44}, // focused at 0.323 m, m = 0.45: f/22.35 works as f/32.4
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.focalLengthMm);
        const FocusAnswer answer = ComputeFocusSettings(Request(c.focalLengthMm, 0.03, c.near, c.far));
        EXPECT_NEAR(answer.optimumFNumber, c.sharpest, 0.005);
        EXPECT_NEAR(answer.diffractionLimitFNumber, c.diffractionLimit, 0.005);
    }
}

TEST(FocusSettings, TheMarkHoldsTheRangeAndTheMarkBeforeItDoesNot) {
    struct Range {
        double nearWanted;
        double farWanted;
    };
    const double lenses[] = {14, 24, 50, 85, 135, 300};
    const Range ranges[] = {{0.5, 0.6}, {1, 2}, {2, 5}, {3, INF}, {5, 50}, {10, INF}, {40, INF}};
    int held = 0;
    for (const DistanceUnits units : {DistanceUnits::Metres, DistanceUnits::Feet}) {
        for (const StopSeries series : {StopSeries::Full, StopSeries::Half, StopSeries::Third}) {
            const std::vector<double>& marks = SeriesMarks(series);
            for (const double lens : lenses) {
                for (const Range& range : ranges) {
                    // Feet: a range three times as deep in number.
                    const double scale = units == DistanceUnits::Feet ? 3 : 1;
                    const double nearWanted = scale * range.nearWanted;
                    const double farWanted = scale * range.farWanted;
                    const FocusRequest request =
                        Request(lens, 0.02, nearWanted, farWanted, units, series);
                    const FocusAnswer answer = ComputeFocusSettings(request);
                    SCOPED_TRACE(testing::Message() << lens << " mm, " << nearWanted << " to "
                                                    << farWanted);
                    if (answer.refusal == FocusRefusal::NoMarkHolds) {
                        EXPECT_GT(answer.fNumberExact, 64);  // only the long lenses close up
                        continue;
                    }
                    ASSERT_EQ(answer.refusal, FocusRefusal::None) << answer.message;
                    EXPECT_GE(answer.fNumber, answer.fNumberExact);
                    EXPECT_LE(answer.nearLimit, nearWanted);
                    EXPECT_GE(answer.farLimit, farWanted);
                    ++held;
                    std::size_t at = 0;
                    while (marks[at] != answer.fNumber) ++at;
                    if (at == 0) continue;
                    const double f = InChartUnits(lens, units);
                    const double c = InChartUnits(0.02, units);
                    const SharpZone before = ComputeSharpZone(f, c, marks[at - 1], answer.focus);
                    EXPECT_TRUE(before.nearLimit > nearWanted || before.farLimit < farWanted);
                }
            }
        }
    }
    EXPECT_GT(held, 150);  // the table is not all refusals
}

TEST(FocusSettings, RefusalsSayWhichAndWhy) {
    struct Case {
        FocusRequest request;
        FocusRefusal refusal;
        const char* message;
    };
    const Case cases[] = {
        {Request(50, 0.03, 0.05, 5), FocusRefusal::NearNotBeyondFocalLength,
         "the near limit 0.05 metres is not beyond the focal length 50 mm: a lens cannot be "
         "sharp that near"},
        {Request(50, 0.03, 5, 2), FocusRefusal::NearNotBeforeFar,
         "the near limit 5 metres is not before the far limit 2 metres: the near limit comes "
         "first"},
        {Request(50, 0.03, 3, 3), FocusRefusal::NearNotBeforeFar,
         "the near limit 3 metres is not before the far limit 3 metres: the near limit comes "
         "first"},
        {Request(50, 0.03, 0.3, INF), FocusRefusal::NoMarkHolds,
         "no f-number up to f/128 holds 0.3 metres to infinity sharp: it takes f/151.515; "
         "focus stacking can do it"},
        {Request(50, 0.03, 1, INF, DistanceUnits::Metres, StopSeries::Full), FocusRefusal::None,
         ""},
    };
    for (const Case& c : cases) {
        const FocusAnswer answer = ComputeFocusSettings(c.request);
        EXPECT_EQ(answer.refusal, c.refusal);
        EXPECT_EQ(answer.message, c.message);
    }
    // Refused for having no mark, the rest of the answer still stands.
    const FocusAnswer tooDeep = ComputeFocusSettings(Request(50, 0.03, 0.3, INF));
    EXPECT_EQ(tooDeep.focus, 0.6);
    EXPECT_TRUE(std::isnan(tooDeep.fNumber));
    EXPECT_FALSE(std::isnan(tooDeep.optimumFNumber));
}

TEST(FocusSettings, SharpZoneReachesInfinityFromTheHyperfocalDistanceOn) {
    const double f = 0.05, c = 0.00003, n = 8;
    const double hyperfocal = ComputeHyperfocal(f, c, n);
    EXPECT_EQ(ComputeSharpZone(f, c, n, hyperfocal).farLimit, INF);
    EXPECT_EQ(ComputeSharpZone(f, c, n, 2 * hyperfocal).farLimit, INF);
    const SharpZone inside = ComputeSharpZone(f, c, n, 5);
    EXPECT_EQ(inside.farLimit, ComputeFocusLimits(f, c, n, 5).farLimitFt);
    EXPECT_EQ(inside.nearLimit, ComputeFocusLimits(f, c, n, 5).nearLimitFt);
}

// Where to focus, from the sensor: the answer fed back to the depth of field from the sensor
// holds the wanted range at its mark and not at the mark before; the lens-side answer for the
// same typed numbers, read from the sensor, does not hold them.
TEST(FocusSettings, FromTheSensorTheAnswerHoldsTheRangeFromTheSensor) {
    struct Range {
        double focalLengthMm;
        double near;
        double far;
    };
    const Range ranges[] = {{50, 0.29, 0.31}, {50, 0.3, 0.4},   {100, 0.5, 0.55},
                            {100, 1, 1.2},    {24, 1.5, INF},   {35, 2, 10},
                            {85, 0.9, 1.0}};
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.focalLengthMm << " mm, " << r.near << " to " << r.far);
        FocusRequest request = Request(r.focalLengthMm, 0.03, r.near, r.far);
        request.from = DistanceOrigin::Sensor;
        const FocusAnswer answer = ComputeFocusSettings(request);
        ASSERT_EQ(answer.refusal, FocusRefusal::None) << answer.message;
        const auto fromSensor = [&](double fNumber) {
            return ComputeDofAnswer(r.focalLengthMm, 0.03, fNumber, answer.focus,
                                    DistanceUnits::Metres, DistanceOrigin::Sensor);
        };
        const DofAnswer at = fromSensor(answer.fNumber);
        EXPECT_LE(at.nearLimit, r.near * (1 + 1e-12));
        EXPECT_GE(at.farLimit, r.far * (1 - 1e-12));
        EXPECT_NEAR(at.nearLimit, answer.nearLimit, r.near * 1e-9);
        // The exact f-number gives the range itself.
        const DofAnswer exact = fromSensor(answer.fNumberExact);
        EXPECT_NEAR(exact.nearLimit, r.near, r.near * 1e-9);
        if (!std::isinf(r.far)) {
            EXPECT_NEAR(exact.farLimit, r.far, r.far * 1e-9);
        }
        // The mark before it does not hold the range.
        const std::vector<double>& marks = SeriesMarks(StopSeries::Third);
        const auto mark = std::find(marks.begin(), marks.end(), answer.fNumber);
        ASSERT_NE(mark, marks.begin());
        const DofAnswer before = fromSensor(*(mark - 1));
        EXPECT_TRUE(before.nearLimit > r.near || before.farLimit < r.far);
        // The same numbers planned from the lens and then read from the sensor fall short.
        const FocusAnswer lensSide = ComputeFocusSettings(Request(r.focalLengthMm, 0.03, r.near, r.far));
        const DofAnswer misread = ComputeDofAnswer(r.focalLengthMm, 0.03, lensSide.fNumberExact,
                                                   lensSide.focus, DistanceUnits::Metres,
                                                   DistanceOrigin::Sensor);
        EXPECT_TRUE(misread.nearLimit > r.near || misread.farLimit < r.far);
    }
    // The title and the JSON say so.
    FocusRequest request = Request(100, 0.03, 0.5, 0.55);
    request.from = DistanceOrigin::Sensor;
    StringChartSink text;
    ASSERT_TRUE(WriteFocusAnswers({request}, {ComputeFocusSettings(request)}, AnswerFormat::Text, text));
    EXPECT_NE(text.text().find("wanted sharp from 0.500 m to 0.550 m from the sensor plane\r\n"),
              std::string::npos) << text.text();
    StringChartSink json;
    ASSERT_TRUE(WriteFocusAnswers({request}, {ComputeFocusSettings(request)}, AnswerFormat::Json, json));
    EXPECT_NE(json.text().find("\"units\": \"metres\",\r\n    \"from\": \"sensor\",\r\n"),
              std::string::npos) << json.text();

    // 100 mm cannot hold anything from 0.3 m from the sensor: it focuses no nearer than 0.4 m.
    FocusRequest tooNear = Request(100, 0.03, 0.3, 0.5);
    tooNear.from = DistanceOrigin::Sensor;
    const FocusAnswer refused = ComputeFocusSettings(tooNear);
    EXPECT_EQ(refused.refusal, FocusRefusal::NearerThanTheLensFocuses);
    EXPECT_NE(refused.message.find("at least 0.4 metres"), std::string::npos) << refused.message;
}

// An exact f-number on a mark but for rounding noise takes that mark, whose limits hold the range
// as written; one truly above the mark takes the next. 50 mm, 0.025 mm, 3.15 m to infinity needs
// f/16 exactly (computed as 16.000000000000004, its hyperfocal distance 6.3 m a hair beyond the
// focus). The pair around the edge of the noise moves the near limit wanted by a tenth of it,
// and by ten times it.
TEST(FocusSettings, AnExactFNumberOnAMarkButForRoundingNoiseTakesThatMark) {
    const double onMark = 3.15;
    const struct {
        double focalLengthMm;
        double cocMm;
        double nearWanted;
        DistanceUnits units;
        StopSeries series;
        double mark;
    } cases[] = {
        {50, 0.025, onMark, DistanceUnits::Metres, StopSeries::Full, 16},
        {50, 0.025, 3.14, DistanceUnits::Metres, StopSeries::Full, 22},  // f/16.05: truly beyond
        {50, 0.025, onMark * (1 - ROUNDING_NOISE / 10), DistanceUnits::Metres, StopSeries::Full, 16},
        {50, 0.025, onMark * (1 - ROUNDING_NOISE * 10), DistanceUnits::Metres, StopSeries::Full, 22},
        // f/25 in third stops, computed as 25 with a far limit short of infinity.
        {55, 0.08, 0.78375, DistanceUnits::Metres, StopSeries::Third, 25},
        // In feet: 400 mm and 0.025 mm hold 5250 feet to infinity at f/2.
        {400, 0.025, 5250, DistanceUnits::Feet, StopSeries::Full, 2},
    };
    for (const auto& c : cases) {
        const FocusAnswer answer = ComputeFocusSettings(
            Request(c.focalLengthMm, c.cocMm, c.nearWanted, INF, c.units, c.series));
        SCOPED_TRACE(testing::Message() << c.focalLengthMm << " mm, " << c.cocMm << " mm, "
                                        << std::setprecision(17) << c.nearWanted);
        ASSERT_EQ(answer.refusal, FocusRefusal::None) << answer.message;
        EXPECT_EQ(answer.fNumber, c.mark) << answer.fNumberExact;
        // The limits reported hold the range as written.
        EXPECT_LE(answer.nearLimit, c.nearWanted);
        EXPECT_EQ(answer.farLimit, INF);
    }
}
