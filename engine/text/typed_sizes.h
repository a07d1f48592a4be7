// Two sides typed as WxH, the one reading of every size a user types (a sensor's, a print's):
// the same text gives the same sides or the same message whichever option reads it. Uses no
// exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The sides as typed, in millimetres, in the order typed.
struct TypedSides {
    double firstMm = 0;
    double secondMm = 0;
};

// Reads two sides parted by 'x', 'X' or the sign U+00D7 ('×'), with spaces (Unicode's too)
// around them and the whole allowed: each a number read as strictly as a number typed alone
// (ReadStrictNumber, a decimal comma taken: "23,5x15,6", "200,5x300"), in millimetres, "mm"
// allowed after either; or both in centimetres or inches with "cm" or "in" after the whole
// ("50x70cm", "8x10in"); units in any case. "0x10" is a side of 0 and one of 10, never
// hexadecimal. Each side is positive, and finite in millimetres where it was typed finite (a
// side typed "inf" is the caller's to refuse, in its range); on failure `problem` says why,
// without the whole text: "give two sides parted by an x", "'0' is not above zero".
std::optional<TypedSides> ReadTypedSides(std::string_view text, std::string& problem);
