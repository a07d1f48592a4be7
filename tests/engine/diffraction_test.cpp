/*
 * Pins the numbers that link sensor size, pixel pitch, circle of confusion and diffraction. Exact
 * comparisons guard results that must keep their very bits, while the f-number limits are checked
 * only to the two decimals given.
 */
#include "diffraction.h"

#include <gtest/gtest.h>

#include <iterator>

#include "sensor_presets.h"

TEST(PixelCircleOfConfusion, TwoPixelPitchesOfTheSensor) {
    // 45 MP on full frame: pitch 4.38 um, circle of confusion 0.00876 mm.
    const SensorPreset* fullFrame = FindSensorPreset("full-frame");
    ASSERT_NE(fullFrame, nullptr);
    // The pitch is the side of a square pixel: sqrt(36 * 24 / 45,000,000) = 0.00438 mm.
    const double pitch = PixelPitchMm(fullFrame->widthMm, fullFrame->heightMm, 45);
    EXPECT_EQ(pitch, 0.0043817804600413289);
    EXPECT_EQ(PixelCircleOfConfusionMm(pitch), 0.0087635609200826577);
    EXPECT_EQ(MicrometresToMillimetres(4.38), 0.00438);
}

TEST(PixelCircleOfConfusion, EveryFormatHasItsSizeAndOnlyDigitalOnesPixels) {
    struct Size {
        const char* name;
        double widthMm;
        double heightMm;
        bool digital;
    };
    const Size sizes[] = {{"compact", 6.17, 4.55, true},    {"one-inch", 13.2, 8.8, true},
                          {"four-thirds", 17.3, 13, true},  {"aps-c-canon", 22.3, 14.9, true},
                          {"aps-c", 23.6, 15.7, true},      {"full-frame", 36, 24, true},
                          {"medium-format", 44, 33, true}, {"6x6", 56, 56, false},
                          {"6x7", 70, 56, false},           {"4x5", 127, 101.6, false}};
    // Comparing the counts makes a preset added without a row here fail, which the lookups by name
    // below could not notice.
    ASSERT_EQ(SensorPresetCount(), static_cast<int>(std::size(sizes)));
    for (const Size& size : sizes) {
        const SensorPreset* preset = FindSensorPreset(size.name);
        ASSERT_NE(preset, nullptr) << size.name;
        EXPECT_EQ(preset->widthMm, size.widthMm) << size.name;
        EXPECT_EQ(preset->heightMm, size.heightMm) << size.name;
        EXPECT_EQ(HasPixels(*preset), size.digital) << size.name;
    }
}

TEST(Diffraction, LimitAndAiryDisk) {
    volatile double factor = 2.44;  // formed at run time, not folded by the compiler
    EXPECT_EQ(AIRY_DIAMETER_PER_F_NUMBER_MM, factor * DIFFRACTION_WAVELENGTH_MM);
    // The limit is the f-number whose Airy disk equals the circle of confusion. One f-number adds
    // about 0.001342 mm, so 0.03 / 0.001342 gives 22.35.
    EXPECT_NEAR(DiffractionLimitFNumber(0.03), 22.35, 0.005);
    EXPECT_NEAR(DiffractionLimitFNumber(0.02), 14.90, 0.005);
    EXPECT_EQ(AiryDiskMm(16), AIRY_DIAMETER_PER_F_NUMBER_MM * 16);
    // Diffraction takes over past the limit, not at a mark below it.
    EXPECT_FALSE(DiffractionTakesOver(22, 0.03));
    // At f/25 the disk is about 0.0336 mm, wider than 0.03; at f/22 it is 0.0295 and still fits.
    EXPECT_TRUE(DiffractionTakesOver(25, 0.03));
    EXPECT_TRUE(DiffractionTakesOver(16, 0.02));
}
