#include "dof_formulas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

double FromBits(std::uint64_t bits) {
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// The expected values are the shortest decimals that round-trip, so == compares every bit.
const double F = 0.1640419947506562;        // 50 mm in feet
const double COC = 6.561679790026248e-05;   // 0.02 mm in feet

}  // namespace

TEST(Focus, MillimetresPerFootIsTheProductOf25Point4And12) {
    EXPECT_EQ(Bits(MM_PER_FOOT), 0x40730CCCCCCCCCCCull);
    volatile double inch = 25.4;  // formed at run time, not folded by the compiler
    EXPECT_EQ(Bits(inch * 12), Bits(MM_PER_FOOT));
}

TEST(Focus, ConversionToFeet) {
    EXPECT_EQ(MillimetresToFeet(50), F);
    EXPECT_EQ(MillimetresToFeet(0.02), COC);
    EXPECT_EQ(F * F, 0.026909776041774316);
}

struct FocusCase {
    double fNumber;
    double distanceFt;
    double nearFt;
    double farFt;
};

TEST(Focus, LimitsAndHyperfocalBitForBit) {
    EXPECT_EQ(ComputeHyperfocal(F, COC, 4), 102.69028871391079);
    EXPECT_EQ(ComputeHyperfocal(F, COC, 11), 37.4463135289907);
    const FocusCase cases[] = {
        {4, 50, 33.64556416881999, 97.29140722291406},
        {4, 2, 1.96481565313616, 2.0364674295545186},
        // beyond the hyperfocal distance the far limit turns negative
        {11, 50, 21.39751446471978, -148.49132810643871},
        // at D = f both limits come out as f
        {4, F, F, F},
    };
    for (const FocusCase& c : cases) {
        const FocusLimits limits = ComputeFocusLimits(F, COC, c.fNumber, c.distanceFt);
        EXPECT_EQ(limits.nearLimitFt, c.nearFt) << "N=" << c.fNumber << " D=" << c.distanceFt;
        EXPECT_EQ(limits.farLimitFt, c.farFt) << "N=" << c.fNumber << " D=" << c.distanceFt;
    }
}

TEST(Focus, TheConstantsLastBitShowsInTheResults) {
    // With the double nearest to 304.8 the same chart would print other values.
    const double nearest = FromBits(0x40730CCCCCCCCCCDull);
    const double f = 50 / nearest;
    const double coc = 0.02 / nearest;
    EXPECT_EQ(ComputeHyperfocal(f, coc, 4), 102.69028871391077);
    EXPECT_EQ(ComputeFocusLimits(f, coc, 4, 50).farLimitFt, 97.29140722291409);
}

TEST(Focus, DegenerateArgumentsFlowThrough) {
    // No checks: a zero circle of confusion gives an infinite hyperfocal distance, a zero
    // denominator an infinite far limit, NaN gives NaN.
    EXPECT_EQ(ComputeHyperfocal(F, 0, 4), INFINITY);
    // f = 0.5, coc = 0.25, N = 1: f*f - N*coc*(D - f) is exactly 0 at D = 1.5.
    EXPECT_EQ(ComputeFocusLimits(0.5, 0.25, 1, 1.5).farLimitFt, INFINITY);
    const FocusLimits nan = ComputeFocusLimits(F, COC, 4, NAN);
    EXPECT_TRUE(std::isnan(nan.nearLimitFt));
    EXPECT_TRUE(std::isnan(nan.farLimitFt));
}
