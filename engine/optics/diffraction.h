// A circle of confusion from the sensor's pixels, and when diffraction takes over: the Airy
// disk's diameter at an f-number against the circle of confusion. Lengths behind the lens, in
// mm. The same rules as the chart's arithmetic: every step is one IEEE double operation in a
// fixed order, so every build gives the same bits. Uses no exceptions.
#pragma once

// Light's wavelength for diffraction, 0.55 um (mid green), in mm.
inline constexpr double DIFFRACTION_WAVELENGTH_MM = 0.00055;
// The Airy disk's diameter for f/1 in mm: the double product 2.44 * DIFFRACTION_WAVELENGTH_MM.
inline constexpr double AIRY_DIAMETER_PER_F_NUMBER_MM = 2.44 * DIFFRACTION_WAVELENGTH_MM;

// Pixel pitch in mm of a sensor width x height mm with that many megapixels:
// sqrt((width * height) / (megapixels * 1e6)).
double PixelPitchMm(double sensorWidthMm, double sensorHeightMm, double megapixels);
// A pixel pitch typed in micrometres, in mm (a true division by 1000).
double MicrometresToMillimetres(double lengthUm);
// The circle of confusion that a pixel-sharp picture asks for: two pixel pitches.
double PixelCircleOfConfusionMm(double pixelPitchMm);

// The Airy disk's diameter in mm at an f-number: AIRY_DIAMETER_PER_F_NUMBER_MM * N.
double AiryDiskMm(double fNumber);
// The f-number whose Airy disk equals the circle of confusion: coc / AIRY_DIAMETER_PER_F_NUMBER_MM.
double DiffractionLimitFNumber(double circleOfConfusionMm);
// Diffraction takes over: the Airy disk at the f-number is larger than the circle of confusion,
// and not equal to it but for rounding noise (WithinRoundingNoise).
bool DiffractionTakesOver(double fNumber, double circleOfConfusionMm);
