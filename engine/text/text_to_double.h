// Typed numbers to doubles, as C's strtod reads them in the "C" locale, but the same on every
// platform and whatever the process locale: leading white space is skipped, then the longest
// prefix that forms a number (optional sign; decimal digits with at most one '.', optional
// exponent; "inf", "infinity", "nan", "nan(...)"; hexadecimal "0x1.8p3") is converted to the
// nearest double and the rest is ignored. A text without such a prefix reads as 0; a ',' ends
// the number. Out-of-range values give +-infinity or +-0, as strtod gives them.
#pragma once

#include <cstddef>
#include <string_view>

double TextToDouble(std::string_view text);

// The same reading; `used` is set to the count of characters the number took from the start of
// the text (leading white space and sign included), 0 when the text starts with no number.
double TextToDouble(std::string_view text, std::size_t& used);
