#include "distance_text.h"

#include "number_text.h"

void AppendDistance(std::string& out, double distanceFt, bool wideCeiling) {
    const double ceilingFt = wideCeiling ? WIDE_CEILING_FT : NARROW_CEILING_FT;
    // Negative zero is not below zero; minus infinity fails the first test, plus infinity the
    // second. A NaN fails all three comparisons and gets the one-decimal form.
    if (distanceFt < 0.0 || distanceFt >= ceilingFt) {
        out += "inf";
    } else if (distanceFt > ONE_DECIMAL_LIMIT_FT) {
        AppendFixed(out, distanceFt, 0);
    } else {
        AppendFixed(out, distanceFt, 1);
    }
}

std::string FormatDistance(double distanceFt, bool wideCeiling) {
    std::string text;
    AppendDistance(text, distanceFt, wideCeiling);
    return text;
}

void AppendFocusLimits(std::string& out, double nearLimitFt, double farLimitFt) {
    AppendDistance(out, nearLimitFt, false);
    out.push_back('-');
    AppendDistance(out, farLimitFt, false);
}

std::string FormatFocusLimits(double nearLimitFt, double farLimitFt) {
    std::string text;
    AppendFocusLimits(text, nearLimitFt, farLimitFt);
    return text;
}
