#include "distance_text.h"

#include <cmath>
#include <cstring>

#include "number_text.h"

char* WriteDistance(char* out, double distanceFt, bool wideCeiling) {
    const double ceilingFt = wideCeiling ? WIDE_CEILING_FT : NARROW_CEILING_FT;
    // Negative zero is not below zero; minus infinity fails the first test, plus infinity the
    // second. A NaN fails all three comparisons and gets the one-decimal conversion's text.
    if (distanceFt < 0.0 || distanceFt >= ceilingFt) {
        std::memcpy(out, "inf", 3);
        return out + 3;
    }
    // What is left lies in [-0, ceiling), well below 2^53, or is a NaN: the fast form applies.
    return WriteSmallFixed(out, distanceFt, distanceFt > ONE_DECIMAL_LIMIT_FT ? 0 : 1);
}

char* WriteFocusLimits(char* out, double nearLimitFt, double farLimitFt) {
    out = WriteDistance(out, nearLimitFt, false);
    *out++ = '-';
    return WriteDistance(out, farLimitFt, false);
}

std::string FormatDistance(double distanceFt, bool wideCeiling) {
    char text[DISTANCE_TEXT_MAX];
    return std::string(text, WriteDistance(text, distanceFt, wideCeiling));
}

std::string FormatFocusLimits(double nearLimitFt, double farLimitFt) {
    char text[FOCUS_LIMITS_TEXT_MAX];
    return std::string(text, WriteFocusLimits(text, nearLimitFt, farLimitFt));
}

std::string MessageDistance(double distance, DistanceUnits units) {
    if (std::isinf(distance) && distance > 0) return "infinity";
    return FormatGeneral(distance) + (units == DistanceUnits::Metres ? " metres" : " feet");
}
