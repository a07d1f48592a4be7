// The arctangent in the engine's own arithmetic. The C libraries of the three builds (glibc,
// mingw-w64's, wasi-libc's) each have an atan of their own, and they part in the last bit for
// some arguments; an angle of view is written as the shortest text that reads back as its
// double, so a last bit would show. This one uses only IEEE additions, multiplications and
// divisions, in a fixed order (the build forbids fused multiply-adds): the same bits everywhere,
// within two units in the last place of the true value.
#pragma once

// atan(x) in radians, for every double: odd, pi/2 at +infinity, NaN for a NaN.
double Arctangent(double x);

// Degrees in a radian: the double nearest to 180 / pi.
inline constexpr double DEGREES_PER_RADIAN = 57.29577951308232;
