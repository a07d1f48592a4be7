/*
 * Pins the chart's distance texts at the edges where their form changes: one decimal up to 9.95,
 * whole feet above, and "inf" for anything below zero or from the ceiling on. The flag of
 * FormatDistance picks the ceiling, 9999.5 or 99999.5, and FormatFocusLimits joins two such texts
 * with a hyphen.
 */
#include "distance_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

const double INF = std::numeric_limits<double>::infinity();

struct DistanceCase {
    double distanceFt;
    const char* narrow;
    const char* wide;
};

}  // namespace

TEST(DistanceText, FormatDistanceWithBothCeilings) {
    // The nextafter rows test the doubles right beside a limit, so swapping < and <= there shows
    // up.
    const DistanceCase cases[] = {
        {0.0, "0.0", "0.0"},
        {-0.0, "-0.0", "-0.0"},  // negative zero is not below zero
        {-0.001, "inf", "inf"},
        {-1, "inf", "inf"},
        {-INF, "inf", "inf"},
        {0.04, "0.0", "0.0"},
        {0.05, "0.1", "0.1"},    // stored slightly above 0.05
        {0.25, "0.3", "0.3"},    // exact tie, away from zero
        {0.35, "0.3", "0.3"},    // stored slightly below 0.35
        {0.95, "0.9", "0.9"},
        {3.25, "3.3", "3.3"},
        {9.85, "9.8", "9.8"},
        {9.95, "9.9", "9.9"},    // the limit itself keeps one decimal
        {std::nextafter(9.95, INF), "10", "10"},
        {9.950000001, "10", "10"},
        {9.99, "10", "10"},
        {10.5, "11", "11"},
        {12.5, "13", "13"},
        {123.456, "123", "123"},
        {9998.5, "9999", "9999"},
        {9999.49, "9999", "9999"},
        {std::nextafter(9999.5, 0.0), "9999", "9999"},
        {9999.5, "inf", "10000"},
        {12345.6, "inf", "12346"},
        {std::nextafter(99999.5, 0.0), "inf", "99999"},
        {99999.5, "inf", "inf"},
        {INF, "inf", "inf"},
    };
    for (const DistanceCase& c : cases) {
        EXPECT_EQ(FormatDistance(c.distanceFt, false), c.narrow) << c.distanceFt;
        EXPECT_EQ(FormatDistance(c.distanceFt, true), c.wide) << c.distanceFt;
    }
}

TEST(DistanceText, NanTakesTheOneDecimalConversion) {
    // NaN compares false with every limit, yet it must not end up among the "inf" cases.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatDistance(nan, false), "nan");
    EXPECT_EQ(FormatDistance(nan, true), "nan");
}

TEST(DistanceText, FocusLimitsJoinNearAndFar) {
    struct CellCase {
        double nearFt;
        double farFt;
        const char* text;
    };
    // A negative far limit reads as infinity, as in 13-inf. The narrow ceiling applies: 9999.5
    // gives "inf", where the wide one would give 10000.
    const CellCase cases[] = {
        {1.5, 3.25, "1.5-3.3"},
        {12.5, -3, "13-inf"},
        {9.95, INF, "9.9-inf"},
        {9998.7, 9999.2, "9999-9999"},
        {9999.4, 9999.5, "9999-inf"},
        {-0.0, 0.0, "-0.0-0.0"},
    };
    for (const CellCase& c : cases) {
        EXPECT_EQ(FormatFocusLimits(c.nearFt, c.farFt), c.text) << c.nearFt << " " << c.farFt;
    }
}
