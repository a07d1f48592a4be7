// Where to focus and which f-number holds a wanted range sharp, with the sharp zone and the
// checks that every wanted range gets. The same rules as the chart's arithmetic: every step is
// one IEEE double operation in a fixed order, so every build gives the same bits. Lengths in
// front of the lens (distances, the focal length and circle of confusion as the formulas use
// them) are in the request's unit, feet or metres, converted as the chart converts them; lengths
// behind the lens (Airy disk, blur) are in mm. Uses no exceptions.
#pragma once

#include <string>
#include <vector>

#include "distance_units.h"
#include "dof_formulas.h"
#include "sensor_plane.h"
#include "tables.h"

// The sharp zone of an answer, in the request's unit (feet or metres): the near and far limits.
struct SharpZone {
    double nearLimit;
    double farLimit;  // +infinity: sharp to infinity
};

// The near and far limits at focus distance s, as the chart computes them (ComputeFocusLimits,
// whose formulas hold in any one unit), with the far limit +infinity where sharpness reaches
// infinity: focused at or beyond the hyperfocal distance (ComputeHyperfocal) or on it but for
// rounding noise (WithinRoundingNoise), or the formula's far limit negative or infinite.
SharpZone ComputeSharpZone(double focalLength, double circleOfConfusion, double fNumber,
                             double focus);

// The checks every wanted range gets: the near limit A beyond the focal length f (both in units;
// the message names f in mm as typed), and A before the far limit B. On a problem, `message`
// says which and why.
enum class WantedRangeProblem { None, NearNotBeyondFocalLength, NearNotBeforeFar };
WantedRangeProblem CheckWantedRange(double focalLength, double focalLengthMm, double nearWanted,
                                    double farWanted, DistanceUnits units, std::string& message);

// The f-number marks of a series (the engine's table, FNumberMarks), ascending, each the double
// of its label as written (5.6, not 2^2.5): full stops f/1 ... f/128, half or third stops between.
const std::vector<double>& SeriesMarks(StopSeries series);

struct FocusRequest {
    double focalLengthMm = 50;
    double circleOfConfusionMm = 0.02;
    // What the circle of confusion comes from, when a sentence says it better than the number
    // alone ("a print 203.2 x 254 mm of 36 x 24 mm seen from 250 mm, 5 lp/mm"); empty: the
    // number says it all, and nothing is written about it.
    std::string circleOfConfusionFrom;
    DistanceUnits units = DistanceUnits::Feet;
    bool feetAndInches = false;  // to be shown as feet and inches; the arithmetic is in feet
    double nearWanted = 0;       // A, in units
    double farWanted = 0;        // B, in units; +infinity: to infinity
    StopSeries series = StopSeries::Third;
    DistanceOrigin from = DistanceOrigin::Lens;  // where A, B and the answer's distances are measured from
};

enum class FocusRefusal {
    None,
    NearNotBeyondFocalLength,  // A <= f: nothing that near can be in focus
    NearNotBeforeFar,          // A >= B
    NoMarkHolds,               // no mark of the series up to its last holds A to B
    NearerThanTheLensFocuses,  // from the sensor: no focus and f-number hold A (too near)
};

// Distances in the request's units (+infinity for infinity), lengths behind the lens in mm.
// A field that cannot be given is NaN: all of them after the first two refusals; after
// NoMarkHolds, those of the mark (fNumber, nearLimit, farLimit, airyMm; diffraction false).
struct FocusAnswer {
    FocusRefusal refusal = FocusRefusal::None;
    std::string message;  // why it was refused; empty when not
    double focus;                    // s = 2AB / (A + B); 2A when B is infinity
    double fNumberExact;             // the f-number whose limits at s are exactly A and B
    double fNumber;                  // the first mark at or above it (or on it but for rounding
                                     //   noise) whose limits hold A to B
    double nearLimit;                // the limits at the mark, focused at s: nearLimit <= A,
    double farLimit;                 //   farLimit >= B (+infinity: sharp to infinity); a limit
                                     //   that misses A or B by rounding noise alone is A or B
    double airyMm;                   // the Airy disk at the mark's effective f-number N (1 + m)
    bool diffraction;                // it is larger than the circle of confusion
    double diffractionLimitFNumber;  // the f-number to set on the lens whose effective one
                                     //   gives an Airy disk equal to the circle of confusion
    double optimumFNumber;           // the f-number that balances defocus and diffraction
    double optimumBlurMm;            // the total blur there
    double optimumMark;              // the mark of the series nearest to it (in stops)
};

// The checks of a request that need no arithmetic beyond converting the lens: A beyond the
// focal length, A before B. FocusRefusal::None, or the refusal with `message` saying why.
FocusRefusal CheckFocusRequest(const FocusRequest& request, std::string& message);

// Where to focus for a sharp A to B, and with which f-number:
//  - s = ((2 * A) * B) / (A + B); for B infinite, s = 2 * A;
//  - exact N = ((f * f) / c * (B - A)) / (B * (A - f) + A * (B - f));
//    for B infinite, (f * f) / (c * ((2 * A) - f));
//  - the mark: the first of the series at or above the exact N whose sharp zone at s
//    (ComputeSharpZone) holds A to B, stepping on where a rounded mark (5.6) falls short; an
//    exact N above a mark and a limit beyond A or B by rounding noise alone (WithinRoundingNoise:
//    f/16 computed as 16.000000000000004) count as on them;
//  - diffraction at the effective f-number N (1 + m), m = f / (s - f) (Magnification): the Airy
//    disk and its judgement at the mark, the limit as the f-number to set on the lens;
//  - the optimum: the f-number at which the defocus blur at A and B,
//    (B - A) / (A + B) * f^2 / (N (s - f)), and the Airy disk, AIRY * N s / (s - f), added in
//    quadrature are least: N = sqrt((B - A) / (A + B) * f^2 / (AIRY * s)) ((B - A) / (A + B) = 1
//    for B infinite), its blur sqrt(2) times either part; the nearest mark in stops (the smaller
//    mark below the two marks' geometric mean, else the larger).
// From the sensor (request.from): A and B are measured from the sensor plane; the lens's place v
// for them comes from SolveSensorFocus, the rules above run on A - v and B - v, and the focus
// and the limits are written from the sensor (plus v).
// Refuses, with a message saying which and why, A not beyond the focal length, A not before B,
// a range that no mark holds, and from the sensor a near limit that no focus holds. The
// request's numbers are positive (A, B) and finite (f, c, A).
FocusAnswer ComputeFocusSettings(const FocusRequest& request);
