#include "text_to_double.h"

#include <charconv>
#include <limits>
#include <optional>

namespace {

bool IsSpace(char c) {  // isspace in the "C" locale, whatever locale the process is in
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c, bool hexadecimal) {
    if (c >= '0' && c <= '9') return true;
    return hexadecimal && ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'));
}

// For a number too large or too small for a double: whether it is large. The decimal (or binary)
// exponent of its first non-zero digit is estimated from the text; overflow and underflow lie
// hundreds of orders of magnitude apart, so the estimate cannot confuse them.
bool IsOverflow(std::string_view number, bool hexadecimal) {
    // Decimal (or hexadecimal) places of the first non-zero digit: 3 for "123", -2 for "0.001".
    long long position = 0;
    bool seenNonZero = false;
    bool afterPoint = false;
    std::size_t i = 0;
    for (; i < number.size(); ++i) {
        const char c = number[i];
        if (c == '.') {
            afterPoint = true;
            continue;
        }
        if (!IsDigit(c, hexadecimal)) break;
        if (c != '0') seenNonZero = true;
        if (afterPoint && !seenNonZero) --position;
        if (!afterPoint && seenNonZero) ++position;
    }
    const char marker = hexadecimal ? 'p' : 'e';
    if (i < number.size() && number[i] != marker && number[i] != marker - 'a' + 'A') {
        i = number.size();  // no exponent follows the digits
    }
    long long exponent = 0;
    if (i < number.size()) {
        ++i;
        bool negative = false;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negative = number[i] == '-';
            ++i;
        }
        for (; i < number.size() && number[i] >= '0' && number[i] <= '9'; ++i) {
            if (exponent < 1000000000LL) exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    const long long scale = hexadecimal ? 4 : 1;  // a hexadecimal digit holds four bits
    return position * scale + exponent > 0;
}

// Converts the number at the start of `text` (no white space, no sign); nothing when there is
// none.
std::optional<double> ConvertUnsigned(std::string_view text) {
    const bool hexadecimal =
        text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexadecimal) {
        const std::string_view digits = text.substr(2);
        // "0x" must be followed by a hexadecimal digit, or a point and one: "0x" alone, "0xg"
        // or "0x.p1" read as the "0" before the 'x'.
        const bool hasDigit =
            (!digits.empty() && IsDigit(digits[0], true)) ||
            (digits.size() >= 2 && digits[0] == '.' && IsDigit(digits[1], true));
        if (!hasDigit) return 0.0;  // the "0" before the 'x' is the number
        double value = 0.0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::hex);
        if (result.ec == std::errc::result_out_of_range) {
            return IsOverflow(digits, true) ? std::numeric_limits<double>::infinity() : 0.0;
        }
        if (result.ec != std::errc()) return 0.0;
        return value;
    }
    double value = 0.0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return IsOverflow(text, false) ? std::numeric_limits<double>::infinity() : 0.0;
    }
    if (result.ec != std::errc()) return std::nullopt;
    return value;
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
    // A second sign ("--5", "+-5") forms no number; from_chars would take the '-' itself.
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) return 0.0;
    // Without a number nothing is converted, and the sign does not count: "-abc" reads as +0.
    const std::optional<double> magnitude = ConvertUnsigned(rest);
    if (!magnitude) return 0.0;
    return negative ? -*magnitude : *magnitude;
}
