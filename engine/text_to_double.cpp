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

// For a number (exactly as NumberLength delimits it) too large or too small for a double:
// whether it is large. The decimal (or binary) exponent of its first non-zero digit is estimated
// from the text; overflow and underflow lie hundreds of orders of magnitude apart, so the
// estimate cannot confuse them.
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
    long long exponent = 0;
    if (i < number.size()) {  // the exponent marker: the number ends with a whole exponent
        ++i;
        bool negative = false;
        if (number[i] == '+' || number[i] == '-') {
            negative = number[i] == '-';
            ++i;
        }
        for (; i < number.size(); ++i) {
            if (exponent < 1000000000LL) exponent = exponent * 10 + (number[i] - '0');
        }
        if (negative) exponent = -exponent;
    }
    const long long scale = hexadecimal ? 4 : 1;  // a hexadecimal digit holds four bits
    return position * scale + exponent > 0;
}

// A converted number and the count of characters it took.
struct Converted {
    double value;
    std::size_t length;
};

// Converts the number at the start of `text` (no white space, no sign); nothing when there is
// none.
std::optional<Converted> ConvertUnsigned(std::string_view text) {
    const bool hexadecimal =
        text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X');
    if (hexadecimal) {
        // "0x" must be followed by a hexadecimal digit, or a point and one: "0x" alone, "0xg"
        // or "0x.p1" read as the "0" before the 'x'.
        const std::string_view digits = text.substr(2, NumberLength(text.substr(2), true));
        if (digits.empty()) return Converted{0.0, 1};  // the "0" before the 'x' is the number
        const std::size_t length = 2 + digits.size();
        double value = 0.0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::hex);
        if (result.ec == std::errc::result_out_of_range) {
            return Converted{IsOverflow(digits, true) ? std::numeric_limits<double>::infinity()
                                                      : 0.0,
                             length};
        }
        if (result.ec != std::errc()) return Converted{0.0, 1};
        return Converted{value, length};
    }
    // Without digits only the words "inf", "infinity" and "nan" remain, which from_chars reads.
    const std::size_t length = NumberLength(text, false);
    const std::string_view number = length > 0 ? text.substr(0, length) : text;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    const std::size_t used = static_cast<std::size_t>(result.ptr - number.data());
    if (result.ec == std::errc::result_out_of_range) {
        return Converted{IsOverflow(number, false) ? std::numeric_limits<double>::infinity() : 0.0,
                         used};
    }
    if (result.ec != std::errc()) return std::nullopt;
    return Converted{value, used};
}

}  // namespace

double TextToDouble(std::string_view text, std::size_t& used) {
    used = 0;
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
    const std::optional<Converted> magnitude = ConvertUnsigned(rest);
    if (!magnitude) return 0.0;
    used = i + magnitude->length;
    return negative ? -magnitude->value : magnitude->value;
}

double TextToDouble(std::string_view text) {
    std::size_t used = 0;
    return TextToDouble(text, used);
}
