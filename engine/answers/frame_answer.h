// What the frame takes in: the angles of view across, up and along the diagonal, the
// magnification and the width and height of the scene that the frame holds at the focus
// distance; or, turned round, where to stand to frame a wanted width or height. Thin-lens
// formulas in doubles, the distances from the lens as the chart measures them; written as a
// labelled text block or as JSON (picture_answer_kit.h). Uses no exceptions.
#pragma once

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "chart_kit.h"
#include "dof_answer.h"
#include "picture_answer_kit.h"
#include "sensor_size.h"

// What a request gives for each answer: the focus distance, or the width or height of the
// scene to frame, which gives the focus distance.
enum class FrameBy { Focus, FrameWidth, FrameHeight };

struct FrameRequest {
    std::vector<double> focalLengthsMm;
    std::optional<SensorSize> sensorSize;  // required
    FrameBy by = FrameBy::Focus;
    // FrameBy::Focus: the focus distances in the units' distance unit, beyond every lens;
    // +infinity for infinity. None: one answer at infinity per lens.
    std::vector<double> focusDistances;
    // FrameBy::FrameWidth or FrameHeight: the widths (across the longer side) or heights to
    // frame, in the units' distance unit, above 0.
    std::vector<double> frameSizes;
    AnswerUnits units = AnswerUnits::Feet;
    AnswerFormat format = AnswerFormat::Text;
    // Where the focus distances typed and written are measured from: from the sensor, at least
    // four focal lengths away.
    DistanceOrigin from = DistanceOrigin::Lens;
};

struct FrameAnswer {
    double focalLengthMm;
    double sensorWidthMm;
    double sensorHeightMm;
    DistanceUnits units;
    double focus;               // +infinity for infinity
    double magnification;       // f / (s - f); NaN at infinity (none)
    // 2 atan(d / (2 v)), v = f s / (s - f) the lens-to-sensor distance (f at infinity), in
    // degrees, for d the sensor's width, height and diagonal.
    double angleHorizontalDeg;
    double angleVerticalDeg;
    double angleDiagonalDeg;
    double frameWidth;          // d (s - f) / f in the unit; +infinity at infinity
    double frameHeight;
    DistanceOrigin from = DistanceOrigin::Lens;  // of the focus
};

// The figures of an answer; their names are the JSON keys with '-' for '_' (the web page's
// data-result names): "angle-horizontal-deg", "frame-width".
enum class FrameFigure {
    FocalLength, SensorWidth, SensorHeight, Focus, Magnification, AngleHorizontal, AngleVertical,
    AngleDiagonal, FrameWidth, FrameHeight
};
inline constexpr int FRAME_FIGURE_COUNT = 10;
const char* FrameFigureName(FrameFigure figure);
// The figure's number: distances in the answer's unit (+infinity for infinity), lengths in mm,
// angles in degrees; the magnification NaN at infinity.
double FrameFigureValue(const FrameAnswer& answer, FrameFigure figure);
// The figure as the text block shows it: "50 mm", "36 mm", "3.00 m", "infinity", "0.0169",
// "39.6 degrees", "2.13 m"; empty for a magnification at infinity.
std::string FrameFigureText(const FrameAnswer& answer, FrameFigure figure, AnswerUnits units);

// The answer for a lens on a sensor focused at `focus` (in `units`, beyond the focal length, or
// +infinity). The focus is turned into millimetres by one multiplication
// (MillimetresPerChartUnit), and the frame's size back into the unit by one division.
// From the sensor: the focus D (at least 4 f, or +infinity) is the lens's u = FocusFromLens(D, f)
// in the unit, and the answer names D as given.
FrameAnswer ComputeFrameAnswer(double focalLengthMm, SensorSize sensor, double focus,
                               DistanceUnits units, DistanceOrigin from = DistanceOrigin::Lens);

// The answer that frames `frameSize` (in `units`, above 0) across the sensor's width (FrameWidth)
// or up its height (FrameHeight): focused at s = f (1 + W / d), computed in the unit, and the
// rest as for that focus, but for the frame: the size asked is the answer's own, and the other
// side is in the sensor's proportion (H = W h / w). From the sensor, the focus written is that
// s plus the lens's place in front of the sensor, s + s f / (s - f).
FrameAnswer ComputeFrameAnswerFor(double focalLengthMm, SensorSize sensor, FrameBy by,
                                  double frameSize, DistanceUnits units,
                                  DistanceOrigin from = DistanceOrigin::Lens);

// Every problem of the request, in the order of its fields, each value within the range the
// option readers take (picture_answer_kit.h): no focal length, or one outside its range; no
// sensor size, or one outside its range; a focus that is not beyond the longest focal length
// or beyond the distances' range (infinity is taken), or from the sensor nearer than four of
// the longest focal length; no frame size to frame, or one outside the distances' range.
// Empty: the request can be answered.
std::vector<PictureProblem> CheckFrameRequest(const FrameRequest& request);

// Writes one answer per lens and focus distance (or frame size), in that order (lens slowest),
// each as it is computed:
//  - Text: a block per answer, blocks parted by an empty line: a title line ("50 mm on 36 x 24
//    mm, focused at 4.22 m to frame 3.00 m across", " from the sensor plane" after a finite
//    focus measured from it) and the lines "Angle across:", "Angle up:",
//    "Angle along the diagonal:", and for a finite focus "Magnification:" and "Frame at the
//    focus:" ("3.00 m across, 2.00 m up").
//  - Json: an array of one object per answer with the keys focal_length_mm, sensor_width_mm,
//    sensor_height_mm, units ("feet" or "metres"), from ("sensor", only when the focus is
//    measured from the sensor plane), focus (null for infinity), magnification
//    (null for infinity), angle_horizontal_deg, angle_vertical_deg, angle_diagonal_deg,
//    frame_width and frame_height (null for infinity).
// Returns false, having written nothing, when CheckFrameRequest finds a problem, and false when
// the sink refuses a write.
bool WriteFrameAnswers(const FrameRequest& request, ChartSink& sink);

// Every answer of a checked request, in the writer's order (lens slowest, then each focus or
// size; without either, one answer at infinity per lens), handed to `each` until it returns
// false (then false): the one loop of the command's answers, for its writer and for the page.
bool ForEachFrameAnswer(const FrameRequest& request,
                        const std::function<bool(const FrameAnswer& answer)>& each);
// The answers of a checked request, in that order.
std::vector<FrameAnswer> ComputeFrameAnswers(const FrameRequest& request);
