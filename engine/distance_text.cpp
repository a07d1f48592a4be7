#include "distance_text.h"

#include "number_text.h"

std::string FormatDistance(double distanceFt, bool wideCeiling) {
    const double ceilingFt = wideCeiling ? WIDE_CEILING_FT : NARROW_CEILING_FT;
    // Negative zero is not below zero; minus infinity fails the first test, plus infinity the
    // second. A NaN fails all three comparisons and gets the one-decimal form.
    if (distanceFt < 0.0 || distanceFt >= ceilingFt) return "inf";
    if (distanceFt > ONE_DECIMAL_LIMIT_FT) return FormatFixed(distanceFt, 0);
    return FormatFixed(distanceFt, 1);
}

std::string FormatFocusLimits(double nearLimitFt, double farLimitFt) {
    std::string text = FormatDistance(nearLimitFt, false);
    text.push_back('-');
    text += FormatDistance(farLimitFt, false);
    return text;
}
