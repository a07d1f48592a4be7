// Depth-of-field arithmetic in feet (or in metres: the formulas hold in any one unit). Every step
// is one IEEE double operation in a fixed order (the build forbids contraction into fused
// multiply-adds), so the results are the same bits on every platform, which matters where a
// printed value sits next to a rounding boundary.
#pragma once

// Millimetres per foot: the double product 25.4 * 12, one unit in the last place below the double
// nearest to 304.8. The last bit shows in printed charts, so it is spelled out exactly.
inline constexpr double MM_PER_FOOT = 0x1.30CCCCCCCCCCCp+8;  // 304.79999999999995

// Near and far limit of acceptable sharpness for one chart cell, in feet: the Windows chart's
// unit, which the fields' names keep. A chart in metres fills them in metres (the formulas hold
// in any one unit); the answers read them at once into a SharpZone (focus_settings.h), whose
// names say no unit. A negative or infinite far limit means sharpness reaches to infinity;
// nothing here is range-checked.
struct FocusLimits {
    double nearLimitFt;
    double farLimitFt;
};

// A length in millimetres as feet: a true division, never a multiplication by a reciprocal.
double MillimetresToFeet(double lengthMm);

// A length in millimetres as metres: a true division by 1000. (Multiplying by 0.001, which is
// not exactly a thousandth, gives a different last bit for many lengths, 9 mm among them.)
inline constexpr double MM_PER_METRE = 1000;
double MillimetresToMetres(double lengthMm);

// Hyperfocal distance f*f / (N*coc) + f, all lengths in feet.
double ComputeHyperfocal(double focalLengthFt, double circleOfConfusionFt, double fNumber);

// Near and far limits D*f*f / (f*f +- N*coc*(D - f)) for a subject at distanceFt.
FocusLimits ComputeFocusLimits(double focalLengthFt, double circleOfConfusionFt, double fNumber,
                               double distanceFt);
