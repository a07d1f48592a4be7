/*
 * Scales a lens, its f-number and its circle of confusion from one sensor to another by the ratio
 * of the two diagonals, and writes the results as text or JSON. A request is checked first; a loop
 * over lenses and f-numbers then computes one answer at a time and hands it to a callback, so the
 * writer and the collected list get the same answers in the same order. Both output forms read an
 * answer through the figure functions: JSON takes the raw doubles, text the rounded strings. The
 * loop reads both sensors without testing for them, so it must run on a checked request.
 */
#include "equivalent_answer.h"

#include <cmath>

#include "number_text.h"
#include "tables.h"
#include "typed_numbers.h"

namespace {

// The fastest f-number a lens in air can have: 1 / (2 sin 90 degrees).
constexpr double FASTEST_F_NUMBER = 0.5;

// 2^(1/6): half a third of a stop, as a ratio of f-numbers.
constexpr double HALF_A_THIRD_STOP = 1.122462048309373;

// How many stops apart two f-numbers are, as a ratio of at least 1 (its logarithm would be the
// count): comparing ratios needs no logarithm, whose last bit differs between C libraries.
double StopRatio(double a, double b) { return a > b ? a / b : b / a; }

// Finds the mark with the smallest ratio to the f-number, which is the nearest in stops and not in
// plain difference. Between marks of 2.8 and 3.2, an f-number of 3 lies 0.2 from both, but the
// ratios are 1.071 and 1.067, so 3.2 wins. NaN means that no mark is near enough to name.
double NearestThirdStopMark(double fNumber) {
    const int count = FNumberMarks::Count(StopSeries::Third);
    const double first = FNumberMarks::At(StopSeries::Third, 0);
    const double last = FNumberMarks::At(StopSeries::Third, count - 1);
    // Both ends allow half a third of a stop. With a first mark of 1, f/0.9 still gets it (0.9 x
    // 1.122 = 1.01), while f/0.89 gives 0.999 and gets none. Both tests multiply, so neither needs
    // a second constant for the inverse.
    if (fNumber * HALF_A_THIRD_STOP < first || fNumber > last * HALF_A_THIRD_STOP) return NAN;
    double nearest = first;
    for (int i = 1; i < count; ++i) {
        const double mark = FNumberMarks::At(StopSeries::Third, i);
        // The strict comparison keeps the earlier mark on an exact tie.
        if (StopRatio(fNumber, mark) < StopRatio(fNumber, nearest)) nearest = mark;
    }
    return nearest;
}

// "beyond the third-stop marks (f/1 to f/128)"
std::string MarksRangeText() {
    // The end labels are read from the series, so this sentence follows the table if its marks
    // change.
    const int last = FNumberMarks::Count(StopSeries::Third) - 1;
    return "beyond the third-stop marks (" + FNumberMarks::Label(StopSeries::Third, 0) + " to " +
           FNumberMarks::Label(StopSeries::Third, last) + ")";
}

std::string FormatName(const std::string& name, SensorSize size) {
    return name + " (" + FormatGeneral(size.widthMm) + " x " + FormatGeneral(size.heightMm) +
           " mm)";
}

// The figures are split into two lists because the sensors' names, which are strings, are written
// between them. The order within each list is the order of the JSON keys.
constexpr EquivalentFigure JSON_LENS_FIGURES[] = {
    EquivalentFigure::FocalLength, EquivalentFigure::FNumber, EquivalentFigure::CircleOfConfusion,
};
constexpr EquivalentFigure JSON_ANSWER_FIGURES[] = {
    EquivalentFigure::Ratio, EquivalentFigure::EquivalentFocalLength,
    EquivalentFigure::EquivalentFNumber, EquivalentFigure::EquivalentCircleOfConfusion,
};

// Writes one object. Each key is made from the figure's name, so renaming a figure in
// EquivalentFigureName changes the JSON as well. The third-stop mark is in neither list and so
// never reaches the JSON.
void WriteJson(AnswerStream& stream, const EquivalentAnswer& answer) {
    const auto number = [&](EquivalentFigure figure) {
        stream.JsonNumber(JsonKeyOfFigure(EquivalentFigureName(figure)),
                          EquivalentFigureValue(answer, figure));
    };
    stream.JsonOpen();
    for (const EquivalentFigure figure : JSON_LENS_FIGURES) number(figure);
    stream.JsonString("sensor", answer.sensor);
    stream.JsonString("to_sensor", answer.toSensor);
    for (const EquivalentFigure figure : JSON_ANSWER_FIGURES) number(figure);
    stream.JsonClose();
}

// Writes one block: the title tells what was given, the lines below it what the other camera
// needs.
void WriteText(AnswerStream& stream, const EquivalentAnswer& answer) {
    const auto text = [&](EquivalentFigure figure) { return EquivalentFigureText(answer, figure); };
    stream.Title(text(EquivalentFigure::FocalLength) + " at " + text(EquivalentFigure::FNumber) +
                 " on " + FormatName(answer.sensor, answer.sensorSize) +
                 ", circle of confusion " + text(EquivalentFigure::CircleOfConfusion));
    stream.Labelled("The same picture on:", FormatName(answer.toSensor, answer.toSensorSize));
    stream.Labelled("Ratio of the diagonals:", text(EquivalentFigure::Ratio));
    stream.Labelled("Focal length:", text(EquivalentFigure::EquivalentFocalLength));
    std::string fNumber = text(EquivalentFigure::EquivalentFNumber);
    // NaN is the sign for "no mark", so it has to be tested with isnan: a comparison with NaN
    // would be false even against itself.
    if (std::isnan(answer.nearestThirdStopMark)) {
        fNumber += ", " + MarksRangeText();
    } else {
        fNumber += ", nearest third-stop mark " + text(EquivalentFigure::EquivalentFNumberMark);
    }
    // This looks at the unrounded f-number, and f/0.5 itself gets no remark. The remark is added
    // after the sentence on the marks, so an f-number of 0.496 carries both.
    if (answer.equivalentFNumber < FASTEST_F_NUMBER) {
        fNumber += ": faster than any lens in air can be (f/0.5)";
    }
    stream.Labelled("f-number:", fNumber);
    stream.Labelled("Circle of confusion:", text(EquivalentFigure::EquivalentCircleOfConfusion));
}

}  // namespace

// The switch names each enumerator and has no default, so a compiler can warn when a new figure is
// left out. The empty string after it is for a value that is no enumerator.
const char* EquivalentFigureName(EquivalentFigure figure) {
    switch (figure) {
        case EquivalentFigure::FocalLength: return "focal-length-mm";
        case EquivalentFigure::FNumber: return "f-number";
        case EquivalentFigure::CircleOfConfusion: return "coc-mm";
        case EquivalentFigure::Sensor: return "sensor";
        case EquivalentFigure::ToSensor: return "to-sensor";
        case EquivalentFigure::Ratio: return "ratio";
        case EquivalentFigure::EquivalentFocalLength: return "equivalent-focal-length-mm";
        case EquivalentFigure::EquivalentFNumber: return "equivalent-f-number";
        case EquivalentFigure::EquivalentCircleOfConfusion: return "equivalent-coc-mm";
        case EquivalentFigure::EquivalentFNumberMark: return "equivalent-f-number-mark";
    }
    return "";
}

// The two sensors are names and have no number, hence NaN; their text comes from
// EquivalentFigureText.
double EquivalentFigureValue(const EquivalentAnswer& answer, EquivalentFigure figure) {
    switch (figure) {
        case EquivalentFigure::FocalLength: return answer.focalLengthMm;
        case EquivalentFigure::FNumber: return answer.fNumber;
        case EquivalentFigure::CircleOfConfusion: return answer.circleOfConfusionMm;
        case EquivalentFigure::Sensor:
        case EquivalentFigure::ToSensor: return NAN;
        case EquivalentFigure::Ratio: return answer.ratio;
        case EquivalentFigure::EquivalentFocalLength: return answer.equivalentFocalLengthMm;
        case EquivalentFigure::EquivalentFNumber: return answer.equivalentFNumber;
        case EquivalentFigure::EquivalentCircleOfConfusion:
            return answer.equivalentCircleOfConfusionMm;
        case EquivalentFigure::EquivalentFNumberMark: return answer.nearestThirdStopMark;
    }
    return 0;
}

// Values as given keep their own digits (25 mm), while computed ones are written to three
// significant digits (50.0 mm), so the text shows which is which. For the sensors the number
// fetched first is NaN and goes unused.
std::string EquivalentFigureText(const EquivalentAnswer& answer, EquivalentFigure figure) {
    const double value = EquivalentFigureValue(answer, figure);
    switch (figure) {
        case EquivalentFigure::FocalLength:
        case EquivalentFigure::CircleOfConfusion: return FormatGeneral(value) + " mm";
        case EquivalentFigure::FNumber: return "f/" + FormatGeneral(value);
        case EquivalentFigure::Sensor: return answer.sensor;
        case EquivalentFigure::ToSensor: return answer.toSensor;
        case EquivalentFigure::Ratio: return SignificantText(value, {});
        case EquivalentFigure::EquivalentFocalLength:
        case EquivalentFigure::EquivalentCircleOfConfusion: return SignificantText(value, "mm");
        case EquivalentFigure::EquivalentFNumber: return "f/" + SignificantText(value, {});
        case EquivalentFigure::EquivalentFNumberMark:
            return std::isnan(value) ? "none: " + MarksRangeText() : "f/" + FormatGeneral(value);
    }
    return {};
}

// Scaling the focal length and the f-number by one ratio leaves the aperture's diameter, f / N,
// unchanged. From 17.3 x 13 mm to 36 x 24 mm the diagonals are 21.64 and 43.27 mm, a ratio of
// 1.9994: 25 mm at f/1.4 becomes 49.99 mm at f/2.799, both with an aperture of 17.86 mm.
EquivalentAnswer ComputeEquivalentAnswer(double focalLengthMm, double fNumber,
                                         double circleOfConfusionMm, const SensorFormat& sensor,
                                         const SensorFormat& toSensor) {
    EquivalentAnswer answer;
    answer.focalLengthMm = focalLengthMm;
    answer.fNumber = fNumber;
    answer.circleOfConfusionMm =
        circleOfConfusionMm > 0 ? circleOfConfusionMm : sensor.circleOfConfusionMm;
    answer.sensor = sensor.name;
    answer.toSensor = toSensor.name;
    answer.sensorSize = sensor.size;
    answer.toSensorSize = toSensor.size;
    // Divides by this sensor's diagonal, so its size must not be zero. When the sensors differ in
    // shape, the framing matches along the diagonal alone: in the example above the widths differ
    // by 2.08 and the heights by 1.85.
    answer.ratio = SensorDiagonalMm(toSensor.size) / SensorDiagonalMm(sensor.size);
    answer.equivalentFocalLengthMm = focalLengthMm * answer.ratio;
    answer.equivalentFNumber = fNumber * answer.ratio;
    answer.equivalentCircleOfConfusionMm = answer.circleOfConfusionMm * answer.ratio;
    answer.nearestThirdStopMark = NearestThirdStopMark(answer.equivalentFNumber);
    return answer;
}

// Gathers the problems of all fields instead of stopping at the first, so that a user can mend
// them in one go.
std::vector<PictureProblem> CheckEquivalentRequest(const EquivalentRequest& request) {
    std::vector<PictureProblem> problems;
    CheckValues(problems, PictureField::FocalLength, request.focalLengthsMm, "a focal length",
                FOCAL_LENGTH_RANGE, "a focal length is required: give one or several");
    CheckValues(problems, PictureField::FNumber, request.fNumbers, "an f-number", F_NUMBER_RANGE,
                "an f-number is required: give one f-number or several (2.8 5.6 8)");
    // Exactly 0 stands for "not given"; a negative value or NaN differs from 0 and goes through
    // the range check like a typed one.
    const double coc = request.circleOfConfusionMm;
    if (coc != 0) {
        CheckValues(problems, PictureField::CircleOfConfusion, {coc}, "a circle of confusion",
                    CIRCLE_OF_CONFUSION_RANGE, {});
    } else if (request.sensor && !(request.sensor->circleOfConfusionMm >= COC_MIN_MM &&
                                   request.sensor->circleOfConfusionMm <= COC_MAX_MM)) {
        problems.push_back({PictureField::CircleOfConfusion,
                            "a sensor given by its size has no circle of confusion of its own: "
                            "give the circle of confusion in mm (0.02)",
                            {}});
    }
    // A null pointer tells the check that no sensor was given, and the sentence passed along is
    // the one for that case.
    CheckSensorSize(problems, PictureField::Sensor,
                    request.sensor ? &request.sensor->size : nullptr,
                    "this camera's sensor is required: name it or give its width and height in "
                    "millimetres (23.5x15.6)");
    CheckSensorSize(problems, PictureField::ToSensor,
                    request.toSensor ? &request.toSensor->size : nullptr,
                    "the other camera's sensor is required: name it or give its width and height "
                    "in millimetres (36x24)");
    return problems;
}

// Dereferences both optional sensors, which is undefined when either is empty:
// CheckEquivalentRequest must have found no problem before. A false from the callback ends both
// loops at once.
bool ForEachEquivalentAnswer(const EquivalentRequest& request,
                             const std::function<bool(const EquivalentAnswer& answer)>& each) {
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double fNumber : request.fNumbers) {
            if (!each(ComputeEquivalentAnswer(focalLengthMm, fNumber, request.circleOfConfusionMm,
                                              *request.sensor, *request.toSensor))) {
                return false;
            }
        }
    }
    return true;
}

// Does not check the request itself, so the caller must have done so.
std::vector<EquivalentAnswer> ComputeEquivalentAnswers(const EquivalentRequest& request) {
    return CollectedAnswers<EquivalentAnswer>(request, &ForEachEquivalentAnswer);
}

// The check comes before the stream is made, so a refused request leaves the sink untouched.
// Finish is skipped once a write has failed.
bool WriteEquivalentAnswers(const EquivalentRequest& request, ChartSink& sink) {
    if (!CheckEquivalentRequest(request).empty()) return false;
    AnswerStream stream(request.format, sink);
    const bool written = ForEachEquivalentAnswer(request, [&](const EquivalentAnswer& answer) {
        return stream.Answer([&] { WriteJson(stream, answer); }, [&] { WriteText(stream, answer); });
    });
    return written && stream.Finish();
}
