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

// A value rounded to `significant` significant digits (1 or more) from its exact value, ties
// away from zero, in positional form with the zeros that those digits need kept, but never
// rounding in front of the decimal point: 3 digits give "2.96", "0.0804", "10.0" for 9.996,
// "305" and "12346" for 12345.6. Zero is "0.00". Infinities and NaNs as above.
std::string FormatSignificant(double value, int significant);
void AppendSignificant(std::string& out, double value, int significant);

// Whether a value stands on a mark of the text but for rounding noise: the last bits a chain of
// double operations leaves on a result that is the mark in exact arithmetic (f^2 / (N c) for
// 24 mm, f/8 and 0.03 mm is 2.4 m, computed as 2.4000000000000004). A text that rounds toward
// one side (a distance written never nearer than it is) writes such a value as the mark, and
// carries to the next mark only a value truly beyond it. The noise allowed is a relative 1e-12,
// about 60 times the most such a chain errs by (a dozen roundings of 2^-53 each, plus the 64
// units in the last place, 1.4e-14, a stacking frame's focus may be stepped out), and at least
// 700 times finer than the finest step a figure shows (three significant digits are 1e-3 of the
// distance, an eighth of an inch below 100 feet 1e-4, a whole foot of the farthest hyperfocal
// distance the options allow, 1.3e9 feet, 7.6e-10). Infinities and NaNs are on no mark.
inline constexpr double ROUNDING_NOISE = 1e-12;
bool WithinRoundingNoise(double value, double mark);

// The shortest decimal that reads back as the same double (of several that short, the nearest
// to the value), written as ECMAScript's Number::toString writes a number, which is also valid
// JSON: "50", "0.02", "10466.666666666666", "1.5e-7", "1e+21", "-0" (positional for magnitudes
// from 1e-6 to below 1e21). Infinities and NaNs are written "inf", "-inf", "nan" and "-nan":
// JSON has no text for them, so a JSON writer writes its null itself.
std::string FormatShortest(double value);
void AppendShortest(std::string& out, double value);
