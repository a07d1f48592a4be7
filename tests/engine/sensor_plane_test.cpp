#include "sensor_plane.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "focus_settings.h"

namespace {

constexpr double INF = std::numeric_limits<double>::infinity();

// Relative agreement for figures that go through square roots and an iteration.
void ExpectClose(double actual, double expected, double relative = 1e-12) {
    if (std::isinf(expected)) {
        EXPECT_EQ(actual, expected);
        return;
    }
    EXPECT_NEAR(actual, expected, std::abs(expected) * relative);
}

}  // namespace

TEST(SensorPlane, AFocusFromTheSensorIsTheLensDistancePlusTheLensToSensor) {
    // 50 mm at 0.3 m from the sensor: 236.6 mm from the lens, the lens 63.4 mm in front of the
    // sensor; at f/8 and 0.03 mm sharp from 295.8 to 304.3 mm from the sensor.
    const double f = 0.05;
    const double u = FocusFromLens(0.3, f);
    EXPECT_NEAR(u, 0.2366, 0.00005);
    const double v = LensToSensor(u, f);
    EXPECT_NEAR(v, 0.0634, 0.00005);
    ExpectClose(u + v, 0.3);
    const SharpZone limits = ComputeSharpZone(f, 0.00003, 8, u);
    EXPECT_NEAR(limits.nearLimit + v, 0.2958, 0.00005);
    EXPECT_NEAR(limits.farLimit + v, 0.3043, 0.00005);
    // 0.0085 m deep: the same distance typed as a lens distance shows 0.0144 m.
    const SharpZone typedAsLens = ComputeSharpZone(f, 0.00003, 8, 0.3);
    EXPECT_NEAR(typedAsLens.farLimit - typedAsLens.nearLimit, 0.0144, 0.00005);
    EXPECT_NEAR(limits.farLimit - limits.nearLimit, 0.0085, 0.00005);

    // Both ways, over lenses and distances; at 4 f, u = v = 2 f; infinity stays infinity.
    for (const double lens : {0.024, 0.05, 0.1, 0.6}) {
        for (const double times : {4.0, 4.5, 10.0, 1000.0}) {
            const double d = times * lens;
            const double fromLens = FocusFromLens(d, lens);
            ExpectClose(fromLens + LensToSensor(fromLens, lens), d);
        }
        ExpectClose(FocusFromLens(4 * lens, lens), 2 * lens);
        EXPECT_EQ(FocusFromLens(INF, lens), INF);
        EXPECT_EQ(LensToSensor(INF, lens), lens);
    }
}

TEST(SensorPlane, NearerThanFourFocalLengthsIsRefusedWithTheShortest) {
    EXPECT_EQ(SensorFocusProblem(0.3, 0.1, 100, DistanceUnits::Metres),
              "the focus 0.3 metres from the sensor plane is nearer than a 100 mm lens focuses: "
              "at least 0.4 metres");
    EXPECT_EQ(SensorFocusProblem(0.4, 0.1, 100, DistanceUnits::Metres), "");
    EXPECT_EQ(SensorFocusProblem(INF, 0.1, 100, DistanceUnits::Metres), "");
    EXPECT_NE(SensorFocusProblem(0.5, 0.6 / 0.3048, 600, DistanceUnits::Feet).find(
                  "at least 7.87402 feet"),
              std::string::npos);
}

TEST(SensorPlane, HyperfocalAsAFocusSettingAndMagnification) {
    // 50 mm, f/8, 0.03 mm: H = 10.467 m from the lens; the lens 50.24 mm from the sensor there.
    const double f = 0.05;
    const double h = ComputeHyperfocal(f, 0.00003, 8);
    ExpectClose(HyperfocalFromSensor(h, f), h + h * f / (h - f));
    ExpectClose(HyperfocalNearFromSensor(h, f), h / 2 + h * f / (h - f));
    // Focused at the near limit from the sensor, the far limit from the sensor is infinity.
    const double u = FocusFromLens(HyperfocalFromSensor(h, f), f);
    ExpectClose(u, h, 1e-9);

    // 100 mm at 0.323 m from the lens: m = 0.45, f/8 works as f/11.6.
    const double m = Magnification(0.32222222222222224, 0.1);
    EXPECT_NEAR(m, 0.45, 1e-12);
    EXPECT_NEAR(EffectiveFNumber(8, m), 11.6, 1e-12);
    EXPECT_EQ(Magnification(INF, 0.1), 0);
    EXPECT_EQ(Magnification(0.2, 0.1), 1);  // 1:1 at 2 f
}

TEST(SensorPlane, FocusFromTheSensorGivesTheWantedLimitsFromTheSensor) {
    struct Range {
        double focalLength;
        double near;
        double far;
    };
    const Range ranges[] = {
        {0.05, 0.3, 0.31},  {0.05, 0.25, 0.5},  {0.1, 0.5, 0.55}, {0.1, 0.41, 0.42},
        {0.024, 1.5, INF},  {0.05, 0.3, INF},   {0.1, 1, 1.2},    {0.6, 30, 60},
        {0.035, 2, 1000},
    };
    for (const Range& r : ranges) {
        SCOPED_TRACE(testing::Message() << r.focalLength << " " << r.near << " " << r.far);
        const SensorFocusSolution s = SolveSensorFocus(r.near, r.far, r.focalLength);
        ASSERT_TRUE(s.found);
        ExpectClose(s.lensToSensor, LensToSensor(s.focusFromLens, r.focalLength), 1e-9);
        // The chart's limits at that focus and N c, measured from the sensor, are A and B.
        const double c = 0.00003;
        const double n = s.fNumberTimesCoc / c;
        const SharpZone zone = ComputeSharpZone(r.focalLength, c, n, s.focusFromLens);
        ExpectClose(zone.nearLimit + s.lensToSensor, r.near, 1e-9);
        if (std::isinf(r.far)) {
            ExpectClose(s.focusFromLens, ComputeHyperfocal(r.focalLength, c, n), 1e-9);
        } else {
            ExpectClose(zone.farLimit + s.lensToSensor, r.far, 1e-9);
        }
        // Not the lens-side rule shifted: the lens-side answer for A and B asks less.
        const double lensSideN =
            std::isinf(r.far)
                ? r.focalLength * r.focalLength / (c * (2 * r.near - r.focalLength))
                : r.focalLength * r.focalLength / c * (r.far - r.near) /
                      (r.far * (r.near - r.focalLength) + r.near * (r.far - r.focalLength));
        EXPECT_GT(n, lensSideN);
    }
    // Nearer than a lens can focus with any f-number: no solution.
    EXPECT_FALSE(SolveSensorFocus(0.15, 0.2, 0.05).found);
    EXPECT_FALSE(SolveSensorFocus(0.12, INF, 0.05).found);
}

TEST(SensorPlane, FramesFromTheSensorReachTheirFarLimit) {
    const double f = 0.1;
    const double g = 8 * 0.00003;
    SensorFrame frame{};
    ASSERT_TRUE(SensorFrameForFar(INF, f, g, frame));
    // The first frame at infinity is the hyperfocal setting.
    ExpectClose(frame.focusFromLens, ComputeHyperfocal(f, 0.00003, 8), 1e-12);
    ExpectClose(frame.nearFromSensor,
                HyperfocalNearFromSensor(ComputeHyperfocal(f, 0.00003, 8), f), 1e-12);
    for (const double far : {10.0, 1.0, 0.6, 0.45}) {
        SCOPED_TRACE(far);
        ASSERT_TRUE(SensorFrameForFar(far, f, g, frame));
        const SharpZone zone = ComputeSharpZone(f, 0.00003, 8, frame.focusFromLens);
        ExpectClose(zone.farLimit + frame.lensToSensor, far, 1e-9);
        ExpectClose(zone.nearLimit + frame.lensToSensor, frame.nearFromSensor, 1e-9);
        ExpectClose(frame.focusFromSensor, frame.focusFromLens + frame.lensToSensor);
    }
}
