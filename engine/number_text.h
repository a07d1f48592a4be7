// Text of doubles as the printf conversions "%g" and "%.Nf" define it, with two rules fixed
// whatever the C library or the user's regional settings say:
//  - digits come from the exact stored value, and a value exactly halfway between two results
//    rounds away from zero (12.5 -> "13", 0.25 -> "0.3"); 0.35 is stored below the tie -> "0.3";
//  - the decimal separator is always '.', with no grouping, no padding and no plus sign.
// Infinities read "inf"/"-inf" and NaNs "nan"/"-nan" (by the sign bit), as C's printf writes them.
#pragma once

#include <cstddef>
#include <string>

// "%g": six significant digits, trailing zeros dropped, exponent form ("1.23457e+06", "1e-05")
// when the decimal exponent is below -4 or at least 6.
std::string FormatGeneral(double value);
void AppendGeneral(std::string& out, double value);

// "%.Nf" for N = decimals (0 or more): "%.0f" of 12.5 is "13", "%.1f" of -0.0 is "-0.0".
std::string FormatFixed(double value, int decimals);
void AppendFixed(std::string& out, double value, int decimals);

// The fast form of "%.Nf" for a value of magnitude below 2^53 (or a NaN or infinity) with 0 to
// SMALL_FIXED_MAX_DECIMALS decimals (every distance of a chart): the same text as FormatFixed,
// written at `out`, which has room for SMALL_FIXED_TEXT_MAX characters. Returns the end of the
// text. Other values must go through AppendFixed.
inline constexpr int SMALL_FIXED_MAX_DECIMALS = 3;
inline constexpr std::size_t SMALL_FIXED_TEXT_MAX = 21;  // "-9007199254740992.000"
char* WriteSmallFixed(char* out, double value, int decimals);
