// What the answers about how the picture will look share (the blur of a point off the focus,
// the angles of view and framing, the same picture on another camera): the problems a request
// is refused for, and the texts and JSON keys of their figures. Their answers are written
// through the AnswerStream as the depth-of-field answers are.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "answer_stream.h"
#include "chart_kit.h"
#include "dof_answer.h"
#include "sensor_size.h"

// The value of a request that a problem is about; the command line names its option after it
// ("--background"), the web page its field.
enum class PictureField {
    FocalLength, CircleOfConfusion, FNumber, Focus, Background, Sensor, ToSensor, FrameWidth,
    FrameHeight
};

// A request refused by the engine: what is wrong and the fix, without the option's name, the
// value quoted as the shortest text of its double ("'0.04' is not beyond the focal length of
// 50 mm (0.05 m): ..."). `value` is that text unquoted; empty where no one value is wrong (a
// value missing).
struct PictureProblem {
    PictureField field;
    std::string message;
    std::string value;
};

// The range of a value: from `lowest` (or above it) to `highest`, in `unit` (" mm"; empty for
// an f-number or a distance, whose unit is the answer's).
struct PictureValueRange {
    double lowest;
    double highest;
    bool aboveLowest;
    std::string_view unit;
};
// The ranges the option readers take (chart_options.h, value_readers.h): within them every
// figure of an answer is finite, or infinite where the answer says infinity, never a NaN.
extern const PictureValueRange FOCAL_LENGTH_RANGE;       // 1 to 10000 mm
extern const PictureValueRange CIRCLE_OF_CONFUSION_RANGE;  // 0.0005 to 1 mm
extern const PictureValueRange F_NUMBER_RANGE;           // 0.5 to 1024
extern const PictureValueRange DISTANCE_RANGE;           // above 0, at most 1000000

// The checks the requests share. Each adds its problems to `problems`:
//  - one for each value outside its range ("'0' is not an f-number: give a number from 0.5 to
//    1024", `what` being "an f-number"), or `missing` for an empty list;
//  - one for each focus distance (in `units`) that is not beyond the longest focal length, as
//    the formulas need it, turned into mm as the answers turn it, or beyond DISTANCE_RANGE; an
//    infinite one is taken where `infinityTaken`; measured `from` the sensor, one nearer than
//    four of the longest focal length (SensorFocusProblem);
//  - one for a sensor size whose sides lie outside SENSOR_SIDE_MIN_MM to SENSOR_SIDE_MAX_MM,
//    or for none (`size` null) where one is needed: `missing` says which.
void CheckValues(std::vector<PictureProblem>& problems, PictureField field,
                 const std::vector<double>& values, std::string_view what,
                 const PictureValueRange& range, std::string_view missing);
void CheckFocusDistances(std::vector<PictureProblem>& problems,
                         const std::vector<double>& focusDistances,
                         const std::vector<double>& focalLengthsMm, DistanceUnits units,
                         bool infinityTaken, DistanceOrigin from = DistanceOrigin::Lens);
void CheckSensorSize(std::vector<PictureProblem>& problems, PictureField field,
                     const SensorSize* size, std::string_view missing);

// A number in a message: its shortest text, quoted ("'0.04'", "'inf'").
std::string QuotedNumber(double value);

// A focus distance in millimetres: one multiplication by MillimetresPerChartUnit.
double FocusInMillimetres(double focus, DistanceUnits units);

// The unit an answer computes in: feet also for feet and inches.
DistanceUnits PictureDistanceUnits(AnswerUnits units);

// Three significant digits and the unit, as the depth-of-field answers write lengths in mm:
// "0.708 mm"; `unit` empty: the number alone. A NaN (no such figure) is an empty text.
std::string SignificantText(double value, std::string_view unit);

// A JSON key from a figure's name: "blur-frame-percent" -> "blur_frame_percent".
std::string JsonKeyOfFigure(std::string_view figureName);
