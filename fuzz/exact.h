// Exact arbiters for the fuzz targets, in big-integer arithmetic (GMP) on the exact values of
// doubles and of number texts. They decide the cases where our conversions and the C library's
// differ, so they share no code with either.
#pragma once

#include <string>
#include <string_view>

// Whether `result` is the correct reading of `text` by strtod in the "C" locale: white space
// skipped, the longest number prefix (decimal or hexadecimal, "inf", "infinity", "nan"),
// rounded to the nearest double with ties to even, overflow to infinity and underflow to zero,
// and +0 when there is no number. NaN payloads are not compared. On false, `expected` says what
// the correct reading is.
bool IsCorrectReading(std::string_view text, double result, std::string* expected);

// Whether the double lies exactly halfway between two texts of "%.Nf" (decimals >= 0) or of
// "%g" (decimals < 0): twice its magnitude times the power of ten that moves the last digit
// shown to the units is an odd integer.
bool IsExactTie(double value, int decimals);

// The C library's text of a double: "%g" for decimals < 0, else "%.Nf".
std::string PrintfText(double value, int decimals);

// Whether `text` is the C library's text of the value, or, at an exact tie (where glibc rounds
// to even), the other neighbour of the tie, the one farther from zero.
bool MatchesPrintfRoundingTiesAway(const std::string& text, double value, int decimals);
