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
        double value = 0.0;
        const auto result = std::from_chars(digits.data(), digits.data() + digits.size(), value,
                                            std::chars_format::hex);
        if (result.ec == std::errc::result_out_of_range) {
            return IsOverflow(digits, true) ? std::numeric_limits<double>::infinity() : 0.0;
        }
        if (result.ec != std::errc()) return 0.0;
        return value;
    }
    // Without digits only the words "inf", "infinity" and "nan" remain, which from_chars reads.
    const std::size_t length = NumberLength(text, false);
    const std::string_view number = length > 0 ? text.substr(0, length) : text;
    double value = 0.0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value,
                                        std::chars_format::general);
    if (result.ec == std::errc::result_out_of_range) {
        return IsOverflow(number, false) ? std::numeric_limits<double>::infinity() : 0.0;
    }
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
    // A second sign ("--5", "+-5") forms no number; from_chars would take the '-' itself.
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
