// Numbers as a user types them into an option: decimal, with a point, a number as a whole, read
// as the dialog reads a typed number (TextToDouble), with the spaces around it dropped (a
// no-break space is one); a wrong one refused with the likely fix. The two lengths, the focal
// length and the circle of confusion, with their ranges, and the ranges of typed f-numbers and
// distances, which every command and the web page share.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// The ranges of the two lengths, wide enough for every real lens and camera. A circle of
// confusion above the dialog's threshold (COC_CONFIRM_THRESHOLD_MM, 0.1 mm) and up to COC_MAX_MM
// is asked about.
inline constexpr double FOCAL_LENGTH_MIN_MM = 1;
inline constexpr double FOCAL_LENGTH_MAX_MM = 10000;
inline constexpr double COC_MIN_MM = 0.0005;
inline constexpr double COC_MAX_MM = 1;
// The same ranges as text, for help texts and messages.
inline constexpr const char FOCAL_LENGTH_RANGE_TEXT[] = "1 to 10000 mm";
inline constexpr const char COC_RANGE_TEXT[] = "0.0005 to 1 mm";
inline constexpr const char COC_CONFIRM_TEXT[] = "0.1 mm";

// Typed f-numbers: from f/0.5 (the fastest any lens in air can be) to f/1024 (pinholes).
inline constexpr double MIN_TYPED_F_NUMBER = 0.5;
inline constexpr double MAX_TYPED_F_NUMBER = 1024;
// Typed distances, in the chart's or answer's unit (feet or metres): above 0, at most a million.
inline constexpr double MAX_TYPED_DISTANCE = 1e6;

// A focal length or circle of confusion in millimetres (a circle of confusion, typed alone, also
// with a decimal comma; focal lengths are a list, whose only value, `listOfOne`, takes a decimal
// comma as ListValueAsPoint says): a number as a whole, which may end in
// "mm" (any case), within its range; else nothing, with the message in `problem` ("'0.1' is
// below 1 mm, shorter than any lens: use 1 to 10000 mm (24 35 50)").
std::optional<double> ReadFocalLength(std::string_view text, bool listOfOne,
                                      std::string& problem);
std::optional<double> ReadCircleOfConfusion(std::string_view text, std::string& problem);

// The number a text stands for, read strictly as above (decimal only); on failure `problem`
// (when given) says why, e.g. "'50.5.5' is not a number: '50.5' is followed by '.5'", or for
// hexadecimal "'0x10' is not a number: write it in decimal digits (16)".
std::optional<double> ReadStrictNumber(std::string_view text, std::string* problem = nullptr);

// The text of a number typed alone with a decimal comma ("2,8", as many regional settings write
// it) with a point in its place ("2.8"): one comma, no point, and a number as a whole once
// replaced; any other text as it is. Every option that takes one number reads its text through
// it; a list keeps the point, since its values are apart by commas.
std::string DecimalCommaAsPoint(std::string_view text);

// The one rule of a decimal comma in a list (focal lengths, f-numbers, distances): a list that
// holds one value alone takes a decimal comma with one digit after it ("2,8", "3,5", "24,5"), as
// a photographer writes an f-number or a distance; any other comma between digits ("8,11",
// "2,8" beside another value) may part two values as well as a decimal, and is refused with both
// fixes. `alone`: the value is the list's only one. Any other text as it is.
std::string ListValueAsPoint(std::string_view text, bool alone);

// A number typed alone (DecimalCommaAsPoint) read as ReadStrictNumber reads it, with nothing after it, not even "mm": a unit or a
// word after the number is refused with the number alone as the fix, `unitRule` saying what the
// number is in ("distances are in metres": "'2m' is not a number: distances are in metres,
// written as the number alone (2)").
std::optional<double> ReadBareNumber(std::string_view text, std::string_view unitRule,
                                     std::string& problem);
// As ReadBareNumber, and above zero and finite ("'0' is not above zero", "'1e999' is too large").
std::optional<double> ReadPositiveNumber(std::string_view text, std::string_view unitRule,
                                         std::string& problem);
