// The circle of confusion that a print asks for: how large the picture is printed, from how far
// it is seen and how fine the eye tells lines apart there. Plain functions of millimetres, and the
// reading of a typed print size.
//
// The picture fills the print, cropping what does not fit: it is enlarged by
// E = max(print's longer side / sensor's longer side, print's shorter side / sensor's shorter
// side), and c = (1 / LP) x (viewing distance / 250 mm) / E, where LP is the line pairs per
// millimetre that the eye tells apart at 250 mm.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The distance at which the eye's acuity is stated, and the nearest the viewing distance
// defaults to.
inline constexpr double NEAR_VIEWING_DISTANCE_MM = 250;
// The line pairs per millimetre a normal eye tells apart at 250 mm.
inline constexpr double DEFAULT_ACUITY_LP_PER_MM = 5;
inline constexpr double MM_PER_INCH = 25.4;

// A print's sides in mm, in the order typed (width x height); either may be the longer.
struct PrintSize {
    double widthMm;
    double heightMm;
};

// A print size as typed, or why it cannot serve.
struct PrintSizeReading {
    std::optional<PrintSize> size;
    std::string problem;  // empty when read
};

// Reads a print size: a name, a4 (210 x 297 mm), a3 (297 x 420), a2 (420 x 594) or letter
// (8.5 x 11 in), in any case, or two sides "WxH" as every size is typed (ReadTypedSides): in
// millimetres ("200x300", "200,5x300", "200x300mm"), centimetres ("50x70cm") or inches
// ("8x10in"). Spaces around the text (Unicode's too) are ignored.
PrintSizeReading ReadPrintSize(std::string_view text);
// The papers' names that ReadPrintSize takes: a4, a3, a2, letter.
std::vector<std::string_view> PrintNames();

// The print's diagonal in mm.
double PrintDiagonalMm(const PrintSize& print);
// The viewing distance when none is given: the diagonal, but not under 250 mm.
double DefaultViewingDistanceMm(const PrintSize& print);
// The enlargement from a sensor of width x height mm to the print, the picture filling it.
double PrintEnlargement(const PrintSize& print, double sensorWidthMm, double sensorHeightMm);
// The circle of confusion in mm on the sensor for that print, seen from `viewingDistanceMm` by
// an eye that tells `acuityLpPerMm` line pairs per mm apart at 250 mm.
double PrintCircleOfConfusionMm(const PrintSize& print, double sensorWidthMm,
                                double sensorHeightMm, double viewingDistanceMm,
                                double acuityLpPerMm);

// What such a circle of confusion comes from, as the answers say it: "a print 203.2 x 254 mm of
// 36 x 24 mm seen from 250 mm, 5 lp/mm" (each number in its shortest general form, the sides in
// the order typed). Letters, digits, spaces and "." only, so it goes into JSON as it is
// (coc_from_text.h writes it).
std::string PrintCircleOfConfusionFrom(const PrintSize& print, double sensorWidthMm,
                                       double sensorHeightMm, double viewingDistanceMm,
                                       double acuityLpPerMm);
