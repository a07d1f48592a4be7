/*
 * Converts focus distances between lens and sensor origins, and solves for the focus when the
 * sharp zone itself is given from the sensor. Both solvers work on w, the lens's travel beyond its
 * infinity place, and derive the other distances from it once it is found. They report an
 * unreachable range through their result, so callers must test that before using the numbers.
 */
#include "sensor_plane.h"

#include <cmath>

namespace {

constexpr double INFINITE = HUGE_VAL;
constexpr int NEWTON_STEPS_MAX = 200;

}  // namespace

double ShortestFocusFromSensor(double focalLength) { return 4 * focalLength; }

double LensToSensor(double focusFromLens, double focalLength) {
    // Taken apart because infinity over infinity would give NaN.
    if (std::isinf(focusFromLens)) return focalLength;
    return focusFromLens * focalLength / (focusFromLens - focalLength);
}

double FocusFromLens(double focusFromSensor, double focalLength) {
    if (std::isinf(focusFromSensor)) return INFINITE;
    const double d = focusFromSensor;
    double discriminant = d * d - 4 * d * focalLength;
    // At D = 4 f the root is 0 and the focus 2 f. A distance under 4 f is not reported here;
    // SensorFocusProblem does that.
    if (discriminant < 0) discriminant = 0;  // at 4 f within rounding
    return (d + std::sqrt(discriminant)) / 2;
}

double HyperfocalFromSensor(double hyperfocal, double focalLength) {
    return hyperfocal + LensToSensor(hyperfocal, focalLength);
}

double HyperfocalNearFromSensor(double hyperfocal, double focalLength) {
    return hyperfocal / 2 + LensToSensor(hyperfocal, focalLength);
}

double Magnification(double focusFromLens, double focalLength) {
    if (std::isinf(focusFromLens)) return 0;
    return focalLength / (focusFromLens - focalLength);
}

double EffectiveFNumber(double fNumber, double magnification) {
    return fNumber * (1 + magnification);
}

SensorFocusSolution SolveSensorFocus(double nearFromSensor, double farFromSensor,
                                     double focalLength) {
    SensorFocusSolution solution;
    const double f = focalLength;
    const double a1 = nearFromSensor - f;
    double w = 0;
    double g = 0;
    if (std::isinf(farFromSensor)) {
        // w^2 - (A' - f/2) w + f^2/2 = 0, the smaller root in the form without cancellation.
        const double half = (a1 - f / 2) / 2;
        // With f = 1 and near = 3: a1 = 2, half = 0.75, discriminant = 0.0625, so w = 0.5 / (0.75
        // + 0.25) = 0.5 and the focus is 3 from the lens.
        const double discriminant = half * half - f * f / 2;
        if (!(half > 0) || discriminant < 0) return solution;
        w = (f * f / 2) / (half + std::sqrt(discriminant));
        g = w;
    } else {
        const double b1 = farFromSensor - f;
        const double sum = a1 + b1;
        const double p2 = sum - f;
        const double p1 = a1 * b1 - f * sum / 2 + f * f;
        const double p0 = f * f * sum / 2;
        const auto cubic = [&](double x) { return ((x - p2) * x + p1) * x - p0; };
        const auto slope = [&](double x) { return (3 * x - 2 * p2) * x + p1; };
        // The first turning point: the smaller root of 3 x^2 - 2 p2 x + p1 = 0.
        const double discriminant = p2 * p2 - 3 * p1;
        // p1 is the slope at w = 0; unless it is positive the cubic does not rise from its
        // negative start.
        if (!(p1 > 0) || discriminant < 0) return solution;
        const double turning = p1 / (p2 + std::sqrt(discriminant));
        // Still below zero at its first peak, the cubic has no root that Newton's steps could
        // reach from 0.
        if (cubic(turning) < 0) return solution;
        for (int step = 0; step < NEWTON_STEPS_MAX; ++step) {
            const double next = w - cubic(w) / slope(w);
            // Rounding ends the climb: once a step no longer raises w, the root is as close as
            // doubles allow. The negated test also stops on NaN.
            if (!(next > w) || next > turning) break;
            w = next;
        }
        g = (b1 - a1) * w / (sum - 2 * w);
    }
    // Equal near and far limits give g = 0 and are refused here, as is NaN.
    if (!(w > 0) || !(g > 0)) return solution;
    solution.found = true;
    solution.lensToSensor = w + f;
    solution.focusFromLens = f + f * f / w;
    solution.nearFromLens = nearFromSensor - solution.lensToSensor;
    solution.farFromLens = std::isinf(farFromSensor) ? INFINITE
                                                     : farFromSensor - solution.lensToSensor;
    solution.fNumberTimesCoc = g;
    return solution;
}

bool SensorFrameForFar(double farFromSensor, double focalLength, double fNumberTimesCoc,
                       SensorFrame& frame) {
    const double f = focalLength;
    const double g = fNumberTimesCoc;
    double w = g;
    if (!std::isinf(farFromSensor)) {
        const double b1 = farFromSensor - f;
        const double half = (b1 + g - f) / 2;
        const double product = b1 * g + f * f;
        const double discriminant = half * half - product;
        if (!(half > 0) || discriminant < 0) return false;
        // The product of the roots over the larger one gives the smaller without subtracting
        // nearly equal numbers.
        w = product / (half + std::sqrt(discriminant));
    }
    // The frame is written only on success. With f = 1, g = 0.5 and far infinite, w = 0.5, the
    // focus is 3 from the lens and the near limit 1.5 + 1.5 / 1 = 3 from the sensor, matching
    // SolveSensorFocus.
    frame.lensToSensor = w + f;
    frame.focusFromLens = f + f * f / w;
    frame.focusFromSensor = frame.focusFromLens + frame.lensToSensor;
    frame.nearFromSensor = frame.lensToSensor + f * (w + f) / (w + g);
    frame.farFromSensor = farFromSensor;
    return true;
}
