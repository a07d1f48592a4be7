/*
 * Turns the option texts of a chart into one ChartKitRequest, or into a list of problems that
 * names the option each belongs to. ReadChartOptions drives it: it reads one group of options
 * after another, goes on after a refusal so that one pass reports as much as it can, and fills the
 * request only when the list is empty. Ranges go through ReadRange, which looks up labels in a
 * ListOfLabels and yields table indices. A circle of confusion made from pixels has its own
 * reader, which adds to the same list. The remaining functions serve messages, flags and the order
 * of problems.
 */
#include "chart_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart_request_validation.h"
#include "number_text.h"
#include "option_table.h"
#include "scene.h"
#include "sensor_presets.h"
#include "tables.h"
#include "text_to_double.h"
#include "value_lists.h"

namespace {

std::string_view Trimmed(std::string_view text) { return TrimmedOptionText(text); }

std::string Quoted(std::string_view text) { return QuotedOptionText(text); }

// Lowers the letters A to Z only and leaves every other byte alone, so the bytes of a UTF-8
// character pass through unchanged and the result doesn't depend on the locale.
std::string Lowered(std::string_view text) {
    std::string lowered(text);
    std::transform(lowered.begin(), lowered.end(), lowered.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lowered;
}

constexpr std::string_view DEFAULT_FOCAL_LENGTH = "50";
constexpr std::string_view DEFAULT_CIRCLE_OF_CONFUSION = "0.02";
constexpr std::string_view RANGE_SEPARATOR = "..";
constexpr std::string_view F_NUMBER_PREFIX = "f/";

// ---- Lists of labels

// One of the two fixed lists as the range options see it.
struct ListOfLabels {
    const char* entries;  // names the entries in messages: "distances"
    const char* entry;    // one of them: "distance"
    int count;
    // A plain function pointer that takes only the index. A label function that also needs the
    // series can't be stored here directly, which is why HalfStopLabel and ThirdStopLabel bind it.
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

// Any value other than Half or Third gets the full series. An index is meaningful only in the list
// it was found in, so the series used here must also be the one stored in the request.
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

// The labels are lower case ("f/2.8"); what is typed is read regardless of case.
std::optional<int> IndexOfLabel(const ListOfLabels& list, std::string_view text) {
    const std::string typed = Lowered(text);
    const std::string_view prefix = list.optionalPrefix;
    for (int i = 0; i < list.count; ++i) {
        const std::string label = list.label(i);
        const std::string_view labelText(label);
        if (typed == labelText) return i;
        // The prefix is cut off only where the label really starts with it. A list with an empty
        // prefix, such as the distances, skips this second comparison, which would just repeat the
        // first.
        if (!prefix.empty() && labelText.substr(0, prefix.size()) == prefix &&
            typed == labelText.substr(prefix.size())) {
            return i;
        }
    }
    return std::nullopt;
}

// Both ends are included, so equal indices mean one entry. A range that ReadRange makes from typed
// labels has first not above last.
struct IndexRange {
    int first;
    int last;
};

std::string RangeText(const ListOfLabels& list, int first, int last) {
    return list.label(first) + std::string(RANGE_SEPARATOR) + list.label(last);
}

// Reads FIRST..LAST, two labels of the list with the first not beyond the last, each trimmed;
// empty: the default range. On failure, `problem` says why.
std::optional<IndexRange> ReadRange(const ListOfLabels& list, std::string_view typed,
                                    std::string& problem) {
    // Only a text of no characters at all means the default. Blanks alone are trimmed below,
    // contain no separator and are refused.
    if (typed.empty()) return IndexRange{list.defaultFirst, list.defaultLast};
    const std::string_view text = Trimmed(typed);
    // The first ".." splits the text. A single decimal point doesn't count: "f/2.8..f/4" is split
    // at position 5, into "f/2.8" and "f/4".
    const std::size_t separator = text.find(RANGE_SEPARATOR);
    if (separator == std::string_view::npos) {
        problem = Quoted(typed) + " is not FIRST..LAST, two of the " + list.entries + ": " +
                  AllLabels(list);
        return std::nullopt;
    }
    const std::string_view ends[2] = {Trimmed(text.substr(0, separator)),
                                      Trimmed(text.substr(separator + RANGE_SEPARATOR.size()))};
    int indices[2] = {0, 0};
    // The ends are checked from left to right and the first bad one ends the reading, so a range
    // gives at most one problem even when both ends are wrong.
    for (int end = 0; end < 2; ++end) {
        if (ends[end].empty()) {
            problem = Quoted(typed) + " lacks its " + (end == 0 ? "first " : "last ") +
                      list.entry + ": write FIRST..LAST (" +
                      RangeText(list, list.defaultFirst, list.defaultLast) + ")";
            return std::nullopt;
        }
        const std::optional<int> index = IndexOfLabel(list, ends[end]);
        if (!index) {
            problem = Quoted(ends[end]) + " is not one of the " + list.entries + ": " +
                      AllLabels(list);
            return std::nullopt;
        }
        indices[end] = *index;
    }
    // Compares positions in the list, not the values of the labels. Equal ends pass. The message
    // suggests the same two labels exchanged, which is a range this function accepts.
    if (indices[0] > indices[1]) {
        const std::string first = list.label(indices[0]);
        const std::string last = list.label(indices[1]);
        problem = "the first " + std::string(list.entry) + " " + first +
                  " comes after the last " + last + ": FIRST comes before LAST (" +
                  RangeText(list, indices[1], indices[0]) + ")";
        return std::nullopt;
    }
    return IndexRange{indices[0], indices[1]};
}

// ---- Names

const SensorPreset* FindSensorIgnoringCase(std::string_view name) {
    for (int i = 0; i < SensorPresetCount(); ++i) {
        if (EqualIgnoringCase(SensorPresets()[i].name, name)) return &SensorPresets()[i];
    }
    return nullptr;
}

// With digitalOnly, the sensors without pixels are left out, so a message about megapixels lists
// only names that can be combined with them.
std::string SensorNames(bool digitalOnly) {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        if (digitalOnly && !HasPixels(preset)) continue;
        if (!names.empty()) names += ", ";
        names += preset.name;
    }
    return names;
}

// ---- A circle of confusion from the sensor's pixels

using Problems = std::vector<ChartOptionProblem>;

// The false and the empty text mark a plain refusal. The problems that
// confirmLargeCircleOfConfusion can lift are pushed directly, with true and the value in question.
void Refuse(Problems& problems, ChartOption option, std::string message) {
    problems.push_back({option, std::move(message), false, {}});
}

// The circle of confusion of two pixel pitches: from a digital sensor's size and its
// megapixels, or from a pixel pitch typed in micrometres. `preset` is the sensor named, when one
// is (an unknown name is refused by the caller).
std::optional<double> ReadPixelCircleOfConfusion(const ChartOptionTexts& texts,
                                                 const SensorPreset* preset, Problems& problems) {
    const bool byMegapixels = !texts.megapixels.empty();
    const ChartOption option = byMegapixels ? ChartOption::Megapixels : ChartOption::PixelPitch;
    const std::string& typed = byMegapixels ? texts.megapixels : texts.pixelPitch;
    if (byMegapixels && !texts.pixelPitch.empty()) {
        Refuse(problems, ChartOption::PixelPitch,
               "megapixels and a pixel pitch were both given: give one of them");
        return std::nullopt;
    }
    if (!texts.circleOfConfusion.empty()) {
        Refuse(problems, option,
               std::string(byMegapixels ? "megapixels" : "a pixel pitch") +
                   " and a circle of confusion were both given: give one of them");
        return std::nullopt;
    }

    std::string problem;
    double pitchMm = 0;
    if (byMegapixels) {
        const std::optional<double> megapixels =
            ReadPositiveNumber(texts.megapixels, "megapixels are", problem);
        // There is no return here, so a bad number and a missing or unsuitable sensor are reported
        // together. The missing value is caught further down, before it is used.
        if (!megapixels) Refuse(problems, option, problem);
        if (texts.sensor.empty()) {
            Refuse(problems, option,
                   "megapixels need the sensor they are on, for its size: one of " +
                       SensorNames(true));
            return std::nullopt;
        }
        // A sensor was named but not found. The caller has already refused the name, and a second
        // message would only repeat it.
        if (preset == nullptr) return std::nullopt;
        if (!HasPixels(*preset)) {
            Refuse(problems, ChartOption::Sensor,
                   Quoted(preset->name) + " is film, which has no pixels: give a circle of "
                                          "confusion, or megapixels with a digital sensor (" +
                       SensorNames(true) + ")");
            return std::nullopt;
        }
        if (!megapixels) return std::nullopt;
        pitchMm = PixelPitchMm(preset->widthMm, preset->heightMm, *megapixels);
    } else {
        if (!texts.sensor.empty()) {
            Refuse(problems, ChartOption::PixelPitch,
                   "a pixel pitch and a sensor were both given: give one of them (or the "
                   "sensor with its megapixels)");
            return std::nullopt;
        }
        const std::optional<double> pitchUm =
            ReadPositiveNumber(texts.pixelPitch, "the pixel pitch is in micrometres", problem);
        if (!pitchUm) {
            Refuse(problems, option, problem);
            return std::nullopt;
        }
        // From here on both ways share the pitch in millimetres. A typed pitch of 6 micrometres is
        // 0.006 mm, and two pitches make a circle of confusion of 0.012 mm.
        pitchMm = MicrometresToMillimetres(*pitchUm);
    }

    const double circleOfConfusionMm = PixelCircleOfConfusionMm(pitchMm);
    if (!std::isfinite(circleOfConfusionMm)) {  // the typed text, never a computed "inf"
        Refuse(problems, option,
               Quoted(typed) + " makes two pixel pitches too large for a circle of confusion (" +
                   COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    // Both limits are themselves allowed. This check comes before the question below, so nobody is
    // asked to confirm a value that would be refused anyway.
    if (!(circleOfConfusionMm >= COC_MIN_MM && circleOfConfusionMm <= COC_MAX_MM)) {
        Refuse(problems, option,
               "the circle of confusion of two pixel pitches, " +
                   FormatGeneral(circleOfConfusionMm) + " mm, is outside the circle of confusion's "
                   "range (" + COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    // Strictly above the threshold: a pitch of 60 micrometres makes 0.12 mm, which needs the
    // confirmation once it has passed the range check. Unconfirmed, it counts as a problem like
    // the others and so holds back the request.
    if (circleOfConfusionMm > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
        problems.push_back({option,
                            "two pixel pitches make " + FormatGeneral(circleOfConfusionMm) +
                                " mm, above " + COC_CONFIRM_TEXT + ", which is larger than any "
                                "camera's circle of confusion",
                            true, EscapedText(Trimmed(typed))});
        return std::nullopt;
    }
    return circleOfConfusionMm;
}

}  // namespace

// The request is set only if no problem was found, and the problems come back sorted by option.
// Most steps don't depend on an earlier one having succeeded: a failed step leaves a stand-by
// value, which never reaches a request because its problem stops the function before one is built.
ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts) {
    ChartOptionsResult result;
    std::vector<ChartOptionProblem>& problems = result.problems;
    const auto refuse = [&problems](ChartOption option, std::string message) {
        problems.push_back({option, std::move(message), false, {}});
    };

    // These are views of the caller's strings, or of the constant default, so nothing is copied.
    // They are used only within this call, while `texts` is alive.
    std::vector<std::string_view> focalLengthTexts(texts.focalLengths.begin(),
                                                   texts.focalLengths.end());
    if (focalLengthTexts.empty()) focalLengthTexts.push_back(DEFAULT_FOCAL_LENGTH);
    std::vector<double> focalLengths;
    for (const std::string_view text : focalLengthTexts) {
        std::string problem;
        if (const std::optional<double> value = ReadFocalLength(text, problem)) {
            // Only good values are kept, so the list can be shorter than what was typed. That
            // matters to no chart, since each value left out has added a problem.
            focalLengths.push_back(*value);
        } else {
            refuse(ChartOption::FocalLength, problem);
        }
    }

    // The circle of confusion: from the sensor's pixels, typed, a sensor's, or the default. A
    // sensor named with a pixel pitch is refused as such, whatever its name.
    const bool fromPixels = !texts.megapixels.empty() || !texts.pixelPitch.empty();
    // Megapixels take precedence when both are given, so the sensor is still looked up in that
    // case and ReadPixelCircleOfConfusion refuses the pair.
    const bool byPitch = fromPixels && texts.megapixels.empty();
    const SensorPreset* preset = nullptr;
    // Turns false once the source of the circle of confusion has been refused. The value is then
    // not read at all, which avoids a further message about the same choice.
    bool circleOfConfusionGiven = true;
    if (!texts.sensor.empty() && !byPitch) {
        preset = FindSensorIgnoringCase(Trimmed(texts.sensor));
        if (preset == nullptr) {
            refuse(ChartOption::Sensor,
                   Quoted(texts.sensor) + " is not one of the sensors: " + SensorNames(false));
            circleOfConfusionGiven = false;
        }
    }
    // Stays zero when no usable value is found. Each such path has recorded a problem, so the zero
    // is never written into a request.
    double circleOfConfusion = 0.0;
    if (fromPixels) {
        const std::optional<double> value = ReadPixelCircleOfConfusion(texts, preset, problems);
        if (value) circleOfConfusion = *value;
    } else if (circleOfConfusionGiven) {
        std::string_view circleOfConfusionText = DEFAULT_CIRCLE_OF_CONFUSION;
        ChartOption circleOfConfusionOption = ChartOption::CircleOfConfusion;
        if (!texts.circleOfConfusion.empty()) circleOfConfusionText = texts.circleOfConfusion;
        if (preset != nullptr && !texts.circleOfConfusion.empty()) {
            refuse(ChartOption::Sensor, "a sensor and a circle of confusion were both given: "
                                        "give one of them");
            circleOfConfusionGiven = false;
        } else if (preset != nullptr) {
            circleOfConfusionText = preset->circleOfConfusionText;
            // Ties the question about a large value to the sensor, the option the user actually
            // gave, rather than to a circle of confusion that was never typed.
            circleOfConfusionOption = ChartOption::Sensor;
        }
        std::string problem;
        std::optional<double> value;
        if (circleOfConfusionGiven) {
            value = ReadCircleOfConfusion(circleOfConfusionText, problem);
            if (!value) refuse(ChartOption::CircleOfConfusion, problem);
        }
        if (value) {
            circleOfConfusion = *value;
            // The value is kept and the problem added beside it. Exactly the threshold passes
            // without a question, and with confirmLargeCircleOfConfusion set nothing is added.
            if (circleOfConfusion > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
                problems.push_back({circleOfConfusionOption,
                                    std::string("above ") + COC_CONFIRM_TEXT +
                                        ", which is larger than any camera's circle of confusion",
                                    true, EscapedText(Trimmed(circleOfConfusionText))});
            }
        }
    }

    // Shared by the readers below. Each refusal copies the text before the next reader can
    // overwrite it, so the check of a result must directly follow its reading.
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
    // Runs for typed distances too. The range text is then normally empty and gives the default
    // indices, which the request carries along while the typed values take their place as columns.
    const std::optional<IndexRange> distances = ReadRange(DISTANCE_LIST, distanceRange, problem);
    if (!distances) refuse(ChartOption::Distances, problem);

    const std::optional<StopSeries> stops = ReadStopSeries(texts.stops, problem);
    if (!stops) refuse(ChartOption::Stops, problem);
    // An unknown series falls back to the full one so that the f-stop range can still be checked
    // in the same pass. The recorded problem keeps this fallback out of any request.
    const StopSeries series = stops.value_or(StopSeries::Full);
    const std::optional<IndexRange> fStops = ReadRange(StopList(series), texts.fStops, problem);
    if (!fStops) refuse(ChartOption::FStops, problem);
    // The loop above moved the messages out but left their strings in the vector. Emptying it
    // keeps them from being refused a second time, as f-numbers.
    typedProblems.clear();
    std::vector<ChartAxisValue> typedFNumbers = ReadTypedFNumbers(texts.fNumbers, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::FNumbers, std::move(message));
    if (!texts.fNumbers.empty() && !texts.fStops.empty()) {
        refuse(ChartOption::FNumbers, "typed f-numbers and an f-stop range were both given: "
                                      "give one of them");
    }

    // The false refuses feet-inches, since a chart has only feet and metres. The conversion to
    // DistanceUnits below relies on this when it treats everything but metres as feet.
    const std::optional<AnswerUnits> units = ReadUnits(texts.units, false, problem);
    if (!units) refuse(ChartOption::Units, problem);
    const std::optional<int> named = ReadFormatName(texts.format, {"text", "csv"}, problem);
    if (!named) refuse(ChartOption::Format, problem);
    // The number is the position in the list of names, so 1 is "csv". An unknown format compares
    // unequal and becomes Text, which doesn't matter because its problem ends the call.
    const ChartFormat format = named == 1 ? ChartFormat::Csv : ChartFormat::Text;

    // Problems were added in the order of reading, which differs from the order of options: a bad
    // series is found before bad units but ranks 9 against 7. The sort must be stable so that
    // several problems of one option, such as two bad focal lengths, stay in the order typed.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ChartOptionProblem& a, const ChartOptionProblem& b) {
                         return ChartOptionOrder(a.option) < ChartOptionOrder(b.option);
                     });
    // This return is what makes the dereferences below valid: `distances`, `fStops` and `units`
    // are each empty only when a problem was recorded.
    if (!problems.empty()) return result;

    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengths);
    request.circleOfConfusionMm = circleOfConfusion;
    request.units = *units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet;
    request.firstDistanceIndex = distances->first;
    request.lastDistanceIndex = distances->last;
    request.firstStopIndex = fStops->first;
    request.lastStopIndex = fStops->last;
    request.format = format;
    request.stops = series;
    request.fNumbers = std::move(typedFNumbers);
    request.distances = std::move(typedDistances);
    request.markDiffraction = texts.markDiffraction;
    // Computed from the final circle of confusion whether or not marking was asked for, so the
    // limit always matches the value stored in the request.
    request.diffractionLimitFNumber = DiffractionLimitFNumber(circleOfConfusion);
    result.request = std::move(request);
    return result;
}

std::string ChartOptionFlag(ChartOption option) {
    return "--" + std::string(ChartOptionName(option));
}

// The ranks serve only for comparison, and problems are listed by them. A new option needs its own
// case, or it shares the last rank, 11, with any other value not listed here.
int ChartOptionOrder(ChartOption option) {
    switch (option) {
        case ChartOption::FocalLength: return 0;
        case ChartOption::CircleOfConfusion: return 1;
        case ChartOption::Sensor: return 2;
        case ChartOption::Megapixels: return 3;
        case ChartOption::PixelPitch: return 4;
        case ChartOption::Distances: return 5;
        case ChartOption::FStops: return 6;
        case ChartOption::Units: return 7;
        case ChartOption::Format: return 8;
        case ChartOption::Stops: return 9;
        case ChartOption::FNumbers: return 10;
    }
    return 11;
}

// Unlike a range, a text of blanks alone counts as not given and means feet. `feetInchesTaken`
// says whether the caller can use feet-inches; if not, that name is refused like an unknown one
// and the message doesn't offer it.
std::optional<AnswerUnits> ReadUnits(std::string_view text, bool feetInchesTaken,
                                     std::string& problem) {
    if (Trimmed(text).empty()) return AnswerUnits::Feet;
    // The tests below use positions in this list, so its order must not change without them.
    // Positions 1 and 2 are two spellings of the same unit.
    const int named = IndexOfName(text, {"feet", "metres", "meters", "feet-inches"});
    if (named == 0) return AnswerUnits::Feet;
    if (named == 1 || named == 2) return AnswerUnits::Metres;
    if (named == 3 && feetInchesTaken) return AnswerUnits::FeetInches;
    problem = Quoted(text) + " is not one of the units: feet, metres (or meters)" +
              (feetInchesTaken ? ", feet-inches" : "");
    return std::nullopt;
}

std::string DistanceLabelList() { return AllLabels(DISTANCE_LIST); }

std::string FStopLabelList() { return AllLabels(F_NUMBER_LIST); }

// Lists the labels ReadRange accepts for that series, separated by spaces. With StopSeries::Full
// it gives the same text as the overload without a parameter.
std::string FStopLabelList(StopSeries series) { return AllLabels(StopList(series)); }
