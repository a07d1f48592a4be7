#include "text_to_double.h"

#include <fast_float/fast_float.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <optional>
#include <system_error>

namespace {

bool IsSpace(char c) {  // isspace in the "C" locale, whatever locale the process is in
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') return true;
    return hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

// The length of the number at the start of `text` (after any "0x"), as strtod delimits it:
// digits with at most one '.', at least one digit, then an exponent ('e', or 'p' for
// hexadecimal) only when an optional sign and at least one decimal digit follow it. 0 when the
// text does not start with such a number. The converter is handed exactly this much, so neither
// a second sign after the exponent marker ("0x3p+-2" is 3) nor a second '.' ("1..e5" is 1) can
// change what is read.
std::size_t NumberLength(std::string_view text, bool hexadecimal) {
    std::size_t i = 0;
    bool digits = false;
    for (; i < text.size() && IsDigit(text[i], hexadecimal); ++i) digits = true;
    if (i < text.size() && text[i] == '.') {
        for (++i; i < text.size() && IsDigit(text[i], hexadecimal); ++i) digits = true;
    }
    if (!digits) return 0;
    const char marker = hexadecimal ? 'p' : 'e';
    if (i < text.size() && (text[i] == marker || text[i] == marker - 'a' + 'A')) {
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-')) ++j;
        if (j < text.size() && IsDecimalDigit(text[j])) {
            while (j < text.size() && IsDecimalDigit(text[j])) ++j;
            i = j;
        }
    }
    return i;
}

// The exact reading of a hexadecimal number (its digits, exactly as NumberLength delimits them,
// without the "0x"): the significant digits are gathered into 64 bits, any non-zero digit beyond
// them is remembered as lying below the last gathered bit, and the value is rounded once to the
// nearest double, ties to even, with gradual underflow (subnormals), overflow to infinity and
// underflow to zero. Integer arithmetic alone: no floating-point operation can round in between.
double ReadHexadecimal(std::string_view number) {
    std::uint64_t mantissa = 0;
    long long binaryExponent = 0;   // the value is mantissa * 2^binaryExponent (+ sticky)
    bool sticky = false;            // a non-zero digit below the gathered ones
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c, true)) break;
        const unsigned digit = c <= '9' ? unsigned(c - '0') : unsigned((c | 0x20) - 'a' + 10);
        if (mantissa < (std::uint64_t{1} << 60)) {  // room for four more bits
            mantissa = mantissa * 16 + digit;
            if (afterPoint) binaryExponent -= 4;
        } else {
            if (digit != 0) sticky = true;
            if (!afterPoint) binaryExponent += 4;
        }
    }
    if (i < number.size()) {  // 'p', an optional sign and decimal digits: the binary exponent
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-') {
            negative = number[i] == '-';
            ++i;
        }
        long long exponent = 0;  // held below any reach of a double, so it cannot overflow
        for (; i < number.size(); ++i) {
            if (exponent < 1000000000LL) exponent = exponent * 10 + (number[i] - '0');
        }
        binaryExponent += negative ? -exponent : exponent;
    }
    if (mantissa == 0) return 0.0;

    int bits = 0;  // the mantissa's bit length
    for (std::uint64_t m = mantissa; m != 0; m >>= 1) ++bits;
    // The power of two of the leading bit, and how many bits the double keeps of the value: 53,
    // fewer below the smallest normal double.
    const long long leading = binaryExponent + bits - 1;
    if (leading > 1023) return std::numeric_limits<double>::infinity();
    const long long keep = leading >= -1022 ? 53 : leading + 1075;
    if (keep < 0) return 0.0;  // below half the smallest subnormal
    const long long shift = bits - keep;
    std::uint64_t rounded = mantissa;
    if (shift > 0) {
        // shift <= 64; the bits shifted out, against half of the last bit kept.
        const std::uint64_t half = std::uint64_t{1} << (shift - 1);
        const std::uint64_t rest = shift == 64 ? mantissa : mantissa & ((half << 1) - 1);
        rounded = shift == 64 ? 0 : mantissa >> shift;
        if (rest > half || (rest == half && (sticky || (rounded & 1) != 0))) ++rounded;
    } else {
        rounded <<= -shift;  // the value fits: exact
    }
    constexpr std::uint64_t hiddenBit = std::uint64_t{1} << 52;
    std::uint64_t representation = 0;
    if (keep < 53) {
        // A subnormal: its biased exponent is 0, and a carry out of its top bit is exactly the
        // smallest normal double's representation.
        representation = rounded;
    } else {
        long long exponent = leading;
        if (rounded == hiddenBit << 1) {  // the rounding carried into a new leading bit
            rounded >>= 1;
            ++exponent;
        }
        if (exponent > 1023) return std::numeric_limits<double>::infinity();
        representation = (std::uint64_t(exponent + 1023) << 52) | (rounded - hiddenBit);
    }
    double value = 0.0;
    std::memcpy(&value, &representation, sizeof value);
    return value;
}

// Converts the number at the start of `text` (no white space, no sign); nothing when there is
// none.
std::optional<double> ConvertUnsigned(std::string_view text) {
    const bool hexadecimal =
        text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexadecimal) {
        // "0x" must be followed by a hexadecimal digit, or a point and one: "0x" alone, "0xg"
        // or "0x.p1" read as the "0" before the 'x'.
        const std::string_view digits = text.substr(2, NumberLength(text.substr(2), true));
        if (digits.empty()) return 0.0;  // the "0" before the 'x' is the number
        return ReadHexadecimal(digits);
    }
    // Decimal digits go to fast_float, which rounds them exactly (to nearest, ties to even,
    // subnormals included; overflow gives infinity and underflow zero). Without digits only the
    // words "inf", "infinity" and "nan" (with "nan(...)") remain, which it reads too.
    const std::size_t length = NumberLength(text, false);
    const std::string_view number = length > 0 ? text.substr(0, length) : text;
    double value = 0.0;
    const auto result = fast_float::from_chars(number.data(), number.data() + number.size(), value,
                                               fast_float::chars_format::general);
    if (result.ec != std::errc()) return std::nullopt;
    return value;
}

bool StartsWithWord(std::string_view text, std::string_view lowerCaseWord) {
    if (text.size() < lowerCaseWord.size()) return false;
    for (std::size_t i = 0; i < lowerCaseWord.size(); ++i) {
        const char c = text[i];
        const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != lowerCaseWord[i]) return false;
    }
    return true;
}

// The length of the number that ConvertUnsigned converts at the start of `text` (no white
// space, no sign), as strtod delimits it; 0 when there is none. The words are those of strtod:
// "inf", "infinity" and "nan", or "nan(" letters, digits and '_' ")", in any case.
std::size_t UnsignedNumberLength(std::string_view text) {
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const std::size_t digits = NumberLength(text.substr(2), true);
        return digits == 0 ? 1 : 2 + digits;  // without hexadecimal digits: the "0"
    }
    if (const std::size_t length = NumberLength(text, false)) return length;
    if (StartsWithWord(text, "infinity")) return 8;
    if (StartsWithWord(text, "inf")) return 3;
    if (!StartsWithWord(text, "nan")) return 0;
    std::size_t i = 3;
    if (i < text.size() && text[i] == '(') {
        std::size_t j = i + 1;
        while (j < text.size() && (IsDigit(text[j], true) || (text[j] >= 'g' && text[j] <= 'z') ||
                                   (text[j] >= 'G' && text[j] <= 'Z') || text[j] == '_')) {
            ++j;
        }
        if (j < text.size() && text[j] == ')') i = j + 1;
    }
    return i;
}

}  // namespace

double TextToDouble(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    const std::string_view rest = text.substr(i);
    // A second sign ("--5", "+-5") forms no number; a converter would take the '-' itself.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return 0.0;
    // Without a number nothing is converted, and the sign does not count: "-abc" reads as +0.
    const std::optional<double> magnitude = ConvertUnsigned(rest);
    if (!magnitude) return 0.0;
    return negative ? -*magnitude : *magnitude;
}

double TextToDouble(std::string_view text, std::size_t& used) {
    // Delimited as TextToDouble reads: white space, one sign, then the number.
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i])) ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    const std::size_t length = UnsignedNumberLength(text.substr(i));
    used = length == 0 ? 0 : i + length;
    return TextToDouble(text);
}
