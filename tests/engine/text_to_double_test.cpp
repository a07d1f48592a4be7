#include "text_to_double.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <string>

#include "comma_locale.h"

namespace {

std::uint64_t Bits(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

struct ParseCase {
    const char* text;
    double value;
};

const double INF = std::numeric_limits<double>::infinity();

}  // namespace

TEST(TextToDouble, ReadsTheLongestNumberPrefixLikeStrtodInTheCLocale) {
    const ParseCase cases[] = {
        {"50", 50}, {"  50", 50}, {"\t\n\v\f\r 50", 50}, {"50mm", 50}, {"5e1", 50},
        {"35,5", 35}, {"0,03", 0}, {"0.02", 0.02}, {"+7", 7}, {"-35", -35}, {".5", 0.5},
        {"5.", 5}, {"1e", 1}, {"1e+", 1}, {"1.5E-1x", 0.15}, {"", 0}, {"abc", 0}, {".", 0},
        {"--5", 0}, {"+-5", 0}, {"- 5", 0}, {"0x1.8p3", 12}, {"0X10", 16}, {"0x.8", 0.5},
        {"0x", 0}, {"0xg", 0}, {"0x.p1", 0}, {"-0x1p-2", -0.25},
        {"inf", INF}, {"-Infinity", -INF}, {"INFINITE", INF},
        {"1e400", INF}, {"-1e400", -INF}, {"0x1p2000", INF},
        {"1e-400", 0}, {"0.000000000000000000001e-400", 0}, {"0x1p-1100", 0},
        {"4.9406564584124654e-324", std::numeric_limits<double>::denorm_min()},
        {"1.7976931348623157e308", std::numeric_limits<double>::max()},
        {"0.1000000000000000055511151231257827021181583404541015625", 0.1},
        {"2.2250738585072011e-308", 2.2250738585072011e-308},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(Bits(TextToDouble(c.text)), Bits(c.value)) << '"' << c.text << '"';
    }
    EXPECT_EQ(Bits(TextToDouble("-0")), Bits(-0.0));
    EXPECT_EQ(Bits(TextToDouble("-1e-400")), Bits(-0.0));
    EXPECT_EQ(Bits(TextToDouble("-0x")), Bits(-0.0));  // the number is the "0"
    EXPECT_EQ(Bits(TextToDouble("-abc")), Bits(0.0));  // no number: the sign does not count
    EXPECT_EQ(Bits(TextToDouble("-")), Bits(0.0));
}

TEST(TextToDouble, NotANumberForms) {
    for (const char* text : {"nan", "NaN", "-nan", "nan(123)", "  nanx"}) {
        EXPECT_TRUE(std::isnan(TextToDouble(text))) << text;
    }
}

TEST(TextToDouble, HugeDigitStringsRoundCorrectly) {
    // 1 followed by 400 zeros overflows; 0. followed by 400 zeros and a 1 underflows;
    // a long mantissa just above the halfway point between two doubles rounds up.
    EXPECT_EQ(TextToDouble("1" + std::string(400, '0')), INF);
    EXPECT_EQ(TextToDouble("0." + std::string(400, '0') + "1"), 0.0);
    // 2^53 + 1 lies halfway between two doubles and rounds to even; a far-away digit past the
    // halfway point rounds it up.
    EXPECT_EQ(TextToDouble("9007199254740993"), 9007199254740992.0);
    EXPECT_EQ(TextToDouble("9007199254740993." + std::string(300, '0') + "1"), 9007199254740994.0);
}

// The number ends where strtod ends it: an exponent marker needs an optional sign and a digit
// after it, and a second '.' ends the digits, also when an exponent follows.
TEST(TextToDouble, StopsWhereTheNumberEnds) {
    const ParseCase cases[] = {
        {"0x3p+-2", 3}, {"0X1P+-4", 1}, {"0x1p-+4", 1}, {"0x1p--4", 1}, {"0x1P", 1},
        {"0x1p+", 1}, {"0x1.8p+3x", 12}, {"50e+-1", 50}, {"50e-+1", 50}, {"1.5..e1", 1.5},
        {"0x1..p4", 1}, {"2.e1.5", 20},
    };
    for (const ParseCase& c : cases) {
        EXPECT_EQ(Bits(TextToDouble(c.text)), Bits(c.value)) << '"' << c.text << '"';
    }
}

// Beyond the range of a double, the number's own digits and exponent decide between infinity
// and zero, never a second '.' or an exponent after it.
TEST(TextToDouble, OutOfRangeNumbersEndingInASecondPoint) {
    EXPECT_EQ(TextToDouble("1" + std::string(309, '0') + "..e-999"), INF);
    EXPECT_EQ(TextToDouble("-1" + std::string(309, '0') + "..e-999"), -INF);
    EXPECT_EQ(Bits(TextToDouble("0." + std::string(330, '0') + "2.e999")), Bits(0.0));
    EXPECT_EQ(Bits(TextToDouble("-0." + std::string(330, '0') + "2.e999")), Bits(-0.0));
    EXPECT_EQ(TextToDouble("0x1" + std::string(256, '0') + "..p-9999"), INF);
    EXPECT_EQ(Bits(TextToDouble("0x0." + std::string(300, '0') + "1.p9999")), Bits(0.0));
}

// Subnormal results from hexadecimal text are rounded correctly (glibc 2.36's strtod is not, for
// the first case).
TEST(TextToDouble, RoundsHexadecimalSubnormals) {
    EXPECT_EQ(Bits(TextToDouble("0x238E08b749eebBp-1076")), Bits(0x0.8e3822dd27bafp-1022));
    EXPECT_EQ(Bits(TextToDouble("0x1.8p-1074")), Bits(2 * std::numeric_limits<double>::denorm_min()));
    EXPECT_EQ(Bits(TextToDouble("0x1p-1075")), Bits(0.0));  // halfway to the smallest: to even
    EXPECT_EQ(Bits(TextToDouble("0x1.000001p-1075")), Bits(std::numeric_limits<double>::denorm_min()));
}

// Hexadecimal digits beyond the 64 bits gathered still decide a rounding, and a rounding that
// carries reaches the next power of two, the smallest normal double or infinity.
TEST(TextToDouble, RoundsLongHexadecimalMantissas) {
    const double dblMax = std::numeric_limits<double>::max();
    const struct {
        const char* text;
        double expected;
    } cases[] = {
        {"0x1.00000000000008p0", 1.0},                                   // a tie: to even
        {"0x1.00000000000008000000000000000001p0", 0x1.0000000000001p0},  // just above the tie
        {"0x1.00000000000018p0", 0x1.0000000000002p0},                   // a tie: to even, up
        {"0x1.fffffffffffff8p0", 2.0},
        {"0xFFFFFFFFFFFFFFFFFFFFp0", 0x1p80},
        {"0x1.fffffffffffff7ffffffffffffp1023", dblMax},
        {"0x1.fffffffffffff8p1023", INF},
        {"0x0.fffffffffffff8p-1022", std::numeric_limits<double>::min()},
        {"0x0.0000000000001p-1022", std::numeric_limits<double>::denorm_min()},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(TextToDouble(c.text)), Bits(c.expected)) << c.text;
    }
}

TEST(TextToDouble, IgnoresTheProcessLocale) {
    double point = 0;
    double comma = 0;
    {
        const CommaLocale locale;
        ASSERT_TRUE(locale.active()) << locale.failure();
        point = TextToDouble("3.5");
        comma = TextToDouble("3,5");
    }
    EXPECT_EQ(point, 3.5);
    EXPECT_EQ(comma, 3.0);
}

TEST(TextToDouble, CountsTheCharactersOfTheNumber) {
    struct Case {
        const char* text;
        std::size_t used;
    };
    const Case cases[] = {
        {" \t-1.5e3x", 8}, {"35,5", 2},    {"50.5.5", 4},      {"1e+", 1},
        {"0x", 1},         {"0x1.8p3mm", 7}, {"infinity", 8},  {"infinit", 3},
        {"nan(abc)x", 8},  {"abc", 0},     {"--5", 0},         {"", 0},
    };
    for (const Case& c : cases) {
        std::size_t used = 99;
        const double value = TextToDouble(c.text, used);
        EXPECT_EQ(used, c.used) << c.text;
        EXPECT_EQ(Bits(value), Bits(TextToDouble(c.text))) << c.text;
    }
}
