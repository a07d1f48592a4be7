#include "value_readers.h"

#include <cmath>

#include "number_text.h"
#include "typed_numbers.h"
#include "typed_text.h"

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
    bool infinityTaken = false;  // "inf" (any case) stands for infinity
    bool distance = false;       // may be written in feet and inches
};

const ValueKind F_NUMBER = {"an f-number", "from 0.5 to 1024", MIN_TYPED_F_NUMBER, true,
                            MAX_TYPED_F_NUMBER, "f/", false};
const ValueKind DISTANCE = {"a distance", "above 0 and at most 1000000", 0, false,
                            MAX_TYPED_DISTANCE, {}, true, false, true};
// A focus distance, which may also be infinity (the word or the sign).
const ValueKind FOCUS_DISTANCE = {"a distance", "above 0 and at most 1000000, or inf", 0, false,
                                  MAX_TYPED_DISTANCE, {}, true, true, true};
// A far limit: a distance, or infinity as the word "inf" or "infinity" (never a number too large
// to hold).
const ValueKind FAR_DISTANCE = {"a distance", "above 0 and at most 1000000, or inf", 0, false,
                                MAX_TYPED_DISTANCE, {}, false, true, true};
constexpr std::string_view INFINITY_WORD = "inf";
constexpr std::string_view INFINITY_SIGN = "\u221e";  // the sign as pictures write it

// ---- Feet and inches

// The marks of feet and inches as typed: ' and ", the primes (U+2032, U+2033) and the curly
// quotes (U+2019, U+201D) that phones put in their place, each as its ASCII mark.
std::string WithAsciiMarks(std::string_view text) {
    std::string out;
    for (std::size_t at = 0; at < text.size();) {
        const Character c = CharacterAt(text, at);
        if (c.codePoint == U'\u2032' || c.codePoint == U'\u2019') {
            out += '\'';
        } else if (c.codePoint == U'\u2033' || c.codePoint == U'\u201d') {
            out += '"';
        } else {
            out.append(text.substr(at, c.size));
        }
        at += c.size;
    }
    return out;
}

bool IsFeetInchesText(std::string_view text) {
    const std::string marks = WithAsciiMarks(text);
    return marks.find('\'') != std::string::npos || marks.find('"') != std::string::npos;
}

bool IsDigits(std::string_view text) {
    if (text.empty()) return false;
    for (const char c : text) {
        if (c < '0' || c > '9') return false;
    }
    return true;
}

// A number of feet or inches as typed: decimal digits with an optional point, no sign.
std::optional<double> FeetInchesNumber(std::string_view text) {
    if (text.empty() || text.front() < '0' || text.front() > '9') return std::nullopt;
    return ReadStrictNumber(text);
}

// "n/d" with whole digits, below one: a fraction of an inch.
std::optional<double> InchFraction(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos) return std::nullopt;
    const std::string_view top = text.substr(0, slash);
    const std::string_view bottom = text.substr(slash + 1);
    if (!IsDigits(top) || !IsDigits(bottom)) return std::nullopt;
    const std::optional<double> numerator = ReadStrictNumber(top);
    const std::optional<double> denominator = ReadStrictNumber(bottom);
    if (!numerator || !denominator || !(*numerator < *denominator)) return std::nullopt;
    return *numerator / *denominator;
}

// Feet and inches as a user writes them: 6'7", 6' 7", 6' 7 1/2", 6', 7 1/2", 1/2", the
// inches below 12; the distance in feet.
std::optional<double> ReadFeetInches(std::string_view typed, std::string& problem) {
    const std::string marks = WithAsciiMarks(TrimmedOptionText(typed));
    std::string_view text = marks;
    double feet = 0;
    const std::size_t feetMark = text.find('\'');
    const bool hasFeet = feetMark != std::string_view::npos;
    bool readable = true;
    if (hasFeet) {
        const std::optional<double> number = FeetInchesNumber(TrimmedOptionText(text.substr(0, feetMark)));
        readable = number.has_value();
        if (number) feet = *number;
        text = TrimmedOptionText(text.substr(feetMark + 1));
    }
    const bool hasInchMark = !text.empty() && text.back() == '"';
    if (hasInchMark) text = TrimmedOptionText(text.substr(0, text.size() - 1));
    double inches = 0;
    if (readable && !text.empty()) {
        // The inches: a number, a number and a fraction, or a fraction.
        const std::size_t space = text.find(' ');
        const std::string_view first = text.substr(0, space);
        const std::string_view rest =
            space == std::string_view::npos ? std::string_view() : TrimmedOptionText(text.substr(space));
        const std::optional<double> whole = FeetInchesNumber(first);
        const std::optional<double> fraction = InchFraction(rest.empty() ? first : rest);
        if (rest.empty() && fraction) {
            inches = *fraction;
        } else if (whole && (rest.empty() || fraction)) {
            inches = *whole + (rest.empty() ? 0 : *fraction);
        } else {
            readable = false;
        }
    } else if (!hasFeet) {
        readable = false;  // an inch mark alone
    }
    if (!readable || (text.find('"') != std::string_view::npos)) {
        problem = QuotedOptionText(typed) + " is not a distance: write feet and inches as "
                  "6' 7 1/2\", 6'7\" or 6'";
        return std::nullopt;
    }
    if (hasFeet && !(inches < 12)) {
        problem = QuotedOptionText(typed) + " is not a distance: the inches go below 12";
        return std::nullopt;
    }
    return feet + inches / 12;
}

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

// How a text is read beyond its kind: a value typed alone (not one of a list) takes a decimal
// comma, and a distance may be written in feet and inches where the units are.
struct Reading {
    bool alone = false;
    bool feetInches = false;
    std::vector<std::string>* refused = nullptr;  // each refused text, trimmed, where wanted
    bool ofLongerList = false;  // the texts are one of a longer list's values
};

bool IsListOfOne(const std::vector<std::string>& texts) { return texts.size() == 1; }

std::vector<ChartAxisValue> ReadTypedValues(const ValueKind& kind,
                                            const std::vector<std::string>& texts,
                                            std::vector<std::string>& problems,
                                            Reading reading = {}) {
    std::vector<ChartAxisValue> values;
    for (const std::string& typed : texts) {
        if (reading.refused != nullptr) {
            // Each text refused adds one problem: its text goes beside it.
            const std::size_t before = problems.size();
            std::vector<ChartAxisValue> one =
                ReadTypedValues(kind, {typed}, problems,
                                {reading.alone, reading.feetInches, nullptr, texts.size() > 1});
            if (problems.size() != before) {
                reading.refused->emplace_back(TrimmedOptionText(typed));
            } else {
                values.insert(values.end(), one.begin(), one.end());
            }
            continue;
        }
        std::string_view label = TrimmedOptionText(typed);
        if (StartsWithPrefix(label, kind.prefix)) label = TrimmedOptionText(label.substr(kind.prefix.size()));
        if (kind.infinityTaken &&
            (EqualIgnoringCase(label, INFINITY_WORD) || EqualIgnoringCase(label, "infinity") ||
             label == INFINITY_SIGN)) {
            values.push_back({HUGE_VAL, std::string(label)});
            continue;
        }
        if (kind.distance && IsFeetInchesText(label)) {
            std::string problem;
            const std::optional<double> value =
                reading.feetInches ? ReadFeetInches(label, problem) : std::nullopt;
            if (!reading.feetInches) {
                problem = QuotedOptionText(typed) + " is not a distance: feet and inches are read "
                          "with the units feet-inches; in these units give the number alone";
            } else if (value && !(*value > 0 && *value <= kind.highest)) {
                problem = QuotedOptionText(typed) +
                          " is not a distance: use above 0 and at most 1000000 feet";
            }
            if (value && problem.empty()) {
                values.push_back({*value, std::string(label)});
            } else {
                problems.push_back(problem);
            }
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
        number = TrimmedOptionText(number);
        if (number.size() < label.size() && EndsInNumber(number) && ReadStrictNumber(number)) {
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name +
                               ": give the number alone (" + EscapedText(number) + ")");
            continue;
        }
        if (kind.rangeTaken && IsDashedRange(label)) {
            const std::size_t dash = label.find('-', 1);
            problems.push_back(QuotedOptionText(typed) + " is not " + kind.name + ": write a range as "
                               "FIRST..LAST (" + EscapedText(label.substr(0, dash)) + ".." +
                               EscapedText(label.substr(dash + 1)) + ")");
            continue;
        }
        std::string problem;
        // Alone, "2,8" is 2.8; in a list the comma parts the values and the text as typed is
        // refused with its fix.
        const std::optional<double> withComma =
            ReadStrictNumber(reading.alone ? DecimalCommaAsPoint(label)
                                           : ListValueAsPoint(label, IsListOfOne(texts) &&
                                                                         !reading.ofLongerList));
        const std::optional<double> value = withComma ? withComma : ReadStrictNumber(label, &problem);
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

const std::vector<std::string_view>& StopSeriesNames() {
    static const std::vector<std::string_view> names = {"full", "half", "third"};
    return names;
}

std::vector<std::string_view> UnitsNames(bool feetInches) {
    std::vector<std::string_view> names = {"feet", "metres", "meters"};
    if (feetInches) names.push_back("feet-inches");
    return names;
}

const std::vector<std::string_view>& OriginNames() {
    static const std::vector<std::string_view> names = {"lens", "sensor"};
    return names;
}

std::optional<StopSeries> ReadStopSeries(std::string_view text, std::string& problem) {
    if (TrimmedOptionText(text).empty()) return StopSeries::Full;
    switch (IndexOfName(text, StopSeriesNames())) {
        case 0: return StopSeries::Full;
        case 1: return StopSeries::Half;
        case 2: return StopSeries::Third;
        default: break;
    }
    problem = QuotedOptionText(text) + " is not one of the series of stops: full, half, third";
    return std::nullopt;
}

std::string_view StopSeriesName(StopSeries series) {
    return StopSeriesNames()[static_cast<std::size_t>(series)];
}

std::vector<ChartAxisValue> ReadTypedFNumbers(const std::vector<std::string>& texts,
                                              std::vector<std::string>& problems,
                                              std::vector<std::string>* refused) {
    return ReadTypedValues(F_NUMBER, texts, problems, {false, false, refused});
}

std::vector<ChartAxisValue> ReadTypedDistances(const std::vector<std::string>& texts,
                                               std::vector<std::string>& problems,
                                               DistanceReading reading,
                                               std::vector<std::string>* refused) {
    return ReadTypedValues(reading.infinityTaken ? FOCUS_DISTANCE : DISTANCE, texts, problems,
                           {false, reading.feetInches, refused});
}

std::vector<std::string> JoinFeetInchesWords(const std::vector<std::string>& words) {
    std::vector<std::string> joined;
    bool afterFeet = false;    // the last word ended in a feet mark: inches may follow
    bool afterInches = false;  // whole inches followed it: a fraction may follow
    for (const std::string& word : words) {
        const std::string marks = WithAsciiMarks(word);
        const bool number = !marks.empty() && marks.front() >= '0' && marks.front() <= '9' &&
                            marks.find('\'') == std::string::npos;
        const bool fraction = number && marks.find('/') != std::string::npos;
        if (!joined.empty() && number && (afterFeet || (afterInches && fraction))) {
            joined.back() += ' ' + word;
            afterInches = afterFeet && !fraction && marks.back() != '"';
            afterFeet = false;
            continue;
        }
        joined.push_back(word);
        afterFeet = !marks.empty() && marks.back() == '\'';
        afterInches = false;
    }
    return joined;
}

bool IsRangeText(std::string_view text) { return text.find(RANGE_SEPARATOR) != std::string_view::npos; }

namespace {

// One typed value of a kind: its number, or nothing with the message in `problem`.
std::optional<double> ReadOneValue(const ValueKind& kind, std::string_view text,
                                   std::string& problem, bool feetInches = false) {
    std::vector<std::string> problems;
    const std::vector<ChartAxisValue> values =
        ReadTypedValues(kind, {std::string(text)}, problems, {true, feetInches, nullptr});
    if (values.empty()) {
        problem = problems.empty() ? std::string() : problems.front();
        return std::nullopt;
    }
    return values.front().value;
}

}  // namespace

std::optional<double> ReadFNumberText(std::string_view text, std::string& problem) {
    return ReadOneValue(F_NUMBER, text, problem);
}

std::optional<double> ReadDistanceText(std::string_view text, DistanceReading reading,
                                       std::string& problem) {
    return ReadOneValue(reading.infinityTaken ? FAR_DISTANCE : DISTANCE, text, problem,
                        reading.feetInches);
}

std::optional<int> ReadFormatName(std::string_view text,
                                  const std::vector<std::string_view>& names,
                                  std::string& problem) {
    if (TrimmedOptionText(text).empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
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
        number = TrimmedOptionText(number.substr(0, number.size() - 1));
    }
    const std::optional<double> value =
        ReadBareNumber(DecimalCommaAsPoint(number), "the overlap is in percent", problem);
    if (value && !std::isfinite(*value)) {
        problem = QuotedOptionText(text) + " is not from 0 to " + FormatGeneral(highest) + "%";
        return std::nullopt;
    }
    return value;
}
