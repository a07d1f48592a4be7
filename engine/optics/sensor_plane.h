// Distances measured from the sensor plane, as a lens's focus scale, its minimum focus distance
// and the mark on the camera body measure them, against the formulas' distances from the lens.
// Thin-lens arithmetic in any one unit (feet or metres, the focal length converted as the chart
// converts it), in doubles. Uses no exceptions.
//
// Focused at u from the lens, the lens stands v = u f / (u - f) in front of the sensor, so the
// focus lies D = u + v from the sensor; every distance written for that focus (near, far, a
// frame's place) is its distance from the lens plus that same v.
#pragma once

#include <string>

#include "distance_units.h"

// Where the distances typed and written are measured from. The lens: the formulas' own distances
// (the default, and every answer before this choice existed); the sensor: the camera's mark.
enum class DistanceOrigin { Lens, Sensor };

// The nearest distance from the sensor a lens can focus at: four focal lengths (u = v = 2f).
double ShortestFocusFromSensor(double focalLength);

// The lens's distance in front of the sensor when focused at `focusFromLens` (beyond the focal
// length): v = u f / (u - f). Infinity gives f.
double LensToSensor(double focusFromLens, double focalLength);

// The focus distance from the lens for a focus distance D from the sensor (at least 4 f):
// u = (D + sqrt(D^2 - 4 D f)) / 2, the larger of the two lens places that focus there (the
// other, the lens near the subject, is the macro setting with the image larger than life).
// Infinity gives infinity.
double FocusFromLens(double focusFromSensor, double focalLength);

// Empty when a lens of that focal length (in the unit; `focalLengthMm` for the message) can focus
// at `focusFromSensor`; else why not, with the nearest distance it can:
// "the focus 0.3 metres from the sensor plane is nearer than a 100 mm lens focuses: at least 0.4
// metres".
std::string SensorFocusProblem(double focusFromSensor, double focalLength, double focalLengthMm,
                               DistanceUnits units);

// Empty when a point `pointFromSensor` away lies in front of the lens focused at
// `focusFromSensor` (at least 4 f; the lens then stands v = LensToSensor in front of the sensor);
// else why not: "'0.05' is not in front of the lens: a 50 mm lens focused at 0.3 metres from the
// sensor plane stands 0.0634 metres in front of it".
std::string SensorPointProblem(double pointFromSensor, double focusFromSensor, double focalLength,
                               double focalLengthMm, DistanceUnits units);

// The hyperfocal distance H (from the lens) as a focus setting from the sensor, H + H f / (H - f),
// and its near limit, H / 2 + H f / (H - f).
double HyperfocalFromSensor(double hyperfocal, double focalLength);
double HyperfocalNearFromSensor(double hyperfocal, double focalLength);

// Magnification at a focus distance from the lens: m = f / (u - f); 0 at infinity.
double Magnification(double focusFromLens, double focalLength);
// The f-number that sets exposure and diffraction at that magnification: N (1 + m).
double EffectiveFNumber(double fNumber, double magnification);

// Where to focus so that the sharp zone, measured from the sensor, runs from A to B (B may be
// +infinity), and the f-number that does it exactly; the camera stays put and the focus turns,
// so the lens moves with the focus. With g = N c and w = v - f (the lens beyond its infinity
// place), the chart's limits put the near and far points at A = v + f (w + f) / (w + g) and
// B = v + f (w + f) / (w - g) from the sensor. Eliminating g, w is the smallest positive root of
//   w^3 - (S - f) w^2 + (A'B' - f S / 2 + f^2) w - f^2 S / 2 = 0,  A' = A - f, B' = B - f, S = A' + B',
// and then g = (B' - A') w / (S - 2 w); B infinite: w^2 - (A' - f / 2) w + f^2 / 2 = 0 and g = w.
// The small root is found by Newton's method from w = 0: the cubic rises from below zero and bends
// downwards up to its first turning point, so each step rises towards the root without passing
// it (the cubic's closed form loses the small root to cancellation when the two large ones lie
// far off). No root before that turning point: no focus holds A to B.
struct SensorFocusSolution {
    bool found = false;       // false: no focus holds A to B from the sensor (A too near)
    double lensToSensor = 0;  // v
    double focusFromLens = 0; // u = f v / (v - f)
    double nearFromLens = 0;  // A - v
    double farFromLens = 0;   // B - v (+infinity when B is)
    double fNumberTimesCoc = 0;  // g = N c, in the unit
};
SensorFocusSolution SolveSensorFocus(double nearFromSensor, double farFromSensor,
                                     double focalLength);

// One frame of a plan from the sensor: the focus whose far limit from the sensor is
// `farFromSensor` at N c = g, camera fixed. With B' = B - f, w is the smaller root of
// w^2 - (B' + g - f) w + (B' g + f^2) = 0 (w = g for B infinite: the hyperfocal setting); the
// near limit from the sensor is v + f (w + f) / (w + g). False when no focus reaches that far
// limit (the square root of a negative number).
struct SensorFrame {
    double lensToSensor;  // v
    double focusFromLens;
    double focusFromSensor;
    double nearFromSensor;
    double farFromSensor;
};
bool SensorFrameForFar(double farFromSensor, double focalLength, double fNumberTimesCoc,
                       SensorFrame& frame);
