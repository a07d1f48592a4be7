// The same picture on another camera, from the same place: the focal length, f-number and
// circle of confusion that give the same framing, depth of field and background blur on a
// sensor of another size, all scaled by the ratio of the two diagonals. Written as a labelled
// text block or as JSON (picture_answer_kit.h). Uses no exceptions.
#pragma once

#include <functional>

#include <optional>
#include <string>
#include <vector>

#include "chart_kit.h"
#include "dof_answer.h"
#include "picture_answer_kit.h"
#include "sensor_size.h"

struct EquivalentRequest {
    std::vector<double> focalLengthsMm;
    std::vector<double> fNumbers;
    // The circle of confusion on this camera in mm; 0: the sensor's own (a preset's).
    double circleOfConfusionMm = 0;
    std::optional<SensorFormat> sensor;    // this camera's: required
    std::optional<SensorFormat> toSensor;  // the other camera's: required
    AnswerFormat format = AnswerFormat::Text;
};

struct EquivalentAnswer {
    double focalLengthMm;
    double fNumber;
    double circleOfConfusionMm;  // as given, or the sensor's own
    std::string sensor;          // the formats' names, or their sizes as typed
    std::string toSensor;
    SensorSize sensorSize;
    SensorSize toSensorSize;
    double ratio;  // the other diagonal over this one
    double equivalentFocalLengthMm;
    double equivalentFNumber;
    double equivalentCircleOfConfusionMm;
    // The third-stop mark (tables.h) nearest to the equivalent f-number in stops; NaN when it
    // lies more than half a third of a stop beyond the first or the last mark.
    double nearestThirdStopMark;
};

// The figures of an answer; their names are the JSON keys with '-' for '_' (the web page's
// data-result names): "equivalent-f-number". The mark ("equivalent-f-number-mark") is in the
// text alone.
enum class EquivalentFigure {
    FocalLength, FNumber, CircleOfConfusion, Sensor, ToSensor, Ratio, EquivalentFocalLength,
    EquivalentFNumber, EquivalentCircleOfConfusion, EquivalentFNumberMark
};
inline constexpr int EQUIVALENT_FIGURE_COUNT = 10;
const char* EquivalentFigureName(EquivalentFigure figure);
// The figure's number: lengths in mm, f-numbers, the ratio; NaN for the sensors (names) and
// for a mark beyond the series.
double EquivalentFigureValue(const EquivalentAnswer& answer, EquivalentFigure figure);
// The figure as the text block shows it: "25 mm", "f/1.4", "0.015 mm", "four-thirds",
// "full-frame", "2.00", "50.0 mm", "f/2.80", "0.0300 mm", "f/2.8"; the mark beyond the series:
// "none: beyond the third-stop marks (f/1 to f/128)".
std::string EquivalentFigureText(const EquivalentAnswer& answer, EquivalentFigure figure);

// The answer for one lens and f-number. `circleOfConfusionMm` 0: the sensor's own.
EquivalentAnswer ComputeEquivalentAnswer(double focalLengthMm, double fNumber,
                                         double circleOfConfusionMm, const SensorFormat& sensor,
                                         const SensorFormat& toSensor);

// Every problem of the request, in the order of its fields, each value within the range the
// option readers take (picture_answer_kit.h): no focal length or f-number, or one outside its
// range; a circle of confusion outside its range, or none with a sensor that has none of its
// own (a typed size); no sensor or no other sensor, or a size outside its range. Empty: the
// request can be answered.
std::vector<PictureProblem> CheckEquivalentRequest(const EquivalentRequest& request);

// Writes one answer per lens and f-number, in that order (lens slowest), each as it is computed:
//  - Text: a block per answer, blocks parted by an empty line: a title line ("25 mm at f/1.4 on
//    four-thirds (17.3 x 13 mm), circle of confusion 0.015 mm") and the lines "The same picture
//    on:" ("full-frame (36 x 24 mm)"), "Ratio of the diagonals:", "Focal length:", "f-number:"
//    ("f/2.80, nearest third-stop mark f/2.8", or "f/0.496, beyond the third-stop marks (f/1
//    to f/128): faster than any lens in air can be (f/0.5)") and "Circle of confusion:".
//  - Json: an array of one object per answer with the keys focal_length_mm, f_number, coc_mm,
//    sensor, to_sensor (strings), ratio, equivalent_focal_length_mm, equivalent_f_number and
//    equivalent_coc_mm.
// Returns false, having written nothing, when CheckEquivalentRequest finds a problem, and false
// when the sink refuses a write.
bool WriteEquivalentAnswers(const EquivalentRequest& request, ChartSink& sink);

// Every answer of a checked request, in the writer's order (lens slowest, then f-number), handed
// to `each` until it returns false (then false): the one loop of the command's answers, for its
// writer and for the page.
bool ForEachEquivalentAnswer(const EquivalentRequest& request,
                             const std::function<bool(const EquivalentAnswer& answer)>& each);
// The answers of a checked request, in that order.
std::vector<EquivalentAnswer> ComputeEquivalentAnswers(const EquivalentRequest& request);
