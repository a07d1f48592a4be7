/*
 * Turns a print into the sharpness it asks of the sensor. A typed size is first sought among the
 * named papers and only then read as two sides; either way it becomes a pair of millimetre
 * lengths. The circle of confusion is worked out on the paper, from acuity and viewing distance,
 * and then divided by the enlargement to bring it back to the sensor. Nothing is kept between
 * calls.
 */
#include "print_circle.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "text_to_double.h"
#include "typed_sizes.h"
#include "typed_text.h"

namespace {

struct NamedPrint {
    std::string_view name;
    PrintSize size;
};
// Names must be in lower case here, because SameLetters folds only the typed text. PrintNames
// lists them in this order.
constexpr NamedPrint NAMED_PRINTS[] = {
    {"a4", {210, 297}},
    {"a3", {297, 420}},
    {"a2", {420, 594}},
    {"letter", {8.5 * MM_PER_INCH, 11 * MM_PER_INCH}},
};

// Folds only ASCII A to Z, so the result does not depend on the locale; `lowerCase` is compared as
// it stands.
bool SameLetters(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

}  // namespace

PrintSizeReading ReadPrintSize(std::string_view typed) {
    PrintSizeReading reading;
    const std::string_view text = TrimmedOptionText(typed);
    for (const NamedPrint& named : NAMED_PRINTS) {
        if (SameLetters(text, named.name)) {
            reading.size = named.size;
            return reading;
        }
    }
    std::string problem;
    const std::optional<TypedSides> sides = ReadTypedSides(text, problem);
    // Sides that were read but overflowed to infinity are refused with the same message as
    // unreadable text.
    if (sides && std::isfinite(sides->firstMm) && std::isfinite(sides->secondMm)) {
        reading.size = PrintSize{sides->firstMm, sides->secondMm};
        return reading;
    }
    reading.problem = "the print size " + QuotedOptionText(typed) +
                      " is not a4, a3, a2, letter or two sides WxH in mm (200x300), cm "
                      "(50x70cm) or inches (8x10in), each above 0";
    return reading;
}

std::vector<std::string_view> PrintNames() {
    // The views point at string literals, so they stay valid after the vector is gone.
    std::vector<std::string_view> names;
    for (const NamedPrint& named : NAMED_PRINTS) names.push_back(named.name);
    return names;
}

double PrintDiagonalMm(const PrintSize& print) {
    return std::hypot(print.widthMm, print.heightMm);
}

double DefaultViewingDistanceMm(const PrintSize& print) {
    return std::max(PrintDiagonalMm(print), NEAR_VIEWING_DISTANCE_MM);
}

double PrintEnlargement(const PrintSize& print, double sensorWidthMm, double sensorHeightMm) {
    // Sorting both pairs of sides makes a portrait print of a landscape sensor give the same
    // result as a landscape one.
    const double printLong = std::max(print.widthMm, print.heightMm);
    const double printShort = std::min(print.widthMm, print.heightMm);
    const double sensorLong = std::max(sensorWidthMm, sensorHeightMm);
    const double sensorShort = std::min(sensorWidthMm, sensorHeightMm);
    // The larger ratio fills the print: 203.2 x 254 mm from 36 x 24 mm gives max(254 / 36, 203.2 /
    // 24) = max(7.06, 8.47) = 8.47.
    return std::max(printLong / sensorLong, printShort / sensorShort);
}

double PrintCircleOfConfusionMm(const PrintSize& print, double sensorWidthMm,
                                double sensorHeightMm, double viewingDistanceMm,
                                double acuityLpPerMm) {
    // At 5 lp/mm seen from 250 mm this is 0.2 mm on the paper; with an enlargement of 8.47, about
    // 0.0236 mm on the sensor.
    const double onPrint = (1 / acuityLpPerMm) * (viewingDistanceMm / NEAR_VIEWING_DISTANCE_MM);
    return onPrint / PrintEnlargement(print, sensorWidthMm, sensorHeightMm);
}

std::string PrintCircleOfConfusionFrom(const PrintSize& print, double sensorWidthMm,
                                       double sensorHeightMm, double viewingDistanceMm,
                                       double acuityLpPerMm) {
    return "a print " + FormatGeneral(print.widthMm) + " x " + FormatGeneral(print.heightMm) +
           " mm of " + FormatGeneral(sensorWidthMm) + " x " + FormatGeneral(sensorHeightMm) +
           " mm seen from " + FormatGeneral(viewingDistanceMm) + " mm, " +
           FormatGeneral(acuityLpPerMm) + " lp/mm";
}

