/*
 * Computes what a lens takes in on a sensor: the angles of view, the magnification and the size of
 * the scene framed at the focus, then writes them as text or JSON. The question can be put two
 * ways, by focus distance or by the width or height to frame; the second is solved for its focus
 * and then runs through the first. The formulas work with distances from the lens, and a focus
 * measured from the sensor plane is converted around them. Requests have to pass the check before
 * the loop over lenses and values runs, since that loop reads the sensor's size without testing
 * for it.
 */
#include "frame_answer.h"

#include <cmath>

#include "arctangent.h"
#include "number_text.h"

namespace {

// Stands for a focus at infinity. It is compared with == below, which is exact for an infinite
// value.
constexpr double INFINITE = HUGE_VAL;

// The full angle 2 atan(side / (2 v)) in degrees.
double AngleOfViewDeg(double sideMm, double lensToSensorMm) {
    // The angle depends on the distance from lens to sensor and not on the focal length alone, so
    // it narrows as the lens is focused closer. For a 36 mm side and 50 mm: atan(0.36) = 19.8
    // degrees, doubled to 39.6.
    return Arctangent(sideMm / (2 * lensToSensorMm)) * (2 * DEGREES_PER_RADIAN);
}

// The lens's figures come before the units and the scene's after them, hence two lists; their
// order is the order of the JSON keys.
constexpr FrameFigure JSON_LENS_FIGURES[] = {
    FrameFigure::FocalLength, FrameFigure::SensorWidth, FrameFigure::SensorHeight,
};
constexpr FrameFigure JSON_SCENE_FIGURES[] = {
    FrameFigure::Focus,           FrameFigure::Magnification, FrameFigure::AngleHorizontal,
    FrameFigure::AngleVertical,   FrameFigure::AngleDiagonal, FrameFigure::FrameWidth,
    FrameFigure::FrameHeight,
};

// Hands over every listed figure, even for a focus at infinity, where the magnification is NaN and
// the frame's sides are infinite; the text form leaves those lines out instead.
void WriteJson(AnswerStream& stream, const FrameAnswer& answer) {
    const auto number = [&](FrameFigure figure) {
        stream.JsonNumber(JsonKeyOfFigure(FrameFigureName(figure)),
                          FrameFigureValue(answer, figure));
    };
    stream.JsonOpen();
    for (const FrameFigure figure : JSON_LENS_FIGURES) number(figure);
    stream.JsonUnits(answer.units, answer.from);
    for (const FrameFigure figure : JSON_SCENE_FIGURES) number(figure);
    stream.JsonClose();
}

// Takes the request's kind and units beside the answer: the title names the size that was asked
// for, and the answer's own units do not tell feet from feet and inches.
void WriteText(AnswerStream& stream, const FrameAnswer& answer, FrameBy by,
               AnswerUnits units) {
    const auto text = [&](FrameFigure figure) { return FrameFigureText(answer, figure, units); };
    // The width is written without its unit so that "mm" stands once, after the height: "50 mm on
    // 36 x 24 mm, focused at 10.0 ft".
    std::string title = text(FrameFigure::FocalLength) + " on " +
                        FormatGeneral(answer.sensorWidthMm) + " x " + text(FrameFigure::SensorHeight) +
                        ", focused at " + text(FrameFigure::Focus);
    // Infinity is the same from the lens and from the sensor, so the origin is named for a finite
    // focus only.
    if (answer.from == DistanceOrigin::Sensor && !std::isinf(answer.focus)) {
        title += " from the sensor plane";
    }
    if (by == FrameBy::FrameWidth) title += " to frame " + text(FrameFigure::FrameWidth) + " across";
    if (by == FrameBy::FrameHeight) title += " to frame " + text(FrameFigure::FrameHeight) + " up";
    stream.Title(title);
    stream.Labelled("Angle across:", text(FrameFigure::AngleHorizontal));
    stream.Labelled("Angle up:", text(FrameFigure::AngleVertical));
    stream.Labelled("Angle along the diagonal:", text(FrameFigure::AngleDiagonal));
    // At infinity there is no finite frame and no magnification to show, so the block ends with
    // the angles.
    if (std::isinf(answer.focus)) return;
    stream.Labelled("Magnification:", text(FrameFigure::Magnification));
    stream.Labelled("Frame at the focus:", text(FrameFigure::FrameWidth) + " across, " +
                                               text(FrameFigure::FrameHeight) + " up");
}

}  // namespace

// These names also give the JSON keys, through WriteJson, so changing one changes the output's
// format.
const char* FrameFigureName(FrameFigure figure) {
    switch (figure) {
        case FrameFigure::FocalLength: return "focal-length-mm";
        case FrameFigure::SensorWidth: return "sensor-width-mm";
        case FrameFigure::SensorHeight: return "sensor-height-mm";
        case FrameFigure::Focus: return "focus";
        case FrameFigure::Magnification: return "magnification";
        case FrameFigure::AngleHorizontal: return "angle-horizontal-deg";
        case FrameFigure::AngleVertical: return "angle-vertical-deg";
        case FrameFigure::AngleDiagonal: return "angle-diagonal-deg";
        case FrameFigure::FrameWidth: return "frame-width";
        case FrameFigure::FrameHeight: return "frame-height";
    }
    return "";
}

// Frame sizes and the focus are in the answer's units, the sensor and the focal length in
// millimetres, the angles in degrees.
double FrameFigureValue(const FrameAnswer& answer, FrameFigure figure) {
    switch (figure) {
        case FrameFigure::FocalLength: return answer.focalLengthMm;
        case FrameFigure::SensorWidth: return answer.sensorWidthMm;
        case FrameFigure::SensorHeight: return answer.sensorHeightMm;
        case FrameFigure::Focus: return answer.focus;
        case FrameFigure::Magnification: return answer.magnification;
        case FrameFigure::AngleHorizontal: return answer.angleHorizontalDeg;
        case FrameFigure::AngleVertical: return answer.angleVerticalDeg;
        case FrameFigure::AngleDiagonal: return answer.angleDiagonalDeg;
        case FrameFigure::FrameWidth: return answer.frameWidth;
        case FrameFigure::FrameHeight: return answer.frameHeight;
    }
    return 0;
}

// The units given here choose how distances are written and convert nothing, so they must agree
// with the units the answer was computed in.
std::string FrameFigureText(const FrameAnswer& answer, FrameFigure figure, AnswerUnits units) {
    const double value = FrameFigureValue(answer, figure);
    switch (figure) {
        case FrameFigure::FocalLength:
        case FrameFigure::SensorWidth:
        case FrameFigure::SensorHeight: return FormatGeneral(value) + " mm";
        case FrameFigure::Focus:
        case FrameFigure::FrameWidth:
        case FrameFigure::FrameHeight: return FormatAnswerDistance(value, units);
        case FrameFigure::Magnification: return SignificantText(value, {});
        case FrameFigure::AngleHorizontal:
        case FrameFigure::AngleVertical:
        case FrameFigure::AngleDiagonal: return SignificantText(value, "degrees");
    }
    return {};
}

FrameAnswer ComputeFrameAnswer(double focalLengthMm, SensorSize sensor, double focus,
                               DistanceUnits units, DistanceOrigin from) {
    // Turns the focus into the lens's distance and calls itself with that. Only the focus and its
    // origin are then put back as asked: the angles, the magnification and the frame's size do not
    // depend on where the distance is measured from.
    if (from == DistanceOrigin::Sensor) {
        FrameAnswer answer = ComputeFrameAnswer(
            focalLengthMm, sensor, FocusFromLens(focus, InChartUnits(focalLengthMm, units)), units);
        answer.focus = focus;
        answer.from = from;
        return answer;
    }
    const double f = focalLengthMm;
    const bool atInfinity = focus == INFINITE;
    const double s = atInfinity ? INFINITE : FocusInMillimetres(focus, units);
    // Infinity needs its own case: f * s / (s - f) would be infinity over infinity, which is NaN.
    // The true limit is f.
    const double lensToSensor = atInfinity ? f : f * s / (s - f);
    FrameAnswer answer;
    answer.focalLengthMm = focalLengthMm;
    answer.sensorWidthMm = sensor.widthMm;
    answer.sensorHeightMm = sensor.heightMm;
    answer.units = units;
    answer.focus = focus;
    // NaN marks the figure as absent; the formula itself would give 0 at infinity.
    answer.magnification = atInfinity ? NAN : f / (s - f);
    answer.angleHorizontalDeg = AngleOfViewDeg(sensor.widthMm, lensToSensor);
    answer.angleVerticalDeg = AngleOfViewDeg(sensor.heightMm, lensToSensor);
    // The diagonal's angle is computed from its length, as angles do not combine the way the sides
    // do.
    answer.angleDiagonalDeg = AngleOfViewDeg(SensorDiagonalMm(sensor), lensToSensor);
    // The frame is the sensor's side divided by the magnification f / (s - f).
    answer.frameWidth =
        atInfinity ? INFINITE : InChartUnits(sensor.widthMm * (s - f) / f, units);
    answer.frameHeight =
        atInfinity ? INFINITE : InChartUnits(sensor.heightMm * (s - f) / f, units);
    return answer;
}

// Solves frame = side (s - f) / f for the focus: s = f (1 + frame / side). With 50 mm, a 36 mm
// side and a frame of 3.6 m, the ratio is 100 and the focus 0.05 x 101 = 5.05 m. Any frame above
// zero puts the focus beyond the focal length, as ComputeFrameAnswer requires.
FrameAnswer ComputeFrameAnswerFor(double focalLengthMm, SensorSize sensor, FrameBy by,
                                  double frameSize, DistanceUnits units, DistanceOrigin from) {
    const bool byHeight = by == FrameBy::FrameHeight;
    const double sideMm = byHeight ? sensor.heightMm : sensor.widthMm;
    // The focal length and the side are both turned into the answer's units, so the focus comes
    // out in them and the frame's ratio has no unit.
    const double f = InChartUnits(focalLengthMm, units);
    const double focus = f * (1 + frameSize / InChartUnits(sideMm, units));
    FrameAnswer answer = ComputeFrameAnswer(focalLengthMm, sensor, focus, units);
    // The size asked is the answer's, and the other side is in the sensor's proportion: the
    // focus, rounded, would give either back only to within a last bit.
    const double otherMm = byHeight ? sensor.widthMm : sensor.heightMm;
    (byHeight ? answer.frameHeight : answer.frameWidth) = frameSize;
    (byHeight ? answer.frameWidth : answer.frameHeight) = frameSize * otherMm / sideMm;
    // The focus found is the lens's distance, so the origin is applied here and not passed to
    // ComputeFrameAnswer, which would take the number as measured from the sensor. In the example
    // the lens stands 0.0505 m from the sensor, and the focus becomes 5.1005 m.
    if (from == DistanceOrigin::Sensor) {
        answer.focus = focus + LensToSensor(focus, f);
        answer.from = from;
    }
    return answer;
}

// The most a frame's answer may magnify the scene onto the sensor: beyond a microscope's.
constexpr double MAX_MAGNIFICATION = 100;

// Collects the problems of all fields. Of the focus distances and the frame sizes, it checks those
// the request's kind uses and ignores the others.
std::vector<PictureProblem> CheckFrameRequest(const FrameRequest& request) {
    std::vector<PictureProblem> problems;
    CheckValues(problems, PictureField::FocalLength, request.focalLengthsMm, "a focal length",
                FOCAL_LENGTH_RANGE, "a focal length is required: give one or several");
    CheckSensorSize(problems, PictureField::Sensor,
                    request.sensorSize ? &*request.sensorSize : nullptr,
                    "the angles of view need the sensor's size: name the sensor or give its "
                    "width and height in millimetres (36x24)");
    if (request.by == FrameBy::Focus) {
        // The focal lengths and the origin go along because they decide how near a focus may lie.
        CheckFocusDistances(problems, request.focusDistances, request.focalLengthsMm,
                            PictureDistanceUnits(request.units), true, request.from);
    } else {
        const bool byWidth = request.by == FrameBy::FrameWidth;
        CheckValues(problems, byWidth ? PictureField::FrameWidth : PictureField::FrameHeight,
                    request.frameSizes, byWidth ? "a frame width" : "a frame height",
                    DISTANCE_RANGE,
                    byWidth ? "a frame width is required: give the width of the scene to "
                                      "frame, in the units of the answer"
                                    : "a frame height is required: give the height of the scene "
                                      "to frame, in the units of the answer");
        // A frame far smaller than the sensor asks for a magnification no lens gives, and one
        // small enough overflows every figure of the answer: refuse beyond MAX_MAGNIFICATION.
        if (request.sensorSize) {
            const double sideMm =
                byWidth ? request.sensorSize->widthMm : request.sensorSize->heightMm;
            for (const double size : request.frameSizes) {
                // Leaves zero, negative, NaN and too large sizes to the range check above, which
                // also keeps zero out of the division below.
                if (!(size > 0 && size <= DISTANCE_RANGE.highest)) continue;
                // The conversion serves here as a plain change of units, for a size instead of a
                // focus.
                const double frameMm = FocusInMillimetres(size, PictureDistanceUnits(request.units));
                // For a 36 mm side, a frame of 0.4 mm means 90 times and passes; one of 0.3 mm
                // means 120 times and is refused.
                if (sideMm / frameMm <= MAX_MAGNIFICATION) continue;
                // The sentence spells out the 100, so it has to change together with
                // MAX_MAGNIFICATION.
                problems.push_back({byWidth ? PictureField::FrameWidth : PictureField::FrameHeight,
                                    QuotedNumber(size) +
                                        " is too small a frame: the sensor would take it in "
                                        "magnified more than 100 times, more than any lens does",
                                    FormatShortest(size)});
            }
        }
    }
    return problems;
}

// Goes through the values for each lens in turn and stops with false as soon as the callback
// returns false. The request must have passed CheckFrameRequest, as the sensor's size is
// dereferenced at once.
bool ForEachFrameAnswer(const FrameRequest& request,
                        const std::function<bool(const FrameAnswer& answer)>& each) {
    const DistanceUnits units = PictureDistanceUnits(request.units);
    const SensorSize sensor = *request.sensorSize;
    const bool byFocus = request.by == FrameBy::Focus;
    const std::vector<double> atInfinity = {INFINITE};  // no focus: one answer at infinity
    // Binds to one of three existing vectors without copying, which is why the one holding
    // infinity is a named local that lives as long as the loop. No focus distances give one answer
    // per lens at infinity; no frame sizes would give no answers.
    const std::vector<double>& values =
        !byFocus ? request.frameSizes
                 : request.focusDistances.empty() ? atInfinity : request.focusDistances;
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double value : values) {
            if (!each(byFocus ? ComputeFrameAnswer(focalLengthMm, sensor, value, units, request.from)
                              : ComputeFrameAnswerFor(focalLengthMm, sensor, request.by, value,
                                                      units, request.from))) {
                return false;
            }
        }
    }
    return true;
}

// Expects a checked request, as the loop it collects from does.
std::vector<FrameAnswer> ComputeFrameAnswers(const FrameRequest& request) {
    return CollectedAnswers<FrameAnswer>(request, &ForEachFrameAnswer);
}

// A request with a problem returns before the stream exists, so the sink receives nothing. Later
// failures can leave earlier answers already written.
bool WriteFrameAnswers(const FrameRequest& request, ChartSink& sink) {
    if (!CheckFrameRequest(request).empty()) return false;
    AnswerStream stream(request.format, sink);
    const bool written = ForEachFrameAnswer(request, [&](const FrameAnswer& answer) {
        return stream.Answer([&] { WriteJson(stream, answer); },
                             [&] { WriteText(stream, answer, request.by, request.units); });
    });
    return written && stream.Finish();
}
