#include "typed_numbers.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "text_to_double.h"
#include "typed_text.h"

namespace {

constexpr std::string_view LENGTH_UNIT = "mm";

char LowerAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trimmed(std::string_view text) { return TrimmedOptionText(text); }

// ---- Numbers

// The number part of a trimmed text: without a trailing "mm" (in any case) and the spaces before.
std::string_view WithoutUnit(std::string_view text) {
    if (text.size() > LENGTH_UNIT.size() &&
        EqualIgnoringCase(text.substr(text.size() - LENGTH_UNIT.size()), LENGTH_UNIT)) {
        return Trimmed(text.substr(0, text.size() - LENGTH_UNIT.size()));
    }
    return text;
}

// "0x..." after an optional sign: C's reading takes it as hexadecimal, a user means no such thing.
bool IsHexadecimal(std::string_view number) {
    if (!number.empty() && (number.front() == '+' || number.front() == '-')) number.remove_prefix(1);
    return number.size() >= 2 && number[0] == '0' && LowerAscii(number[1]) == 'x';
}

// The value of a number part that the reading takes whole, hexadecimal included.
std::optional<double> WholeReading(std::string_view number) {
    std::size_t used = 0;
    const double value = TextToDouble(number, used);
    if (used == 0 || used != number.size()) return std::nullopt;
    return value;
}

// The number of a text that is a decimal one as a whole (after trimming and dropping the unit).
std::optional<double> WholeNumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    if (IsHexadecimal(number)) return std::nullopt;
    return WholeReading(number);
}

// The text with every character `from` in it replaced, or with it removed where `to` is 0.
std::string Replaced(std::string_view text, char from, char to) {
    std::string result;
    for (const char c : text) {
        if (c != from) {
            result += c;
        } else if (to != '\0') {
            result += to;
        }
    }
    return result;
}

// Digits in groups ("1_000", "1'000", "1 000"; with commas only as thousands: "1,000,000").
bool HasDigitGroups(std::string_view text, char separator) {
    bool found = false;
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] != separator || !IsDigit(text[i - 1]) || !IsDigit(text[i + 1])) continue;
        if (separator == ',') {
            std::size_t digits = 0;
            while (i + 1 + digits < text.size() && IsDigit(text[i + 1 + digits])) ++digits;
            if (digits != 3) return false;
        }
        found = true;
    }
    return found;
}

// Why a text that is not a decimal number as a whole is not, as the likely fix where there is
// one; empty where there is none to offer.
std::string WhyNotANumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    if (number.empty()) return {};

    if (IsHexadecimal(number)) {
        const std::optional<double> value = WholeReading(number);
        if (value && std::isfinite(*value)) {
            return "write it in decimal digits (" + FormatGeneral(*value) + ")";
        }
        return "write it in decimal digits";
    }
    // A decimal comma, as many regional settings write it.
    if (std::count(number.begin(), number.end(), ',') == 1) {
        const std::string withPoint = Replaced(number, ',', '.');
        if (WholeNumber(withPoint)) {
            std::string why = "in a list, write the decimal point as '.' (" +
                              EscapedText(Trimmed(withPoint)) + ")";
            // Two numbers parted by the comma, the second of two digits or more ("8,11"):
            // perhaps two values of the list (one digit after it is a decimal comma).
            const std::string apart = Replaced(number, ',', ' ');
            const std::size_t space = apart.find(' ');
            const std::string second = apart.substr(space + 1);
            if (number == Trimmed(text) && second.size() >= 2 && IsDigit(second[0]) &&
                second[0] != '0' && WholeNumber(apart.substr(0, space)) && WholeNumber(second)) {
                why += ", or two values apart with a space (" + EscapedText(Trimmed(apart)) + ")";
            }
            return why;
        }
    }
    for (const char separator : {'_', '\'', ' ', ','}) {
        if (!HasDigitGroups(number, separator)) continue;
        const std::string joined = Replaced(number, separator, '\0');
        // Trimmed: a line break left between the digits and the rest is no part of the fix.
        if (WholeNumber(joined)) {
            return "write the digits without separators (" + EscapedText(Trimmed(joined)) + ")";
        }
    }
    // What the reading took, and what is left over (with any unit, as typed).
    const std::string_view whole = Trimmed(text);
    std::size_t used = 0;
    TextToDouble(whole, used);
    if (used == 0) return {};
    const std::string_view rest = whole.substr(used);
    std::string why =
        QuotedOptionText(whole.substr(0, used)) + " is followed by " + QuotedOptionText(rest);
    const std::string_view restWord = Trimmed(rest);
    if (!restWord.empty() && IsLetter(restWord.front())) {
        why += " (lengths are in mm: only 'mm' may follow the number)";
    }
    return why;
}

std::string NotANumberMessage(std::string_view text, const std::string& why) {
    return QuotedOptionText(text) + " is not a number" + (why.empty() ? "" : ": " + why);
}

// One of the two lengths with its range, as the messages name them.
struct Length {
    const char* name;     // "focal length"
    double min;
    double max;
    const char* minText;  // "1 mm"
    const char* maxText;  // "10000 mm"
    const char* below;    // what a value below the range would be
    const char* above;    // what a value above it would be
    const char* range;    // "1 to 10000 mm"
    const char* examples;
};

const Length FOCAL_LENGTH = {"focal length", FOCAL_LENGTH_MIN_MM,
                             FOCAL_LENGTH_MAX_MM, "1 mm", "10000 mm", "shorter than any lens",
                             "longer than any lens", FOCAL_LENGTH_RANGE_TEXT, "24 35 50"};
const Length CIRCLE_OF_CONFUSION = {
    "circle of confusion", COC_MIN_MM, COC_MAX_MM, "0.0005 mm",
    "1 mm", "smaller than any camera's circle of confusion",
    "far larger than any camera's circle of confusion", COC_RANGE_TEXT, "0.005 0.02 0.03"};

// The length a text gives, or why it gives none; `alone`: typed alone, with a decimal comma too;
// `listOfOne`: a list's only value, with a decimal comma as ListValueAsPoint takes one.
std::optional<double> ReadLength(const Length& length, std::string_view text, bool alone,
                                 bool listOfOne, std::string& problem) {
    const std::string shown = QuotedOptionText(text);
    const std::string examples = std::string(" (") + length.examples + ")";
    if (Trimmed(text).empty()) {
        problem = shown + " is not a " + length.name + ": use a number from " + length.range +
                  examples;
        return std::nullopt;
    }
    const std::optional<double> value =
        WholeNumber(alone ? DecimalCommaAsPoint(text) : ListValueAsPoint(text, listOfOne));
    if (!value) {
        std::string why = WhyNotANumber(text);
        if (why.empty()) why = std::string("use a ") + length.name + " from " + length.range + examples;
        problem = NotANumberMessage(text, why);
        return std::nullopt;
    }
    if (!(*value > 0)) {  // NaN too
        problem = shown + " is not a " + length.name + ": use a number above 0 mm" + examples;
    } else if (*value < length.min) {
        problem = shown + " is below " + length.minText + ", " + length.below + ": use " +
                  length.range + examples;
    } else if (*value > length.max) {  // infinity too
        problem = shown + " is above " + length.maxText + ", " + length.above + ": use " +
                  length.range + examples;
    } else {
        return value;
    }
    return std::nullopt;
}

}  // namespace

std::optional<double> ReadFocalLength(std::string_view text, bool listOfOne,
                                      std::string& problem) {
    return ReadLength(FOCAL_LENGTH, text, false, listOfOne, problem);
}

std::optional<double> ReadCircleOfConfusion(std::string_view text, std::string& problem) {
    return ReadLength(CIRCLE_OF_CONFUSION, text, true, false, problem);
}

std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem) {
    const std::optional<double> value = WholeNumber(text);
    if (!value && problem != nullptr) *problem = NotANumberMessage(text, WhyNotANumber(text));
    return value;
}

std::string DecimalCommaAsPoint(std::string_view text) {
    const std::string_view number = Trimmed(text);
    if (std::count(number.begin(), number.end(), ',') != 1 ||
        number.find('.') != std::string_view::npos) {
        return std::string(text);
    }
    std::string withPoint = Replaced(number, ',', '.');
    if (!WholeNumber(withPoint)) return std::string(text);
    return withPoint;
}

std::string ListValueAsPoint(std::string_view text, bool alone) {
    const std::string_view number = Trimmed(text);
    const std::size_t comma = number.find(',');
    if (!alone || comma == std::string_view::npos || comma + 2 != number.size() ||
        comma == 0 || !IsDigit(number[comma - 1]) || !IsDigit(number[comma + 1])) {
        return std::string(text);
    }
    return DecimalCommaAsPoint(number);
}

std::optional<double> ReadBareNumber(std::string_view typed, std::string_view unitRule,
                                     std::string& problem) {
    const std::string alone = DecimalCommaAsPoint(typed);
    const std::string_view text = alone;
    const std::string_view trimmed = Trimmed(text);
    std::size_t used = 0;
    TextToDouble(trimmed, used);
    if (used > 0 && used < trimmed.size()) {
        const char next = Trimmed(trimmed.substr(used)).front();
        const bool letter = IsLetter(next) || static_cast<unsigned char>(next) >= 0x80;  // "µm"
        if (letter) {
            problem = QuotedOptionText(text) + " is not a number: " + std::string(unitRule) +
                      ", written as the number alone (" + std::string(trimmed.substr(0, used)) +
                      ")";
            return std::nullopt;
        }
    }
    return ReadStrictNumber(text, &problem);
}

std::optional<double> ReadPositiveNumber(std::string_view text, std::string_view unitRule,
                                         std::string& problem) {
    const std::optional<double> value = ReadBareNumber(text, unitRule, problem);
    if (!value) return std::nullopt;
    if (!(*value > 0)) {
        problem = QuotedOptionText(text) + " is not above zero";
        return std::nullopt;
    }
    if (std::isinf(*value)) {
        problem = QuotedOptionText(text) + " is too large";
        return std::nullopt;
    }
    return value;
}
