// FormatFixed(x, 0), FormatFixed(x, 1) and FormatGeneral(x) against google's double-conversion
// over a large deterministic sample of doubles. double-conversion computes its digits from the
// exact stored value and rounds an exact tie away from zero, the rule the chart needs (glibc's
// printf rounds ties to even, so it cannot serve as the reference). The converter below is set up
// to lay its text out as printf does for finite values: no trailing decimal point, the sign of a
// negative zero and of a negative value that rounds to zero kept ("-0.0"), and for "%g" six
// significant digits, trailing zeros dropped, exponent form below 1e-4 and from 1e6 on with a
// sign and at least two exponent digits. Infinities and NaNs are left to the unit tests.
#include "number_text.h"

#include <double-conversion/double-conversion.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>

namespace {

using double_conversion::DoubleToStringConverter;
using double_conversion::StringBuilder;

// ToFixed refuses values of 1e60 and above.
constexpr double FIXED_REFERENCE_LIMIT = 1e60;
constexpr int GENERAL_PRECISION = 6;

const DoubleToStringConverter& FixedReference() {
    static const DoubleToStringConverter converter(DoubleToStringConverter::NO_FLAGS, "inf",
                                                   "nan", 'e', 0, 0, 0, 0);
    return converter;
}

// Precision mode switches to exponent form when more than four zeros would lead the digits
// (exponent below -4) or any zero would pad them on the right (exponent of six or more).
const DoubleToStringConverter& GeneralReference() {
    static const DoubleToStringConverter converter(
        DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN |
            DoubleToStringConverter::NO_TRAILING_ZERO,
        "inf", "nan", 'e', 0, 0, 4, 0, 2);
    return converter;
}

std::string ReferenceFixed(double value, int decimals) {
    char buffer[256];
    StringBuilder builder(buffer, sizeof buffer);
    if (!FixedReference().ToFixed(value, decimals, &builder)) return "<no reference>";
    return builder.Finalize();
}

std::string ReferenceGeneral(double value) {
    char buffer[64];
    StringBuilder builder(buffer, sizeof buffer);
    if (!GeneralReference().ToPrecision(value, GENERAL_PRECISION, &builder)) {
        return "<no reference>";
    }
    return builder.Finalize();
}

std::string HexFloat(double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%a", value);
    return buffer;
}

// Runs the three conversions over a sample and remembers the first disagreement of each.
class Comparison {
public:
    void Check(double value) {
        CheckOne(value, "FormatFixed(%s, 0)", FormatFixed(value, 0), [&] {
            return ReferenceFixed(value, 0);
        }, fixed0_);
        CheckOne(value, "FormatFixed(%s, 1)", FormatFixed(value, 1), [&] {
            return ReferenceFixed(value, 1);
        }, fixed1_);
        CheckOne(value, "FormatGeneral(%s)", FormatGeneral(value), [&] {
            return ReferenceGeneral(value);
        }, general_);
        ++checked_;
    }

    // The sample's values and their negatives.
    void CheckBothSigns(double value) {
        Check(value);
        Check(-value);
    }

    // One failure per conversion that disagreed, naming its first mismatch.
    void Report() const {
        for (const Tally* tally : {&fixed0_, &fixed1_, &general_}) {
            EXPECT_EQ(tally->count, 0u)
                << "first mismatch: " << tally->first << " (" << tally->count << " of " << checked_
                << " values differ)";
        }
    }

private:
    struct Tally {
        std::size_t count = 0;
        std::string first;
    };

    template <typename Reference>
    static void CheckOne(double value, const char* call, const std::string& ours,
                         Reference reference, Tally& tally) {
        const std::string expected = reference();
        if (ours == expected) return;
        if (tally.count++ == 0) {
            char name[96];
            std::snprintf(name, sizeof name, call, HexFloat(value).c_str());
            char digits[64];
            std::snprintf(digits, sizeof digits, "%.17g", value);
            tally.first = std::string(name) + " [" + digits + "] gave \"" + ours +
                          "\", double-conversion gives \"" + expected + "\"";
        }
    }

    Tally fixed0_;
    Tally fixed1_;
    Tally general_;
    std::size_t checked_ = 0;
};

double Neighbour(double value, double direction) { return std::nextafter(value, direction); }

// A value, the double below it and the double above it, each with both signs.
void CheckWithNeighbours(Comparison& comparison, double value) {
    comparison.CheckBothSigns(value);
    comparison.CheckBothSigns(Neighbour(value, 0.0));
    comparison.CheckBothSigns(Neighbour(value, HUGE_VAL));
}

}  // namespace

// The reference itself: ties away from zero from the stored value, printf's layout. A wrongly
// set up reference would otherwise show up as a flood of mismatches that are not ours.
TEST(NumberTextDifferential, ReferenceRoundsTiesAwayInPrintfLayout) {
    struct Case {
        double value;
        const char* fixed0;
        const char* fixed1;
        const char* general;
    };
    const Case cases[] = {
        {12.5, "13", "12.5", "12.5"},
        {0.25, "0", "0.3", "0.25"},
        {0.35, "0", "0.3", "0.35"},  // stored below the decimal tie
        {0.05, "0", "0.1", "0.05"},  // stored above it
        {-0.0, "-0", "-0.0", "-0"},
        {-0.04, "-0", "-0.0", "-0.04"},
        {-0.5, "-1", "-0.5", "-0.5"},
        {1234565, "1234565", "1234565.0", "1.23457e+06"},      // tie at the sixth digit
        {0.0001234565, "0", "0.0", "0.000123457"},             // stored above the tie
        {0x1.02e7ef70994ddp-13, "0", "0.0", "0.000123456"},    // 0.000123456
        {0.00001, "0", "0.0", "1e-05"},
        {999999.5, "1000000", "999999.5", "1e+06"},
        {100000, "100000", "100000.0", "100000"},
        {1e100, "<no reference>", "<no reference>", "1e+100"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ReferenceFixed(c.value, 0), c.fixed0) << HexFloat(c.value);
        EXPECT_EQ(ReferenceFixed(c.value, 1), c.fixed1) << HexFloat(c.value);
        EXPECT_EQ(ReferenceGeneral(c.value), c.general) << HexFloat(c.value);
    }
}

// The magnitudes of the chart: distances, limits, lens data, uniformly in log scale.
TEST(NumberTextDifferential, AgreesOverTheChartsMagnitudes) {
    std::mt19937_64 random(20240501);
    std::uniform_real_distribution<double> logMagnitude(-6.0, 6.0);
    Comparison comparison;
    for (int i = 0; i < 150000; ++i) {
        comparison.CheckBothSigns(std::pow(10.0, logMagnitude(random)));
    }
    comparison.Report();
}

// Any bit pattern below 1e60 in magnitude: subnormals, tiny fractions beyond 128 bits and
// integers beyond 64 bits, which take the engine's slow exact route.
TEST(NumberTextDifferential, AgreesOverRandomBitPatterns) {
    std::mt19937_64 random(7);
    Comparison comparison;
    int accepted = 0;
    while (accepted < 100000) {
        const std::uint64_t bits = random();
        double value;
        std::memcpy(&value, &bits, sizeof value);
        if (!(std::fabs(value) < FIXED_REFERENCE_LIMIT)) continue;  // also drops NaNs
        comparison.Check(value);
        ++accepted;
    }
    // The boundaries of the engine's fast route and of the double format.
    for (const double value : {0.0, 0x1p-1074, 0x1p-1022, 0x1.fffffffffffffp-1023, 0x1p-124,
                               0x1p-125, 0x1.fffffffffffffp-72, 0x1p-72, 0x1.fffffffffffffp+63,
                               0x1p+64, 0x1.fffffffffffffp+52, 0x1p+53, 0x1p+199}) {
        CheckWithNeighbours(comparison, value);
    }
    comparison.CheckBothSigns(Neighbour(FIXED_REFERENCE_LIMIT, 0.0));  // the largest accepted
    comparison.Report();
}

// Exact ties, where ties-away and ties-to-even part, and the doubles nearest to decimal ties,
// which are not ties as stored; each with the doubles on either side.
TEST(NumberTextDifferential, AgreesAtTiesAndTheirNeighbours) {
    Comparison comparison;
    // Halves and quarters: exact ties for "%.0f" and "%.1f" (and, with more bits, neither).
    for (int n = 0; n < 20000; ++n) {
        CheckWithNeighbours(comparison, n + 0.5);
        CheckWithNeighbours(comparison, n * 0.25);
        CheckWithNeighbours(comparison, n * 0.125);
        CheckWithNeighbours(comparison, n * 0.0625);
    }
    // Decimal ties of "%.1f": the double nearest to k/10 + 0.05, i.e. (10k + 5) / 100.
    for (int k = 0; k < 100000; ++k) CheckWithNeighbours(comparison, (10.0 * k + 5.0) / 100.0);
    // Ties near 2^53, where the last fraction bit is one half.
    for (double value = 0x1p+52 - 1000.5; value < 0x1p+52; value += 1.0) {
        CheckWithNeighbours(comparison, value);
    }
    // Exact ties of "%g": an odd multiple of 2^-k has exactly k decimals ending in 5, so it is a
    // tie at the sixth significant digit when it lies in [10^(6-k), 10^(7-k)).
    std::mt19937_64 random(99);
    for (int k = 1; k <= 9; ++k) {
        const double low = std::ldexp(std::pow(10.0, 6 - k), k);
        const double high = std::ldexp(std::pow(10.0, 7 - k), k);
        std::uniform_int_distribution<std::int64_t> odd(static_cast<std::int64_t>(low) / 2,
                                                        static_cast<std::int64_t>(high) / 2);
        for (int i = 0; i < 3000; ++i) {
            const double value = std::ldexp(static_cast<double>(2 * odd(random) + 1), -k);
            if (value >= std::pow(10.0, 6 - k) && value < std::pow(10.0, 7 - k)) {
                CheckWithNeighbours(comparison, value);
            }
        }
    }
    // Seven digits ending in 5: times a power of ten an integer tie of "%g" (exact while the
    // product fits the 53 bits, the nearest double beyond), divided by one the nearest double to
    // a tie in decimal only.
    std::uniform_int_distribution<int> sixDigits(100000, 999999);
    for (int i = 0; i < 3000; ++i) {
        const double digits = 10.0 * sixDigits(random) + 5.0;
        for (int e = 0; e <= 15; ++e) {
            CheckWithNeighbours(comparison, digits * std::pow(10.0, e));
            CheckWithNeighbours(comparison, digits / std::pow(10.0, e + 1));
        }
    }
    comparison.Report();
}

// The shortest text that reads back, against double-conversion's ECMAScript layout (the same
// rules: shortest digits, the nearest of them, positional from 1e-6 to below 1e21), over any
// bit pattern of a finite double and the chart's magnitudes; each read back by strtod.
TEST(NumberTextDifferential, ShortestAgreesWithEcmaScriptAndReadsBack) {
    const DoubleToStringConverter& reference = DoubleToStringConverter::EcmaScriptConverter();
    std::mt19937_64 random(31);
    std::uniform_real_distribution<double> logMagnitude(-6.0, 7.0);
    std::size_t mismatches = 0;
    std::string first;
    for (int i = 0; i < 200000; ++i) {
        double value;
        if (i % 2 == 0) {
            const std::uint64_t bits = random();
            std::memcpy(&value, &bits, sizeof value);
            if (!std::isfinite(value) || value == 0) continue;
        } else {
            value = std::pow(10.0, logMagnitude(random));
        }
        char buffer[64];
        StringBuilder builder(buffer, sizeof buffer);
        reference.ToShortest(value, &builder);
        const std::string expected = builder.Finalize();
        const std::string ours = FormatShortest(value);
        const double readBack = std::strtod(ours.c_str(), nullptr);
        if (ours != expected || std::memcmp(&readBack, &value, sizeof value) != 0) {
            if (mismatches++ == 0) first = HexFloat(value) + " gave " + ours + ", expected " + expected;
        }
    }
    EXPECT_EQ(mismatches, 0u) << first;
}
