#include "dof_answer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "diffraction.h"
#include "dof_formulas.h"
#include "dof_options.h"
#include "sensor_plane.h"

namespace {

DofOptionTexts Texts(std::vector<std::string> fNumbers, std::vector<std::string> focus,
                     std::string units = "", std::string format = "") {
    DofOptionTexts texts;
    texts.fNumbers = std::move(fNumbers);
    texts.focusDistances = std::move(focus);
    texts.units = std::move(units);
    texts.format = std::move(format);
    return texts;
}

std::string Written(const DofOptionTexts& texts) {
    const DofOptionsResult result = ReadDofOptions(texts);
    EXPECT_TRUE(result.problems.empty()) << result.problems.front().message;
    if (!result.request) return {};
    StringChartSink sink;
    EXPECT_TRUE(WriteDofAnswers(*result.request, sink));
    return sink.text();
}

std::vector<std::string> Problems(const DofOptionTexts& texts) {
    const DofOptionsResult result = ReadDofOptions(texts);
    EXPECT_EQ(result.request.has_value(), result.problems.empty());
    std::vector<std::string> lines;
    for (const DofOptionProblem& problem : result.problems) {
        lines.push_back(std::string(DofOptionFlag(problem.option)) + ": " + problem.message);
    }
    return lines;
}

// The numbers of a JSON text, in order, each read back with strtod; null reads as infinity, true
// as 1 and false as 0.
std::vector<double> JsonNumbers(const std::string& json) {
    std::vector<double> numbers;
    for (std::size_t at = json.find(": "); at != std::string::npos; at = json.find(": ", at)) {
        at += 2;
        if (json.compare(at, 4, "null") == 0) {
            numbers.push_back(HUGE_VAL);
        } else if (json.compare(at, 4, "true") == 0 || json.compare(at, 5, "false") == 0) {
            numbers.push_back(json[at] == 't' ? 1 : 0);
        } else if (json[at] != '"') {
            char* end = nullptr;
            numbers.push_back(std::strtod(json.c_str() + at, &end));
            EXPECT_TRUE(*end == ',' || *end == '\r') << json.substr(at, 30);
        }
    }
    return numbers;
}

}  // namespace

// Values checked by hand: H = f^2 / (N c) + f; near and far D f^2 / (f^2 +- N c (D - f)).
TEST(DofAnswer, HandCheckedValues) {
    // 50 mm, 0.03 mm, f/8: 2500 / 0.24 + 50 = 10,466.67 mm; focused there, the near limit is half
    // of it (to the last bit or two of the formula) and sharpness reaches to infinity.
    const DofAnswer h = ComputeDofAnswer(50, 0.03, 8, 10, DistanceUnits::Metres);
    EXPECT_NEAR(h.hyperfocal, 10.46666666666667, 1e-12);
    EXPECT_EQ(h.hyperfocalNear, h.hyperfocal / 2);
    const DofAnswer there = ComputeDofAnswer(50, 0.03, 8, h.hyperfocal, DistanceUnits::Metres);
    EXPECT_NEAR(there.nearLimit, h.hyperfocal / 2, 2e-15);
    EXPECT_TRUE(std::isinf(there.farLimit) && std::isinf(there.depth) && std::isinf(there.behind));
    EXPECT_EQ(DofFigureText(there, DofFigure::Near, AnswerUnits::Metres),
              DofFigureText(there, DofFigure::HyperfocalNear, AnswerUnits::Metres));
    EXPECT_EQ(DofFigureText(there, DofFigure::Far, AnswerUnits::Metres), "infinity");

    // 85 mm, 0.0166 mm, f/2, focused at 3 m: 2.96 m to 3.04 m, 8.04 cm deep.
    const DofAnswer portrait = ComputeDofAnswer(85, 0.0166, 2, 3, DistanceUnits::Metres);
    EXPECT_NEAR(portrait.nearLimit, 2.9604, 1e-4);
    EXPECT_NEAR(portrait.farLimit, 3.0408, 1e-4);
    EXPECT_NEAR(portrait.depth, 0.0804, 1e-4);
    EXPECT_EQ(portrait.inFront + portrait.nearLimit, 3.0);
    const char* texts[] = {"2.96 m", "3.04 m", "0.0804 m"};
    const DofFigure figures[] = {DofFigure::Near, DofFigure::Far, DofFigure::Depth};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(DofFigureText(portrait, figures[i], AnswerUnits::Metres), texts[i]);
    }

    // 50 mm, 0.018 mm, f/4: 2500 / 0.072 + 50 = 34,772 mm.
    EXPECT_NEAR(ComputeDofAnswer(50, 0.018, 4, 10, DistanceUnits::Metres).hyperfocal, 34.772, 1e-3);
}

// The answer's figures are the chart's doubles: the same conversion and formulas.
TEST(DofAnswer, FiguresAreTheChartsArithmetic) {
    // At 50 ft with 50 mm, 0.02 mm and f/4 the chart has 33.64556416881999-97.29140722291406.
    const DofAnswer answer = ComputeDofAnswer(50, 0.02, 4, 50, DistanceUnits::Feet);
    EXPECT_EQ(answer.nearLimit, 33.64556416881999);
    EXPECT_EQ(answer.farLimit, 97.29140722291406);
    EXPECT_EQ(answer.hyperfocal, 102.69028871391079);
    EXPECT_EQ(answer.depth, answer.farLimit - answer.nearLimit);
    EXPECT_EQ(answer.behind, answer.farLimit - 50);
}

TEST(DofAnswer, FeetAndInchesToTheNearestEighthReducedThenWholeFeet) {
    const struct {
        double feet;
        DistanceRounding rounding;
        const char* text;
    } cases[] = {
        {5 + 2.0 / 12, DistanceRounding::Nearest, "5' 2\""},
        {1.5 + 0.375 / 12, DistanceRounding::Nearest, "1' 6 3/8\""},
        {6 + 7.5 / 12, DistanceRounding::Nearest, "6' 7 1/2\""},
        {0.0625, DistanceRounding::Nearest, "0' 3/4\""},         // reduced from 6/8
        {1.0 / 64, DistanceRounding::Nearest, "0' 1/4\""},       // 3/16 inch exactly: a tie, away from zero
        {1.0 / 192 - 1e-12, DistanceRounding::Nearest, "0' 0\""},
        {5.9995, DistanceRounding::Nearest, "6' 0\""},           // 95.92 eighths: a foot, carried
        {99.999, DistanceRounding::Nearest, "100'"},             // carried to 100: whole feet
        {99.9, DistanceRounding::Nearest, "99' 10 3/4\""},
        {439.4, DistanceRounding::Nearest, "439'"},
        {439.5, DistanceRounding::Nearest, "440'"},
        {32894.8, DistanceRounding::Nearest, "32895'"},
        {1000000, DistanceRounding::Nearest, "1000000'"},
        {HUGE_VAL, DistanceRounding::Nearest, "infinity"},
        // Up never writes a figure on the near side.
        {5.25, DistanceRounding::Up, "5' 3\""},
        {5 + 2.01 / 12, DistanceRounding::Up, "5' 2 1/8\""},
        {439.01, DistanceRounding::Up, "440'"},
        {99.999, DistanceRounding::Up, "100'"},
        // A difference above zero never reads zero: in 64ths below half an eighth.
        {0.4 / 12, DistanceRounding::Difference, "0' 3/8\""},
        {0.05 / 12, DistanceRounding::Difference, "0' 3/64\""},
        {0.0625 / 12 - 1e-12, DistanceRounding::Difference, "0' 1/16\""},
        {0.005 / 12, DistanceRounding::Difference, "< 1/64\""},
        {0, DistanceRounding::Difference, "0' 0\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAnswerDistance(c.feet, AnswerUnits::FeetInches, c.rounding), c.text)
            << c.feet;
    }
    EXPECT_EQ(FormatAnswerDistance(12345.6, AnswerUnits::Feet), "12346 ft");
    EXPECT_EQ(FormatAnswerDistance(0.25, AnswerUnits::Metres), "0.250 m");
}

// Rounded up, a figure read back is at or beyond the distance: the hyperfocal distance as
// written, typed back as the focus, keeps infinity sharp.
TEST(DofAnswer, HyperfocalIsWrittenRoundedUpSoThatFocusingThereReachesInfinity) {
    const struct {
        double distance;
        AnswerUnits units;
        const char* text;
    } cases[] = {
        {2.424, AnswerUnits::Metres, "2.43 m"},
        {2.42, AnswerUnits::Metres, "2.42 m"},
        {9.991, AnswerUnits::Metres, "10.0 m"},
        {99.91, AnswerUnits::Feet, "100 ft"},
        {0.09991, AnswerUnits::Metres, "0.100 m"},
        {12345.2, AnswerUnits::Feet, "12346 ft"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FormatAnswerDistance(c.distance, c.units, DistanceRounding::Up), c.text)
            << c.distance;
    }

    // 100 mm at f/2.8 on full frame, 2.424... m before rounding; and in every unit, a focus at
    // the written figure gives an infinite far limit.
    for (const char* units : {"metres", "feet", "feet-inches"}) {
        for (const char* fNumber : {"1.4", "2.8", "8", "22"}) {
            DofOptionTexts texts = Texts({fNumber}, {"3"}, units);
            texts.focalLengths = {"100"};
            texts.circleOfConfusion = "0.03";
            const DofOptionsResult first = ReadDofOptions(texts);
            ASSERT_TRUE(first.request.has_value());
            const DofAnswer answer = ComputeDofAnswers(*first.request).front();
            std::string written = DofFigureText(answer, DofFigure::Hyperfocal, first.request->units);
            if (written.size() > 3 && written.compare(written.size() - 2, 2, " m") == 0) {
                written.resize(written.size() - 2);
            } else if (written.size() > 3 && written.compare(written.size() - 3, 3, " ft") == 0) {
                written.resize(written.size() - 3);
            }
            texts.focusDistances = {written};
            const DofOptionsResult again = ReadDofOptions(texts);
            ASSERT_TRUE(again.request.has_value()) << written;
            EXPECT_TRUE(std::isinf(ComputeDofAnswers(*again.request).front().farLimit))
                << units << " f/" << fNumber << " at " << written;
        }
    }
}

// Rounded up, a distance that is a figure in exact arithmetic but comes out of the double
// operations a few units in the last place above it is written as that figure; one truly beyond
// the figure, by far less than a step, is still carried to the next.
TEST(DofAnswer, RoundingUpCarriesOnlyWhatLiesBeyondTheFigureNotRoundingNoise) {
    constexpr double INF = HUGE_VAL;
    const struct {
        double focalLengthMm, cocMm, fNumber, focus;
        DistanceUnits units;
        DistanceOrigin from;
        DofFigure figure;
        AnswerUnits shown;
        const char* text;
    } computed[] = {
        // f^2 / (N c) = 576 / 0.24 mm = 2.4 m, computed as 2.4000000000000004.
        {24, 0.03, 8, INF, DistanceUnits::Metres, DistanceOrigin::Lens, DofFigure::Near,
         AnswerUnits::Metres, "2.40 m"},
        // The hyperfocal distance 1600 / 0.32 + 40 mm = 5.04 m, computed as 5.040000000000001.
        {40, 0.016, 20, 25, DistanceUnits::Metres, DistanceOrigin::Lens, DofFigure::Hyperfocal,
         AnswerUnits::Metres, "5.04 m"},
        // 1600 m, computed as 1600.0000000000005: whole metres, not 1601.
        {800, 0.016, 25, INF, DistanceUnits::Metres, DistanceOrigin::Lens, DofFigure::Near,
         AnswerUnits::Metres, "1600 m"},
        // From the sensor: 78.4 mm and the lens 14 mm in front of the sensor, 0.0924 m.
        {14, 0.1, 25, INF, DistanceUnits::Metres, DistanceOrigin::Sensor, DofFigure::Near,
         AnswerUnits::Metres, "0.0924 m"},
        // 3025 / 0.88 + 55 mm = 3492.5 mm, 137.5 inches: 11' 5 1/2", not 11' 5 5/8".
        {55, 0.08, 11, 6, DistanceUnits::Feet, DistanceOrigin::Lens, DofFigure::Hyperfocal,
         AnswerUnits::FeetInches, "11' 5 1/2\""},
        // Truly beyond the figure: 2.424 m, and 15.625 m, half a step past 15.6.
        {24, 0.03, 8, INF, DistanceUnits::Metres, DistanceOrigin::Lens, DofFigure::Hyperfocal,
         AnswerUnits::Metres, "2.43 m"},
        {50, 0.02, 8, INF, DistanceUnits::Metres, DistanceOrigin::Lens, DofFigure::Near,
         AnswerUnits::Metres, "15.7 m"},
    };
    for (const auto& c : computed) {
        const DofAnswer answer =
            ComputeDofAnswer(c.focalLengthMm, c.cocMm, c.fNumber, c.focus, c.units, c.from);
        EXPECT_EQ(DofFigureRounding(answer, c.figure), DistanceRounding::Up);
        EXPECT_EQ(DofFigureText(answer, c.figure, c.shown), c.text)
            << c.focalLengthMm << " mm f/" << c.fNumber << " " << DofFigureName(c.figure);
    }
    // The noise the cases above meet: the double nearest to the figure, and above it.
    EXPECT_EQ(ComputeDofAnswer(24, 0.03, 8, INF, DistanceUnits::Metres).nearLimit,
              std::nextafter(2.4, INF));
    // The hyperfocal distance as written, typed back as the focus, keeps infinity sharp.
    EXPECT_EQ(ComputeDofAnswer(40, 0.016, 20, 5.04, DistanceUnits::Metres).farLimit, INF);
    EXPECT_EQ(ComputeDofAnswer(55, 0.08, 11, 11 + 5.5 / 12, DistanceUnits::Feet).farLimit, INF);

    const struct {
        double distance;
        AnswerUnits units;
        const char* text;
    } written[] = {
        {std::nextafter(2.4, INF), AnswerUnits::Metres, "2.40 m"},
        {2.4 + 2.4 * 1e-9, AnswerUnits::Metres, "2.41 m"},
        {std::nextafter(9.99, INF), AnswerUnits::Metres, "9.99 m"},
        {9.99 + 1e-9, AnswerUnits::Metres, "10.0 m"},
        {std::nextafter(12346.0, INF), AnswerUnits::Feet, "12346 ft"},
        {12346.0001, AnswerUnits::Feet, "12347 ft"},
        // A mark of feet and inches that a double cannot hold: the double nearest to 1' 2"
        // (7 / 6 ft) lies above it; a thousandth of an inch more is carried.
        {1 + 2.0 / 12, AnswerUnits::FeetInches, "1' 2\""},
        {1 + 2.001 / 12, AnswerUnits::FeetInches, "1' 2 1/8\""},
        {std::nextafter(6.0, INF), AnswerUnits::FeetInches, "6' 0\""},
        {6 + 1e-9, AnswerUnits::FeetInches, "6' 1/8\""},
        {std::nextafter(439.0, INF), AnswerUnits::FeetInches, "439'"},
        {439 + 1e-9, AnswerUnits::FeetInches, "440'"},
        {INF, AnswerUnits::Metres, "infinity"},
    };
    for (const auto& c : written) {
        EXPECT_EQ(FormatAnswerDistance(c.distance, c.units, DistanceRounding::Up), c.text)
            << c.distance;
    }
}

// A depth of field of well under an eighth of an inch (a macro lens stopped wide open) still
// reads as a length.
TEST(DofAnswer, DepthOfFieldNeverReadsZeroInFeetAndInches) {
    DofOptionTexts texts = Texts({"1.4"}, {"0.5"}, "feet-inches");
    texts.focalLengths = {"100"};
    texts.circleOfConfusion = "0.005";
    const DofOptionsResult reading = ReadDofOptions(texts);
    ASSERT_TRUE(reading.request.has_value());
    const DofAnswer answer = ComputeDofAnswers(*reading.request).front();
    ASSERT_LT(answer.depth * 12, 1.0 / 16);
    const std::string depth = DofFigureText(answer, DofFigure::Depth, AnswerUnits::FeetInches);
    EXPECT_TRUE(depth == "< 1/64\"" || depth.find("/64\"") != std::string::npos) << depth;
}

TEST(DofAnswer, TextBlocksInLensFNumberFocusOrder) {
    DofOptionTexts texts = Texts({"2", "4"}, {"3", "10"}, "feet-inches");
    texts.focalLengths = {"35", "85"};
    const std::string text = Written(texts);
    std::vector<std::string> titles;
    for (std::size_t at = 0; at < text.size();) {
        const std::size_t end = text.find("\r\n", at);
        const std::string line = text.substr(at, end - at);
        if (line.find(" mm at f/") != std::string::npos) titles.push_back(line);
        at = end + 2;
    }
    EXPECT_EQ(titles, (std::vector<std::string>{
                          "35 mm at f/2, circle of confusion 0.02 mm, focused at 3' 0\"",
                          "35 mm at f/2, circle of confusion 0.02 mm, focused at 10' 0\"",
                          "35 mm at f/4, circle of confusion 0.02 mm, focused at 3' 0\"",
                          "35 mm at f/4, circle of confusion 0.02 mm, focused at 10' 0\"",
                          "85 mm at f/2, circle of confusion 0.02 mm, focused at 3' 0\"",
                          "85 mm at f/2, circle of confusion 0.02 mm, focused at 10' 0\"",
                          "85 mm at f/4, circle of confusion 0.02 mm, focused at 3' 0\"",
                          "85 mm at f/4, circle of confusion 0.02 mm, focused at 10' 0\"",
                      }));
    EXPECT_EQ(Written(Texts({"8"}, {"10"})),
              "50 mm at f/8, circle of confusion 0.02 mm, focused at 10.0 ft\r\n"
              "Near limit:                8.39 ft\r\n"
              "Far limit:                 12.4 ft\r\n"
              "Depth of field:            3.98 ft\r\n"
              "In front of focus:         1.61 ft\r\n"
              "Behind focus:              2.37 ft\r\n"
              "Hyperfocal distance:       51.5 ft\r\n"
              "Near limit at hyperfocal:  25.7 ft\r\n");
}

// Every number of the JSON reads back as the engine's double; infinite ones are null.
TEST(DofAnswer, JsonNumbersReadBackToTheSameDoubles) {
    DofOptionTexts texts = Texts({"f/2.8", "11"}, {"0.3", "4.2", "300"}, "metres", "json");
    texts.focalLengths = {"24", "85.5"};
    texts.circleOfConfusion = "0.03";
    const std::string json = Written(texts);
    ASSERT_EQ(json.compare(0, 3, "[\r\n"), 0);
    const std::vector<double> numbers = JsonNumbers(json);
    const DofRequest request = *ReadDofOptions(texts).request;
    const std::vector<DofAnswer> answers = ComputeDofAnswers(request);
    constexpr std::size_t KEYS = 15;
    ASSERT_EQ(numbers.size(), answers.size() * KEYS);
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const DofAnswer& a = answers[i];
        const double expected[KEYS] = {a.focalLengthMm, a.circleOfConfusionMm, a.fNumber,
                                       a.focus,         a.nearLimit,           a.farLimit,
                                       a.depth,         a.inFront,             a.behind,
                                       a.hyperfocal,    a.hyperfocalNear,      a.magnification,
                                       a.effectiveFNumber, a.airyMm, a.diffraction ? 1.0 : 0.0};
        for (std::size_t k = 0; k < KEYS; ++k) {
            EXPECT_EQ(numbers[i * KEYS + k], expected[k]) << i << " " << k;
        }
    }
    // 0.03 mm: diffraction takes over past f/22.35, so at f/11 not, at f/32 it does
    EXPECT_NE(json.find("\"diffraction\": false"), std::string::npos);
    texts.fNumbers = {"32"};
    const std::string stoppedDown = Written(texts);
    EXPECT_NE(stoppedDown.find("\"diffraction\": true"), std::string::npos);
    EXPECT_EQ(stoppedDown.find("\"diffraction\": false"), std::string::npos);
    EXPECT_NE(json.find("\"far\": null"), std::string::npos);  // 24 mm at f/11 from 4.2 m on
    EXPECT_NE(json.find("\"units\": \"metres\""), std::string::npos);
    texts.units = "feet-inches";
    EXPECT_NE(Written(texts).find("\"units\": \"feet\""), std::string::npos);
}

TEST(DofOptions, Refusals) {
    DofOptionTexts inside = Texts({"4"}, {"0.15", "0.2"});
    EXPECT_EQ(Problems(inside),
              (std::vector<std::string>{"--focus: '0.15' is not beyond the focal length of 50 mm "
                                        "(0.164 ft): a lens brings only what lies beyond its "
                                        "focal length into focus"}));
    DofOptionTexts kit = Texts({"4"}, {"0.15"}, "metres");  // 0.15 m is beyond 50 mm, not 200 mm
    kit.focalLengths = {"50", "200"};
    EXPECT_EQ(Problems(kit).size(), 1u);
    const struct {
        DofOptionTexts texts;
        std::string problem;
    } cases[] = {
        {Texts({"0"}, {"3"}), "--f-number: '0' is not an f-number: use a number from 0.5 to 1024"},
        {Texts({"2"}, {"-3"}), "--focus: '-3' is not a distance: use a number above 0 and at most 1000000, or inf"},
        {Texts({"2"}, {"far"}), "--focus: 'far' is not a number"},
        {Texts({"2"}, {"3m"}), "--focus: '3m' is not a distance: give the number alone (3)"},
        {Texts({"2"}, {"nan"}), "--focus: 'nan' is not a distance: use a number above 0 and at most 1000000, or inf"},
        // Infinity is a word or the sign, never a number too large to hold.
        {Texts({"2"}, {"1e400"}), "--focus: '1e400' is not a distance: use a number above 0 and at most 1000000, or inf"},
        {Texts({"2"}, {"-inf"}), "--focus: '-inf' is not a distance: use a number above 0 and at most 1000000, or inf"},
        {Texts({"2"}, {}), "--focus: a focus distance is required: give the distance focused at, in the units of the answer, or several (3 4.2 10)"},
        {Texts({}, {"3"}), "--f-number: an f-number is required: give one f-number or several (2.8 5.6 8)"},
        {Texts({"2"}, {"3"}, "inches"), "--units: 'inches' is not one of the units: feet, metres (or meters), feet-inches"},
        {Texts({"2"}, {"3"}, "", "csv"), "--format: 'csv' is not one of the formats: text, json"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Problems(c.texts), std::vector<std::string>{c.problem});
    }
    DofOptionTexts lens = Texts({"2"}, {"3"});
    lens.focalLengths = {"35,5", "50"};
    EXPECT_EQ(Problems(lens), std::vector<std::string>{
                                  "--focal-length: '35,5' is not a number: in a list, write the decimal "
                                  "point as '.' (35.5)"});
}

// 50 mm at f/8, 0.03 mm, focused 0.3 m from the sensor: the lens 236.6 mm from the subject, sharp
// from 295.8 to 304.3 mm from the sensor (8.5 mm deep; typed as a lens distance, 14.4 mm).
TEST(DofAnswer, DistancesFromTheSensorPlane) {
    DofRequest request;
    request.focalLengthsMm = {50};
    request.circleOfConfusionMm = 0.03;
    request.fNumbers = {8};
    request.focusDistances = {0.3};
    request.units = AnswerUnits::Metres;
    request.from = DistanceOrigin::Sensor;
    const DofAnswer answer = ComputeDofAnswers(request).front();
    EXPECT_EQ(answer.focus, 0.3);
    EXPECT_NEAR(answer.nearLimit, 0.2958, 0.00005);
    EXPECT_NEAR(answer.farLimit, 0.3043, 0.00005);
    EXPECT_NEAR(answer.depth, 0.0085, 0.00005);
    EXPECT_NEAR(answer.inFront + answer.behind, answer.depth, 1e-15);
    // m = 50 / (236.6 - 50) = 0.268: f/8 works as f/10.1, and diffraction is judged there.
    EXPECT_NEAR(answer.magnification, 0.268, 0.0005);
    EXPECT_NEAR(answer.effectiveFNumber, 10.14, 0.005);
    EXPECT_EQ(answer.airyMm, AiryDiskMm(answer.effectiveFNumber));
    // The hyperfocal distance as the focus setting from the sensor, and its near limit.
    const double h = ComputeHyperfocal(0.05, 0.03 / 1000, 8);
    EXPECT_EQ(answer.hyperfocal, HyperfocalFromSensor(h, 0.05));
    EXPECT_EQ(answer.hyperfocalNear, HyperfocalNearFromSensor(h, 0.05));

    StringChartSink text;
    ASSERT_TRUE(WriteDofAnswers(request, text));
    EXPECT_EQ(text.text(),
              "50 mm at f/8, circle of confusion 0.03 mm, focused at 0.300 m from the sensor "
              "plane\r\n"
              "Near limit:                0.296 m\r\n"
              "Far limit:                 0.304 m\r\n"
              "Depth of field:            0.00848 m\r\n"
              "In front of focus:         0.00416 m\r\n"
              "Behind focus:              0.00432 m\r\n"
              "Hyperfocal distance:       10.6 m\r\n"
              "Near limit at hyperfocal:  5.28 m\r\n"
              "Magnification:             0.268x\r\n"
              "Effective f-number:        f/10.1\r\n");
    request.format = AnswerFormat::Json;
    StringChartSink json;
    ASSERT_TRUE(WriteDofAnswers(request, json));
    EXPECT_NE(json.text().find("\"units\": \"metres\",\r\n    \"from\": \"sensor\",\r\n"),
              std::string::npos);
    // From the lens (the default) the object has no "from" and no magnification lines below 0.1.
    request.from = DistanceOrigin::Lens;
    request.focusDistances = {3};
    StringChartSink lens;
    ASSERT_TRUE(WriteDofAnswers(request, lens));
    EXPECT_EQ(lens.text().find("\"from\""), std::string::npos);
    EXPECT_NE(lens.text().find("\"magnification\": "), std::string::npos);
}

// Focused at infinity: sharp from f^2 / (N c), where the near limit of a growing focus tends (one
// focal length short of the hyperfocal distance, the nearest focus that keeps infinity sharp),
// written rounded up as the hyperfocal distance is; from the sensor, the lens stands f in front
// of it. 50 mm, 0.02 mm, f/8 in feet: 2500 / 0.16 mm = 51.26 ft, the hyperfocal 51.43 ft.
TEST(DofAnswer, FocusedAtInfinity) {
    const double f = 50 / MM_PER_FOOT;
    const double c = 0.02 / MM_PER_FOOT;
    const DofAnswer answer = ComputeDofAnswer(50, 0.02, 8, HUGE_VAL, DistanceUnits::Feet);
    EXPECT_EQ(answer.nearLimit, f * f / (8 * c));
    EXPECT_EQ(answer.hyperfocal, ComputeHyperfocal(f, c, 8));
    EXPECT_EQ(answer.nearLimit + f, answer.hyperfocal);
    for (const double figure : {answer.focus, answer.farLimit, answer.depth, answer.inFront,
                                answer.behind}) {
        EXPECT_TRUE(std::isinf(figure) && figure > 0) << figure;
    }
    EXPECT_EQ(answer.magnification, 0);
    EXPECT_EQ(answer.effectiveFNumber, 8);
    // The near limit of the farthest focus typed lies just short of it.
    const DofAnswer farthest = ComputeDofAnswer(50, 0.02, 8, 1e6, DistanceUnits::Feet);
    EXPECT_LT(farthest.nearLimit, answer.nearLimit);
    EXPECT_GT(farthest.nearLimit, answer.nearLimit - 0.01);

    // Rounded up: 51.26 is written 51.3, 51.43 as 51.5; in metres 15.625 m is 15.7 m, not 15.6.
    EXPECT_EQ(Written(Texts({"8"}, {"inf"})),
              "50 mm at f/8, circle of confusion 0.02 mm, focused at infinity\r\n"
              "Near limit:                51.3 ft\r\n"
              "Far limit:                 infinity\r\n"
              "Depth of field:            infinity\r\n"
              "In front of focus:         infinity\r\n"
              "Behind focus:              infinity\r\n"
              "Hyperfocal distance:       51.5 ft\r\n"
              "Near limit at hyperfocal:  25.7 ft\r\n");
    const DofAnswer metres = ComputeDofAnswer(50, 0.02, 8, HUGE_VAL, DistanceUnits::Metres);
    EXPECT_NEAR(metres.nearLimit, 15.625, 1e-12);
    EXPECT_EQ(DofFigureText(metres, DofFigure::Near, AnswerUnits::Metres), "15.7 m");
    const DofAnswer closeFocus = ComputeDofAnswer(50, 0.02, 8, 15.625, DistanceUnits::Metres);
    EXPECT_EQ(DofFigureRounding(closeFocus, DofFigure::Near), DistanceRounding::Nearest);
    EXPECT_EQ(DofFigureRounding(metres, DofFigure::Near), DistanceRounding::Up);

    // Every spelling of infinity, in every unit; the JSON's focus and in_front are null.
    for (const char* units : {"feet", "metres", "feet-inches"}) {
        for (const char* infinity : {"inf", "Infinity", "\u221e"}) {
            const DofOptionsResult read = ReadDofOptions(Texts({"8"}, {infinity}, units));
            ASSERT_TRUE(read.request.has_value()) << units << " " << infinity;
            EXPECT_TRUE(std::isinf(read.request->focusDistances.front()));
        }
    }
    const std::string json = Written(Texts({"8"}, {"3", "inf"}, "metres", "json"));
    EXPECT_NE(json.find("\"focus\": null,\r\n    \"near\": 15.625000000000002,\r\n    \"far\": null,\r\n"
                        "    \"depth\": null,\r\n    \"in_front\": null,\r\n"
                        "    \"behind\": null,\r\n"),
              std::string::npos) << json;
    EXPECT_NE(json.find("\"magnification\": 0,\r\n    \"effective_f_number\": 8,"),
              std::string::npos);

    // From the sensor: the near limit is f further, f^2 / (N c) + f, the hyperfocal distance's
    // very bits; the title says where the distances are measured from.
    DofOptionTexts sensor = Texts({"8"}, {"inf"}, "metres");
    sensor.from = "sensor";
    const DofAnswer fromSensor = ComputeDofAnswers(*ReadDofOptions(sensor).request).front();
    EXPECT_EQ(fromSensor.nearLimit, metres.nearLimit + 0.05);
    EXPECT_EQ(fromSensor.nearLimit, metres.hyperfocal);
    EXPECT_TRUE(std::isinf(fromSensor.focus) && std::isinf(fromSensor.inFront));
    EXPECT_EQ(fromSensor.hyperfocal, HyperfocalFromSensor(metres.hyperfocal, 0.05));
    const std::string text = Written(sensor);
    EXPECT_EQ(text.substr(0, text.find("\r\n") + 2),
              "50 mm at f/8, circle of confusion 0.02 mm, focused at infinity, the distances from "
              "the sensor plane\r\n");
    EXPECT_NE(text.find("Near limit:                15.7 m\r\n"), std::string::npos);
}

// Answers go to the sink in blocks of whole answers as they are computed: a large list in many
// writes whose bytes join into the list written at once, each write ending with an answer; a
// refused write stops the list; a list with no answer writes nothing.
TEST(DofAnswer, AnswersGoToTheSinkInBlocksOfWholeAnswers) {
    class Blocks final : public ChartSink {
    public:
        explicit Blocks(std::size_t refuseAfter = SIZE_MAX) : refuseAfter_(refuseAfter) {}
        bool Write(std::string_view bytes) override {
            writes.emplace_back(bytes);
            return writes.size() < refuseAfter_;
        }
        std::vector<std::string> writes;

    private:
        std::size_t refuseAfter_;
    };
    DofRequest request;
    request.focalLengthsMm = {24, 35, 50, 85};
    for (int n = 1; n <= 40; ++n) request.fNumbers.push_back(n);
    for (int d = 10; d <= 60; ++d) request.focusDistances.push_back(d);
    for (const AnswerFormat format : {AnswerFormat::Text, AnswerFormat::Json}) {
        request.format = format;
        Blocks blocks;
        ASSERT_TRUE(WriteDofAnswers(request, blocks));
        EXPECT_GT(blocks.writes.size(), 10u);
        std::string joined;
        for (const std::string& block : blocks.writes) {
            EXPECT_LE(block.size(), 2 * AnswerStream::BLOCK_BYTES);
            const std::string_view end = format == AnswerFormat::Json ? "}" : "\r\n";
            EXPECT_TRUE(block.size() >= end.size() &&
                        (block.compare(block.size() - end.size(), end.size(), end) == 0 ||
                         &block == &blocks.writes.back()));
            joined += block;
        }
        StringChartSink whole;
        ASSERT_TRUE(WriteDofAnswers(request, whole));
        EXPECT_EQ(joined, whole.text());

        Blocks refusing(2);
        EXPECT_FALSE(WriteDofAnswers(request, refusing));
        EXPECT_EQ(refusing.writes.size(), 2u);
    }
    request.fNumbers.clear();
    Blocks none;
    EXPECT_FALSE(WriteDofAnswers(request, none));
    EXPECT_TRUE(none.writes.empty());
}
