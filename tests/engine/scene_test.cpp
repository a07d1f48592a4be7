/*
 * Checks the numbers behind the focus answers: pixel pitch, sensor sizes, diffraction, the marks
 * of each stop series and the sharp zone. ComputeFocusSettings brings these together: from a lens,
 * a circle of confusion and a wanted range it gives the focus distance, the exact f-number needed,
 * the first mark of the series that holds the range, and the limits at that mark. Many values are
 * compared with EXPECT_EQ, so even a reordering of the arithmetic that changes the last bit fails
 * here.
 */
#include "scene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "sensor_presets.h"
#include "tables.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// The first four arguments are all doubles, so a swapped pair still compiles. The focal length and
// the circle are in millimetres, but the wanted range is in the chosen units, metres unless
// stated.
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

TEST(PixelCircleOfConfusion, TwoPixelPitchesOfTheSensor) {
    // 45 MP on full frame: pitch 4.38 um, circle of confusion 0.00876 mm.
    const SensorPreset* fullFrame = FindSensorPreset("full-frame");
    ASSERT_NE(fullFrame, nullptr);
    // The pitch is the side of a square pixel: the square root of 36 x 24 / 45,000,000 is 0.00438
    // mm.
    const double pitch = PixelPitchMm(fullFrame->widthMm, fullFrame->heightMm, 45);
    EXPECT_EQ(pitch, 0.0043817804600413289);
    EXPECT_EQ(PixelCircleOfConfusionMm(pitch), 0.0087635609200826577);
    EXPECT_EQ(MicrometresToMillimetres(4.38), 0.00438);
}

TEST(PixelCircleOfConfusion, EveryFormatHasItsSizeAndOnlyDigitalOnesPixels) {
    struct Size {
        const char* name;
        double widthMm;
        double heightMm;
        bool digital;
    };
    // Width is the longer side. The 4x5 row is named in inches: 5 x 25.4 = 127 and 4 x 25.4 =
    // 101.6.
    const Size sizes[] = {{"compact", 6.17, 4.55, true},    {"one-inch", 13.2, 8.8, true},
                          {"four-thirds", 17.3, 13, true},  {"aps-c-canon", 22.3, 14.9, true},
                          {"aps-c", 23.6, 15.7, true},      {"full-frame", 36, 24, true},
                          {"medium-format", 44, 33, true}, {"6x6", 56, 56, false},
                          {"6x7", 70, 56, false},           {"4x5", 127, 101.6, false}};
    // The loop looks up the listed names only, so this count is what makes a newly added preset
    // fail until it has a row here.
    ASSERT_EQ(SensorPresetCount(), static_cast<int>(std::size(sizes)));
    for (const Size& size : sizes) {
        const SensorPreset* preset = FindSensorPreset(size.name);
        ASSERT_NE(preset, nullptr) << size.name;
        EXPECT_EQ(preset->widthMm, size.widthMm) << size.name;
        EXPECT_EQ(preset->heightMm, size.heightMm) << size.name;
        EXPECT_EQ(HasPixels(*preset), size.digital) << size.name;
    }
}

TEST(Diffraction, LimitAndAiryDisk) {
    volatile double factor = 2.44;  // formed at run time, not folded by the compiler
    EXPECT_EQ(AIRY_DIAMETER_PER_F_NUMBER_MM, factor * DIFFRACTION_WAVELENGTH_MM);
    // The limit grows in proportion to the circle: 22.35 x 0.02 / 0.03 = 14.90.
    EXPECT_NEAR(DiffractionLimitFNumber(0.03), 22.35, 0.005);
    EXPECT_NEAR(DiffractionLimitFNumber(0.02), 14.90, 0.005);
    EXPECT_EQ(AiryDiskMm(16), AIRY_DIAMETER_PER_F_NUMBER_MM * 16);
    // Diffraction takes over past the limit, not at a mark below it.
    EXPECT_FALSE(DiffractionTakesOver(22, 0.03));
    EXPECT_TRUE(DiffractionTakesOver(25, 0.03));
    EXPECT_TRUE(DiffractionTakesOver(16, 0.02));
}

TEST(SeriesMarks, SeriesAscendFromF1ToF128AndFullStopsAreTheChartsRows) {
    // Two full stops double the f-number, so f/1 to f/128 spans 14 stops. With both ends counted
    // that makes 14 + 1, 2 x 14 + 1 and 3 x 14 + 1 marks.
    EXPECT_EQ(SeriesMarks(StopSeries::Full).size(), 15u);
    EXPECT_EQ(SeriesMarks(StopSeries::Half).size(), 29u);
    EXPECT_EQ(SeriesMarks(StopSeries::Third).size(), 43u);
    for (const StopSeries series : {StopSeries::Full, StopSeries::Half, StopSeries::Third}) {
        const std::vector<double>& marks = SeriesMarks(series);
        EXPECT_EQ(marks.front(), 1);
        EXPECT_EQ(marks.back(), 128);
        // Strictly less, so a mark listed twice fails too; the search for the first mark that
        // holds a range depends on this order.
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
    EXPECT_EQ(closed.airyMm, AIRY_DIAMETER_PER_F_NUMBER_MM * 13);
    EXPECT_FALSE(closed.diffraction);
    EXPECT_EQ(closed.diffractionLimitFNumber, 22.354694485842025);

    // 3 m to infinity: focus 6 m, exact f/14.01, mark f/16, sharp to infinity.
    const FocusAnswer open = ComputeFocusSettings(Request(50, 0.03, 3, INF));
    // With the far limit at infinity the focus is twice the near limit. The formula for a finite
    // range would divide infinity by infinity, so this case needs its own path to a finite answer.
    EXPECT_EQ(open.focus, 6);
    EXPECT_EQ(open.fNumberExact, 14.00560224089636);
    EXPECT_EQ(open.fNumber, 16);
    EXPECT_EQ(open.farLimit, INF);

    // 1 m to infinity: the sharpest f-number about f/31.3 with a blur of about 59.4 um;
    // the mark f/45 that holds the range is past the diffraction limit.
    const FocusAnswer deep = ComputeFocusSettings(Request(50, 0.03, 1, INF));
    EXPECT_EQ(deep.optimumFNumber, 31.312442517257896);
    EXPECT_EQ(deep.optimumBlurMm, 0.059427089339529504);
    // Two separate answers: f/32 is the mark beside the optimum of 31.3, while the range needs
    // about f/42.7, whose next third-stop mark is f/45.
    EXPECT_EQ(deep.optimumMark, 32);
    EXPECT_EQ(deep.fNumber, 45);
    EXPECT_TRUE(deep.diffraction);

    // The same lens and range in feet: the same focus and f-numbers up to rounding.
    const double metre = 1000 / MM_PER_FOOT;
    // Near, not equal: 2 m becomes about 6.56 feet, and the conversion rounds differently from the
    // calculation in metres. The mark still has to be exactly 13.
    const FocusAnswer feet = ComputeFocusSettings(Request(50, 0.03, 2 * metre, 5 * metre,
                                                          DistanceUnits::Feet));
    EXPECT_NEAR(feet.focus / metre, 2.857142857, 1e-9);
    EXPECT_NEAR(feet.fNumberExact, 12.7226463, 1e-6);
    EXPECT_EQ(feet.fNumber, 13);
}

TEST(FocusSettings, TheMarkHoldsTheRangeAndTheMarkBeforeItDoesNot) {
    struct Range {
        double nearWanted;
        double farWanted;
    };
    const double lenses[] = {14, 24, 50, 85, 135, 300};
    const Range ranges[] = {{0.5, 0.6}, {1, 2}, {2, 5}, {3, INF}, {5, 50}, {10, INF}, {40, INF}};
    // Counts the combinations that got a mark, out of 2 units x 3 series x 6 lenses x 7 ranges =
    // 252.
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
                    // Having no mark is the one refusal allowed in this table; any other one stops
                    // the test at the assertion below.
                    if (answer.refusal == FocusRefusal::NoMarkHolds) {
                        EXPECT_GT(answer.fNumberExact, 64);  // only the long lenses close up
                        continue;
                    }
                    ASSERT_EQ(answer.refusal, FocusRefusal::None) << answer.message;
                    // Limits that just touch the wanted range count as holding it, and an infinite
                    // far limit passes because infinity >= infinity.
                    EXPECT_GE(answer.fNumber, answer.fNumberExact);
                    EXPECT_LE(answer.nearLimit, nearWanted);
                    EXPECT_GE(answer.farLimit, farWanted);
                    ++held;
                    std::size_t at = 0;
                    while (marks[at] != answer.fNumber) ++at;
                    // At f/1 there is no earlier mark to compare with.
                    if (at == 0) continue;
                    // ComputeSharpZone needs the lens, the circle and the focus in one unit, so
                    // millimetres are converted to the unit of the request. The Ft in the limits'
                    // names does not mean feet here: in a metric request they are metres.
                    const double f = InChartUnits(lens, units);
                    const double c = InChartUnits(0.02, units);
                    const FocusLimits before = ComputeSharpZone(f, c, marks[at - 1], answer.focus);
                    // Losing either end is enough. Together with the checks above this shows that
                    // the answer is the smallest mark that holds the range, not merely one that
                    // does.
                    EXPECT_TRUE(before.nearLimitFt > nearWanted || before.farLimitFt < farWanted);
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
    // The first and third rows sit on the boundary: 0.05 m is exactly the 50 mm focal length, and
    // 3 to 3 is an empty range. Both are refused. The last row needs about f/42.7 and gets the
    // full stop f/45; being past the diffraction limit is not a refusal.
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
    // Without a mark fNumber is NaN, which compares unequal even to itself, so it has to be tested
    // with isnan. The focus and the optimum do not depend on a mark and stay usable.
    EXPECT_TRUE(std::isnan(tooDeep.fNumber));
    EXPECT_FALSE(std::isnan(tooDeep.optimumFNumber));
}

TEST(FocusSettings, SharpZoneReachesInfinityFromTheHyperfocalDistanceOn) {
    // All lengths are in metres: a 50 mm lens with a 0.03 mm circle at f/8. The hyperfocal
    // distance is then a little over 10 m, so a focus at 5 m lies well inside it.
    const double f = 0.05, c = 0.00003, n = 8;
    const double hyperfocal = ComputeHyperfocal(f, c, n);
    // Exactly at the hyperfocal distance rounding could leave a huge finite far limit, so the
    // result must be infinity itself.
    EXPECT_EQ(ComputeSharpZone(f, c, n, hyperfocal).farLimitFt, INF);
    EXPECT_EQ(ComputeSharpZone(f, c, n, 2 * hyperfocal).farLimitFt, INF);
    const FocusLimits inside = ComputeSharpZone(f, c, n, 5);
    // Short of the hyperfocal distance ComputeSharpZone must agree with ComputeFocusLimits to the
    // last bit.
    EXPECT_EQ(inside.farLimitFt, ComputeFocusLimits(f, c, n, 5).farLimitFt);
    EXPECT_EQ(inside.nearLimitFt, ComputeFocusLimits(f, c, n, 5).nearLimitFt);
}
