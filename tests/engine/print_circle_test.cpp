#include "print_circle.h"

#include <gtest/gtest.h>

#include <string>

TEST(PrintCircle, FullFramePrintedEightByTenSeenAt250Mm) {
    // 203.2 x 254 mm: the shorter sides set the enlargement, 203.2 / 24 = 8.467; 0.2 / 8.467.
    const PrintSizeReading print = ReadPrintSize("8x10in");
    ASSERT_TRUE(print.size);
    EXPECT_EQ(print.size->widthMm, 203.2);
    EXPECT_EQ(print.size->heightMm, 254);
    EXPECT_NEAR(PrintEnlargement(*print.size, 36, 24), 8.4667, 0.00005);
    EXPECT_NEAR(PrintCircleOfConfusionMm(*print.size, 36, 24, 250, 5), 0.0236, 0.00005);
    // Sides in either order, the sensor in either order: the same circle.
    EXPECT_EQ(PrintCircleOfConfusionMm({254, 203.2}, 24, 36, 250, 5),
              PrintCircleOfConfusionMm(*print.size, 36, 24, 250, 5));
    EXPECT_NEAR(DefaultViewingDistanceMm(*print.size), 325.28, 0.005);
}

TEST(PrintCircle, TheViewingDistanceDefaultsToTheDiagonalNotUnder250Mm) {
    const PrintSize a2 = *ReadPrintSize("A2").size;
    EXPECT_NEAR(DefaultViewingDistanceMm(a2), 727.49, 0.005);
    // A2 from full frame at its diagonal: the shorter sides set E = 420 / 24 = 17.5 (the
    // longer ones would give 16.5), c = 0.2 x 2.91 / 17.5.
    EXPECT_NEAR(PrintCircleOfConfusionMm(a2, 36, 24, DefaultViewingDistanceMm(a2), 5), 0.03326,
                0.000005);
    // A postcard's diagonal is under 250 mm.
    EXPECT_EQ(DefaultViewingDistanceMm({100, 150}), 250);
    // Sharper eyes ask for a smaller circle.
    EXPECT_EQ(PrintCircleOfConfusionMm(a2, 36, 24, 500, 10),
              PrintCircleOfConfusionMm(a2, 36, 24, 500, 5) / 2);
}

TEST(PrintCircle, PrintSizesAsTyped) {
    struct Case {
        const char* text;
        double widthMm;  // 0: refused
        double heightMm;
    };
    const Case cases[] = {
        {"a4", 210, 297},       {" A3 ", 297, 420},        {"letter", 215.9, 279.4},
        {"LETTER", 215.9, 279.4}, {"200x300", 200, 300},   {"200 X 300", 200, 300},
        {"8x10in", 203.2, 254}, {"8 x 10 IN", 203.2, 254}, {"4\xC3\x97" "6in", 101.6, 152.4},
        {"13x18", 13, 18},      {"0x10", 0, 0},            {"-8x10in", 0, 0},
        {"8x", 0, 0},           {"x10", 0, 0},             {"8x10cm", 80, 100},
        {"a5", 0, 0},           {"", 0, 0},                {"inf x 10", 0, 0},
        {"nanx10", 0, 0},       {"8,5x11in", 215.9, 279.4}, {"1e308x1e308in", 0, 0},
        // As a sensor's size is typed: a no-break space around it, a decimal comma, mm after.
        {"a4\u00a0", 210, 297}, {"\u2003200,5x300", 200.5, 300}, {"200x300mm", 200, 300},
        {"200mm x 300mm", 200, 300}, {"50x70cm", 500, 700}, {"50mmx70cm", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const PrintSizeReading reading = ReadPrintSize(c.text);
        if (c.widthMm == 0) {
            EXPECT_FALSE(reading.size);
            EXPECT_EQ(reading.problem, std::string("the print size '") + c.text +
                                           "' is not a4, a3, a2, letter or two sides WxH in "
                                           "mm (200x300), cm (50x70cm) or inches (8x10in), each "
                                           "above 0");
            continue;
        }
        ASSERT_TRUE(reading.size);
        EXPECT_EQ(reading.problem, "");
        EXPECT_NEAR(reading.size->widthMm, c.widthMm, 1e-12);
        EXPECT_NEAR(reading.size->heightMm, c.heightMm, 1e-12);
    }
    // The text in the message is escaped as in every other message.
    EXPECT_EQ(ReadPrintSize("a4\x1b[2J\n").problem,
              "the print size 'a4\\u001b[2J\\u000a' is not a4, a3, a2, letter or two sides WxH in mm "
              "(200x300), cm (50x70cm) or inches (8x10in), each above 0");
}
