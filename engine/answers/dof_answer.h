// The depth of field for one focus distance: near and far limits, the depth and how it lies
// around the focus, the hyperfocal distance and the near limit when focused there, computed with
// the chart's arithmetic (dof_formulas.h) and written as a labelled text block or as JSON.
#pragma once

#include <string>
#include <vector>

#include "answer_stream.h"
#include "chart_kit.h"
#include "sensor_plane.h"

// The numbers have passed the option reading (dof_options.h): every focus distance lies beyond
// every focal length (from the sensor: at least four focal lengths, SensorFocusProblem), every
// value is positive, finite and within its range.
struct DofRequest {
    std::vector<double> focalLengthsMm;
    double circleOfConfusionMm = 0.02;
    // What the circle of confusion comes from, when a sentence says it better than the number
    // alone ("a print 203.2 x 254 mm of 36 x 24 mm seen from 250 mm, 5 lp/mm"); empty: the
    // number says it all, and nothing is written about it.
    std::string circleOfConfusionFrom;
    std::vector<double> fNumbers;
    std::vector<double> focusDistances;  // in the units' distance unit (feet for FeetInches)
    AnswerUnits units = AnswerUnits::Feet;
    AnswerFormat format = AnswerFormat::Text;
    DistanceOrigin from = DistanceOrigin::Lens;  // where the focus distances are measured from
};

// One answer. The distances are in feet or metres; far, depth and behind are +infinity when
// sharpness reaches to infinity (a focus at or beyond the hyperfocal distance); focused at
// infinity, the focus and the part in front of it are +infinity too.
struct DofAnswer {
    double focalLengthMm;
    double circleOfConfusionMm;
    double fNumber;
    DistanceUnits units;
    double focus;
    double nearLimit;
    double farLimit;
    double depth;           // far - near
    double inFront;         // focus - near
    double behind;          // far - focus
    double hyperfocal;
    double hyperfocalNear;  // the near limit when focused at the hyperfocal distance: half of it
    double magnification;     // f / (u - f), u the focus from the lens
    double effectiveFNumber;  // N (1 + m): the f-number that sets exposure and diffraction
    double airyMm;          // the Airy disk's diameter at the effective f-number, in mm
    bool diffraction;       // it is larger than the circle of confusion (DiffractionTakesOver)
    DistanceOrigin from;    // the distances above measured from the lens or the sensor plane
};

// The figures of an answer, in the order of the text block; their names are the web page's
// ("near", "in-front", "hyperfocal-near").
enum class DofFigure { Near, Far, Depth, InFront, Behind, Hyperfocal, HyperfocalNear, Focus };
inline constexpr int DOF_FIGURE_COUNT = 8;
const char* DofFigureName(DofFigure figure);
double DofFigureValue(const DofAnswer& answer, DofFigure figure);

// The answer for one lens, f-number and focus distance (in feet or metres, beyond the focal
// length): the lengths in mm turned into the unit as the chart turns them, then the chart's
// formulas. The far limit is infinite where the focus lies at or beyond the computed hyperfocal
// distance or on it but for rounding noise (WithinRoundingNoise), or where the far limit's
// formula turns negative or infinite.
// Focused at infinity (`focus` +infinity): the near limit is f^2 / (N c), where the chart's near
// limit tends as the focus grows (one focal length short of the hyperfocal distance); the far
// limit, the depth and the parts in front of and behind the focus are infinite, the
// magnification 0 and the effective f-number N.
// From the sensor: the focus (at least 4 f) is turned into the lens's distance u
// (FocusFromLens), the formulas run there, and every distance written (focus, near, far,
// hyperfocal and its near limit as focus settings) is measured from the sensor: the focus as
// given, the limits plus the lens's place v, the hyperfocal H + H f / (H - f); the depth and the
// parts in front and behind are the same lengths either way.
DofAnswer ComputeDofAnswer(double focalLengthMm, double circleOfConfusionMm, double fNumber,
                           double focus, DistanceUnits units,
                           DistanceOrigin from = DistanceOrigin::Lens);

// One answer per lens, f-number and focus distance, in that order (lens slowest).
std::vector<DofAnswer> ComputeDofAnswers(const DofRequest& request);

// How a distance's text may round it.
//  - Nearest: to the nearest written figure, ties away from zero.
//  - Up: never to the near side, for a focus setting that must keep infinity sharp (the
//    hyperfocal distance, a focus whose far limit is infinity): read back, the text is at least
//    the distance, so focusing at the figure as shown reaches infinity. A distance that is a
//    figure but for rounding noise (WithinRoundingNoise) is written as that figure: f^2 / (N c)
//    computed as 2.4000000000000004 m is "2.40 m", not "2.41 m".
//  - Difference: a length between two figures (a depth of field, the parts in front of and
//    behind the focus): as Nearest, but a length above zero never reads zero in feet and
//    inches (below half an eighth it is written in 64ths, below half a 64th "< 1/64"").
enum class DistanceRounding { Nearest, Up, Difference };

// A distance as the text block writes it: three significant digits, never rounded in front of
// the decimal point (the chart's whole feet stay whole), rounded from the exact value with ties
// away from zero, and the unit: "2.96 m", "0.0804 m", "12346 ft"; in feet and inches, below
// 100 feet the nearest eighth of an inch, the fraction reduced (1' 6 3/8", 6' 0", 0' 7/8"),
// from 100 feet on whole feet (439'); an infinite distance is "infinity".
std::string FormatAnswerDistance(double distance, AnswerUnits units,
                                 DistanceRounding rounding = DistanceRounding::Nearest);

// The rounding each figure of the depth-of-field answer is written with: Up for the hyperfocal
// distance, Difference for the depth and the parts in front and behind. For an answer focused
// at infinity the near limit too is rounded Up: it is where sharpness begins, as the
// hyperfocal distance is where to focus, and the figure as written is never nearer.
DistanceRounding DofFigureRounding(DofFigure figure);
DistanceRounding DofFigureRounding(const DofAnswer& answer, DofFigure figure);

// The text of one figure of an answer, as the text block shows it.
std::string DofFigureText(const DofAnswer& answer, DofFigure figure, AnswerUnits units);

// Writes the answers of the request:
//  - Text: a block per answer, blocks parted by an empty line, CR LF line ends: a title line
//    ("50 mm at f/8, circle of confusion 0.02 mm, focused at 10.0 ft", the source of the circle
//    of confusion in brackets after "mm" when it has one, and " from the sensor plane" after it
//    when the distances are; after "focused at infinity", ", the distances from the sensor
//    plane") and one line per figure, its label and its text;
//    from a magnification of 0.1 on, two more lines: "Magnification:" ("0.450x") and
//    "Effective f-number:" ("f/11.6").
//  - Json: an array of one object per answer with the keys focal_length_mm, coc_mm, f_number,
//    coc_from (only for a circle of confusion with a source to name: circleOfConfusionFrom),
//    units ("feet" or "metres"; "feet" for feet and inches), from ("sensor", only when the
//    distances are measured from the sensor plane: from the lens the object is as it always
//    was), focus, near, far, depth, in_front, behind, hyperfocal, hyperfocal_near,
//    magnification, effective_f_number, airy_mm (mm) and diffraction (true or false): each
//    number the computed double in its shortest text that reads back as the same double, null
//    for an infinite focus, far, depth, in_front or behind.
// Each answer is computed and written in turn (AnswerStream), in the order of ComputeDofAnswers,
// so any number of answers is written in memory for one block of them.
// Returns false when the request has no answer or the sink refuses a write.
bool WriteDofAnswers(const DofRequest& request, ChartSink& sink);
