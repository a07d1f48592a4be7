#include "value_lists.h"

#include <cmath>

#include "chart_options.h"
#include "number_text.h"

namespace {

constexpr std::string_view RANGE_SEPARATOR = "..";

// What one kind of typed value is called and where it may lie.
struct ValueKind {
    const char* name;        // "an f-number"
    const char* range;       // "from 0.5 to 1024"
    double lowest;           // the lowest value taken, or above which values are taken
    bool lowestTaken;
    double highest;
    std::string_view prefix;  // may come first, not part of the label ("f/")
    bool rangeTaken;          // the same words may be a range FIRST..LAST instead
};

const ValueKind F_NUMBER = {"an f-number", "from 0.5 to 1024", MIN_TYPED_F_NUMBER, true,
                            MAX_TYPED_F_NUMBER, "f/", false};
const ValueKind DISTANCE = {"a distance", "above 0 and at most 1000000", 0, false,
                            MAX_TYPED_DISTANCE, {}, true};

// "2-50": two numbers joined by a dash, as a range is often written.
bool IsDashedRange(std::string_view text) {
    const std::size_t dash = text.find('-', 1);
    return dash != std::string_view::npos && ReadStrictNumber(text.substr(0, dash)) &&
           ReadStrictNumber(text.substr(dash + 1));
}

bool StartsWithPrefix(std::string_view text, std::string_view prefix) {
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

std::vector<ChartAxisValue> ReadTypedValues(const ValueKind& kind,
                                            const std::vector<std::string>& texts,
                                            std::vector<std::string>& problems) {
    std::vector<ChartAxisValue> values;
    for (const std::string& typed : texts) {
        std::string_view label = TrimmedOptionText(typed);
        if (StartsWithPrefix(label, kind.prefix)) label = TrimmedOptionText(label.substr(kind.prefix.size()));
        if (IsRangeText(label)) {
            problems.push_back(QuotedOptionText(typed) + " is a range: give FIRST..LAST alone, or the values "
                                               "one by one");
            continue;
        }
        // A unit after the number ("4mm", "3 m", "10ft"): the value is in the chart's unit.
        std::string_view number = label;
        while (!number.empty() && IsLetter(number.back())) number.remove_suffix(1);
        number = TrimmedOptionText(number);
        if (number.size() < label.size() && EndsInNumber(number) && ReadStrictNumber(number)) {
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name +
                               ": give the number alone (" + std::string(number) + ")");
            continue;
        }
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
        values.push_back({*value, std::string(label)});
    }
    return values;
}

}  // namespace

std::optional<StopSeries> ReadStopSeries(std::string_view text, std::string& problem) {
    if (text.empty()) return StopSeries::Full;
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
    return {};
}

std::vector<ChartAxisValue> ReadTypedFNumbers(const std::vector<std::string>& texts,
                                              std::vector<std::string>& problems) {
    return ReadTypedValues(F_NUMBER, texts, problems);
}

std::vector<ChartAxisValue> ReadTypedDistances(const std::vector<std::string>& texts,
                                               std::vector<std::string>& problems) {
    return ReadTypedValues(DISTANCE, texts, problems);
}

bool IsRangeText(std::string_view text) { return text.find(RANGE_SEPARATOR) != std::string_view::npos; }
