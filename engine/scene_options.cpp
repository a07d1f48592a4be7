/*
 * Turns the option texts of two subcommands into checked requests, or into a list of problems that
 * each point at an option. ReadFocusOptions and ReadStackOptions both start with ReadCommon, which
 * hands the lens options to the chart's own reader and then reads the pixel options, the units and
 * the wanted range itself. Reading goes on after most refusals, so one run can report several
 * mistakes. A request is built only once the common part is complete, and a result never holds
 * requests and problems together.
 */
#include "scene_options.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "chart_options.h"
#include "chart_request_validation.h"
#include "number_text.h"
#include "sensor_presets.h"
#include "text_to_double.h"
#include "value_lists.h"

namespace {

constexpr std::string_view F_NUMBER_PREFIX = "f/";
constexpr char PERCENT_SIGN = '%';

using Problems = std::vector<SceneOptionProblem>;

// Files a refusal that no confirmation can lift: the false is the needsConfirmation flag, and the
// value stays empty. The one problem here that can be confirmed is pushed directly in
// ReadPixelCircleOfConfusion.
void Refuse(Problems& problems, SceneOption option, std::string message) {
    problems.push_back({option, std::move(message), false, {}});
}

bool IsSpace(char c) {  // as the number reading skips it
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

// The result is a view into the caller's text, so it must not outlive that text. A text of spaces
// alone comes back empty, and front() or back() must not be called on it then.
std::string_view Trimmed(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::string Quoted(std::string_view text) { return "'" + std::string(text) + "'"; }

// A number as a whole (ReadStrictNumber) with nothing after it: not even "mm", which the lens's
// lengths may carry but these numbers may not. A unit or a word after the number is refused
// with the number alone as the fix; `unitRule` says what the number is in.
std::optional<double> ReadBareNumber(std::string_view text, std::string_view unitRule,
                                     std::string& problem) {
    const std::string_view trimmed = Trimmed(text);
    // TextToDouble is called here for `used` alone, the count of characters it took as a number;
    // the value handed back comes from ReadStrictNumber below. With "35 mm", `used` is 2 and the
    // rest, once trimmed, starts with 'm'.
    std::size_t used = 0;
    TextToDouble(trimmed, used);
    if (used > 0 && used < trimmed.size()) {
        // There is a character for front() to return: `trimmed` ends in a non-space and `used`
        // stops short of that end, so trimming the rest cannot empty it.
        const char next = Trimmed(trimmed.substr(used)).front();
        // The cast matters where char is signed: a UTF-8 byte such as 0xC2 would be negative there
        // and could not reach 0x80.
        const bool letter = (next >= 'a' && next <= 'z') || (next >= 'A' && next <= 'Z') ||
                            static_cast<unsigned char>(next) >= 0x80;  // "µm"
        if (letter) {
            problem = Quoted(text) + " is not a number: " + std::string(unitRule) +
                      ", written as the number alone (" + std::string(trimmed.substr(0, used)) +
                      ")";
            return std::nullopt;
        }
    }
    // Other characters after the number, such as the comma in "35,5", are not judged here:
    // ReadStrictNumber gets the whole text and writes the problem.
    return ReadStrictNumber(text, &problem);
}

// A number above zero and finite, read as ReadBareNumber reads it.
std::optional<double> ReadPositiveNumber(std::string_view text, std::string_view unitRule,
                                         std::string& problem) {
    const std::optional<double> value = ReadBareNumber(text, unitRule, problem);
    if (!value) return std::nullopt;
    // Written as a negation so that a NaN, which is not greater than anything, is refused along
    // with zero and negative numbers.
    if (!(*value > 0)) {
        problem = Quoted(text) + " is not above zero";
        return std::nullopt;
    }
    // Infinity passes the test above zero, so it needs a test of its own.
    if (std::isinf(*value)) {
        problem = Quoted(text) + " is too large";
        return std::nullopt;
    }
    return value;
}

std::string SensorNames(bool digitalOnly) {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        // Film formats such as 6x6 have no pixels to count, so they are left out when the names
        // are offered as company for megapixels.
        if (digitalOnly && !HasPixels(preset)) continue;
        if (!names.empty()) names += ", ";
        names += preset.name;
    }
    return names;
}

SceneOption FromChartOption(ChartOption option) {
    switch (option) {
        case ChartOption::CircleOfConfusion: return SceneOption::CircleOfConfusion;
        case ChartOption::Sensor: return SceneOption::Sensor;
        case ChartOption::Units: return SceneOption::Units;
        case ChartOption::FocalLength:
        case ChartOption::Distances:
        case ChartOption::FStops:
        case ChartOption::Format: break;
    }
    return SceneOption::FocalLength;  // only the lens's options are given to the chart's reading
}

// The circle of confusion of two pixel pitches: from a digital sensor's size and its
// megapixels, or from a pixel pitch typed in micrometres. The sensor's name itself is checked
// by the chart's reading.
std::optional<double> ReadPixelCircleOfConfusion(const SceneOptionTexts& texts,
                                                 Problems& problems) {
    // ReadCommon calls this only when one of the two pixel texts is not empty, so no megapixels
    // means that a pixel pitch was given.
    const bool byMegapixels = !texts.megapixels.empty();
    const SceneOption option = byMegapixels ? SceneOption::Megapixels : SceneOption::PixelPitch;
    // Conflicts between options are refused before any number is read, and the first one found
    // ends the reading: there is no telling which value was meant.
    if (byMegapixels && !texts.pixelPitch.empty()) {
        Refuse(problems, SceneOption::PixelPitch,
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
        // No return yet: the sensor is still checked, so that unreadable megapixels and a missing
        // sensor are both reported in one go.
        if (!megapixels) Refuse(problems, option, problem);
        if (texts.sensor.empty()) {
            Refuse(problems, option,
                   "megapixels need the sensor they are on, for its size: one of " +
                       SensorNames(true));
            return std::nullopt;
        }
        const SensorPreset* preset = FindSensorPreset(texts.sensor);
        if (preset == nullptr) return std::nullopt;  // the chart's reading says so
        if (!HasPixels(*preset)) {
            Refuse(problems, SceneOption::Sensor,
                   Quoted(preset->name) + " is film, which has no pixels: give a circle of "
                                          "confusion, or megapixels with a digital sensor (" +
                       SensorNames(true) + ")");
            return std::nullopt;
        }
        // The number's own problem was filed above; without this return the empty optional would
        // be dereferenced on the next line.
        if (!megapixels) return std::nullopt;
        pitchMm = PixelPitchMm(preset->widthMm, preset->heightMm, *megapixels);
    } else {
        if (!texts.sensor.empty()) {
            Refuse(problems, SceneOption::PixelPitch,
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
        pitchMm = MicrometresToMillimetres(*pitchUm);
    }

    // Both branches arrive here with the pitch in millimetres. A typed pitch of 6 is 0.006 mm, and
    // two such pitches make a circle of 0.012 mm.
    const double circleOfConfusionMm = PixelCircleOfConfusionMm(pitchMm);
    // Both bounds are themselves allowed. The negated form also refuses a NaN, which fails either
    // comparison.
    if (!(circleOfConfusionMm >= COC_MIN_MM && circleOfConfusionMm <= COC_MAX_MM)) {
        Refuse(problems, option,
               "the circle of confusion of two pixel pitches, " +
                   FormatGeneral(circleOfConfusionMm) + " mm, is outside the circle of confusion's "
                   "range (" + FormatGeneral(COC_MIN_MM) + " to " + FormatGeneral(COC_MAX_MM) +
                   " mm)");
        return std::nullopt;
    }
    // A value above the threshold is in range but unusual, so the problem is marked as needing
    // confirmation (the true). No value is returned until confirmLargeCircleOfConfusion is set,
    // and the same input then passes.
    if (circleOfConfusionMm > COC_CONFIRM_THRESHOLD_MM && !texts.confirmLargeCircleOfConfusion) {
        problems.push_back({option,
                            "two pixel pitches make " + FormatGeneral(circleOfConfusionMm) +
                                " mm, above 0.1 mm, which is larger than any camera's circle of "
                                "confusion",
                            true, {}});
        return std::nullopt;
    }
    return circleOfConfusionMm;
}

// What the two subcommands share. While `complete` is false some members may still hold their
// defaults, such as a near limit of 0, so they must not go into a request.
struct CommonReading {
    std::vector<double> focalLengthsMm;
    double circleOfConfusionMm = 0;
    DistanceUnits units = DistanceUnits::Feet;
    bool feetAndInches = false;
    double nearWanted = 0;
    double farWanted = 0;
    bool complete = false;  // everything above was read without a problem
};

// Returns the number as typed, without conversion: `units` only words the messages. `missing` is
// the limit's name, used when the text is empty.
std::optional<double> ReadDistance(std::string_view text, bool mayBeInfinite,
                                   DistanceUnits units, std::string_view missing,
                                   std::string& problem) {
    if (text.empty()) {
        problem = std::string(missing) + " is missing";
        return std::nullopt;
    }
    const std::string rule = std::string("distances are in ") +
                             (units == DistanceUnits::Metres ? "metres" : "feet");
    const std::optional<double> value = ReadBareNumber(text, rule, problem);
    if (!value) return std::nullopt;
    // Plus infinity is settled before the sign test: the far limit may have it, the near limit may
    // not. Minus infinity falls through and is refused below as not above zero, as is a NaN.
    if (std::isinf(*value) && *value > 0) {
        if (mayBeInfinite) return value;
        problem = Quoted(text) + " cannot be the near limit: it is a distance in " +
                  (units == DistanceUnits::Metres ? "metres" : "feet");
        return std::nullopt;
    }
    if (!(*value > 0)) {
        problem = Quoted(text) + " is not a distance above zero";
        return std::nullopt;
    }
    return value;
}

// The lens, circle of confusion, units and wanted range, which both subcommands read alike.
CommonReading ReadCommon(const SceneOptionTexts& texts, Problems& problems) {
    CommonReading reading;
    // `complete` is judged by whether the list grows from here on, so problems a caller had
    // already filed would not count against this reading.
    const std::size_t problemsBefore = problems.size();

    // With a pixel option given, the typed circle of confusion is kept from the chart's reader,
    // and ReadPixelCircleOfConfusion refuses the combination instead. A text of spaces counts as
    // given here, since only emptiness is tested.
    const bool fromPixels = !texts.megapixels.empty() || !texts.pixelPitch.empty();
    ChartOptionTexts lens;
    lens.focalLengths = texts.focalLengths;
    lens.confirmLargeCircleOfConfusion = texts.confirmLargeCircleOfConfusion;
    if (!fromPixels) {
        lens.circleOfConfusion = texts.circleOfConfusion;
        lens.sensor = texts.sensor;
    } else if (!texts.megapixels.empty()) {
        lens.sensor = texts.sensor;  // its name is checked as for the chart
    }
    const ChartOptionsResult chart = ReadChartOptions(lens);
    // The confirmation flag and the value are copied along with the message, so a problem the
    // chart's reader lets the user confirm can still be confirmed here.
    for (const ChartOptionProblem& problem : chart.problems) {
        problems.push_back({FromChartOption(problem.option), problem.message,
                            problem.needsConfirmation, problem.value});
    }
    if (chart.request) {
        reading.focalLengthsMm = chart.request->focalLengthsMm;
        reading.circleOfConfusionMm = chart.request->circleOfConfusionMm;
    }
    if (fromPixels) {
        const std::optional<double> pixelCircle = ReadPixelCircleOfConfusion(texts, problems);
        // Must come after the chart's result is copied: it replaces the circle that was read
        // without knowledge of the pixels.
        if (pixelCircle) reading.circleOfConfusionMm = *pixelCircle;
    }

    // In any case, as the chart reads its units.
    const std::string_view units = Trimmed(texts.units);
    // The units come before the distances because ReadDistance names them in its messages.
    // "feet-inches" keeps the unit at feet and sets only the flag. An unknown unit is refused, but
    // reading goes on in feet so that problems with the limits are found too.
    if (EqualIgnoringCase(units, "metres") || EqualIgnoringCase(units, "meters")) {
        reading.units = DistanceUnits::Metres;
    } else if (EqualIgnoringCase(units, "feet-inches")) {
        reading.feetAndInches = true;
    } else if (!units.empty() && !EqualIgnoringCase(units, "feet")) {
        Refuse(problems, SceneOption::Units,
               Quoted(texts.units) + " is not one of the units: feet, metres (or meters), "
                                     "feet-inches");
    }

    std::string problem;
    const std::optional<double> nearWanted =
        ReadDistance(texts.nearDistance, false, reading.units, "the near limit", problem);
    if (nearWanted) {
        reading.nearWanted = *nearWanted;
    } else {
        Refuse(problems, SceneOption::Near, problem);
    }
    const std::optional<double> farWanted = ReadDistance(
        texts.farDistance, true, reading.units, "the far limit (a distance or inf)", problem);
    if (farWanted) {
        reading.farWanted = *farWanted;
    } else {
        Refuse(problems, SceneOption::Far, problem);
    }
    reading.complete = problems.size() == problemsBefore;
    return reading;
}

void SortByOption(Problems& problems) {
    // Orders problems by the value of their option in the enum, whatever order the readings filed
    // them in. The sort is stable, so two problems of one option keep their filing order.
    std::stable_sort(problems.begin(), problems.end(),
                     [](const SceneOptionProblem& a, const SceneOptionProblem& b) {
                         return a.option < b.option;
                     });
}

// The option a refusal of the wanted range points at.
SceneOption RangeOption(bool nearNotBeyondFocalLength) {
    // Every refusal other than the near-limit one lands on the far limit, including any kind added
    // to the refusal enums later.
    return nearNotBeyondFocalLength ? SceneOption::Near : SceneOption::Far;
}

}  // namespace

FocusOptionsResult ReadFocusOptions(const SceneOptionTexts& texts) {
    FocusOptionsResult result;
    Problems& problems = result.problems;
    const CommonReading common = ReadCommon(texts, problems);

    // The series as the chart reads it (any case), third stops when none is named.
    StopSeries series = StopSeries::Third;
    // Tested after trimming, so a text of spaces counts as no choice and keeps third stops.
    if (!Trimmed(texts.stops).empty()) {
        std::string problem;
        const std::optional<StopSeries> read = ReadStopSeries(texts.stops, problem);
        if (read) {
            series = *read;
        } else {
            Refuse(problems, SceneOption::Stops, problem);
        }
    }

    // A refused stop series does not block this check, so range problems are reported beside it.
    // The requests then carry the default series, but the clear() below keeps them from being
    // returned.
    if (common.complete) {
        for (const double focalLengthMm : common.focalLengthsMm) {
            FocusRequest request;
            request.focalLengthMm = focalLengthMm;
            request.circleOfConfusionMm = common.circleOfConfusionMm;
            request.units = common.units;
            request.feetAndInches = common.feetAndInches;
            request.nearWanted = common.nearWanted;
            request.farWanted = common.farWanted;
            request.series = series;
            std::string message;
            const FocusRefusal refusal = CheckFocusRequest(request, message);
            if (refusal == FocusRefusal::None) {
                result.requests.push_back(request);
                continue;
            }
            // Several lenses can fail in the same words: three lenses with one shared message give
            // one problem. A message that differs gets its own entry.
            const bool known = std::any_of(
                problems.begin(), problems.end(),
                [&message](const SceneOptionProblem& p) { return p.message == message; });
            if (!known) {
                Refuse(problems,
                       RangeOption(refusal == FocusRefusal::NearNotBeyondFocalLength), message);
            }
        }
    }
    SortByOption(problems);
    // All or nothing: if one of two lenses is accepted and the other refused, the caller gets the
    // problem and no request.
    if (!problems.empty()) result.requests.clear();
    return result;
}

StackOptionsResult ReadStackOptions(const SceneOptionTexts& texts) {
    StackOptionsResult result;
    Problems& problems = result.problems;
    const CommonReading common = ReadCommon(texts, problems);
    // Each later refusal must also set this to false: it alone keeps the placeholder zeros for the
    // f-number and overlap out of a StackRequest.
    bool complete = common.complete;

    // Counts the texts as given, so a second lens is refused even if its own text cannot be read.
    if (texts.focalLengths.size() > 1) {
        Refuse(problems, SceneOption::FocalLength,
               "a plan is for one lens: give one focal length, not " +
                   std::to_string(texts.focalLengths.size()));
        complete = false;
    }

    std::string problem;
    double fNumber = 0;
    if (texts.fNumber.empty()) {
        Refuse(problems, SceneOption::FNumber, "the f-number is missing");
        complete = false;
    } else {
        std::string_view text = Trimmed(texts.fNumber);
        // For a text shorter than the prefix, substr gives what there is and the comparison fails.
        // "f/2.8" goes on as "2.8", which is also what a message then quotes; a capital "F/" is
        // not removed.
        if (text.substr(0, F_NUMBER_PREFIX.size()) == F_NUMBER_PREFIX) {
            text.remove_prefix(F_NUMBER_PREFIX.size());
        }
        const std::optional<double> value =
            ReadPositiveNumber(text, "an f-number is written with or without f/", problem);
        if (value) {
            fNumber = *value;
        } else {
            Refuse(problems, SceneOption::FNumber, problem);
            complete = false;
        }
    }

    double overlapPercent = 0;
    // The overlap is optional: an empty text leaves it at 0.
    if (!texts.overlap.empty()) {
        std::string_view text = Trimmed(texts.overlap);
        // Removes one sign at most, so "20%" goes on as "20" while "20%%" keeps a sign for the
        // number reading to judge.
        if (!text.empty() && text.back() == PERCENT_SIGN) text.remove_suffix(1);
        const std::optional<double> value =
            ReadBareNumber(text, "the overlap is in percent", problem);
        if (!value) {
            Refuse(problems, SceneOption::Overlap, problem);
            // The range is left to OverlapProblem, whose empty text means the number is accepted.
            // ReadPositiveNumber would not do above, as it refuses 0, the default.
            complete = false;
        } else if (const std::string outOfRange = OverlapProblem(*value); !outOfRange.empty()) {
            Refuse(problems, SceneOption::Overlap, outOfRange);
            complete = false;
        } else {
            overlapPercent = *value;
        }
    }

    if (complete) {
        StackRequest request;
        // front() needs at least one focal length in the completed reading; the count check above
        // has already ruled out a second.
        request.focalLengthMm = common.focalLengthsMm.front();
        request.circleOfConfusionMm = common.circleOfConfusionMm;
        request.fNumber = fNumber;
        request.units = common.units;
        request.feetAndInches = common.feetAndInches;
        request.nearWanted = common.nearWanted;
        request.farWanted = common.farWanted;
        request.overlapPercent = overlapPercent;
        std::string message;
        const StackRefusal refusal = CheckStackRequest(request, message);
        if (refusal == StackRefusal::None) {
            // Nothing has to be cleared afterwards, unlike in ReadFocusOptions: this line is
            // reached only when no problem was filed.
            result.request = request;
        } else {
            Refuse(problems, RangeOption(refusal == StackRefusal::NearNotBeyondFocalLength),
                   message);
        }
    }
    SortByOption(problems);
    return result;
}

std::string_view SceneOptionFlag(SceneOption option) {
    switch (option) {
        case SceneOption::FocalLength: return "--focal-length";
        case SceneOption::CircleOfConfusion: return "--coc";
        case SceneOption::Sensor: return "--sensor";
        case SceneOption::Megapixels: return "--megapixels";
        case SceneOption::PixelPitch: return "--pixel-pitch";
        case SceneOption::Near: return "--near";
        case SceneOption::Far: return "--far";
        case SceneOption::Stops: return "--stops";
        case SceneOption::FNumber: return "--f-number";
        case SceneOption::Overlap: return "--overlap";
        case SceneOption::Units: return "--units";
    }
    // Reached only by a value that is none of the enumerators; the empty view means there is no
    // flag to show.
    return {};
}
