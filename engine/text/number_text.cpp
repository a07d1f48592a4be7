#include "number_text.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "text_to_double.h"

namespace {

constexpr int GENERAL_PRECISION = 6;

// The decimal digits of a non-negative value: value = 0.d1d2d3... * 10^pointPosition, with d1
// non-zero. An empty digit string is zero. Digits may stop early once no more can matter.
struct DecimalDigits {
    std::string digits;
    int pointPosition = 0;

    int FractionDigitCount() const { return static_cast<int>(digits.size()) - pointPosition; }
};

// How many digits the generator must deliver: rounding with ties away from zero looks at the
// first dropped digit only, so one digit past the last kept one is enough.
struct DigitLimit {
    int significant;      // stop after this many significant digits
    int afterPoint;       // or after this many digits behind the decimal point
};

// An unsigned integer of any size, little-endian in 32-bit limbs: just enough arithmetic to
// expand doubles far outside the 64-bit range exactly.
class BigUnsigned {
public:
    explicit BigUnsigned(std::uint64_t value) {
        while (value != 0) {
            limbs_.push_back(static_cast<std::uint32_t>(value));
            value >>= 32;
        }
    }

    void Multiply(std::uint32_t factor) {
        std::uint64_t carry = 0;
        for (std::uint32_t& limb : limbs_) {
            const std::uint64_t product = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(product);
            carry = product >> 32;
        }
        if (carry != 0) limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void ShiftLeft(int bits) {
        const int whole = bits / 32;
        const int part = bits % 32;
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0) limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), static_cast<std::size_t>(whole), 0u);
    }

    // The decimal digits, most significant first, without leading zeros (trailing ones stay).
    std::string ToDecimal() const {
        std::vector<std::uint32_t> rest = limbs_;
        std::string reversed;
        constexpr std::uint32_t CHUNK = 1000000000u;  // nine digits per division
        while (!rest.empty()) {
            std::uint64_t remainder = 0;
            for (std::size_t i = rest.size(); i-- > 0;) {
                const std::uint64_t current = (remainder << 32) | rest[i];
                rest[i] = static_cast<std::uint32_t>(current / CHUNK);
                remainder = current % CHUNK;
            }
            while (!rest.empty() && rest.back() == 0) rest.pop_back();
            for (int i = 0; i < 9; ++i) {
                reversed.push_back(static_cast<char>('0' + remainder % 10));
                remainder /= 10;
            }
        }
        while (!reversed.empty() && reversed.back() == '0') reversed.pop_back();
        return std::string(reversed.rbegin(), reversed.rend());
    }

private:
    std::vector<std::uint32_t> limbs_;
};

struct Decomposed {
    bool negative;
    std::uint64_t mantissa;  // below 2^53
    int exponent;            // value = mantissa * 2^exponent
};

Decomposed Decompose(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Decomposed result;
    result.negative = (bits >> 63) != 0;
    const int biased = static_cast<int>((bits >> 52) & 0x7FF);
    const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
    if (biased == 0) {
        result.mantissa = fraction;
        result.exponent = -1074;
    } else {
        result.mantissa = fraction | (std::uint64_t{1} << 52);
        result.exponent = biased - 1075;
    }
    return result;
}

void AppendUnsigned(std::string& out, std::uint64_t value) {
    char buffer[20];
    int length = 0;
    do {
        buffer[length++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (length > 0) out.push_back(buffer[--length]);
}

// Exact digits of mantissa * 2^exponent (mantissa non-zero), as far as the limit asks.
DecimalDigits ExpandDigits(std::uint64_t mantissa, int exponent, DigitLimit limit) {
    DecimalDigits result;
    __extension__ typedef unsigned __int128 Wide;
    // Fast route: an integer part below 2^64 and a fraction of at most 124 bits, whose digits
    // come out one by one by multiplying the fraction by ten in 128-bit fixed point.
    const bool integerFits = exponent <= 11;  // mantissa < 2^53, so mantissa * 2^11 < 2^64
    if (integerFits && exponent >= -124) {
        std::uint64_t integerPart;
        Wide fraction = 0;
        const int fractionBits = exponent < 0 ? -exponent : 0;
        if (exponent >= 0) {
            integerPart = mantissa << exponent;
        } else if (fractionBits < 64) {
            integerPart = mantissa >> fractionBits;
            fraction = mantissa & ((std::uint64_t{1} << fractionBits) - 1);
        } else {
            integerPart = 0;
            fraction = mantissa;
        }
        if (integerPart != 0) {
            AppendUnsigned(result.digits, integerPart);
            result.pointPosition = static_cast<int>(result.digits.size());
        }
        const Wide mask = (Wide{1} << fractionBits) - 1;
        while (fraction != 0 && static_cast<int>(result.digits.size()) < limit.significant &&
               result.FractionDigitCount() < limit.afterPoint) {
            fraction *= 10;
            const char digit = static_cast<char>('0' + static_cast<int>(fraction >> fractionBits));
            fraction &= mask;
            if (result.digits.empty() && digit == '0') {
                --result.pointPosition;  // a leading zero of a value below one
            } else {
                result.digits.push_back(digit);
            }
        }
        return result;
    }
    // General route: the whole exact expansion. Below one, m * 2^-s = m * 5^s / 10^s.
    BigUnsigned number(mantissa);
    if (exponent >= 0) {
        number.ShiftLeft(exponent);
        result.digits = number.ToDecimal();
        result.pointPosition = static_cast<int>(result.digits.size());
    } else {
        const int fractionDigits = -exponent;
        int power = fractionDigits;
        constexpr std::uint32_t FIVE_TO_13 = 1220703125u;
        for (; power >= 13; power -= 13) number.Multiply(FIVE_TO_13);
        for (; power > 0; --power) number.Multiply(5);
        result.digits = number.ToDecimal();
        result.pointPosition = static_cast<int>(result.digits.size()) - fractionDigits;
    }
    return result;
}

// Adds one unit in the place of the last digit, carrying: 0.999 becomes 1.000.
void AddOneInLastPlace(DecimalDigits& value) {
    int i = static_cast<int>(value.digits.size()) - 1;
    while (i >= 0 && value.digits[static_cast<std::size_t>(i)] == '9') {
        value.digits[static_cast<std::size_t>(i)] = '0';
        --i;
    }
    if (i >= 0) {
        ++value.digits[static_cast<std::size_t>(i)];
    } else {
        value.digits.insert(value.digits.begin(), '1');  // 9.96 -> 10.0: one more integer digit
        ++value.pointPosition;
    }
}

// Keeps the first `keep` digits, rounding at the first dropped digit: 5 or more rounds up, which
// rounds an exact tie away from zero. keep <= 0 keeps nothing of the value but a possible carry.
void RoundToDigits(DecimalDigits& value, int keep) {
    if (keep < 0) {
        value.digits.clear();
        return;
    }
    if (keep >= static_cast<int>(value.digits.size())) return;
    const bool roundUp = value.digits[static_cast<std::size_t>(keep)] >= '5';
    value.digits.resize(static_cast<std::size_t>(keep));
    if (roundUp) AddOneInLastPlace(value);
}

// Writes the digits in positional form with exactly `decimals` digits after the point.
void AppendPositional(std::string& out, const DecimalDigits& value, int decimals) {
    const int count = static_cast<int>(value.digits.size());
    const auto digitAt = [&](int index) {
        return (index >= 0 && index < count) ? value.digits[static_cast<std::size_t>(index)] : '0';
    };
    if (count == 0 || value.pointPosition <= 0) {
        out.push_back('0');
    } else {
        for (int i = 0; i < value.pointPosition; ++i) out.push_back(digitAt(i));
    }
    if (decimals > 0) {
        out.push_back('.');
        for (int i = 0; i < decimals; ++i) out.push_back(digitAt(value.pointPosition + i));
    }
}

// The text of an infinity or a NaN ("inf", "-nan", ...), as C's printf writes them; null for a
// finite value.
const char* SpecialText(double value, bool negative) {
    if (std::isnan(value)) return negative ? "-nan" : "nan";
    if (std::isinf(value)) return negative ? "-inf" : "inf";
    return nullptr;
}

bool AppendSpecial(std::string& out, double value, bool negative) {
    const char* text = SpecialText(value, negative);
    if (text != nullptr) out += text;
    return text != nullptr;
}

// Writes an infinity's or a NaN's text, or else the sign and, for a zero, "0": true when that is
// the whole text, false when the digits of a finite non-zero value are to follow.
bool AppendSignOrWhole(std::string& out, double value, const Decomposed& parts) {
    if (AppendSpecial(out, value, parts.negative)) return true;
    if (parts.negative) out.push_back('-');
    if (parts.mantissa != 0) return false;
    out.push_back('0');
    return true;
}

// The common case of the chart, done in one 64-bit integer: a value below 2^53 with at most
// three decimals. value * 10^decimals = mantissa * 10^decimals / 2^shift exactly, and stays below
// 2^63; the shifted-out bits decide the rounding (half or more rounds up: ties away from zero).
char* WriteSmallFixedParts(char* out, const Decomposed& parts, int decimals) {
    std::uint64_t scaled = parts.mantissa;
    for (int i = 0; i < decimals; ++i) scaled *= 10;
    const int shift = -parts.exponent;
    std::uint64_t units;
    if (shift >= 64) {
        units = 0;  // below 2^63 / 2^64: less than half a unit of the last digit
    } else if (shift == 0) {
        units = scaled;
    } else {
        units = scaled >> shift;
        const std::uint64_t rest = scaled & ((std::uint64_t{1} << shift) - 1);
        if (rest >= (std::uint64_t{1} << (shift - 1))) ++units;
    }
    char reversed[SMALL_FIXED_TEXT_MAX];
    int length = 0;
    for (int i = 0; i < decimals; ++i) {
        reversed[length++] = static_cast<char>('0' + units % 10);
        units /= 10;
    }
    if (decimals > 0) reversed[length++] = '.';
    do {
        reversed[length++] = static_cast<char>('0' + units % 10);
        units /= 10;
    } while (units != 0);
    if (parts.negative) reversed[length++] = '-';
    while (length > 0) *out++ = reversed[--length];
    return out;
}

bool IsSmallFixed(const Decomposed& parts, int decimals) {
    return decimals >= 0 && decimals <= SMALL_FIXED_MAX_DECIMALS && parts.exponent <= 0;
}

}  // namespace

char* WriteSmallFixed(char* out, double value, int decimals) {
    const Decomposed parts = Decompose(value);
    if (const char* text = SpecialText(value, parts.negative)) {
        const std::size_t length = std::strlen(text);
        std::memcpy(out, text, length);
        return out + length;
    }
    return WriteSmallFixedParts(out, parts, decimals);
}

void AppendFixed(std::string& out, double value, int decimals) {
    const Decomposed parts = Decompose(value);
    if (AppendSpecial(out, value, parts.negative)) return;
    if (decimals < 0) decimals = 0;
    if (IsSmallFixed(parts, decimals)) {
        char text[SMALL_FIXED_TEXT_MAX];
        out.append(text, static_cast<std::size_t>(WriteSmallFixedParts(text, parts, decimals) - text));
        return;
    }
    if (parts.negative) out.push_back('-');
    DecimalDigits digits;
    if (parts.mantissa != 0) {
        digits = ExpandDigits(parts.mantissa, parts.exponent, DigitLimit{INT_MAX, decimals + 1});
        RoundToDigits(digits, digits.pointPosition + decimals);
    }
    AppendPositional(out, digits, decimals);
}

std::string FormatFixed(double value, int decimals) {
    std::string text;
    AppendFixed(text, value, decimals);
    return text;
}

void AppendGeneral(std::string& out, double value) {
    const Decomposed parts = Decompose(value);
    if (AppendSignOrWhole(out, value, parts)) return;
    DecimalDigits digits = ExpandDigits(parts.mantissa, parts.exponent,
                                        DigitLimit{GENERAL_PRECISION + 1, INT_MAX});
    RoundToDigits(digits, GENERAL_PRECISION);
    while (!digits.digits.empty() && digits.digits.back() == '0') digits.digits.pop_back();
    // The decimal exponent as the exponent form would show it, after rounding.
    const int exponent = digits.pointPosition - 1;
    if (exponent >= -4 && exponent < GENERAL_PRECISION) {
        const int decimals = digits.FractionDigitCount();
        AppendPositional(out, digits, decimals > 0 ? decimals : 0);
        return;
    }
    out.push_back(digits.digits[0]);
    if (digits.digits.size() > 1) {
        out.push_back('.');
        out.append(digits.digits, 1, std::string::npos);
    }
    out.push_back('e');
    out.push_back(exponent < 0 ? '-' : '+');
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) out.push_back('0');
    AppendUnsigned(out, static_cast<std::uint64_t>(magnitude));
}

std::string FormatGeneral(double value) {
    std::string text;
    AppendGeneral(text, value);
    return text;
}

void AppendSignificant(std::string& out, double value, int significant) {
    const Decomposed parts = Decompose(value);
    if (AppendSpecial(out, value, parts.negative)) return;
    if (significant < 1) significant = 1;
    if (parts.negative) out.push_back('-');
    DecimalDigits digits;
    if (parts.mantissa != 0) {
        digits = ExpandDigits(parts.mantissa, parts.exponent,
                              DigitLimit{significant + 1, INT_MAX});
        if (digits.pointPosition > significant) {
            // Whole units at least: the digits up to the first one behind the point decide.
            digits = ExpandDigits(parts.mantissa, parts.exponent, DigitLimit{INT_MAX, 1});
        }
        const int keep = digits.pointPosition > significant ? digits.pointPosition : significant;
        RoundToDigits(digits, keep);
    }
    // A carry (9.996 -> 10.00) adds a digit in front: one decimal less keeps the count.
    const int decimals = digits.digits.empty() ? significant - 1
                                               : significant - digits.pointPosition;
    AppendPositional(out, digits, decimals > 0 ? decimals : 0);
}

std::string FormatSignificant(double value, int significant) {
    std::string text;
    AppendSignificant(text, value, significant);
    return text;
}

namespace {

// Whether 0.digits * 10^pointPosition reads back as exactly `value` (positive).
bool ReadsBackAs(const std::string& digits, int pointPosition, double value) {
    std::string text = "0." + digits + "e";
    AppendGeneral(text, static_cast<double>(pointPosition));
    const double read = TextToDouble(text);
    return std::memcmp(&read, &value, sizeof read) == 0;
}

// The shortest digits that read back as the value: of the two candidates of each length (the
// digits cut off, and one unit more), the first length at which one reads back, the nearer one
// where both do. Seventeen significant digits always read back.
DecimalDigits ShortestDigits(const Decomposed& parts, double magnitude) {
    const DecimalDigits exact = ExpandDigits(parts.mantissa, parts.exponent,
                                             DigitLimit{INT_MAX, INT_MAX});
    const int count = static_cast<int>(exact.digits.size());
    for (int length = 1; length < count; ++length) {
        DecimalDigits below;
        below.digits = exact.digits.substr(0, static_cast<std::size_t>(length));
        below.pointPosition = exact.pointPosition;
        DecimalDigits above = below;
        AddOneInLastPlace(above);
        const bool belowReads = ReadsBackAs(below.digits, below.pointPosition, magnitude);
        const bool aboveReads = ReadsBackAs(above.digits, above.pointPosition, magnitude);
        if (!belowReads && !aboveReads) continue;
        if (belowReads != aboveReads) return belowReads ? below : above;
        // Both read back: the nearer, by the dropped digits against one half (a tie, which
        // doubles never give at the shortest length, would go to the even digit).
        const char firstDropped = exact.digits[static_cast<std::size_t>(length)];
        const bool moreDropped =
            exact.digits.find_first_not_of('0', static_cast<std::size_t>(length) + 1) !=
            std::string::npos;
        const bool lastEven = ((below.digits.back() - '0') % 2) == 0;
        const bool nearerBelow =
            firstDropped < '5' || (firstDropped == '5' && !moreDropped && lastEven);
        return nearerBelow ? below : above;
    }
    return exact;  // the exact digits are the shortest (the value has few of them)
}

}  // namespace

void AppendShortest(std::string& out, double value) {
    const Decomposed parts = Decompose(value);
    if (AppendSignOrWhole(out, value, parts)) return;
    DecimalDigits shortest = ShortestDigits(parts, parts.negative ? -value : value);
    while (!shortest.digits.empty() && shortest.digits.back() == '0') shortest.digits.pop_back();
    const std::string& digits = shortest.digits;
    const int length = static_cast<int>(digits.size());
    const int point = shortest.pointPosition;  // value = 0.digits * 10^point
    if (point >= length && point <= 21) {
        out += digits;
        out.append(static_cast<std::size_t>(point - length), '0');
    } else if (point > 0 && point <= 21) {
        out.append(digits, 0, static_cast<std::size_t>(point));
        out.push_back('.');
        out.append(digits, static_cast<std::size_t>(point), std::string::npos);
    } else if (point > -6 && point <= 0) {
        out += "0.";
        out.append(static_cast<std::size_t>(-point), '0');
        out += digits;
    } else {
        out.push_back(digits[0]);
        if (length > 1) {
            out.push_back('.');
            out.append(digits, 1, std::string::npos);
        }
        const int exponent = point - 1;
        out += exponent < 0 ? "e-" : "e+";
        AppendUnsigned(out, static_cast<std::uint64_t>(exponent < 0 ? -exponent : exponent));
    }
}

bool WithinRoundingNoise(double value, double mark) {
    return std::fabs(value - mark) <= ROUNDING_NOISE * std::fabs(mark);
}

std::string FormatShortest(double value) {
    std::string text;
    AppendShortest(text, value);
    return text;
}
