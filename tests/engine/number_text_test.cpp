/*
 * Pins the text that FormatFixed, FormatGeneral, FormatSignificant and FormatShortest give for a
 * double, character by character. Most tests walk a table of value and text pairs and stream the
 * value on failure, so a failing row names itself. The rows sit where formatting is hardest: exact
 * ties, signed zeros, carries into a new digit, subnormals and the largest double. One test
 * formats under a decimal comma locale and compares only after leaving it.
 */
#include "number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

#include "comma_locale.h"

namespace {

// The compiler has already rounded value to the nearest double, so text follows the stored number
// and not the decimal written in the row: 0.35 is stored just below the tie and gives 0.3.
struct TextCase {
    double value;
    const char* text;
};

}  // namespace

TEST(NumberText, FixedRoundsExactTiesAwayFromZero) {
    // 0.49999999999999994 is the largest double below 0.5: adding 0.5 and cutting would round the
    // sum to 1, so that shortcut fails here. 4503599627370495.5 is 2^52 - 0.5, the last double
    // that still has a half.
    const TextCase zeroDecimals[] = {
        {12.5, "13"}, {10.5, "11"}, {0.5, "1"}, {1.5, "2"}, {2.5, "3"}, {-2.5, "-3"},
        {9998.5, "9999"}, {9999.5, "10000"}, {0.49999999999999994, "0"}, {123.456, "123"},
        {0.0, "0"}, {-0.0, "-0"}, {1e15 + 0.5, "1000000000000001"},  // tie near 2^53
        {4503599627370495.5, "4503599627370496"},
    };
    for (const TextCase& c : zeroDecimals) EXPECT_EQ(FormatFixed(c.value, 0), c.text) << c.value;

    const TextCase oneDecimal[] = {
        {0.25, "0.3"}, {3.25, "3.3"}, {-0.25, "-0.3"},   // exact ties
        {0.35, "0.3"}, {0.95, "0.9"}, {9.85, "9.8"},     // stored below the decimal tie
        {0.05, "0.1"},                                   // stored above it
        {0.04, "0.0"}, {0.0, "0.0"}, {-0.0, "-0.0"}, {-0.01, "-0.0"},
        {9.95, "9.9"}, {9.96, "10.0"}, {99.96, "100.0"}, {1.0, "1.0"},
    };
    for (const TextCase& c : oneDecimal) EXPECT_EQ(FormatFixed(c.value, 1), c.text) << c.value;
}

TEST(NumberText, FixedOutsideTheSixtyFourBitRange) {
    // Exact digits of large and tiny values, beyond the fast 64-bit route.
    EXPECT_EQ(FormatFixed(1e20, 0), "100000000000000000000");
    EXPECT_EQ(FormatFixed(18446744073709551616.0, 1), "18446744073709551616.0");  // 2^64
    // 1e23 is no double; the digits are those of the nearest one, written in full.
    EXPECT_EQ(FormatFixed(1e23, 0), "99999999999999991611392");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::max(), 0).size(), 309u);
    EXPECT_EQ(FormatFixed(1e-300, 1), "0.0");
    EXPECT_EQ(FormatFixed(std::numeric_limits<double>::denorm_min(), 0), "0");
    EXPECT_EQ(FormatFixed(0x1p-126, 1), "0.0");
    EXPECT_EQ(FormatFixed(0.1, 20), "0.10000000000000000555");
}

TEST(NumberText, GeneralSixSignificantDigits) {
    // The exponent form is chosen after rounding: 999999.5 becomes 1.00000 times 10^6 at six
    // digits, so it leaves the plain form that 999999 keeps.
    const TextCase cases[] = {
        {50, "50"}, {5.6, "5.6"}, {0.15, "0.15"}, {0.02, "0.02"}, {1000, "1000"},
        {50.123456, "50.1235"}, {1234567, "1.23457e+06"}, {0.00001, "1e-05"},
        {0.0001, "0.0001"}, {123456, "123456"}, {999999, "999999"},
        {999999.5, "1e+06"},          // rounds up into the exponent form
        {1234565, "1.23457e+06"},     // exact tie at the sixth digit: away from zero
        {0.000123456789, "0.000123457"}, {1e100, "1e+100"}, {-1.5, "-1.5"},
        {1e-310, "1e-310"}, {0.0, "0"}, {-0.0, "-0"}, {100000, "100000"}, {1e6, "1e+06"},
        {2.5e-5, "2.5e-05"}, {std::numeric_limits<double>::max(), "1.79769e+308"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(FormatGeneral(c.value), c.text) << c.value;
}

TEST(NumberText, InfinityAndNan) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(FormatGeneral(inf), "inf");
    EXPECT_EQ(FormatGeneral(-inf), "-inf");
    EXPECT_EQ(FormatFixed(inf, 1), "inf");
    EXPECT_EQ(FormatFixed(nan, 1), "nan");
    EXPECT_EQ(FormatFixed(-nan, 1), "-nan");
    EXPECT_EQ(FormatGeneral(nan), "nan");
}

TEST(NumberText, IgnoresTheProcessLocale) {
    // In a locale with a decimal comma the C library would print "1234,2" and "1234,5".
    std::string fixed;
    std::string general;
    {
        const CommaLocale locale;
        // Without an active comma locale the comparisons would pass and prove nothing, so the test
        // stops here instead.
        ASSERT_TRUE(locale.active()) << locale.failure();
        fixed = FormatFixed(1234.25, 1);
        general = FormatGeneral(1234.5);
    }
    EXPECT_EQ(fixed, "1234.3");
    EXPECT_EQ(general, "1234.5");
}

TEST(NumberText, SignificantDigitsKeepTheWholePartAndRoundTiesAway) {
    // The decimals follow the first significant digit: 0.09996 starts at the hundredths and gets
    // four, rounds to 0.1000, and drops one to stay at three digits.
    const TextCase cases[] = {
        {2.9623, "2.96"},    {0.0804, "0.0804"},  {10.466666666666667, "10.5"},
        {34.77, "34.8"},     {218.26, "218"},     {12345.6, "12346"},  // whole units stay
        {9.996, "10.0"},     {99.96, "100"},      {0.09996, "0.100"},  // a carry: one decimal less
        {0.125, "0.125"},    {1.125, "1.13"},     {2.5, "2.50"},       // 1.125 is an exact tie
        {1.005, "1.00"},     {999.5, "1000"},     {0.0, "0.00"},       // 1.005 is stored below
        {1e-7, "0.000000100"},
    };
    for (const TextCase& c : cases) EXPECT_EQ(FormatSignificant(c.value, 3), c.text) << c.value;
}

TEST(NumberText, ShortestTextReadsBackAsTheSameDouble) {
    const TextCase cases[] = {
        {50, "50"},
        {0.02, "0.02"},
        {0.1 + 0.2, "0.30000000000000004"},
        {10.466666666666667, "10.466666666666667"},
        {1e21, "1e+21"},
        {123456789012345680000.0, "123456789012345680000"},
        {1e-6, "0.000001"},
        {1.5e-7, "1.5e-7"},
        {5e-324, "5e-324"},
        {std::numeric_limits<double>::max(), "1.7976931348623157e+308"},
        {-2.5, "-2.5"},
        {9007199254740993.0, "9007199254740992"},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(FormatShortest(c.value), c.text) << c.value;
        // strtod reads by the process's locale, so this check needs one with a decimal point.
        EXPECT_EQ(std::strtod(FormatShortest(c.value).c_str(), nullptr), c.value) << c.text;
    }
}
