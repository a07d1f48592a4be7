#include "dof_formulas.h"

double ComputeHyperfocal(double focalLengthFt, double circleOfConfusionFt, double fNumber) {
    const double f2 = focalLengthFt * focalLengthFt;
    const double k = fNumber * circleOfConfusionFt;
    double h = f2 / k;
    h = h + focalLengthFt;
    return h;
}

FocusLimits ComputeFocusLimits(double focalLengthFt, double circleOfConfusionFt, double fNumber,
                               double distanceFt) {
    const double f2 = focalLengthFt * focalLengthFt;
    const double d = distanceFt - focalLengthFt;
    const double k = fNumber * circleOfConfusionFt;
    const double t = k * d;
    // (D * f) * f, not D * (f * f): the two groupings can differ in the last bit.
    double m = distanceFt * focalLengthFt;
    m = m * focalLengthFt;
    FocusLimits limits;
    limits.nearLimitFt = m / (f2 + t);
    limits.farLimitFt = m / (f2 - t);
    return limits;
}
