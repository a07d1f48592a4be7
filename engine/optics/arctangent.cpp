#include "arctangent.h"

namespace {

constexpr double HALF_PI = 1.5707963267948966;  // the double nearest to pi / 2

// atan(k / 16) for k = 0 to 16, each the double nearest to the true value.
constexpr double ATAN_OF_SIXTEENTHS[17] = {
    0.0,
    0.06241880999595735,
    0.12435499454676144,
    0.18534794999569476,
    0.24497866312686414,
    0.3028848683749714,
    0.35877067027057225,
    0.4124104415973873,
    0.4636476090008061,
    0.5123894603107377,
    0.5585993153435624,
    0.6022873461349642,
    0.6435011087932844,
    0.6823165548747481,
    0.7188299996216245,
    0.7531512809621944,
    0.7853981633974483,
};

// atan(t) for |t| <= 1/32 by its series t - t^3/3 + t^5/5 - ...: the terms after t^13/13
// are below 2^-60 of t.
double SmallArctangent(double t) {
    const double z = t * t;
    const double series =
        -1.0 / 3 + z * (1.0 / 5 + z * (-1.0 / 7 + z * (1.0 / 9 + z * (-1.0 / 11 + z * (1.0 / 13)))));
    return t + t * (z * series);
}

// atan(x) for 0 <= x <= 1: atan(c) + atan((x - c) / (1 + x c)) with c the nearest sixteenth,
// so that the second argument lies within 1/32. x - c is exact (the two lie within a factor
// of two of each other, or c is 0).
double ArctangentUpToOne(double x) {
    const int k = static_cast<int>(x * 16 + 0.5);
    const double c = k / 16.0;
    return ATAN_OF_SIXTEENTHS[k] + SmallArctangent((x - c) / (1 + x * c));
}

}  // namespace

double Arctangent(double x) {
    if (x != x) return x;  // NaN
    if (x < 0) return -Arctangent(-x);
    if (x <= 1) return ArctangentUpToOne(x);
    return HALF_PI - ArctangentUpToOne(1 / x);  // 1 / infinity is 0: pi / 2
}
