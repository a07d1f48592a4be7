#include "typed_sizes.h"

#include <cmath>
#include <utility>

#include "typed_numbers.h"
#include "typed_text.h"

namespace {

constexpr std::string_view TIMES_SIGN = "\xC3\x97";  // U+00D7 in UTF-8
constexpr double MM_PER_CM = 10;
constexpr double MM_PER_INCH = 25.4;

// Where the separator between the two sides starts, and its length; npos when there is none.
std::pair<std::size_t, std::size_t> FindSeparator(std::string_view text, std::size_t from) {
    for (std::size_t at = from; at < text.size(); ++at) {
        if (text[at] == 'x' || text[at] == 'X') return {at, 1};
        if (text.compare(at, TIMES_SIGN.size(), TIMES_SIGN) == 0) return {at, TIMES_SIGN.size()};
    }
    return {std::string_view::npos, 0};
}

// The text without a unit after the whole ("cm", "in"), and the millimetres of one of it.
double DropWholeUnit(std::string_view& text) {
    for (const auto& [unit, mm] : {std::pair<std::string_view, double>{"cm", MM_PER_CM},
                                   std::pair<std::string_view, double>{"in", MM_PER_INCH}}) {
        if (text.size() > unit.size() &&
            EqualIgnoringCase(text.substr(text.size() - unit.size()), unit)) {
            text = TrimmedOptionText(text.substr(0, text.size() - unit.size()));
            return mm;
        }
    }
    return 1;
}

// One side in millimetres, or the reason it is not one (the side quoted as typed).
std::optional<double> ReadSide(std::string_view typed, double scale, bool unitAfterWhole,
                               std::string& problem) {
    const std::string_view side = TrimmedOptionText(typed);
    // With a unit after the whole, a side is the number alone: "50mmx70cm" is no size.
    const std::optional<double> value =
        unitAfterWhole ? ReadBareNumber(side, "the unit goes after both sides", problem)
                       : ReadStrictNumber(DecimalCommaAsPoint(side), &problem);
    if (!value) return std::nullopt;
    if (std::isnan(*value)) {
        problem = QuotedOptionText(side) + " is not a number";
        return std::nullopt;
    }
    if (!(*value > 0)) {
        problem = QuotedOptionText(side) + " is not above zero";
        return std::nullopt;
    }
    if (std::isfinite(*value) && !std::isfinite(*value * scale)) {
        problem = QuotedOptionText(side) + " is too large";
        return std::nullopt;
    }
    return *value * scale;
}

}  // namespace

std::optional<TypedSides> ReadTypedSides(std::string_view text, std::string& problem) {
    std::string_view typed = TrimmedOptionText(text);
    const double scale = DropWholeUnit(typed);
    const auto [at, length] = FindSeparator(typed, 0);
    // One separator, exactly, between two sides.
    if (at == std::string_view::npos ||
        FindSeparator(typed, at + length).first != std::string_view::npos ||
        TrimmedOptionText(typed.substr(0, at)).empty() ||
        TrimmedOptionText(typed.substr(at + length)).empty()) {
        problem = "give two sides parted by an x";
        return std::nullopt;
    }
    const std::optional<double> first = ReadSide(typed.substr(0, at), scale, scale != 1, problem);
    if (!first) return std::nullopt;
    const std::optional<double> second =
        ReadSide(typed.substr(at + length), scale, scale != 1, problem);
    if (!second) return std::nullopt;
    return TypedSides{*first, *second};
}
