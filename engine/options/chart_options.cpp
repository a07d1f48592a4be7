/*
 * Turns the typed option texts into one chart request, or into a list of the problems that prevent
 * it. ReadChartOptions goes on after a refusal, so one call can report several problems, then
 * sorts them by option and builds the request if there are none. The circle of confusion comes
 * from a print, from pixels, from a named sensor or from typed or default text, tried in that
 * order, and a computed one passes through CheckedCircleOfConfusion. Ranges of distances and
 * f-numbers are matched against lists of labels and kept as indices. Helpers report a failure
 * through an empty optional together with a message.
 */
#include "chart_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart_request_validation.h"
#include "diffraction.h"
#include "number_text.h"
#include "option_table.h"
#include "print_circle.h"
#include "sensor_presets.h"
#include "sensor_size.h"
#include "tables.h"
#include "text_to_double.h"
#include "value_readers.h"

namespace {

std::string_view Trimmed(std::string_view text) { return TrimmedOptionText(text); }

std::string Lowered(std::string_view text) {
    std::string lowered(text);
    // Changes just the ASCII letters, whatever the locale. The bytes of a multi-byte UTF-8
    // character lie outside A to Z and pass through as they are.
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
    // Gives the label at an index from 0 to count - 1. It is a plain function pointer, so it can
    // carry no state such as a stop series.
    std::string (*label)(int index);
    std::string_view optionalPrefix;  // a label may be given without it ("4" for "f/4")
    // Both default indices are inclusive and stand for the range when none is typed.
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

// ListOfLabels::label takes an index and nothing else, so the half and third stops each need a
// function that fixes the series.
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

// Any series other than half or third gets the list of full stops, the same list that
// FStopLabelList() prints.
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
        // With the prefix "f/", the label "f/2.8" is also matched by "2.8", its text from the
        // third character on. The distances have an empty prefix and skip this test.
        if (!prefix.empty() && labelText.substr(0, prefix.size()) == prefix &&
            typed == labelText.substr(prefix.size())) {
            return i;
        }
    }
    return std::nullopt;
}

// Inclusive indices into a ListOfLabels. A range read from typed text has first <= last, and the
// two are equal for a single entry.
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
    // Tested before trimming: just the empty text means the default, while a text of spaces goes
    // on and is refused for having no separator.
    if (typed.empty()) return IndexRange{list.defaultFirst, list.defaultLast};
    const std::string_view text = Trimmed(typed);
    // A single decimal point does not match the two dots. "f/2.8..8" is split at position 5 into
    // "f/2.8" and "8", and both are then found in the list.
    const std::size_t separator = text.find(RANGE_SEPARATOR);
    if (separator == std::string_view::npos) {
        problem = QuotedOptionText(typed) + " is not FIRST..LAST, two of the " + list.entries + ": " +
                  AllLabels(list);
        return std::nullopt;
    }
    const std::string_view ends[2] = {Trimmed(text.substr(0, separator)),
                                      Trimmed(text.substr(separator + RANGE_SEPARATOR.size()))};
    int indices[2] = {0, 0};
    for (int end = 0; end < 2; ++end) {
        if (ends[end].empty()) {
            problem = QuotedOptionText(typed) + " lacks its " + (end == 0 ? "first " : "last ") +
                      list.entry + ": write FIRST..LAST (" +
                      RangeText(list, list.defaultFirst, list.defaultLast) + ")";
            return std::nullopt;
        }
        const std::optional<int> index = IndexOfLabel(list, ends[end]);
        if (!index) {
            problem = QuotedOptionText(ends[end]) + " is not one of the " + list.entries + ": " +
                      AllLabels(list);
            return std::nullopt;
        }
        indices[end] = *index;
    }
    // Compares places in the list, not the typed texts. Equal indices pass and give a range of one
    // entry. The message offers the same two labels swapped, which is a range this function
    // accepts.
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
    // The pointer returned is into the preset table, which lasts as long as the program, so
    // callers may keep it. The name is passed on as given; ReadChartOptions trims it first.
    for (int i = 0; i < SensorPresetCount(); ++i) {
        if (EqualIgnoringCase(SensorPresets()[i].name, name)) return &SensorPresets()[i];
    }
    return nullptr;
}

std::string SensorNames(bool digitalOnly) {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        // Film is left out where megapixels are asked for, so that the message does not suggest a
        // sensor that would be refused next.
        if (digitalOnly && !HasPixels(preset)) continue;
        if (!names.empty()) names += ", ";
        names += preset.name;
    }
    return names;
}

// ---- A circle of confusion from the sensor's pixels

using Problems = std::vector<ChartOptionProblem>;

// Adds a plain refusal: the last two fields stay false and empty, unlike those of the problems
// about a large circle of confusion, which a confirmation lifts.
void Refuse(Problems& problems, ChartOption option, std::string message) {
    problems.push_back({option, std::move(message), false, {}});
}

// Declared ahead because ReadPixelCircleOfConfusion calls it before its definition.
std::optional<double> CheckedCircleOfConfusion(double circleOfConfusionMm, std::string_view source,
                                               std::string_view sourceMakes, ChartOption option,
                                               std::string_view typed,
                                               const ChartOptionTexts& texts, Problems& problems);

// The circle of confusion of two pixel pitches: from a digital sensor's size and its
// megapixels, or from a pixel pitch typed in micrometres. `preset` is the sensor named, when one
// is (an unknown name is refused by the caller).
std::optional<double> ReadPixelCircleOfConfusion(const ChartOptionTexts& texts,
                                                 const SensorPreset* preset, Problems& problems) {
    // The caller makes sure that at least one of the two texts is there. Megapixels take
    // precedence for naming the option, and a pitch given beside them is refused at once, before
    // any number is read.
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
        // Does not return yet, so that a bad number and a missing or film sensor are reported
        // together. The return for the bad number comes after the sensor's checks.
        if (!megapixels) Refuse(problems, option, problem);
        if (texts.sensor.empty()) {
            Refuse(problems, option,
                   "megapixels need the sensor they are on, for its size: one of " +
                       SensorNames(true));
            return std::nullopt;
        }
        // The sensor's text is not empty here, so a null preset means an unknown name, which the
        // caller has already refused. A second problem would repeat it.
        if (preset == nullptr) return std::nullopt;
        if (!HasPixels(*preset)) {
            Refuse(problems, ChartOption::Sensor,
                   QuotedOptionText(preset->name) + " is film, which has no pixels: give a circle of "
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
        // A pitch of 4 micrometres becomes 0.004 mm, and two such pitches make a circle of
        // confusion of 0.008 mm.
        pitchMm = MicrometresToMillimetres(*pitchUm);
    }

    return CheckedCircleOfConfusion(PixelCircleOfConfusionMm(pitchMm), "two pixel pitches",
                                    "two pixel pitches make", option, typed, texts, problems);
}

// A circle of confusion computed from what was typed (`typed`, for `option`): within the range
// of every circle of confusion, and above COC_CONFIRM_TEXT only with the confirmation.
// `source` names what it comes from ("two pixel pitches"), `sourceMakes` as the subject of "make".
std::optional<double> CheckedCircleOfConfusion(double circleOfConfusionMm, std::string_view source,
                                               std::string_view sourceMakes, ChartOption option,
                                               std::string_view typed,
                                               const ChartOptionTexts& texts, Problems& problems) {
    // Has to come before the range test, which infinity and NaN would fail too: that message
    // prints the computed figure, while this one quotes the typed text.
    if (!std::isfinite(circleOfConfusionMm)) {  // the typed text, never a computed "inf"
        Refuse(problems, option,
               QuotedOptionText(typed) + " makes " + std::string(source) +
                   " too large for a circle of confusion (" + COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    if (!(circleOfConfusionMm >= COC_MIN_MM && circleOfConfusionMm <= COC_MAX_MM)) {
        Refuse(problems, option,
               "the circle of confusion of " + std::string(source) + ", " +
                   FormatGeneral(circleOfConfusionMm) + " mm, is outside the circle of confusion's "
                   "range (" + COC_RANGE_TEXT + ")");
        return std::nullopt;
    }
    // A value equal to the threshold passes without confirmation. The range was tested first, so
    // confirming a large circle cannot carry it past COC_MAX_MM.
    if (circleOfConfusionMm > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
        // The true marks a problem that goes away when the same options come with
        // confirmLargeCircleOfConfusion set. The typed text goes along with it, trimmed and
        // escaped.
        problems.push_back({option,
                            std::string(sourceMakes) + " " + FormatGeneral(circleOfConfusionMm) +
                                " mm, above " + COC_CONFIRM_TEXT + ", which is larger than any "
                                "camera's circle of confusion",
                            true, EscapedText(Trimmed(typed))});
        return std::nullopt;
    }
    return circleOfConfusionMm;
}

// The circle of confusion that a print asks for (print_circle.h): the print's size, the sensor's
// size (a preset's, `preset`, or typed), the viewing distance in the units and the eye's acuity.
// A print excludes every other way of giving the circle of confusion; the sensor named only
// gives its size.
std::optional<double> ReadPrintCircleOfConfusion(const ChartOptionTexts& texts,
                                                 const SensorPreset* preset, Problems& problems,
                                                 std::string& from) {
    // The list may already hold problems of other options, such as a focal length. Comparing the
    // count at the end shows whether this function added one: with two before and still two after,
    // the print is worked out and its circle checked all the same.
    const std::size_t problemsBefore = problems.size();
    // Text of nothing but spaces counts as not given in this function.
    const auto given = [](const std::string& text) { return !Trimmed(text).empty(); };
    if (given(texts.circleOfConfusion)) {
        Refuse(problems, ChartOption::PrintSize,
               "a print size and a circle of confusion were both given: give one of them");
    }
    if (given(texts.megapixels) || given(texts.pixelPitch)) {
        Refuse(problems, ChartOption::PrintSize,
               std::string("a print size and ") +
                   (given(texts.megapixels) ? "megapixels" : "a pixel pitch") +
                   " were both given: give one of them");
    }

    std::optional<SensorSize> sensorSize;
    if (given(texts.sensorSize)) {
        const SensorSizeReading reading = ReadSensorSize(texts.sensorSize);
        if (!reading.size) Refuse(problems, ChartOption::SensorSize, reading.problem);
        // Stays empty when the size was refused. A sensor named as well is still reported below,
        // so both problems can come out of one call.
        sensorSize = reading.size;
        if (given(texts.sensor)) {
            Refuse(problems, ChartOption::SensorSize,
                   "a sensor and a sensor size were both given: give one of them");
        }
    } else if (preset != nullptr) {
        sensorSize = SensorFormatOf(*preset).size;
    } else if (!given(texts.sensor)) {  // an unknown sensor's name is refused as such
        Refuse(problems, ChartOption::PrintSize,
               "a print size needs the sensor's size, for the enlargement: give --sensor (" +
                   SensorNames(false) + ") or --sensor-size WxH in mm");
    }

    const PrintSizeReading print = ReadPrintSize(texts.printSize);
    if (!print.size) Refuse(problems, ChartOption::PrintSize, print.problem);

    std::string problem;
    std::optional<double> viewingDistanceMm;
    if (given(texts.viewingDistance)) {
        // An earlier message left in `problem` does no harm: Refuse takes its own copy, and the
        // text is used just after the reading that failed.
        const std::optional<double> distance =
            ReadDistanceText(texts.viewingDistance, {texts.feetInches, false}, problem);
        std::string unitsProblem;
        // Feet-inches are taken here, and their distance is converted as feet. An unreadable unit
        // is not reported from here: unitsProblem is dropped because ReadChartOptions reads the
        // same text later and refuses it there.
        const std::optional<AnswerUnits> units = ReadUnits(texts.units, true, unitsProblem);
        if (!distance) Refuse(problems, ChartOption::ViewingDistance, problem);
        if (distance && units) {
            // The print's formulas work in millimetres, so a distance of 2 in metres becomes 2000.
            viewingDistanceMm = *distance * MillimetresPerChartUnit(
                *units == AnswerUnits::Metres ? DistanceUnits::Metres : DistanceUnits::Feet);
        }
    } else if (print.size) {
        // Without a typed distance, the print's own size decides how far away it is viewed, so
        // this needs a print size that was read.
        viewingDistanceMm = DefaultViewingDistanceMm(*print.size);
    }

    double acuity = DEFAULT_ACUITY_LP_PER_MM;
    if (given(texts.acuity)) {
        const std::optional<double> read = ReadPositiveNumber(
            texts.acuity, "the acuity is in line pairs per millimetre", problem);
        if (read) {
            acuity = *read;
        } else {
            Refuse(problems, ChartOption::Acuity, problem);
        }
    }

    // The count alone is not enough. An unknown sensor name or an unreadable unit leaves its value
    // empty without adding a problem here, and the optionals must be set before they are
    // dereferenced below.
    if (problems.size() != problemsBefore || !sensorSize || !print.size || !viewingDistanceMm) {
        return std::nullopt;
    }
    // Filled in before the circle is checked, so it can be set although the circle is then
    // refused. That has no effect, since a refusal keeps the request from being built.
    from = PrintCircleOfConfusionFrom(*print.size, sensorSize->widthMm, sensorSize->heightMm,
                                      *viewingDistanceMm, acuity);
    // A circle out of range is charged to the print size, though the sensor, the viewing distance
    // and the acuity had a part in it too.
    return CheckedCircleOfConfusion(
        PrintCircleOfConfusionMm(*print.size, sensorSize->widthMm, sensorSize->heightMm,
                                 *viewingDistanceMm, acuity),
        "the print", "the print makes", ChartOption::PrintSize, texts.printSize, texts, problems);
}

// The options that serve only a print, given without one.
void RefuseWithoutPrint(const ChartOptionTexts& texts, Problems& problems) {
    // Holds pointers to the caller's strings, so the texts are not copied. An option that makes
    // sense with a print alone belongs in this table and gets its refusal from the loop.
    const std::pair<const std::string*, ChartOption> servants[] = {
        {&texts.sensorSize, ChartOption::SensorSize},
        {&texts.viewingDistance, ChartOption::ViewingDistance},
        {&texts.acuity, ChartOption::Acuity},
    };
    for (const auto& [text, option] : servants) {
        if (Trimmed(*text).empty()) continue;
        Refuse(problems, option,
               ChartOptionFlag(option) + " serves a circle of confusion from a print: give "
                                         "--print-size too");
    }
}

}  // namespace

bool IsDistanceRange(const std::vector<std::string>& distanceValues) {
    // A range counts when it is the sole value. Among several values it is left to
    // ReadTypedDistances, which reads them all as single distances.
    return distanceValues.size() == 1 && IsRangeText(distanceValues.front());
}

ChartOptionsResult ReadChartOptions(const ChartOptionTexts& texts) {
    ChartOptionsResult result;
    std::vector<ChartOptionProblem>& problems = result.problems;
    const auto refuse = [&problems](ChartOption option, std::string message) {
        problems.push_back({option, std::move(message), false, {}});
    };

    std::vector<std::string_view> focalLengthTexts(texts.focalLengths.begin(),
                                                   texts.focalLengths.end());
    // Guarantees at least one text. After the check for problems further down, focalLengths
    // therefore has at least one value, which the search for the longest relies on.
    if (focalLengthTexts.empty()) focalLengthTexts.push_back(DEFAULT_FOCAL_LENGTH);
    std::vector<double> focalLengths;
    for (const std::string_view text : focalLengthTexts) {
        std::string problem;
        if (const std::optional<double> value =
                ReadFocalLength(text, focalLengthTexts.size() == 1, problem)) {
            focalLengths.push_back(*value);
        } else {
            refuse(ChartOption::FocalLength, problem);
        }
    }

    // The circle of confusion: from the sensor's pixels, typed, a sensor's, or the default. A
    // sensor named with a pixel pitch is refused as such, whatever its name.
    const bool fromPixels = !texts.megapixels.empty() || !texts.pixelPitch.empty();
    const bool byPitch = fromPixels && texts.megapixels.empty();
    const SensorPreset* preset = nullptr;
    // Turns false once a refusal has settled the matter, so that no circle is read from the
    // remaining text and a single mistake is not reported twice.
    bool circleOfConfusionGiven = true;
    if (!texts.sensor.empty() && !byPitch) {
        preset = FindSensorIgnoringCase(Trimmed(texts.sensor));
        if (preset == nullptr) {
            refuse(ChartOption::Sensor,
                   QuotedOptionText(texts.sensor) + " is not one of the sensors: " + SensorNames(false));
            circleOfConfusionGiven = false;
        }
    }
    // Stays 0 when no source gives a value. Each such path also leaves a problem in the list, so
    // the 0 does not reach a request.
    double circleOfConfusion = 0.0;
    std::string circleOfConfusionFrom;
    const bool fromPrint = !Trimmed(texts.printSize).empty();
    if (!fromPrint) RefuseWithoutPrint(texts, problems);
    // The print comes first, because its reader is the one that refuses pixels or a typed circle
    // given beside it. Taking the pixels first would leave the print size unread.
    if (fromPrint) {
        const std::optional<double> value = ReadPrintCircleOfConfusion(texts, preset, problems, circleOfConfusionFrom);
        if (value) circleOfConfusion = *value;
    } else if (fromPixels) {
        const std::optional<double> value = ReadPixelCircleOfConfusion(texts, preset, problems);
        if (value) circleOfConfusion = *value;
    } else if (circleOfConfusionGiven) {
        // Starts from the default, which typed text replaces, and so does a preset's text if
        // nothing was typed. With the sensor "full-frame" the text read is "0.03"; with neither
        // sensor nor text it is "0.02".
        std::string_view circleOfConfusionText = DEFAULT_CIRCLE_OF_CONFUSION;
        // The option that a large circle is charged to: the sensor when its preset supplied the
        // text, so that the message points at what the user gave.
        ChartOption circleOfConfusionOption = ChartOption::CircleOfConfusion;
        if (!texts.circleOfConfusion.empty()) circleOfConfusionText = texts.circleOfConfusion;
        if (preset != nullptr && !texts.circleOfConfusion.empty()) {
            refuse(ChartOption::Sensor, "a sensor and a circle of confusion were both given: "
                                        "give one of them");
            circleOfConfusionGiven = false;
        } else if (preset != nullptr) {
            circleOfConfusionText = preset->circleOfConfusionText;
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
            // The same limit as in CheckedCircleOfConfusion, for circles that are read and not
            // computed. The value is kept, but the problem added here still stops the request.
            if (circleOfConfusion > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
                problems.push_back({circleOfConfusionOption,
                                    std::string("above ") + COC_CONFIRM_TEXT +
                                        ", which is larger than any camera's circle of confusion",
                                    true, EscapedText(Trimmed(circleOfConfusionText))});
            }
        }
    }

    std::string problem;
    // The distances' words are one range, or typed distances.
    const bool distanceRangeWord = IsDistanceRange(texts.distanceValues);
    // A range given as the one distance value takes the place of texts.distances. Should both be
    // there, the value's range is read and the conflict is refused below.
    const std::string& distanceRange =
        distanceRangeWord ? texts.distanceValues.front() : texts.distances;
    std::vector<std::string> typedProblems;
    std::vector<ChartAxisValue> typedDistances;
    // A range word must not be read as a distance as well, so the typed distances stay empty in
    // that case.
    if (!distanceRangeWord) typedDistances = ReadTypedDistances(texts.distanceValues, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::Distances, std::move(message));
    if (!texts.distanceValues.empty() && !texts.distances.empty()) {
        refuse(ChartOption::Distances, "a distance range and typed distances were both given: "
                                         "give one of them");
    }
    // With typed distances and no range the text is empty and gives the default range, so the
    // indices are set either way.
    const std::optional<IndexRange> distances = ReadRange(DISTANCE_LIST, distanceRange, problem);
    if (!distances) refuse(ChartOption::Distances, problem);

    const std::optional<StopSeries> stops = ReadStopSeries(texts.stops, problem);
    if (!stops) refuse(ChartOption::Stops, problem);
    // An unreadable series falls back to full stops so that the f-stop range can still be checked
    // in this call. The fallback does not reach a request, because the series was refused.
    const StopSeries series = stops.value_or(StopSeries::Full);
    const std::optional<IndexRange> fStops = ReadRange(StopList(series), texts.fStops, problem);
    if (!fStops) refuse(ChartOption::FStops, problem);
    // The vector still holds the distances' strings, emptied or not by the move. Left in place,
    // they could be refused again as f-numbers.
    typedProblems.clear();
    std::vector<ChartAxisValue> typedFNumbers = ReadTypedFNumbers(texts.fNumbers, typedProblems);
    for (std::string& message : typedProblems) refuse(ChartOption::FNumbers, std::move(message));
    if (!texts.fNumbers.empty() && !texts.fStops.empty()) {
        refuse(ChartOption::FNumbers, "typed f-numbers and an f-stop range were both given: "
                                      "give one of them");
    }

    // Feet-inches are refused for the chart itself, so past the check for problems the units are
    // feet or metres.
    const std::optional<AnswerUnits> units = ReadUnits(texts.units, false, problem);
    if (!units) refuse(ChartOption::Units, problem);
    const std::optional<int> named = ReadFormatName(texts.format, {"text", "csv"}, problem);
    if (!named) refuse(ChartOption::Format, problem);
    // The names are matched by position, 0 for text and 1 for csv. An empty optional compares
    // unequal to 1, which makes this line valid after a refusal too.
    const ChartFormat format = named == 1 ? ChartFormat::Csv : ChartFormat::Text;
    const std::optional<DistanceOrigin> from = ReadDistanceOrigin(texts.from, problem);
    if (!from) refuse(ChartOption::From, problem);

    // The options are not read in the order they are reported: units, for instance, are read after
    // stops but rank before them. The stable sort keeps several problems of one option, such as
    // two bad focal lengths, in the order they were found.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const ChartOptionProblem& a, const ChartOptionProblem& b) {
                         return ChartOptionOrder(a.option) < ChartOptionOrder(b.option);
                     });
    // Everything below depends on this return: distances, fStops, units and from are dereferenced
    // without another test, and an empty one has left a problem here.
    if (!problems.empty()) return result;

    ChartKitRequest request;
    request.focalLengthsMm = std::move(focalLengths);
    request.circleOfConfusionMm = circleOfConfusion;
    request.circleOfConfusionFrom = std::move(circleOfConfusionFrom);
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
    // Worked out from the final circle of confusion, whichever source it came from, and set
    // whether or not the marks are asked for.
    request.diffractionLimitFNumber = DiffractionLimitFNumber(circleOfConfusion);
    request.fromSensor = *from == DistanceOrigin::Sensor;
    // Done last because the columns are known once the request has its units, range and typed
    // distances. With lenses of 50 and 200 mm, the 200 mm one sets the limit, at 800 mm.
    if (request.fromSensor) {
        // The nearest column at least four of the longest focal length from the sensor.
        const double longestMm =
            *std::max_element(request.focalLengthsMm.begin(), request.focalLengthsMm.end());
        const ChartAxes axes = ChartAxesOf(request);
        // Starts at infinity so that the first column replaces it. The nearest column can speak
        // for the rest: if it is far enough from the sensor, so are the others.
        double nearest = HUGE_VAL;
        for (const ChartAxisValue& column : axes.columns) nearest = std::min(nearest, column.value);
        std::string tooNear = SensorFocusProblem(nearest, InChartUnits(longestMm, request.units),
                                                 longestMm, request.units);
        if (!tooNear.empty()) {
            // The list was empty until now, so this is its sole problem and needs no sorting. The
            // request is left unset, as after the other refusals.
            refuse(ChartOption::Distances, std::move(tooNear));
            return result;
        }
    }
    result.request = std::move(request);
    return result;
}

std::string ChartOptionFlag(ChartOption option) {
    return "--" + std::string(ChartOptionName(option));
}

// The rank of an option in the sorted problems, lower first. Two options with one rank would be
// mixed in the order found, so a new one needs a number of its own.
int ChartOptionOrder(ChartOption option) {
    switch (option) {
        case ChartOption::FocalLength: return 0;
        case ChartOption::CircleOfConfusion: return 1;
        case ChartOption::Sensor: return 2;
        case ChartOption::Megapixels: return 3;
        case ChartOption::PixelPitch: return 4;
        case ChartOption::SensorSize: return 5;
        case ChartOption::PrintSize: return 6;
        case ChartOption::ViewingDistance: return 7;
        case ChartOption::Acuity: return 8;
        case ChartOption::Distances: return 9;
        case ChartOption::FStops: return 10;
        case ChartOption::From: return 11;
        case ChartOption::Units: return 12;
        case ChartOption::Format: return 13;
        case ChartOption::Stops: return 14;
        case ChartOption::FNumbers: return 15;
    }
    // Reached by an option without a case above, which then sorts after all the others.
    return 16;
}

std::optional<AnswerUnits> ReadUnits(std::string_view text, bool feetInchesTaken,
                                     std::string& problem) {
    if (Trimmed(text).empty()) return AnswerUnits::Feet;
    // The full list of names is searched even where feet-inches are not taken. Index 3 then
    // matches neither test and falls through to the refusal, whose message leaves feet-inches out.
    const int named = IndexOfName(text, UnitsNames(true));
    if (named == 0) return AnswerUnits::Feet;
    if (named == 1 || named == 2) return AnswerUnits::Metres;
    if (named == 3 && feetInchesTaken) return AnswerUnits::FeetInches;
    problem = QuotedOptionText(text) + " is not one of the units: feet, metres (or meters)" +
              (feetInchesTaken ? ", feet-inches" : "");
    return std::nullopt;
}

std::string ChartUnitsText(std::string_view answerUnits) {
    std::string problem;
    const std::optional<AnswerUnits> units = ReadUnits(answerUnits, true, problem);
    // Feet-inches give "feet", and so does unreadable text, since an empty optional equals no
    // unit. The message is dropped, so a caller that must report bad units has to call ReadUnits
    // itself.
    return units == AnswerUnits::Metres ? "metres" : "feet";
}

bool IsFeetInchesUnits(std::string_view answerUnits) {
    std::string problem;
    // False for unreadable text as well as for the other units; the problem is not passed on.
    return ReadUnits(answerUnits, true, problem) == AnswerUnits::FeetInches;
}

std::optional<DistanceOrigin> ReadDistanceOrigin(std::string_view text, std::string& problem) {
    // Blank text means the lens and leaves `problem` as it was, so callers should go by the
    // optional and not by the message.
    if (Trimmed(text).empty()) return DistanceOrigin::Lens;
    const int named = IndexOfName(text, OriginNames());
    if (named == 0) return DistanceOrigin::Lens;
    if (named == 1) return DistanceOrigin::Sensor;
    problem = QuotedOptionText(text) + " is not where distances are measured from: lens or sensor";
    return std::nullopt;
}

// The labels parted by single spaces, from the same list that ReadRange matches against, so what
// is shown is what is accepted.
std::string DistanceLabelList() { return AllLabels(DISTANCE_LIST); }

std::string FStopLabelList() { return AllLabels(F_NUMBER_LIST); }

// For full stops this gives the same text as the overload without a series.
std::string FStopLabelList(StopSeries series) { return AllLabels(StopList(series)); }
