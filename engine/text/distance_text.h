// The text of computed distances: in the chart, tenths of a foot up to 9.95, whole feet above,
// "inf" for negative distances and for distances at or above the column's ceiling; in messages,
// a distance with its unit's name.
#pragma once

#include <cstddef>
#include <string>

#include "distance_units.h"

// The largest distance written with one decimal: the double nearest to 9.95, just below it,
// so the text passes from "9.9" straight to "10" and never reads "10.0".
inline constexpr double ONE_DECIMAL_LIMIT_FT = 9.95;
// The smallest distance written "inf" in a chart cell (four digits at most).
inline constexpr double NARROW_CEILING_FT = 9999.5;
// The smallest distance written "inf" in the hyperfocal column (five digits at most).
inline constexpr double WIDE_CEILING_FT = 99999.5;

// One distance in feet: "inf" when below zero or at/above the ceiling, else "%.0f" above
// ONE_DECIMAL_LIMIT_FT, else "%.1f" (which is also where a NaN ends up).
std::string FormatDistance(double distanceFt, bool wideCeiling);

// One chart cell: near text, "-", far text, both with the narrow ceiling ("13-inf").
std::string FormatFocusLimits(double nearLimitFt, double farLimitFt);

// The same texts written into a buffer, for the chart writer: at most DISTANCE_TEXT_MAX
// characters for a distance ("99999", "-0.0", "-nan") and FOCUS_LIMITS_TEXT_MAX for a cell.
// Each returns the end of the text it wrote.
inline constexpr std::size_t DISTANCE_TEXT_MAX = 5;
inline constexpr std::size_t FOCUS_LIMITS_TEXT_MAX = 2 * DISTANCE_TEXT_MAX + 1;
char* WriteDistance(char* out, double distanceFt, bool wideCeiling);
char* WriteFocusLimits(char* out, double nearLimitFt, double farLimitFt);

// A distance as messages show it: "%g" and the unit's name ("0.45 metres", "inf feet" never: an
// infinite distance reads "infinity").
std::string MessageDistance(double distance, DistanceUnits units);
