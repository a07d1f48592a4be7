/*
 * Computes how large the blur disc of a point off the focus is, for every combination of the
 * lenses, f-numbers, focus distances and point distances of a request, and writes the answers as
 * text or JSON. CheckBlurRequest has to pass first, since the formulas divide by values that it
 * limits. ForEachBlurAnswer then walks the combinations and hands each computed answer to a
 * callback, which either collects it or streams it. Both writers take names, values and texts from
 * the same BlurFigure functions, so the two formats draw on the same figures.
 */
#include "blur_answer.h"

#include <cmath>

#include "number_text.h"

namespace {

// A point distance of infinity is recognised by comparing with this value, so it has to arrive as
// a true infinity and not as some large number.
constexpr double INFINITE = HUGE_VAL;
// Marks a figure that doesn't exist. NaN is unequal even to itself, so it must be tested with
// std::isnan and never with ==.
constexpr double NONE = NAN;

// The JSON object's numbers after "units", in order, but for "sharp" (a truth value), the last.
constexpr BlurFigure JSON_DISTANCE_FIGURES[] = {
    BlurFigure::Focus, BlurFigure::Background, BlurFigure::BlurMm, BlurFigure::BlurCocs,
    BlurFigure::BlurFramePercent, BlurFigure::BlurAtSubjectMm,
};
// Written before the "units" line, since none of these three depends on the distance units. The
// order here is the order of the keys in the output.
constexpr BlurFigure JSON_LENS_FIGURES[] = {
    BlurFigure::FocalLength, BlurFigure::CircleOfConfusion, BlurFigure::FNumber,
};

// Without a sensor size the share of the frame is NaN and its key stays in the object as null,
// whereas the text block leaves the line out. Readers of the JSON thus find the same keys in each
// object, apart from "from".
void WriteJson(AnswerStream& stream, const BlurAnswer& answer) {
    const auto number = [&](BlurFigure figure) {
        stream.JsonNumber(JsonKeyOfFigure(BlurFigureName(figure)), BlurFigureValue(answer, figure));
    };
    stream.JsonOpen();
    for (const BlurFigure figure : JSON_LENS_FIGURES) number(figure);
    stream.JsonUnits(answer.units, answer.from);
    for (const BlurFigure figure : JSON_DISTANCE_FIGURES) number(figure);
    stream.JsonTruth("sharp", answer.sharp);
    stream.JsonClose();
}

// `units` decides how distances are written, while the answer holds them in answer.units, so the
// two must belong to the same request.
void WriteText(AnswerStream& stream, const BlurAnswer& answer, AnswerUnits units) {
    const auto text = [&](BlurFigure figure) { return BlurFigureText(answer, figure, units); };
    stream.Title(text(BlurFigure::FocalLength) + " at " + text(BlurFigure::FNumber) +
                 ", circle of confusion " + text(BlurFigure::CircleOfConfusion) +
                 ", focused at " + text(BlurFigure::Focus) + ", a point at " +
                 text(BlurFigure::Background) +
                 (answer.from == DistanceOrigin::Sensor ? ", both from the sensor plane" : ""));
    stream.Labelled("Blur on the sensor:", text(BlurFigure::BlurMm));
    stream.Labelled("In circles of confusion:",
                    text(BlurFigure::BlurCocs) + ", " + text(BlurFigure::Sharp));
    if (!std::isnan(answer.blurFramePercent)) {
        stream.Labelled("Of the frame's width:", text(BlurFigure::BlurFramePercent));
    }
    stream.Labelled("Blur at the focus:", text(BlurFigure::BlurAtSubjectMm) + " across the scene");
}

}  // namespace

// The JSON keys are derived from these names, so renaming one changes the output. The empty string
// is reached only by a value outside the enumeration.
const char* BlurFigureName(BlurFigure figure) {
    switch (figure) {
        case BlurFigure::FocalLength: return "focal-length-mm";
        case BlurFigure::CircleOfConfusion: return "coc-mm";
        case BlurFigure::FNumber: return "f-number";
        case BlurFigure::Focus: return "focus";
        case BlurFigure::Background: return "background";
        case BlurFigure::BlurMm: return "blur-mm";
        case BlurFigure::BlurCocs: return "blur-cocs";
        case BlurFigure::BlurFramePercent: return "blur-frame-percent";
        case BlurFigure::BlurAtSubjectMm: return "blur-at-subject-mm";
        case BlurFigure::Sharp: return "sharp";
    }
    return "";
}

// The numbers come in different units: millimetres for the lens and the blur, answer.units for
// focus and background, a percentage for the frame, and 1 or 0 for sharp.
double BlurFigureValue(const BlurAnswer& answer, BlurFigure figure) {
    switch (figure) {
        case BlurFigure::FocalLength: return answer.focalLengthMm;
        case BlurFigure::CircleOfConfusion: return answer.circleOfConfusionMm;
        case BlurFigure::FNumber: return answer.fNumber;
        case BlurFigure::Focus: return answer.focus;
        case BlurFigure::Background: return answer.background;
        case BlurFigure::BlurMm: return answer.blurMm;
        case BlurFigure::BlurCocs: return answer.blurCocs;
        case BlurFigure::BlurFramePercent: return answer.blurFramePercent;
        case BlurFigure::BlurAtSubjectMm: return answer.blurAtSubjectMm;
        case BlurFigure::Sharp: return answer.sharp ? 1 : 0;
    }
    return 0;
}

std::string BlurFigureText(const BlurAnswer& answer, BlurFigure figure, AnswerUnits units) {
    const double value = BlurFigureValue(answer, figure);
    switch (figure) {
        case BlurFigure::FocalLength:
        case BlurFigure::CircleOfConfusion: return FormatGeneral(value) + " mm";
        case BlurFigure::FNumber: return "f/" + FormatGeneral(value);
        case BlurFigure::Focus:
        case BlurFigure::Background: return FormatAnswerDistance(value, units);
        case BlurFigure::BlurMm:
        case BlurFigure::BlurAtSubjectMm: return SignificantText(value, "mm");
        case BlurFigure::BlurCocs: return SignificantText(value, {});
        case BlurFigure::BlurFramePercent: return SignificantText(value, "%");
        case BlurFigure::Sharp: return answer.sharp ? "sharp" : "not sharp";
    }
    return {};
}

// Expects values that CheckBlurRequest accepts: a focus farther away than the focal length, since
// s - f is a divisor, and a point distance above 0. Distances are in `units`, the lens and the
// blur in millimetres.
BlurAnswer ComputeBlurAnswer(double focalLengthMm, double circleOfConfusionMm, double fNumber,
                             double focus, double background, DistanceUnits units,
                             double frameWidthMm, DistanceOrigin from) {
    // The formulas below measure from the lens, so distances from the sensor plane are converted
    // first. The place of the lens follows from the focus alone, and the point is then shifted by
    // that same amount, because the lens doesn't move for a point that is out of focus.
    if (from == DistanceOrigin::Sensor) {
        const double focalLength = InChartUnits(focalLengthMm, units);
        const double focusFromLens = FocusFromLens(focus, focalLength);
        const double lensPlace = LensToSensor(focusFromLens, focalLength);
        const double backgroundFromLens =
            background == INFINITE ? INFINITE : background - lensPlace;
        // Leaving out `from` lets its default apply, which must be the lens: with Sensor this call
        // would convert again without end.
        BlurAnswer answer = ComputeBlurAnswer(focalLengthMm, circleOfConfusionMm, fNumber,
                                              focusFromLens, backgroundFromLens, units,
                                              frameWidthMm);
        // The distances go back to what was asked, as measured from the sensor, so the answer
        // repeats the user's numbers; the blur figures stay those computed from the lens.
        answer.focus = focus;
        answer.background = background;
        answer.from = from;
        return answer;
    }
    const double f = focalLengthMm;
    const double s = FocusInMillimetres(focus, units);
    // How far the point lies off the focus, as a share of its distance: the blur disc is this
    // share of the aperture's image at the point's own focus. A point at infinity: all of it.
    const double offFocus =
        background == INFINITE ? 1 : std::fabs(background - focus) / background;
    BlurAnswer answer;
    answer.focalLengthMm = focalLengthMm;
    answer.circleOfConfusionMm = circleOfConfusionMm;
    answer.fNumber = fNumber;
    answer.units = units;
    answer.focus = focus;
    answer.background = background;
    // For 50 mm at f/2 focused at 2 m, the disc of a point at infinity is 2500 / (2 * 1950) =
    // 0.641 mm; a point at 4 m has half of that, 0.321 mm. With a circle of confusion of 0.03 mm
    // this makes 10.7 circles, not sharp.
    answer.blurMm = offFocus * (f * f / (fNumber * (s - f)));
    answer.blurCocs = answer.blurMm / circleOfConfusionMm;
    // A disc exactly as large as the circle of confusion still counts as sharp, and a point at the
    // focus itself has a disc of 0.
    answer.sharp = answer.blurMm <= circleOfConfusionMm;
    // A width of 0 stands for no sensor given. A disc of 0.321 mm on a frame 36 mm wide is 0.89
    // percent.
    answer.blurFramePercent = frameWidthMm > 0 ? 100 * answer.blurMm / frameWidthMm : NONE;
    // f / fNumber is the aperture's diameter, and the share projects it onto the plane of focus:
    // 25 mm * 0.5 = 12.5 mm in the example above.
    answer.blurAtSubjectMm = f / fNumber * offFocus;
    return answer;
}

// Collects the problems of all fields before returning, so the user sees them together. The two
// checks that combine values run only while the list is still empty, because they compute with
// values that must already be in range.
std::vector<PictureProblem> CheckBlurRequest(const BlurRequest& request) {
    std::vector<PictureProblem> problems;
    CheckValues(problems, PictureField::FocalLength, request.focalLengthsMm, "a focal length",
                FOCAL_LENGTH_RANGE, "a focal length is required: give one or several");
    CheckValues(problems, PictureField::CircleOfConfusion, {request.circleOfConfusionMm},
                "a circle of confusion", CIRCLE_OF_CONFUSION_RANGE, {});
    CheckValues(problems, PictureField::FNumber, request.fNumbers, "an f-number", F_NUMBER_RANGE,
                "an f-number is required: give one f-number or several (2.8 5.6 8)");
    if (request.focusDistances.empty()) {
        problems.push_back({PictureField::Focus,
                            "a focus distance is required: give the distance focused at, in the "
                            "units of the answer, or several (3 4.2 10)",
                            {}});
    }
    const DistanceUnits units = PictureDistanceUnits(request.units);
    CheckFocusDistances(problems, request.focusDistances, request.focalLengthsMm, units, false,
                        request.from);
    if (request.backgrounds.empty()) {
        problems.push_back({PictureField::Background,
                            "a distance of the point is required: give the background's distance, "
                            "in the units of the answer, nearer or farther than the focus, or inf",
                            {}});
    }
    for (const double background : request.backgrounds) {
        // Written as what is accepted, so that a NaN, for which every comparison is false, falls
        // through to the refusal, as does minus infinity.
        if (background == HUGE_VAL || (background > 0 && background <= DISTANCE_RANGE.highest)) {
            continue;
        }
        problems.push_back({PictureField::Background,
                            QuotedNumber(background) + " is not a distance of a point: give one "
                                                       "above 0 and at most " +
                                FormatShortest(DISTANCE_RANGE.highest) + ", or inf for infinity",
                            FormatShortest(background)});
    }
    if (request.from == DistanceOrigin::Sensor && problems.empty()) {
        // Every point in front of the lens at every focus: the lens stands farthest from the
        // sensor at the nearest focus of the longest lens, but each pair is checked as answered.
        for (const double background : request.backgrounds) {
            // A point at infinity is in front of the lens wherever the lens stands.
            if (background == INFINITE) continue;
            std::string problem;
            for (const double focalLengthMm : request.focalLengthsMm) {
                for (const double focus : request.focusDistances) {
                    // The first failing pair of lens and focus settles it, so each distance is
                    // reported at most once, however many pairs refuse it.
                    if (problem.empty()) {
                        problem = SensorPointProblem(background, focus,
                                                     InChartUnits(focalLengthMm, units),
                                                     focalLengthMm, units);
                    }
                }
            }
            if (!problem.empty()) {
                problems.push_back({PictureField::Background, std::move(problem),
                                    FormatShortest(background)});
            }
        }
    }
    if (request.sensorSize) {
        CheckSensorSize(problems, PictureField::Sensor, &*request.sensorSize, {});
    }
    // A point so near the lens that its blur passes the largest number (a background of 5e-324
    // feet behind a focus of a million) has no answer to write: refused, not written as "inf".
    if (problems.empty()) {
        // This pass computes every combination with the same function that later gives the
        // answers, so it costs about as much as the answers themselves. A change to the formulas
        // is therefore covered here without a second rule to maintain.
        const DistanceUnits answerUnits = PictureDistanceUnits(request.units);
        const double frameWidthMm = request.sensorSize ? request.sensorSize->widthMm : 0;
        for (const double background : request.backgrounds) {
            bool finite = true;
            for (const double focalLengthMm : request.focalLengthsMm) {
                for (const double fNumber : request.fNumbers) {
                    for (const double focus : request.focusDistances) {
                        // Each figure is tested by itself, since a finite disc can still overflow
                        // when divided by a small circle of confusion or multiplied by 100.
                        const BlurAnswer answer = ComputeBlurAnswer(
                            focalLengthMm, request.circleOfConfusionMm, fNumber, focus,
                            background, answerUnits, frameWidthMm, request.from);
                        // (Without a sensor's size the share of the frame is NONE, no number.)
                        finite = finite && std::isfinite(answer.blurMm) &&
                                 std::isfinite(answer.blurCocs) &&
                                 std::isfinite(answer.blurAtSubjectMm) &&
                                 (frameWidthMm <= 0 || std::isfinite(answer.blurFramePercent));
                    }
                }
            }
            if (!finite) {
                problems.push_back({PictureField::Background,
                                    QuotedNumber(background) +
                                        " is too near the lens: its blur passes any number that "
                                        "can be written; give a farther distance",
                                    FormatShortest(background)});
            }
        }
    }
    return problems;
}

// The lens changes slowest and the point's distance fastest: 2 lenses, 1 f-number, 2 focus
// distances and 3 points give 12 answers, the first three for the same lens and focus. A false
// from `each` stops the walk at once and is returned; an empty list gives no call and true.
bool ForEachBlurAnswer(const BlurRequest& request,
                       const std::function<bool(const BlurAnswer& answer)>& each) {
    const DistanceUnits units = PictureDistanceUnits(request.units);
    const double frameWidthMm = request.sensorSize ? request.sensorSize->widthMm : 0;
    for (const double focalLengthMm : request.focalLengthsMm) {
        for (const double fNumber : request.fNumbers) {
            for (const double focus : request.focusDistances) {
                for (const double background : request.backgrounds) {
                    if (!each(ComputeBlurAnswer(focalLengthMm, request.circleOfConfusionMm,
                                                fNumber, focus, background, units, frameWidthMm,
                                                request.from))) {
                        return false;
                    }
                }
            }
        }
    }
    return true;
}

std::vector<BlurAnswer> ComputeBlurAnswers(const BlurRequest& request) {
    return CollectedAnswers<BlurAnswer>(request, &ForEachBlurAnswer);
}

// Nothing reaches the sink unless the whole request passes. False stands for a refused request as
// well as for a failed write, so a caller that needs the reason has to call CheckBlurRequest
// itself.
bool WriteBlurAnswers(const BlurRequest& request, ChartSink& sink) {
    if (!CheckBlurRequest(request).empty()) return false;
    AnswerStream stream(request.format, sink);
    const bool written = ForEachBlurAnswer(request, [&](const BlurAnswer& answer) {
        return stream.Answer([&] { WriteJson(stream, answer); },
                             [&] { WriteText(stream, answer, request.units); });
    });
    // After a refused write Finish is skipped, so no closing bytes are added to a list that was
    // cut short.
    return written && stream.Finish();
}
