// Depth-of-field arithmetic in feet (or in metres: the formulas hold in any one unit). Every step
// is one IEEE double operation in a fixed order (the build forbids contraction into fused
// multiply-adds), so the results are the same bits on every platform, which matters where a
// printed value sits next to a rounding boundary.
#pragma once

#include "distance_units.h"

// Near and far limit of acceptable sharpness for one chart cell, in feet: the Windows chart's
// unit, which the fields' names keep. A chart in metres fills them in metres (the formulas hold
// in any one unit); the answers read them at once into a SharpZone (focus_settings.h), whose
// names say no unit. A negative or infinite far limit means sharpness reaches to infinity;
// nothing here is range-checked.
struct FocusLimits {
    double nearLimitFt;
    double farLimitFt;
};

// Hyperfocal distance f*f / (N*coc) + f, all lengths in feet.
double ComputeHyperfocal(double focalLengthFt, double circleOfConfusionFt, double fNumber);

// Near and far limits D*f*f / (f*f +- N*coc*(D - f)) for a subject at distanceFt.
FocusLimits ComputeFocusLimits(double focalLengthFt, double circleOfConfusionFt, double fNumber,
                               double distanceFt);
