// How blurred a point off the focus will be: the blur disc of a point at another distance (a
// background, or a foreground nearer than the focus), on the sensor, in circles of confusion, as
// a share of the frame's width, and the size in the scene that it covers at the focus distance.
// Thin-lens formulas in doubles, the distances from the lens as the chart measures them; written
// as a labelled text block or as JSON (picture_answer_kit.h). Uses no exceptions.
#pragma once

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "chart_kit.h"
#include "dof_answer.h"
#include "picture_answer_kit.h"
#include "sensor_size.h"

struct BlurRequest {
    std::vector<double> focalLengthsMm;
    double circleOfConfusionMm = 0.02;
    std::vector<double> fNumbers;
    std::vector<double> focusDistances;  // in the units' distance unit, beyond every lens
    std::vector<double> backgrounds;     // likewise, above 0; +infinity for infinity
    std::optional<SensorSize> sensorSize;  // for the blur's share of the frame
    AnswerUnits units = AnswerUnits::Feet;
    AnswerFormat format = AnswerFormat::Text;
    // Where the focus and the point are measured from: from the sensor, the focus at least four
    // focal lengths away and the point in front of the lens.
    DistanceOrigin from = DistanceOrigin::Lens;
};

// One answer; the lens, focus and point as asked.
struct BlurAnswer {
    double focalLengthMm;
    double circleOfConfusionMm;
    double fNumber;
    DistanceUnits units;
    double focus;
    double background;       // +infinity for infinity
    double blurMm;           // |D - s| / D x f^2 / (N (s - f)); D infinite: f^2 / (N (s - f))
    double blurCocs;         // blurMm / circle of confusion
    bool sharp;              // blurMm <= circle of confusion
    double blurFramePercent; // 100 blurMm / frame width; NaN without a sensor size
    double blurAtSubjectMm;  // (f / N) |D - s| / D; D infinite: f / N
    DistanceOrigin from = DistanceOrigin::Lens;  // of the focus and the point
};

// The figures of an answer; their names are the JSON keys with '-' for '_' (the web page's
// data-result names): "focal-length-mm", "blur-frame-percent".
enum class BlurFigure {
    FocalLength, CircleOfConfusion, FNumber, Focus, Background, BlurMm, BlurCocs,
    BlurFramePercent, BlurAtSubjectMm, Sharp
};
inline constexpr int BLUR_FIGURE_COUNT = 10;
const char* BlurFigureName(BlurFigure figure);
// The figure's number: distances in the answer's unit (+infinity for infinity), lengths in mm,
// Sharp 1 or 0, BlurFramePercent NaN without a sensor size.
double BlurFigureValue(const BlurAnswer& answer, BlurFigure figure);
// The figure as the text block shows it: "85 mm", "f/1.4", "3.00 m", "infinity", "0.708 mm",
// "23.6", "1.97%", "sharp" or "not sharp"; empty for a figure the answer does not have.
std::string BlurFigureText(const BlurAnswer& answer, BlurFigure figure, AnswerUnits units);

// The blur of a point at `background` (in `units`, +infinity for infinity) for a lens focused at
// `focus`, beyond its focal length. The focus is turned into millimetres by one multiplication
// (MillimetresPerChartUnit); frameWidthMm 0: no sensor size.
// From the sensor: the focus D (at least 4 f) is the lens's u = FocusFromLens(D, f) and the
// point B lies B - v from the lens, v = LensToSensor(u, f) (B beyond v), both in the unit, the
// focal length turned into it as the chart turns it; the answer names D and B as given.
BlurAnswer ComputeBlurAnswer(double focalLengthMm, double circleOfConfusionMm, double fNumber,
                             double focus, double background, DistanceUnits units,
                             double frameWidthMm, DistanceOrigin from = DistanceOrigin::Lens);

// Every problem of the request, in the order of its fields, each value within the range the
// option readers take (picture_answer_kit.h): a list without a value; a focal length, circle of
// confusion or f-number outside its range; a focus that is not finite, not beyond the longest
// focal length or beyond the distances' range; a background that is not above 0 or beyond the
// distances' range (infinity is taken); a sensor size outside its range. From the sensor, a focus
// nearer than four of the longest focal length, and a point not in front of every lens at
// every focus (SensorPointProblem). Empty: the request can be answered.
std::vector<PictureProblem> CheckBlurRequest(const BlurRequest& request);

// Writes one answer per lens, f-number, focus and background, in that order (lens slowest), each
// as it is computed:
//  - Text: a block per answer, blocks parted by an empty line: a title line ("85 mm at f/1.4,
//    circle of confusion 0.03 mm, focused at 3.00 m, a point at 5.00 m", and ", both from the
//    sensor plane" after it when they are) and the lines "Blur on
//    the sensor:", "In circles of confusion:" ("23.6, not sharp"), "Of the frame's width:" (with
//    a sensor size) and "Blur at the focus:" ("19.8 mm across the scene").
//  - Json: an array of one object per answer with the keys focal_length_mm, coc_mm, f_number,
//    units ("feet" or "metres"), from ("sensor", only when the distances are measured from the
//    sensor plane), focus, background (null for infinity), blur_mm, blur_cocs,
//    blur_frame_percent (null without a sensor size), blur_at_subject_mm and sharp (true or
//    false).
// Returns false, having written nothing, when CheckBlurRequest finds a problem, and false when
// the sink refuses a write.
bool WriteBlurAnswers(const BlurRequest& request, ChartSink& sink);

// Every answer of a checked request, in the writer's order (lens slowest, then f-number, focus,
// background), handed to `each` until it returns false (then false): the one loop of the
// command's answers, for its writer and for the web page's figures.
bool ForEachBlurAnswer(const BlurRequest& request,
                       const std::function<bool(const BlurAnswer& answer)>& each);
// The answers of a checked request, in that order.
std::vector<BlurAnswer> ComputeBlurAnswers(const BlurRequest& request);
