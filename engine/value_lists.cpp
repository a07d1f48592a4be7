/*
 * Turns typed option text into values, or into messages that quote the text and say what to type
 * instead. Lists and single values go through the same loop, steered by a constant description of
 * each kind of value: a single text is wrapped in a list of one, and its value or its message is
 * taken back out. Blank text is no error where a name is chosen from a list; it picks the first
 * choice.
 */
#include "value_lists.h"

#include <cmath>

#include "number_text.h"
#include "typed_numbers.h"
#include "typed_text.h"

namespace {

constexpr std::string_view RANGE_SEPARATOR = "..";

// What one kind of typed value is called and where it may lie.
struct ValueKind {
    // Carries its article, because messages place it directly after " is not ".
    const char* name;        // "an f-number"
    // Completes "use a number " in the message. It is plain text, so it has to be changed together
    // with the bounds below.
    const char* range;       // "from 0.5 to 1024"
    double lowest;           // the lowest value taken, or above which values are taken
    // True compares with >=, false with >: a distance of exactly 0 is refused because this is
    // false for it.
    bool lowestTaken;
    double highest;
    // Must be written in lower case, since StartsWithPrefix lowers only the typed text.
    std::string_view prefix;  // may come first, not part of the label ("f/")
    bool rangeTaken;          // the same words may be a range FIRST..LAST instead
    bool infinityTaken = false;  // "inf" (any case) stands for infinity
};

const ValueKind F_NUMBER = {"an f-number", "from 0.5 to 1024", MIN_TYPED_F_NUMBER, true,
                            MAX_TYPED_F_NUMBER, "f/", false};
const ValueKind DISTANCE = {"a distance", "above 0 and at most 1000000", 0, false,
                            MAX_TYPED_DISTANCE, {}, true};
// A far limit: a distance, or infinity as the word "inf" or "infinity" (never a number too large
// to hold).
const ValueKind FAR_DISTANCE = {"a distance", "above 0 and at most 1000000, or inf", 0, false,
                                MAX_TYPED_DISTANCE, {}, false, true};
constexpr std::string_view INFINITY_WORD = "inf";

// "2-50": two numbers joined by a dash, as a range is often written.
bool IsDashedRange(std::string_view text) {
    // The search starts at index 1, so a leading minus sign is not taken for the joining dash.
    const std::size_t dash = text.find('-', 1);
    return dash != std::string_view::npos && ReadStrictNumber(text.substr(0, dash)) &&
           ReadStrictNumber(text.substr(dash + 1));
}

bool StartsWithPrefix(std::string_view text, std::string_view prefix) {
    // An empty prefix counts as no match, so kinds without one skip the stripping.
    if (prefix.empty() || text.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != prefix[i]) return false;
    }
    return true;
}

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

bool EndsInNumber(std::string_view text) {
    return !text.empty() && ((text.back() >= '0' && text.back() <= '9') || text.back() == '.');
}

// Each text adds either one value or one message, in the order typed. Refused texts leave no gap,
// so a value's position can differ from its text's. Messages are appended, and those already in
// the list stay.
std::vector<ChartAxisValue> ReadTypedValues(const ValueKind& kind,
                                            const std::vector<std::string>& texts,
                                            std::vector<std::string>& problems) {
    std::vector<ChartAxisValue> values;
    for (const std::string& typed : texts) {
        std::string_view label = TrimmedOptionText(typed);
        // "F/ 2.8" becomes "2.8": the prefix goes in either case, then the space after it.
        if (StartsWithPrefix(label, kind.prefix)) label = TrimmedOptionText(label.substr(kind.prefix.size()));
        // Comes before the upper bound is checked, which HUGE_VAL would not pass.
        if (kind.infinityTaken &&
            (EqualIgnoringCase(label, INFINITY_WORD) || EqualIgnoringCase(label, "infinity"))) {
            values.push_back({HUGE_VAL, std::string(label)});
            continue;
        }
        if (IsRangeText(label)) {
            problems.push_back(QuotedOptionText(typed) + " is a range: give FIRST..LAST alone, or the values "
                                               "one by one");
            continue;
        }
        // A unit after the number ("4mm", "3 m", "10ft"): the value is in the chart's unit.
        std::string_view number = label;
        while (!number.empty() && IsLetter(number.back())) number.remove_suffix(1);
        // For "3 m" the loop leaves "3 " and this leaves "3". The label was trimmed already, so a
        // shorter number means that letters were removed.
        number = TrimmedOptionText(number);
        if (number.size() < label.size() && EndsInNumber(number) && ReadStrictNumber(number)) {
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name +
                               ": give the number alone (" + std::string(number) + ")");
            continue;
        }
        // The flag does not make this loop read ranges. It only turns "2-50" into the hint
        // "2..50"; for other kinds such text goes on to the strict reader.
        if (kind.rangeTaken && IsDashedRange(label)) {
            const std::size_t dash = label.find('-', 1);
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name + ": write a range as "
                               "FIRST..LAST (" + std::string(label.substr(0, dash)) + ".." +
                               std::string(label.substr(dash + 1)) + ")");
            continue;
        }
        std::string problem;
        const std::optional<double> value = ReadStrictNumber(label, &problem);
        if (!value) {
            problems.push_back(problem);
            continue;
        }
        const bool aboveLowest = kind.lowestTaken ? *value >= kind.lowest : *value > kind.lowest;
        if (!(aboveLowest && *value <= kind.highest)) {  // NaN too
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name + ": use a number " +
                               kind.range);
            continue;
        }
        // The label is copied because it is a view into the caller's string; it keeps the spelling
        // typed, without the prefix.
        values.push_back({*value, std::string(label)});
    }
    return values;
}

}  // namespace

// On success `problem` is left as it was.
std::optional<StopSeries> ReadStopSeries(std::string_view text, std::string& problem) {
    if (TrimmedOptionText(text).empty()) return StopSeries::Full;
    // The case numbers are positions in this list, so reordering the names means renumbering the
    // cases.
    switch (IndexOfName(text, {"full", "half", "third"})) {
        case 0: return StopSeries::Full;
        case 1: return StopSeries::Half;
        case 2: return StopSeries::Third;
        default: break;
    }
    problem = QuotedOptionText(text) + " is not one of the series of stops: full, half, third";
    return std::nullopt;
}

std::string_view StopSeriesName(StopSeries series) {
    switch (series) {
        case StopSeries::Full: return "full";
        case StopSeries::Half: return "half";
        case StopSeries::Third: return "third";
    }
    // Reached only by a value that is none of the enumerators.
    return {};
}

std::vector<ChartAxisValue> ReadTypedFNumbers(const std::vector<std::string>& texts,
                                              std::vector<std::string>& problems) {
    return ReadTypedValues(F_NUMBER, texts, problems);
}

std::vector<ChartAxisValue> ReadTypedDistances(const std::vector<std::string>& texts,
                                               std::vector<std::string>& problems) {
    // This kind does not take infinity, so the word "inf" is never stored as HUGE_VAL here.
    return ReadTypedValues(DISTANCE, texts, problems);
}

// Looks for the two dots anywhere and does not check the ends, so "..5" counts too.
bool IsRangeText(std::string_view text) { return text.find(RANGE_SEPARATOR) != std::string_view::npos; }

namespace {

// One typed value of a kind: its number, or nothing with the message in `problem`.
std::optional<double> ReadOneValue(const ValueKind& kind, std::string_view text,
                                   std::string& problem) {
    std::vector<std::string> problems;
    const std::vector<ChartAxisValue> values = ReadTypedValues(kind, {std::string(text)}, problems);
    if (values.empty()) {
        // One text yields a value or a message, so without a value the first message is the one to
        // pass on.
        problem = problems.empty() ? std::string() : problems.front();
        return std::nullopt;
    }
    return values.front().value;
}

}  // namespace

std::optional<double> ReadFNumberText(std::string_view text, std::string& problem) {
    return ReadOneValue(F_NUMBER, text, problem);
}

std::optional<double> ReadDistanceText(std::string_view text, bool infinityTaken,
                                       std::string& problem) {
    return ReadOneValue(infinityTaken ? FAR_DISTANCE : DISTANCE, text, problem);
}

std::optional<int> ReadFormatName(std::string_view text,
                                  const std::vector<std::string_view>& names,
                                  std::string& problem) {
    // Blank text gives index 0 without looking at `names`.
    if (TrimmedOptionText(text).empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        // If a name is listed twice, the first position wins.
        if (EqualIgnoringCase(TrimmedOptionText(text), names[i])) return static_cast<int>(i);
    }
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    problem = QuotedOptionText(text) + " is not one of the formats: " + list;
    return std::nullopt;
}

std::optional<double> ReadPercentText(std::string_view text, double highest,
                                      std::string& problem) {
    std::string_view number = TrimmedOptionText(text);
    if (!number.empty() && number.back() == '%') {
        // Removes one sign and the space before it: "25 %" becomes "25".
        number = TrimmedOptionText(number.substr(0, number.size() - 1));
    }
    const std::optional<double> value = ReadBareNumber(number, "the overlap is in percent", problem);
    if (value && !std::isfinite(*value)) {
        problem = QuotedOptionText(text) + " is not from 0 to " + FormatGeneral(highest) + "%";
        return std::nullopt;
    }
    return value;
}
