#include "exact.h"

#include <gmpxx.h>

#include <cmath>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <limits>

namespace {

// Every finite double times 2^1075 is an even integer, and so is every point halfway between
// two neighbouring doubles: all comparisons below are between integers on that scale.
constexpr long SCALE_BITS = 1075;

mpz_class Scaled(double magnitude) {  // magnitude * 2^1075, for a finite magnitude >= 0
    if (magnitude == 0) return 0;
    int exponent = 0;
    const double fraction = std::frexp(magnitude, &exponent);  // magnitude = fraction * 2^exponent
    mpz_class mantissa(std::ldexp(fraction, 53));               // an integer below 2^53
    const long shift = exponent - 53 + SCALE_BITS;
    if (shift >= 0) {
        mpz_mul_2exp(mantissa.get_mpz_t(), mantissa.get_mpz_t(), static_cast<unsigned long>(shift));
    } else {
        mpz_tdiv_q_2exp(mantissa.get_mpz_t(), mantissa.get_mpz_t(), static_cast<unsigned long>(-shift));
    }
    return mantissa;
}

mpz_class PowerOfTen(long exponent) {
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(exponent));
    return power;
}

mpz_class Shifted(mpz_class value, long bits) {
    mpz_mul_2exp(value.get_mpz_t(), value.get_mpz_t(), static_cast<unsigned long>(bits));
    return value;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool StartsWithWord(std::string_view text, const char* word) {
    const std::size_t length = std::strlen(word);
    if (text.size() < length) return false;
    for (std::size_t i = 0; i < length; ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i]) return false;
    }
    return true;
}

int DigitValue(char c, int base) {
    int value = 99;
    if (c >= '0' && c <= '9') value = c - '0';
    if (c >= 'a' && c <= 'f') value = c - 'a' + 10;
    if (c >= 'A' && c <= 'F') value = c - 'A' + 10;
    return value < base ? value : -1;
}

// What a text reads as: value = digits (in the base) * radix^exponent, radix 10 for decimal
// text and 2 for hexadecimal text.
struct Reading {
    enum Kind { NO_NUMBER, NUMBER, INFINITE, NOT_A_NUMBER } kind = NO_NUMBER;
    bool negative = false;
    bool hexadecimal = false;
    std::string digits;       // all mantissa digits, point removed, leading zeros dropped
    long long exponent = 0;   // saturated far beyond any double's range
};

Reading Read(std::string_view text) {
    Reading reading;
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        reading.negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    if (StartsWithWord(rest, "inf")) {
        reading.kind = Reading::INFINITE;
        return reading;
    }
    if (StartsWithWord(rest, "nan")) {
        reading.kind = Reading::NOT_A_NUMBER;
        return reading;
    }
    int base = 10;
    std::size_t at = 0;
    if (rest.size() > 2 && rest[0] == '0' && (rest[1] == 'x' || rest[1] == 'X') &&
        (DigitValue(rest[2], 16) >= 0 ||
         (rest[2] == '.' && rest.size() > 3 && DigitValue(rest[3], 16) >= 0))) {
        base = 16;
        at = 2;
        reading.hexadecimal = true;
    }
    bool anyDigit = false;
    long long fractionDigits = 0;
    bool afterPoint = false;
    for (; at < rest.size(); ++at) {
        if (rest[at] == '.' && !afterPoint) {
            afterPoint = true;
            continue;
        }
        if (DigitValue(rest[at], base) < 0) break;
        anyDigit = true;
        if (afterPoint) ++fractionDigits;
        if (!reading.digits.empty() || rest[at] != '0') reading.digits += rest[at];
    }
    if (!anyDigit) {
        reading.negative = false;  // nothing converted: the sign does not count
        return reading;
    }
    reading.kind = Reading::NUMBER;
    long long written = 0;
    const char marker = base == 16 ? 'p' : 'e';
    if (at < rest.size() && (rest[at] == marker || rest[at] == marker - 'a' + 'A')) {
        std::size_t j = at + 1;
        bool negativeExponent = false;
        if (j < rest.size() && (rest[j] == '+' || rest[j] == '-')) {
            negativeExponent = rest[j] == '-';
            ++j;
        }
        if (j < rest.size() && DigitValue(rest[j], 10) >= 0) {
            for (; j < rest.size() && DigitValue(rest[j], 10) >= 0; ++j) {
                written = std::min(written * 10 + DigitValue(rest[j], 10), 1000000000000LL);
            }
            if (negativeExponent) written = -written;
        }
    }
    reading.exponent = written - fractionDigits * (base == 16 ? 4 : 1);
    return reading;
}

std::string Describe(double value) {
    char text[64];
    std::snprintf(text, sizeof text, "%a", value);
    return text;
}

// -1, 0 or 1 as the number's magnitude compares with scaled / 2^1075.
int CompareWithScaled(const Reading& number, const mpz_class& scaled) {
    const mpz_class mantissa(number.digits, number.hexadecimal ? 16 : 10);
    mpz_class left = mantissa;
    mpz_class right = scaled;
    if (number.hexadecimal) {
        const long long shift = number.exponent + SCALE_BITS;
        if (shift >= 0) {
            left = Shifted(left, static_cast<long>(shift));
        } else {
            right = Shifted(right, static_cast<long>(-shift));
        }
    } else {
        left = Shifted(left, SCALE_BITS);
        if (number.exponent >= 0) {
            left *= PowerOfTen(static_cast<long>(number.exponent));
        } else {
            right *= PowerOfTen(static_cast<long>(-number.exponent));
        }
    }
    return cmp(left, right);
}

// Whether the magnitude of a number (digits not empty) rounds to `magnitude` (>= 0, possibly
// infinite) to nearest, ties to even.
bool RoundsTo(const Reading& number, double magnitude) {
    const double largest = std::numeric_limits<double>::max();
    // Halfway between the largest double and the next power of two: from there on, infinity.
    const mpz_class overflow = Scaled(largest) + Shifted(1, 970 + SCALE_BITS);
    // Far out of range, no big numbers are needed: the leading digit gives the magnitude.
    const long long digits = static_cast<long long>(number.digits.size());
    const long long top = number.hexadecimal ? 4 * digits + number.exponent  // below 2^top
                                             : digits + number.exponent;     // below 10^top
    if (number.hexadecimal ? top - 4 > 1025 : top - 1 > 309) return std::isinf(magnitude);
    if (number.hexadecimal ? top < -1075 : top < -324) return magnitude == 0;

    if (std::isinf(magnitude)) return CompareWithScaled(number, overflow) >= 0;
    std::uint64_t bits;
    std::memcpy(&bits, &magnitude, sizeof bits);
    const bool even = (bits & 1) == 0;  // a tie goes to the double with an even last bit
    const double above = std::nextafter(magnitude, std::numeric_limits<double>::infinity());
    const mpz_class high = std::isinf(above) ? overflow : (Scaled(magnitude) + Scaled(above)) / 2;
    const int againstHigh = CompareWithScaled(number, high);
    if (againstHigh > 0 || (againstHigh == 0 && !even)) return false;
    if (magnitude == 0) return true;
    const mpz_class low = (Scaled(std::nextafter(magnitude, 0.0)) + Scaled(magnitude)) / 2;
    const int againstLow = CompareWithScaled(number, low);
    return againstLow > 0 || (againstLow == 0 && even);
}

}  // namespace

bool IsCorrectReading(std::string_view text, double result, std::string* expected) {
    const Reading reading = Read(text);
    switch (reading.kind) {
    case Reading::NO_NUMBER:
        *expected = "+0 (no number)";
        return result == 0 && !std::signbit(result);
    case Reading::INFINITE:
        *expected = reading.negative ? "-inf" : "inf";
        return std::isinf(result) && std::signbit(result) == reading.negative;
    case Reading::NOT_A_NUMBER:
        *expected = reading.negative ? "-nan" : "nan";
        return std::isnan(result) && std::signbit(result) == reading.negative;
    case Reading::NUMBER:
        break;
    }
    *expected = std::string(reading.negative ? "-" : "") + (reading.hexadecimal ? "0x" : "") +
                (reading.digits.empty() ? "0" : reading.digits) +
                (reading.hexadecimal ? "p" : "e") + std::to_string(reading.exponent) +
                ", correctly rounded; not " + Describe(result);
    if (std::isnan(result) || std::signbit(result) != reading.negative) return false;
    if (reading.digits.empty()) return result == 0;
    return RoundsTo(reading, std::fabs(result));
}

bool IsExactTie(double value, int decimals) {
    if (!std::isfinite(value) || value == 0) return false;
    const mpz_class scaled = Scaled(std::fabs(value));
    // The power of ten that moves the last digit shown to the units: the decimals of "%.Nf";
    // for "%g", 5 minus the decimal exponent of the value's first digit.
    long power = decimals;
    if (decimals < 0) {
        long exponent = static_cast<long>(std::floor(std::log10(std::fabs(value))));
        // Make 10^exponent <= |value| < 10^(exponent+1) exact.
        const auto atLeast = [&](long e) {  // |value| >= 10^e
            return e >= 0 ? scaled >= Shifted(PowerOfTen(e), SCALE_BITS)
                          : scaled * PowerOfTen(-e) >= Shifted(1, SCALE_BITS);
        };
        while (!atLeast(exponent)) --exponent;
        while (atLeast(exponent + 1)) ++exponent;
        power = 5 - exponent;
    }
    // 2 * |value| * 10^power = scaled * 10^power / 2^1074 must be an odd integer.
    mpz_class quotient = scaled;
    if (power >= 0) {
        quotient *= PowerOfTen(power);
    } else {
        const mpz_class divisor = PowerOfTen(-power);
        if (!mpz_divisible_p(quotient.get_mpz_t(), divisor.get_mpz_t())) return false;
        quotient /= divisor;
    }
    return mpz_scan1(quotient.get_mpz_t(), 0) == SCALE_BITS - 1;
}

std::string PrintfText(double value, int decimals) {
    char text[400];  // "%.Nf" of the largest double: 309 digits, a point and the decimals
    if (decimals < 0) {
        std::snprintf(text, sizeof text, "%g", value);
    } else {
        std::snprintf(text, sizeof text, "%.*f", decimals, value);
    }
    return text;
}

namespace {

// A "%.Nf" text one unit of its last digit farther from zero: "0.12" -> "0.13", "-9.9" -> "-10.0".
std::string AwayByOneUnit(std::string text) {
    for (std::size_t i = text.size(); i-- > 0;) {
        char& c = text[i];
        if (c == '.') continue;
        if (c == '-') return text.insert(i + 1, "1");
        if (c != '9') {
            ++c;
            return text;
        }
        c = '0';
    }
    return text.insert(0, "1");
}

}  // namespace

bool MatchesPrintfRoundingTiesAway(const std::string& text, double value, int decimals) {
    const std::string theirs = PrintfText(value, decimals);
    if (text == theirs) return true;
    if (!IsExactTie(value, decimals)) return false;
    // glibc gave the even neighbour, nearer to zero; the other one is a unit further out. Six
    // significant digits are far coarser than a double's spacing, so for "%g" the next double
    // away from zero lies past the tie but before the next one.
    if (decimals >= 0) return text == AwayByOneUnit(theirs);
    return text == PrintfText(std::nextafter(value, std::copysign(INFINITY, value)), decimals);
}
