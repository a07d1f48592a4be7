/*
 * Derives a circle of confusion from the pixel pitch and compares it with the Airy disk, which
 * grows in proportion to the f-number.
 */
#include "diffraction.h"

#include <cmath>

#include "number_text.h"

namespace {

constexpr double PIXELS_PER_MEGAPIXEL = 1e6;
constexpr double MICROMETRES_PER_MM = 1000;

}  // namespace

double PixelPitchMm(double sensorWidthMm, double sensorHeightMm, double megapixels) {
    const double area = sensorWidthMm * sensorHeightMm;
    const double pixels = megapixels * PIXELS_PER_MEGAPIXEL;
    const double pixelArea = area / pixels;
    // Takes pixels as square: 36 x 24 mm at 24 megapixels gives 0.000036 mm2 each, so a 0.006 mm
    // pitch.
    return std::sqrt(pixelArea);
}

double MicrometresToMillimetres(double lengthUm) { return lengthUm / MICROMETRES_PER_MM; }

double PixelCircleOfConfusionMm(double pixelPitchMm) { return 2 * pixelPitchMm; }

double AiryDiskMm(double fNumber) { return AIRY_DIAMETER_PER_F_NUMBER_MM * fNumber; }

double DiffractionLimitFNumber(double circleOfConfusionMm) {
    return circleOfConfusionMm / AIRY_DIAMETER_PER_F_NUMBER_MM;
}

bool DiffractionTakesOver(double fNumber, double circleOfConfusionMm) {
    const double airyMm = AiryDiskMm(fNumber);
    // A tie counts as not taken over, even where rounding leaves the Airy disk a last bit larger.
    return airyMm > circleOfConfusionMm && !WithinRoundingNoise(airyMm, circleOfConfusionMm);
}
