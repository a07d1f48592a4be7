#include "chart_options.h"

#include <algorithm>
#include <cstddef>

#include "chart_request_validation.h"
#include "sensor_presets.h"
#include "tables.h"
#include "text_to_double.h"
#include "value_lists.h"

namespace {

constexpr std::string_view DEFAULT_FOCAL_LENGTH = "50";
constexpr std::string_view DEFAULT_CIRCLE_OF_CONFUSION = "0.02";
constexpr std::string_view LENGTH_UNIT = "mm";
constexpr std::string_view RANGE_SEPARATOR = "..";
constexpr std::string_view F_NUMBER_PREFIX = "f/";

bool IsSpace(char c) {  // as the number reading skips it
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// The number part of a trimmed text: without a trailing "mm" and the spaces before it.
std::string_view WithoutUnit(std::string_view text) {
    if (text.size() > LENGTH_UNIT.size() &&
        text.substr(text.size() - LENGTH_UNIT.size()) == LENGTH_UNIT) {
        return Trimmed(text.substr(0, text.size() - LENGTH_UNIT.size()));
    }
    return text;
}

// The number of a text that is one as a whole (after trimming and dropping the unit).
std::optional<double> WholeNumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    std::size_t used = 0;
    const double value = TextToDouble(number, used);
    if (used == 0 || used != number.size()) return std::nullopt;
    return value;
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

// A digit group separator between two digits ("1_000", "1'000", "1 000").
bool HasSeparatorBetweenDigits(std::string_view text, char separator) {
    for (std::size_t i = 1; i + 1 < text.size(); ++i) {
        if (text[i] == separator && IsDigit(text[i - 1]) && IsDigit(text[i + 1])) return true;
    }
    return false;
}

// Why a text that is not a number as a whole is not, with the likely fix where there is one.
std::string NotANumber(std::string_view text) {
    const std::string_view number = WithoutUnit(Trimmed(text));
    const std::string start = Quoted(text) + " is not a number";
    if (number.empty()) return start;

    // A decimal comma, as many regional settings write it.
    if (std::count(number.begin(), number.end(), ',') == 1) {
        const std::string withPoint = Replaced(number, ',', '.');
        if (WholeNumber(withPoint)) {
            return start + ": write the decimal point as '.' (" + withPoint + ")";
        }
    }
    // Digits in groups.
    for (const char separator : {'_', '\'', ' ', ','}) {
        if (!HasSeparatorBetweenDigits(number, separator)) continue;
        const std::string joined = Replaced(number, separator, '\0');
        if (WholeNumber(joined)) {
            return start + ": write the digits without separators (" + joined + ")";
        }
    }
    // What the reading took, and what is left over (with any unit, as typed).
    const std::string_view whole = Trimmed(text);
    std::size_t used = 0;
    TextToDouble(whole, used);
    if (used == 0) return start;
    const std::string_view read = whole.substr(0, used);
    const std::string_view rest = whole.substr(used);
    std::string message = start + ": " + Quoted(read) + " is followed by " + Quoted(rest);
    if (IsLetter(Trimmed(rest).empty() ? ' ' : Trimmed(rest).front())) {
        message += " (lengths are in mm: only 'mm' may follow the number)";
    }
    return message;
}

// One of the two fixed lists as the range options see it.
struct ListOfLabels {
    const char* entries;  // names the entries in messages: "distances"
    const char* entry;    // one of them: "distance"
    int count;
    std::string (*label)(int index);
    std::string_view optionalPrefix;  // a label may be given without it ("4" for "f/4")
    int defaultFirst;
    int defaultLast;
};

const ListOfLabels DISTANCE_LIST = {"distances", "distance", DistanceTable::COUNT,
                                    &DistanceTable::Label, {},
                                    DistanceTable::DEFAULT_FIRST_INDEX,
                                    DistanceTable::DEFAULT_LAST_INDEX};
const ListOfLabels F_NUMBER_LIST = {"f-numbers (with or without f/)", "f-number",
                                    FStopTable::COUNT, &FStopTable::Label, F_NUMBER_PREFIX,
                                    FStopTable::DEFAULT_FIRST_INDEX,
                                    FStopTable::DEFAULT_LAST_INDEX};

std::string HalfStopLabel(int index) { return FNumberMarks::Label(StopSeries::Half, index); }
std::string ThirdStopLabel(int index) { return FNumberMarks::Label(StopSeries::Third, index); }

const ListOfLabels HALF_STOP_LIST = {"half stops (with or without f/)", "f-number",
                                     FNumberMarks::Count(StopSeries::Half), &HalfStopLabel,
                                     F_NUMBER_PREFIX,
                                     FNumberMarks::DefaultFirstIndex(StopSeries::Half),
                                     FNumberMarks::DefaultLastIndex(StopSeries::Half)};
const ListOfLabels THIRD_STOP_LIST = {"third stops (with or without f/)", "f-number",
                                      FNumberMarks::Count(StopSeries::Third), &ThirdStopLabel,
                                      F_NUMBER_PREFIX,
                                      FNumberMarks::DefaultFirstIndex(StopSeries::Third),
                                      FNumberMarks::DefaultLastIndex(StopSeries::Third)};

const ListOfLabels& StopList(StopSeries series) {
    return series == StopSeries::Half    ? HALF_STOP_LIST
           : series == StopSeries::Third ? THIRD_STOP_LIST
                                         : F_NUMBER_LIST;
}

std::string AllLabels(const ListOfLabels& list) {
    std::string labels;
    for (int i = 0; i < list.count; ++i) {
        if (i > 0) labels += ' ';
        labels += list.label(i);
    }
    return labels;
}

std::optional<int> IndexOfLabel(const ListOfLabels& list, std::string_view text) {
    const std::string_view prefix = list.optionalPrefix;
    for (int i = 0; i < list.count; ++i) {
        const std::string label = list.label(i);
        const std::string_view labelText(label);
        if (text == labelText) return i;
        if (!prefix.empty() && labelText.substr(0, prefix.size()) == prefix &&
            text == labelText.substr(prefix.size())) {
            return i;
        }
    }
    return std::nullopt;
}

struct IndexRange {
    int first;
    int last;
};

// Reads FIRST..LAST, two labels of the list with the first not beyond the last; empty: the
// default range. On failure, `problem` says why.
std::optional<IndexRange> ReadRange(const ListOfLabels& list, std::string_view text,
                                    std::string& problem) {
    if (text.empty()) return IndexRange{list.defaultFirst, list.defaultLast};
    const std::size_t separator = text.find(RANGE_SEPARATOR);
    if (separator == std::string_view::npos) {
        problem = Quoted(text) + " is not FIRST..LAST, two of the " + list.entries + ": " +
                  AllLabels(list);
        return std::nullopt;
    }
    const std::string_view ends[2] = {text.substr(0, separator),
                                      text.substr(separator + RANGE_SEPARATOR.size())};
    int indices[2] = {0, 0};
    for (int end = 0; end < 2; ++end) {
        const std::optional<int> index = IndexOfLabel(list, ends[end]);
        if (!index) {
            problem = Quoted(ends[end]) + " is not one of the " + list.entries + ": " +
                      AllLabels(list);
            return std::nullopt;
        }
        indices[end] = *index;
    }
    if (indices[0] > indices[1]) {
        const std::string first = list.label(indices[0]);
        const std::string last = list.label(indices[1]);
        problem = "the first " + std::string(list.entry) + " " + first +
                  " comes after the last " + last + ": FIRST comes before LAST (" + last +
                  std::string(RANGE_SEPARATOR) + first + ")";
        return std::nullopt;
    }
    return IndexRange{indices[0], indices[1]};
}

std::string SensorNames() {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        if (i > 0) names += ", ";
        names += SensorPresets()[i].name;
    }
    return names;
}

// The dialog's checks, with their messages kept instead of shown; the question is answered
// with the given answer, and kept when the answer is no.
class RecordingPrompt final : public ChartPrompt {
public:
    explicit RecordingPrompt(bool answerYes) : answerYes_(answerYes) {}

    void ShowMessage(const char* text) override { message_ = text; }

    bool AskYesNo(const char* text, const char* /*caption*/) override {
        if (!answerYes_) {
            message_ = text;
            asked_ = true;
        }
        return answerYes_;
    }

    const std::string& message() const { return message_; }
    bool asked() const { return asked_; }

private:
    bool answerYes_;
    std::string message_;
    bool asked_ = false;
};

}  // namespace

std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem) {
    const std::optional<double> value = WholeNumber(text);
    if (!value && problem != nullptr) *problem = NotANumber(text);
    return value;
}

ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts) {
    ChartOptionsResult result;
    std::vector<ChartOptionProblem>& problems = result.problems;
    const auto refuse = [&problems](ChartOption option, std::string message) {
        problems.push_back({option, std::move(message), false, false});
    };

    std::vector<std::string_view> focalLengths(texts.focalLengths.begin(),
                                               texts.focalLengths.end());
    if (focalLengths.empty()) focalLengths.push_back(DEFAULT_FOCAL_LENGTH);
    bool numbersRead = true;
    for (const std::string_view text : focalLengths) {
        std::string problem;
        if (!ReadStrictNumber(text, &problem)) {
            refuse(ChartOption::FocalLength, problem);
            numbersRead = false;
        }
    }

    std::string_view circleOfConfusion = DEFAULT_CIRCLE_OF_CONFUSION;
    if (!texts.circleOfConfusion.empty()) {
        circleOfConfusion = texts.circleOfConfusion;
        std::string problem;
        if (!ReadStrictNumber(circleOfConfusion, &problem)) {
            refuse(ChartOption::CircleOfConfusion, problem);
            numbersRead = false;
        }
    }
    if (!texts.sensor.empty()) {
        const SensorPreset* preset = FindSensorPreset(texts.sensor);
        if (preset == nullptr) {
            refuse(ChartOption::Sensor,
                   Quoted(texts.sensor) + " is not one of the sensors: " + SensorNames());
            numbersRead = false;
        } else if (!texts.circleOfConfusion.empty()) {
            refuse(ChartOption::Sensor, "a sensor and a circle of confusion were both given: "
                                        "give one of them");
            numbersRead = false;
        } else {
            circleOfConfusion = preset->circleOfConfusionText;
        }
    }

    std::string problem;
    // The distances' words are one range, or typed distances.
    const bool distanceRangeWord =
        texts.distanceValues.size() == 1 && IsRangeText(texts.distanceValues.front());
    const std::string& distanceRange =
        distanceRangeWord ? texts.distanceValues.front() : texts.distances;
    std::vector<std::string> typedProblems;
    std::vector<ChartAxisValue> typedDistances;
    if (!distanceRangeWord) typedDistances = ReadTypedDistances(texts.distanceValues, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::Distances, std::move(message));
    if (!texts.distanceValues.empty() && !texts.distances.empty()) {
        refuse(ChartOption::Distances, "a distance range and typed distances were both given: "
                                         "give one of them");
    }
    const std::optional<IndexRange> distances = ReadRange(DISTANCE_LIST, distanceRange, problem);
    if (!distances) refuse(ChartOption::Distances, problem);

    const std::optional<StopSeries> stops = ReadStopSeries(texts.stops, problem);
    if (!stops) refuse(ChartOption::Stops, problem);
    const StopSeries series = stops.value_or(StopSeries::Full);
    const std::optional<IndexRange> fStops = ReadRange(StopList(series), texts.fStops, problem);
    if (!fStops) refuse(ChartOption::FStops, problem);
    typedProblems.clear();
    std::vector<ChartAxisValue> typedFNumbers = ReadTypedFNumbers(texts.fNumbers, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::FNumbers, std::move(message));
    if (!texts.fNumbers.empty() && !texts.fStops.empty()) {
        refuse(ChartOption::FNumbers, "typed f-numbers and an f-stop range were both given: "
                                      "give one of them");
    }

    DistanceUnits units = DistanceUnits::Feet;
    if (texts.units == "metres" || texts.units == "meters") {
        units = DistanceUnits::Metres;
    } else if (!texts.units.empty() && texts.units != "feet") {
        refuse(ChartOption::Units, Quoted(texts.units) + " is not one of the units: feet, "
                                                         "metres (or meters)");
    }
    ChartFormat format = ChartFormat::Text;
    if (texts.format == "csv") {
        format = ChartFormat::Csv;
    } else if (!texts.format.empty() && texts.format != "text") {
        refuse(ChartOption::Format, Quoted(texts.format) + " is not one of the formats: text, csv");
    }

    // The numbers as a whole are numbers: now the dialog's checks, as the dialog makes them (the
    // focal length first, one message at most, the question last), for one lens after another.
    std::vector<double> focalLengthsMm;
    double circleOfConfusionMm = 0.0;
    if (numbersRead) {
        const std::string circleOfConfusionText(circleOfConfusion);
        for (const std::string_view text : focalLengths) {
            RecordingPrompt prompt(texts.confirmLargeCircleOfConfusion);
            const std::optional<ValidatedLens> lens =
                ValidateChartRequest(std::string(text).c_str(), circleOfConfusionText.c_str(),
                                     prompt);
            if (!lens) {
                const bool aboutFocalLength = prompt.message() == INVALID_FOCAL_LENGTH_MESSAGE;
                problems.push_back({aboutFocalLength ? ChartOption::FocalLength
                                    : texts.sensor.empty() ? ChartOption::CircleOfConfusion
                                                           : ChartOption::Sensor,
                                    prompt.message(), true, prompt.asked()});
                break;
            }
            focalLengthsMm.push_back(lens->focalLengthMm);
            circleOfConfusionMm = lens->circleOfConfusionMm;
        }
    }

    std::stable_sort(problems.begin(), problems.end(),
                     [](const ChartOptionProblem& a, const ChartOptionProblem& b) {
                         return a.option < b.option;
                     });
    if (!problems.empty()) return result;

    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengthsMm);
    request.circleOfConfusionMm = circleOfConfusionMm;
    request.units = units;
    request.firstDistanceIndex = distances->first;
    request.lastDistanceIndex = distances->last;
    request.firstStopIndex = fStops->first;
    request.lastStopIndex = fStops->last;
    request.format = format;
    request.stops = series;
    request.fNumbers = std::move(typedFNumbers);
    request.distances = std::move(typedDistances);
    result.request = std::move(request);
    return result;
}

std::string_view ChartOptionFlag(ChartOption option) {
    switch (option) {
        case ChartOption::FocalLength: return "--focal-length";
        case ChartOption::CircleOfConfusion: return "--coc";
        case ChartOption::Sensor: return "--sensor";
        case ChartOption::Distances: return "--distances";
        case ChartOption::FStops: return "--f-stops";
        case ChartOption::Units: return "--units";
        case ChartOption::Format: return "--format";
        case ChartOption::Stops: return "--stops";
        case ChartOption::FNumbers: return "--f-numbers";
    }
    return {};
}

std::string DistanceLabelList() { return AllLabels(DISTANCE_LIST); }

std::string FStopLabelList() { return AllLabels(F_NUMBER_LIST); }

std::string FStopLabelList(StopSeries series) { return AllLabels(StopList(series)); }
