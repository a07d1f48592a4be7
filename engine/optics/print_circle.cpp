#include "print_circle.h"

#include <algorithm>
#include <cmath>

#include "number_text.h"
#include "text_to_double.h"

namespace {

struct NamedPrint {
    std::string_view name;
    PrintSize size;
};
constexpr NamedPrint NAMED_PRINTS[] = {
    {"a4", {210, 297}},
    {"a3", {297, 420}},
    {"a2", {420, 594}},
    {"letter", {8.5 * MM_PER_INCH, 11 * MM_PER_INCH}},
};

constexpr std::string_view SPACES = " \t";
constexpr std::string_view TIMES_SIGN = "\xC3\x97";  // U+00D7 in UTF-8

std::string_view Trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(SPACES);
    if (first == std::string_view::npos) return {};
    return text.substr(first, text.find_last_not_of(SPACES) - first + 1);
}

bool SameLetters(std::string_view text, std::string_view lowerCase) {
    if (text.size() != lowerCase.size()) return false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != lowerCase[i]) return false;
    }
    return true;
}

// A side's length: the whole text a number, positive and finite.
std::optional<double> ReadSide(std::string_view text) {
    text = Trimmed(text);
    if (text.empty()) return std::nullopt;
    std::size_t used = 0;
    const double value = TextToDouble(text, used);
    if (used != text.size() || !std::isfinite(value) || !(value > 0)) return std::nullopt;
    return value;
}

}  // namespace

PrintSizeReading ReadPrintSize(std::string_view typed) {
    PrintSizeReading reading;
    std::string_view text = Trimmed(typed);
    for (const NamedPrint& named : NAMED_PRINTS) {
        if (SameLetters(text, named.name)) {
            reading.size = named.size;
            return reading;
        }
    }
    const std::string problem = "the print size '" + std::string(typed) +
                                "' is not a4, a3, a2, letter or two sides WxH in mm "
                                "(200x300) or inches (8x10in), each above 0";
    double scale = 1;
    if (text.size() > 2 && SameLetters(text.substr(text.size() - 2), "in")) {
        scale = MM_PER_INCH;
        text.remove_suffix(2);
    }
    std::size_t cross = text.find_first_of("xX");
    std::size_t crossLength = 1;
    if (cross == std::string_view::npos) {
        cross = text.find(TIMES_SIGN);
        crossLength = TIMES_SIGN.size();
    }
    if (cross == std::string_view::npos) {
        reading.problem = problem;
        return reading;
    }
    const std::optional<double> width = ReadSide(text.substr(0, cross));
    const std::optional<double> height = ReadSide(text.substr(cross + crossLength));
    if (!width || !height || !std::isfinite(*width * scale) || !std::isfinite(*height * scale)) {
        reading.problem = problem;
        return reading;
    }
    reading.size = PrintSize{*width * scale, *height * scale};
    return reading;
}

double PrintDiagonalMm(const PrintSize& print) {
    return std::hypot(print.widthMm, print.heightMm);
}

double DefaultViewingDistanceMm(const PrintSize& print) {
    return std::max(PrintDiagonalMm(print), NEAR_VIEWING_DISTANCE_MM);
}

double PrintEnlargement(const PrintSize& print, double sensorWidthMm, double sensorHeightMm) {
    const double printLong = std::max(print.widthMm, print.heightMm);
    const double printShort = std::min(print.widthMm, print.heightMm);
    const double sensorLong = std::max(sensorWidthMm, sensorHeightMm);
    const double sensorShort = std::min(sensorWidthMm, sensorHeightMm);
    return std::max(printLong / sensorLong, printShort / sensorShort);
}

double PrintCircleOfConfusionMm(const PrintSize& print, double sensorWidthMm,
                                double sensorHeightMm, double viewingDistanceMm,
                                double acuityLpPerMm) {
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

