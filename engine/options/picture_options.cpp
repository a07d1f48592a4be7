/*
 * Turns the texts typed for the blur, frame and equivalent answers into requests the engine
 * accepts, or into a list of problems. Each public reader passes one list through its reading
 * steps and goes on after a problem, so that several mistakes are shown together. Only while that
 * list is empty does it build a request and give it to the engine's check, whose refusals join the
 * same list; the request is handed over if nothing was added. Where distances are typed, the units
 * are read first, because they decide how a distance is read.
 */
#include "picture_options.h"

#include <utility>

#include "chart_options.h"
#include "typed_text.h"
#include "value_readers.h"

namespace {

using Problems = std::vector<PictureOptionProblem>;

// `value`: the text the problem is about, as typed and trimmed; kept escaped, as every problem's.
void Refuse(Problems& problems, PictureOption option, std::string message,
            std::string_view value = {}) {
    // The false is needsConfirmation: a problem added here is a plain refusal, not a question the
    // user can answer by confirming.
    problems.push_back({option, std::move(message), false, EscapedText(value)});
}

// A text that trims to nothing counts as not given, the same as an option left out.
bool Given(std::string_view text) { return !TrimmedOptionText(text).empty(); }

// Puts a problem of the chart's reading under the option the picture commands show. A chart option
// without a case here falls to the focal length, so another lens option needs its own case to be
// reported under its own name.
PictureOption FromChartOption(ChartOption option) {
    switch (option) {
        case ChartOption::CircleOfConfusion: return PictureOption::CircleOfConfusion;
        case ChartOption::Sensor: return PictureOption::Sensor;
        case ChartOption::Megapixels: return PictureOption::Megapixels;
        case ChartOption::PixelPitch: return PictureOption::PixelPitch;
        case ChartOption::SensorSize: return PictureOption::SensorSize;
        case ChartOption::PrintSize: return PictureOption::PrintSize;
        case ChartOption::ViewingDistance: return PictureOption::ViewingDistance;
        case ChartOption::Acuity: return PictureOption::Acuity;
        default: return PictureOption::FocalLength;
    }
}

// The lens and its circle of confusion, read as the chart reads them; nothing when a problem
// was found.
std::optional<ChartKitRequest> ReadLens(const ChartOptionTexts& lens, Problems& problems) {
    ChartOptionsResult read = ReadChartOptions(lens);
    for (ChartOptionProblem& problem : read.problems) {
        // Added directly and not through Refuse, which would set needsConfirmation to false and
        // pass the value through EscapedText again.
        problems.push_back({FromChartOption(problem.option), std::move(problem.message),
                            problem.needsConfirmation, std::move(problem.value)});
    }
    return std::move(read.request);
}

// A camera's format from a preset's name or a typed WxH size, one of the two. `required`: the
// message when neither is given; empty: none is needed.
std::optional<SensorFormat> ReadFormat(std::string_view name, PictureOption nameOption,
                                       std::string_view size, PictureOption sizeOption,
                                       std::string_view required, Problems& problems) {
    const bool named = Given(name);
    const bool sized = Given(size);
    // Both given is refused even where the two would agree, and neither text is read any further.
    if (named && sized) {
        Refuse(problems, sizeOption,
               "a sensor's name and a size were both given: give one of them, the size for a "
               "camera that is not in the list");
        return std::nullopt;
    }
    if (sized) {
        const SensorSizeReading reading = ReadSensorSize(size);
        if (!reading.size) {
            Refuse(problems, sizeOption, reading.problem, std::string(TrimmedOptionText(size)));
            return std::nullopt;
        }
        return SensorFormatOf(size, *reading.size);
    }
    if (named) {
        // The name is compared trimmed and in any case; the first preset that matches gives the
        // format.
        for (int i = 0; i < SensorPresetCount(); ++i) {
            if (EqualIgnoringCase(SensorPresets()[i].name, TrimmedOptionText(name))) {
                return SensorFormatOf(SensorPresets()[i]);
            }
        }
        // The chart's reading says what the sensors are, in the same words.
        ChartOptionTexts lens;
        // Only the name is filled in, so the chart's reading may also report lens options left
        // empty here; the loop below keeps the sensor's problems alone. They go under nameOption,
        // so a wrong name for the other camera is shown under ToSensor and not under Sensor.
        lens.sensor = std::string(name);
        for (ChartOptionProblem& problem : ReadChartOptions(lens).problems) {
            if (problem.option != ChartOption::Sensor) continue;
            problems.push_back({nameOption, std::move(problem.message), false,
                                std::move(problem.value)});
        }
        return std::nullopt;
    }
    // With an empty `required` the caller gets nothing and no problem, and must cope with a
    // missing format. Callers that pass a message count on the problem added here to stop them
    // before they use the format.
    if (!required.empty()) Refuse(problems, nameOption, std::string(required));
    return std::nullopt;
}

// Typed distances, a list read as every command reads one.
std::vector<double> ReadDistances(const std::vector<std::string>& texts, DistanceReading reading,
                                  PictureOption option, Problems& problems) {
    std::vector<std::string> messages;
    std::vector<std::string> refused;
    std::vector<double> values;
    for (const ChartAxisValue& value : ReadTypedDistances(texts, messages, reading, &refused)) {
        values.push_back(value.value);
    }
    // The two lists run in step: refused[i] is the typed text that messages[i] is about, so both
    // must be filled together.
    for (std::size_t i = 0; i < messages.size(); ++i) {
        Refuse(problems, option, std::move(messages[i]), std::move(refused[i]));
    }
    // The values that could be read are returned even when others were refused; the problems
    // already added keep them out of a request. This function does not itself refuse an empty
    // list, because a frame may be asked for without a focus.
    return values;
}

// Works as ReadDistances does, but also requires at least one text, since both of its callers need
// an f-number.
std::vector<double> ReadFNumbers(const std::vector<std::string>& texts, Problems& problems) {
    std::vector<std::string> messages;
    std::vector<std::string> refused;
    std::vector<double> values;
    for (const ChartAxisValue& value : ReadTypedFNumbers(texts, messages, &refused)) {
        values.push_back(value.value);
    }
    for (std::size_t i = 0; i < messages.size(); ++i) {
        Refuse(problems, PictureOption::FNumber, std::move(messages[i]), std::move(refused[i]));
    }
    // Tests the typed texts and not the values read. If the only f-number typed was refused,
    // values is empty too, but the user should then see why it was refused and not that it is
    // missing.
    if (texts.empty()) {
        Refuse(problems, PictureOption::FNumber,
               "an f-number is required: give one f-number or several (2.8 5.6 8)");
    }
    return values;
}

// Where the distances are measured from: lens (none given) or sensor.
std::optional<DistanceOrigin> ReadFrom(const PictureOptionTexts& texts, Problems& problems) {
    std::string problem;
    const std::optional<DistanceOrigin> from = ReadDistanceOrigin(texts.from, problem);
    if (!from) Refuse(problems, PictureOption::From, std::move(problem));
    return from;
}

// Keeps the problems beside the values instead of adding them at once: the units are needed before
// the distances are read, yet are reported after them. An empty optional means its problem text is
// to be shown.
struct UnitsAndFormat {
    std::optional<AnswerUnits> units;
    std::optional<int> format;
    std::string unitsProblem;
    std::string formatProblem;
};

UnitsAndFormat ReadUnitsAndFormat(const PictureOptionTexts& texts) {
    UnitsAndFormat read;  // every distance is read in the units
    read.units = ReadUnits(texts.units, true, read.unitsProblem);
    // The result is a position in this list, 0 for text and 1 for json, which FormatOf relies on;
    // a new name must not shift these two.
    read.format = ReadFormatName(texts.format, {"text", "json"}, read.formatProblem);
    return read;
}

// Their problems last: the problems come in option order.
void RefuseUnitsAndFormat(const UnitsAndFormat& read, Problems& problems) {
    if (!read.units) Refuse(problems, PictureOption::Units, read.unitsProblem);
    if (!read.format) Refuse(problems, PictureOption::Format, read.formatProblem);
}

// How the distances of the request are read: in feet and inches where those are its units.
DistanceReading DistancesIn(const UnitsAndFormat& read, bool infinityTaken) {
    // If the units were refused, the optional is empty and compares unequal to FeetInches. The
    // distances are then still read, as plain ones, so their own problems can be found in the same
    // run.
    return {read.units == AnswerUnits::FeetInches, infinityTaken};
}

// A missing format would also give Text here, but the callers have returned by then, as
// RefuseUnitsAndFormat has added its problem.
AnswerFormat FormatOf(const UnitsAndFormat& read) {
    return read.format == 1 ? AnswerFormat::Json : AnswerFormat::Text;
}

// The engine's refusals of a complete request (a focus not beyond the focal length, ...),
// named by the option of their field: a sensor's by the option that gave it.
void AddEngineProblems(std::vector<PictureProblem> found, bool sensorTyped, bool toSensorTyped,
                       Problems& problems) {
    for (PictureProblem& problem : found) {
        // The starting value only matters for a field the switch does not list; its refusal would
        // be shown under the focal length.
        PictureOption option = PictureOption::FocalLength;
        switch (problem.field) {
            case PictureField::FocalLength: option = PictureOption::FocalLength; break;
            case PictureField::CircleOfConfusion: option = PictureOption::CircleOfConfusion; break;
            case PictureField::FNumber: option = PictureOption::FNumber; break;
            case PictureField::Focus: option = PictureOption::Focus; break;
            case PictureField::Background: option = PictureOption::Background; break;
            case PictureField::Sensor:
                // The engine knows only a size, not how it was given. With 23.5x15.6 typed the
                // refusal is shown under SensorSize, with a preset's name under Sensor.
                option = sensorTyped ? PictureOption::SensorSize : PictureOption::Sensor;
                break;
            case PictureField::ToSensor:
                option = toSensorTyped ? PictureOption::ToSensorSize : PictureOption::ToSensor;
                break;
            case PictureField::FrameWidth: option = PictureOption::FrameWidth; break;
            case PictureField::FrameHeight: option = PictureOption::FrameHeight; break;
        }
        Refuse(problems, option, std::move(problem.message), std::move(problem.value));
    }
}

}  // namespace

// The size of the frame is optional here: without a sensor or a typed size, `size` stays empty and
// the request goes on without it.
BlurOptionsResult ReadBlurOptions(const PictureOptionTexts& texts) {
    BlurOptionsResult result;
    Problems& problems = result.problems;

    // The lens and its circle of confusion; the sensor's size is the print's only with a print.
    ChartOptionTexts lensTexts = LensTextsOf(texts);
    // Without a print a typed size belongs to the frame alone and is read below, so the chart's
    // reading must not see it.
    if (!Given(texts.printSize)) lensTexts.sensorSize.clear();
    const std::optional<ChartKitRequest> lens = ReadLens(lensTexts, problems);

    // The frame's size: the named sensor's (its name was read with the lens), or one typed;
    // not both (with a print, the print's reading says so).
    std::optional<SensorSize> size;
    if (Given(texts.sensorSize) && Given(texts.sensor) && !Given(texts.printSize)) {
        Refuse(problems, PictureOption::SensorSize,
               "a sensor and a sensor size were both given: give one of them");
    } else if (Given(texts.sensorSize)) {
        // The name is passed as empty on purpose: with a print both texts may be given, and
        // ReadFormat would add its own refusal of the pair to the one from the print's reading.
        const std::optional<SensorFormat> format =
            ReadFormat("", PictureOption::Sensor, texts.sensorSize, PictureOption::SensorSize, "",
                       problems);
        if (format) size = format->size;
    } else if (lens && Given(texts.sensor)) {
        // Reached only when the lens was read, so a sensor name the chart's reading has already
        // refused is not reported a second time.
        const std::optional<SensorFormat> format =
            ReadFormat(texts.sensor, PictureOption::Sensor, "", PictureOption::SensorSize, "",
                       problems);
        if (format) size = format->size;
    }

    const UnitsAndFormat unitsAndFormat = ReadUnitsAndFormat(texts);
    const std::vector<double> fNumbers = ReadFNumbers(texts.fNumbers, problems);
    // A focus typed as inf is not taken here, while a background further down may lie at infinity.
    const std::vector<double> focus = ReadDistances(
        texts.focusDistances, DistancesIn(unitsAndFormat, false), PictureOption::Focus, problems);
    // As for the f-numbers, only a list with nothing typed is missing; a list whose entries were
    // all refused has its problems already.
    if (texts.focusDistances.empty()) {
        Refuse(problems, PictureOption::Focus,
               "a focus distance is required: give the distance focused at, in the units of "
               "the answer, or several (3 4.2 10)");
    }
    const std::vector<double> backgrounds =
        ReadDistances(texts.backgrounds, DistancesIn(unitsAndFormat, true),
                      PictureOption::Background, problems);
    if (texts.backgrounds.empty()) {
        Refuse(problems, PictureOption::Background,
               "a background distance is required: give the distance of the point whose blur "
               "is wanted, nearer or farther than the focus, or inf, or several (5 10 inf)");
    }
    const std::optional<DistanceOrigin> from = ReadFrom(texts, problems);
    RefuseUnitsAndFormat(unitsAndFormat, problems);
    // The optionals dereferenced below depend on this return: a reader that leaves the lens, the
    // units or the origin empty is expected to have added a problem.
    if (!problems.empty()) return result;

    BlurRequest request;
    request.focalLengthsMm = lens->focalLengthsMm;
    request.circleOfConfusionMm = lens->circleOfConfusionMm;
    request.fNumbers = fNumbers;
    request.focusDistances = focus;
    request.backgrounds = backgrounds;
    request.sensorSize = size;
    request.units = *unitsAndFormat.units;
    request.format = FormatOf(unitsAndFormat);
    request.from = *from;
    // These checks compare several options with each other, so they can run only on a complete
    // request. The second false is for the other camera's sensor, which this command does not
    // have.
    AddEngineProblems(CheckBlurRequest(request), Given(texts.sensorSize), false, problems);
    if (problems.empty()) result.request = std::move(request);
    return result;
}

// A frame is worked out from a focus distance, from a width or from a height. `by` tells the
// engine which one, and the sizes list holds at most one value.
FrameOptionsResult ReadFrameOptions(const PictureOptionTexts& texts) {
    FrameOptionsResult result;
    Problems& problems = result.problems;

    // Only the focal lengths are handed on, so a circle of confusion typed along with them is
    // neither read nor refused.
    ChartOptionTexts lensTexts;
    lensTexts.focalLengths = texts.focalLengths;
    const std::optional<ChartKitRequest> lens = ReadLens(lensTexts, problems);
    const std::optional<SensorFormat> sensor =
        ReadFormat(texts.sensor, PictureOption::Sensor, texts.sensorSize,
                   PictureOption::SensorSize,
                   "a sensor is required for its size: name it with --sensor, or give its width "
                   "and height in millimetres with --sensor-size (23.5x15.6)",
                   problems);

    const UnitsAndFormat unitsAndFormat = ReadUnitsAndFormat(texts);
    // Infinity typed (inf, infinity, \u221e) is the answer given without a focus.
    const std::vector<double> focus = ReadDistances(
        texts.focusDistances, DistancesIn(unitsAndFormat, true), PictureOption::Focus, problems);
    // Stays Focus when none of the three is given; the focus list is then empty, which asks for
    // the answer at infinity.
    FrameBy by = FrameBy::Focus;
    std::vector<double> sizes;
    // Several focus distances count as one way. A focus of 3 and 10 gives 1 and is accepted;
    // adding a frame width gives 2 and is refused under FrameWidth, and adding a height as well
    // gives 3, refused under FrameHeight.
    const int ways = (texts.focusDistances.empty() ? 0 : 1) + (Given(texts.frameWidth) ? 1 : 0) +
                     (Given(texts.frameHeight) ? 1 : 0);
    if (ways > 1) {
        Refuse(problems, Given(texts.frameHeight) ? PictureOption::FrameHeight
                                                  : PictureOption::FrameWidth,
               "give one of a focus distance, a width to frame and a height to frame: each "
               "gives the others");
    } else if (Given(texts.frameWidth) || Given(texts.frameHeight)) {
        // At most one way was given in this branch, so a false here means the height was.
        const bool width = Given(texts.frameWidth);
        by = width ? FrameBy::FrameWidth : FrameBy::FrameHeight;
        std::string problem;
        if (const std::optional<double> size =
                ReadDistanceText(width ? texts.frameWidth : texts.frameHeight,
                                 DistancesIn(unitsAndFormat, false), problem)) {
            // A frame's size is read with the rules for distances, in the same units, but infinity
            // is not taken.
            sizes.push_back(*size);
        } else {
            Refuse(problems, width ? PictureOption::FrameWidth : PictureOption::FrameHeight,
                   std::move(problem));
        }
    }
    const std::optional<DistanceOrigin> from = ReadFrom(texts, problems);
    RefuseUnitsAndFormat(unitsAndFormat, problems);
    // The sensor is dereferenced below without a test: ReadFormat was given a message for a
    // missing one, so that case ends here.
    if (!problems.empty()) return result;

    FrameRequest request;
    request.focalLengthsMm = lens->focalLengthsMm;
    request.sensorSize = sensor->size;
    request.by = by;
    request.focusDistances = focus;
    request.frameSizes = sizes;
    request.units = *unitsAndFormat.units;
    request.format = FormatOf(unitsAndFormat);
    request.from = *from;
    AddEngineProblems(CheckFrameRequest(request), Given(texts.sensorSize), false, problems);
    if (problems.empty()) result.request = std::move(request);
    return result;
}

// Needs two formats, this camera's and the other's, and reads no distances, so the units and the
// origin play no part and their texts are not looked at.
EquivalentOptionsResult ReadEquivalentOptions(const PictureOptionTexts& texts) {
    EquivalentOptionsResult result;
    Problems& problems = result.problems;

    // The circle of confusion is only scaled here, nothing is drawn sharp by it: a large one
    // needs no question.
    ChartOptionTexts lensTexts;
    // The sensor is not passed on with the lens, since ReadFormat reads it below and would
    // otherwise share its problems with the chart's reading.
    lensTexts.focalLengths = texts.focalLengths;
    lensTexts.circleOfConfusion = texts.circleOfConfusion;
    lensTexts.confirmLargeCircleOfConfusion = true;
    const std::optional<ChartKitRequest> lens = ReadLens(lensTexts, problems);
    const std::optional<SensorFormat> sensor =
        ReadFormat(texts.sensor, PictureOption::Sensor, texts.sensorSize,
                   PictureOption::SensorSize,
                   "this camera's sensor is required: name it with --sensor, or give its width "
                   "and height in millimetres with --sensor-size (23.5x15.6)",
                   problems);
    const std::vector<double> fNumbers = ReadFNumbers(texts.fNumbers, problems);
    const std::optional<SensorFormat> toSensor =
        ReadFormat(texts.toSensor, PictureOption::ToSensor, texts.toSensorSize,
                   PictureOption::ToSensorSize,
                   "the other camera's sensor is required: name it with --to-sensor, or give its "
                   "width and height in millimetres with --to-sensor-size (36x24)",
                   problems);
    std::string formatProblem;
    const std::optional<int> format = ReadFormatName(texts.format, {"text", "json"}, formatProblem);
    if (!format) Refuse(problems, PictureOption::Format, formatProblem);
    if (!problems.empty()) return result;

    EquivalentRequest request;
    request.focalLengthsMm = lens->focalLengthsMm;
    request.fNumbers = fNumbers;
    // Zero marks that no circle of confusion was typed. The value in the chart's request must not
    // be used then, as it would look like one the user chose.
    request.circleOfConfusionMm = Given(texts.circleOfConfusion) ? lens->circleOfConfusionMm : 0;
    request.sensor = sensor;
    request.toSensor = toSensor;
    request.format = format == 1 ? AnswerFormat::Json : AnswerFormat::Text;
    // Each camera has its own flag, so one may be named and the other typed as a size, and a
    // refusal still points at the option used.
    AddEngineProblems(CheckEquivalentRequest(request), Given(texts.sensorSize),
                      Given(texts.toSensorSize), problems);
    if (problems.empty()) result.request = std::move(request);
    return result;
}
