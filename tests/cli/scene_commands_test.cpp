// plenoro-chart focus and plenoro-chart stack started as a user starts them, in a fresh working
// folder: hand-checked answers and plans, refusals that say which and why with nothing written,
// the output file, and fingerprints of large outputs that every build must match; with distances
// from the sensor plane and a circle of confusion from a print too, for dof and the chart as well.
// (Their CSV and JSON are read back with Python: scene_read_back.py and
// sensor_plane_and_print_read_back.py.)
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

using Args = std::vector<std::string>;

class SceneCommands : public ::testing::Test {
protected:
    TempWorkingFolder folder;

    Outcome Run(const Args& args) { return RunPlenoroChart(args); }
};



const Args CLOSED = {"focus", "--focal-length", "50", "--coc", "0.03", "--near", "2", "--far",
                     "5", "--units", "metres"};

}  // namespace

TEST_F(SceneCommands, HandCheckedAnswersAndPlans) {
    struct Case {
        Args args;
        std::vector<std::string> lines;  // each found in the output, in this order
    };
    const Case cases[] = {
        // 50 mm, 0.03 mm, 2 m to 5 m: focus 2.857 m, exact f/12.72, third-stop mark f/13.
        {CLOSED,
         {"50 mm, circle of confusion 0.03 mm, wanted sharp from 2.00 m to 5.00 m\r\n",
          "Focus at:                  2.86 m\r\n",
          "f-number:                  f/13, the first third-stop mark from f/12.72 that holds it"}},
        {{"focus", "--focal-length", "50", "--coc", "0.03", "--near", "2", "--far", "5",
          "--units", "metres", "--format", "JSON"},
         {"\"focus\": 2.857142857142857,", "\"f_number_exact\": 12.72",
          "\"f_number\": 13,"}},
        // 3 m to infinity: focus 6 m, exact f/14.01, mark f/16; full stops give the same mark.
        {{"focus", "--focal-length", "50", "--coc", "0.03", "--near", "3", "--far", "inf",
          "--units", "metres", "--stops", "Full"},
         {"Focus at:                  6.00 m\r\n", "f/16, the first full-stop mark from f/14.01",
          "Far limit:                 infinity\r\n"}},
        // 3.15 m to infinity at 50 mm and 0.025 mm takes f/16 exactly (computed as
        // 16.000000000000004): f/16 is the mark, and it holds the range.
        {{"focus", "--focal-length", "50", "--coc", "0.025", "--near", "3.15", "--far", "inf",
          "--units", "metres", "--stops", "full"},
         {"f-number:                  f/16, the first full-stop mark from f/16.00 that holds it\r\n",
          "Near limit:                3.15 m\r\n", "Far limit:                 infinity\r\n"}},
        // The sharpest f-number for 1 m to infinity (focused at 2 m): f/30.52, a blur of 59.4 um.
        {{"focus", "--focal-length", "50", "--coc", "0.03", "--near", "1", "--far", "inf",
          "--units", "metres"},
         {"Sharpest f-number:         f/32 (exactly f/30.52): least blur from defocus and "
          "diffraction, 0.0594 mm\r\n"}},
        // Diffraction at the mark, in words; feet and inches.
        {{"focus", "--focal-length", "24", "--sensor", "full-frame", "--megapixels", "45",
          "--near", "10", "--far", "inf", "--units", "feet-inches"},
         {"circle of confusion 0.00876", "Focus at:                  20' 0\"\r\n",
          "Diffraction:               softens the picture at f/"}},
        // Distances typed in feet and inches as written, a decimal comma in a number typed
        // alone, and the sign of infinity.
        {{"focus", "--focal-length", "50", "--coc", "0,03", "--near", "6' 7 1/2\"", "--far",
          "\u221e", "--units", "feet-inches"},
         {"sharp from 6' 7 1/2\" to infinity", "Far limit:                 infinity\r\n"}},
        {{"stack", "--focal-length", "100", "--f-number", "2,8", "--coc", "0.03", "--near",
          "6'", "--far", "6'7\"", "--units", "feet-inches"},
         {"100 mm at f/2.8, circle of confusion 0.03 mm, sharp from 6' 0\" to 6' 7\""}},
        {{"dof", "--focal-length", "100", "--f-number", "2.8", "--coc", "0.03", "--focus",
          "1' 6\"", "6'", "--units", "feet-inches"},
         {"focused at 1' 6\"\r\n", "Depth of field:            0' 1/8\"\r\n",
          "In front of focus:         0' 3/64\"\r\n", "focused at 6' 0\"\r\n"}},
        // Focused at infinity: sharp from f^2 / (N c), 2500 / 0.16 mm = 51.26 ft, rounded up
        // as the hyperfocal distance (51.43 ft) is.
        {{"dof", "--f-number", "8", "--focus", "inf"},
         {"50 mm at f/8, circle of confusion 0.02 mm, focused at infinity\r\n",
          "Near limit:                51.3 ft\r\n", "Far limit:                 infinity\r\n",
          "In front of focus:         infinity\r\n", "Hyperfocal distance:       51.5 ft\r\n"}},
        {{"dof", "--coc", "0.03", "--f-number", "8", "--focus", "\u221e", "--units", "metres",
          "--format", "json"},
         {"\"focus\": null,", "\"near\": 10.41666666666667,", "\"far\": null,",
          "\"in_front\": null,", "\"magnification\": 0,", "\"effective_f_number\": 8,"}},
        // Rounded up, only what lies beyond the figure: f^2 / (N c) = 576 / 0.24 mm is 2.4 m,
        // computed a unit in the last place above it, where the hyperfocal distance, 2.424 m, is
        // carried to 2.43 m; a plan's first frame at the hyperfocal distance of 4.83 m exactly.
        {{"dof", "--focal-length", "24", "--f-number", "8", "--coc", "0.03", "--focus", "inf",
          "--units", "metres"},
         {"Near limit:                2.40 m\r\n", "Hyperfocal distance:       2.43 m\r\n"}},
        {{"stack", "--focal-length", "30", "--f-number", "25", "--coc", "0.0075", "--near",
          "1.5", "--far", "inf", "--units", "metres"},
         {"    1      4.83 m      2.42 m    infinity\r\n"}},
        // Several lenses: one answer each, in their order, parted by an empty line.
        {{"focus", "--focal-length", "24", "85", "--coc", "0.03", "--near", "2", "--far", "5",
          "--units", "metres"},
         {"24 mm, circle", "\r\n\r\n85 mm, circle"}},
        // 24 mm, f/8, 0.03 mm to 0.5 m: three frames at 2424, 813.4 and 492.6 mm.
        {{"stack", "--focal-length", "24", "--f-number", "8", "--coc", "0.03", "--near", "0.5",
          "--far", "inf", "--units", "metres"},
         {"3 frames: 24 mm at f/8, circle of confusion 0.03 mm, sharp from 0.500 m to "
          "infinity\r\n\r\n",
          "frame       focus        near         far\r\n",
          "    1      2.43 m      1.21 m    infinity\r\n",
          "    2     0.813 m     0.612 m      1.21 m\r\n",
          "    3     0.493 m     0.412 m     0.612 m\r\n"}},
        // 150 mm, f/8, 0.019 mm to 0.45 m: 201 frames (a rule of thumb says 165).
        {{"stack", "--focal-length", "150", "--f-number", "f/8", "--coc", "0.019", "--near",
          "0.45", "--far", "inf", "--units", "metres"},
         {"201 frames: ", "\r\n  201 "}},
        // A closed range that one frame holds.
        {{"stack", "--focal-length", "50", "--f-number", "16", "--coc", "0.03", "--near", "2",
          "--far", "5", "--units", "metres"},
         {"1 frame: ", "    1      2.58 m      1.73 m      5.00 m\r\n"}},
        {{"stack", "--f-number", "8", "--near", "2", "--far", "30", "--overlap", "30%",
          "--format", "csv"},
         {"frame,focus,near,far\r\n1,"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.err, "");
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = outcome.out.find(line, at);
            EXPECT_NE(found, std::string::npos) << line << "\nin\n" << outcome.out;
            if (found != std::string::npos) at = found + line.size();
        }
    }
}

TEST_F(SceneCommands, RefusalsSayWhichAndWhyAndWriteNothing) {
    // The usage error and the --yes hint are worded as for every other command.
    const std::string usage = "plenoro-chart: run plenoro-chart stack --help for the options.\n";
    ExpectRefusals({
        {{"focus", "--near", "2", "--far", "5", "--far", "6"},
         "plenoro-chart: --far was given twice ('5', then '6'): give it once\n"
         "plenoro-chart: run plenoro-chart focus --help for the options.\n"},
        {{"stack", "--f-number", "8", "--near", "2", "--far", "inf", "--overlap", "91"},
         "plenoro-chart: --overlap: the overlap 91% is not from 0 to 90%\n"},
        {{"stack", "--f-number", "8", "--near", "2", "--far", "inf", "--overlap", "-1"},
         "plenoro-chart: --overlap: the overlap -1% is not from 0 to 90%\n"},
        {{"stack", "--f-number", "8", "--near", "5", "--far", "2"},
         "plenoro-chart: --far: the near limit 5 feet is not before the far limit 2 feet: the "
         "near limit comes first\n"},
        {{"stack", "--focal-length", "100", "--f-number", "8", "--near", "0.1", "--far", "1",
          "--units", "metres"},
         "plenoro-chart: --near: the near limit 0.1 metres is not beyond the focal length 100 mm: "
         "a lens cannot be sharp that near\n"},
        {{"stack", "--focal-length", "24", "35", "--f-number", "8", "--near", "1", "--far", "2"},
         "plenoro-chart: --focal-length: a plan is for one lens: give one focal length, not 2\n"},
        {{"stack", "--near", "1", "--far", "2"}, "plenoro-chart: --f-number: the f-number is missing\n"},
        {{"stack", "--f-number", "8", "--near", "1", "--far", "2", "--format", "xml"},
         "plenoro-chart: --format: 'xml' is not one of the formats: text, csv, json\n"},
        {{"focus", "--focal-length", "200", "--near", "0.3", "--far", "inf", "--units", "metres"},
         "plenoro-chart: 200 mm: no f-number up to f/128 holds 0.3 metres to infinity sharp: it "
         "takes f/5000; focus stacking can do it\n"},
        {{"focus", "--near", "2", "--far", "inf", "--units", "yards"},
         "plenoro-chart: --units: 'yards' is not one of the units: feet, metres (or meters), "
         "feet-inches\n"},
        {{"focus", "--near", "2", "--far", "inf", "--stops", "quarter"},
         "plenoro-chart: --stops: 'quarter' is not one of the series of stops: full, half, third\n"},
        {{"focus", "--sensor", "6x6", "--megapixels", "50", "--near", "2", "--far", "inf"},
         "plenoro-chart: --sensor: '6x6' is film, which has no pixels: give a circle of "
         "confusion, or megapixels with a digital sensor (compact, one-inch, four-thirds, "
         "aps-c-canon, aps-c, full-frame, medium-format)\n"},
        {{"focus", "--pixel-pitch", "60", "--near", "2", "--far", "inf"},
         "plenoro-chart: --pixel-pitch 60: two pixel pitches make 0.12 mm, above 0.1 mm, which is "
         "larger than any camera's circle of confusion; add --yes to answer anyway\n"},
        {{"stack", "--f-number", "8", "--near", "1", "--far", "2", "--stops", "full"},
         "plenoro-chart: unknown option '--stops'\n" + usage},
        {{"focus", "--near", "2"}, "plenoro-chart: --far: the far limit (a distance or inf) is missing\n"},
    });
}

TEST_F(SceneCommands, OutputFileAndStandardOutputHoldTheSameBytes) {
    ExpectOutputFileHoldsStandardOutput(CLOSED);
    // The help of each, with examples.
    for (const char* subcommand : {"focus", "stack"}) {
        const Outcome help = Run({subcommand, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: plenoro-chart ") + subcommand), std::string::npos);
        EXPECT_NE(help.out.find(std::string("\n  plenoro-chart ") + subcommand + " --"), std::string::npos);
    }
}

TEST_F(SceneCommands, EveryBuildWritesTheSameBytes) {
    // Fingerprints of the native build's outputs; the Windows build must match them. The macro
    // plan has 10,162 frames.
    const Args macro = {"stack", "--focal-length", "100", "--f-number", "2", "--coc", "0.016",
                        "--near", "0.1001", "--far", "0.3", "--units", "metres"};
    const auto with = [](Args args, std::initializer_list<std::string> more) {
        args.insert(args.end(), more);
        return args;
    };
    ExpectFingerprints({
        {macro, 437101, 0xfb9e95d35e649985u},
        {with(macro, {"--format", "csv"}), 664188, 0x798fb5c6a3be828au},
        {with(macro, {"--format", "json", "--overlap", "33.3"}), 1656404, 0xf5eaef7dc2e4e15cu},
        {{"stack", "--focal-length", "150", "--f-number", "8", "--coc", "0.019", "--near", "1.5",
          "--far", "inf", "--units", "feet-inches"}, 8611, 0xa4111caa771d2b97u},
        {{"focus", "--focal-length", "14", "24", "35", "50", "--sensor", "full-frame",
          "--megapixels", "61", "--near", "8", "--far", "1000", "--stops", "half"},
         2367, 0x6ca70bae5b9cd663u},
        {{"focus", "--focal-length", "14", "24", "35", "50", "--coc", "0.02", "--near", "2",
          "--far", "inf", "--units", "metres", "--format", "json"}, 1886, 0x2e9e96e42202739eu},
    });
}

// ---- Distances from the sensor plane (--from sensor) and a circle of confusion from a print

namespace {

Args With(Args args, std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

// 50 mm at f/8 with 0.03 mm, focused 0.3 m from the sensor: 236.6 mm from the lens, sharp
// from 295.8 to 304.3 mm from the sensor.
const Args MACRO_DOF = {"dof", "--focal-length", "50", "--f-number", "8", "--coc", "0.03",
                        "--focus", "0.3", "--units", "metres"};
const Args MACRO_FOCUS = {"focus", "--focal-length", "50", "--coc", "0.03", "--near", "0.29",
                          "--far", "0.31", "--units", "metres"};
const Args MACRO_STACK = {"stack", "--focal-length", "50", "--f-number", "8", "--coc", "0.03",
                          "--near", "0.29", "--far", "0.31", "--units", "metres"};

}  // namespace

TEST_F(SceneCommands, FromTheSensorAndFromAPrint) {
    struct Case {
        Args args;
        std::vector<std::string> lines;  // each found in the output, in this order
    };
    const Case cases[] = {
        {With(MACRO_DOF, {"--from", "sensor"}),
         {"50 mm at f/8, circle of confusion 0.03 mm, focused at 0.300 m from the sensor plane\r\n",
          "Near limit:                0.296 m\r\n", "Far limit:                 0.304 m\r\n",
          "Depth of field:            0.00848 m\r\n"}},
        {With(MACRO_DOF, {"--from", "SENSOR", "--format", "json"}),
         {"\"from\": \"sensor\",", "\"focus\": 0.3,", "\"near\": 0.29583", "\"far\": 0.30431",
          "\"magnification\": 0.26794"}},
        // At infinity the lens stands f in front of the sensor: sharp from 10.42 + 0.05 m.
        {{"dof", "--focal-length", "50", "--f-number", "8", "--coc", "0.03", "--focus", "INF",
          "--units", "metres", "--from", "sensor", "--format", "json"},
         {"\"from\": \"sensor\",", "\"focus\": null,", "\"near\": 10.46666666666667,",
          "\"far\": null,"}},
        {{"dof", "--f-number", "8", "--coc", "0.03", "--focus", "inf", "--units", "metres",
          "--from", "sensor"},
         {"focused at infinity, the distances from the sensor plane\r\n",
          "Near limit:                10.5 m\r\n"}},
        {With(MACRO_FOCUS, {"--from", "sensor"}), {"from the sensor plane"}},
        // The chart from the sensor: 50 mm, 0.02 mm at f/5.6, H = 2500 / 0.112 + 50 mm =
        // 73.40 ft from the lens, the focus setting 73.56 ft from the sensor (the lens's 73);
        // at 10 ft from the sensor f/4 holds 9.2 to 11 (from the lens 9.1 to 11).
        {{"--from", "sensor"},
         {"Focal length: 50 mm\r\nCircle of confustion: 0.02 mm\r\n"
          "Distances from the sensor plane\r\n\r\n",
          "  4  2.0-2.0  2.9-3.1  4.8-5.2  6.6-7.5   9.2-11    13-17    17-25    23-42    34-97"
          "   103\r\n",
          "5.6  2.0-2.0  2.9-3.1  4.7-5.3  6.4-7.7   8.9-11    13-19    16-27    21-50   30-155"
          "    74\r\n"}},
        {{"--from", "sensor", "--coc", "0.03", "--units", "metres", "--distances", "0.3", "1",
          "--f-numbers", "8", "--format", "csv"},
         {"focal_length_mm,coc_mm,units,f_number,distance,near,far,hyperfocal,from\r\n"
          "50,0.03,metres,8,0.3,0.3,0.3,11,sensor\r\n"
          "50,0.03,metres,8,1,0.9,1.1,11,sensor\r\n"}},
        {With(MACRO_STACK, {"--from", "sensor"}),
         {"3 frames: 50 mm at f/8, circle of confusion 0.03 mm, sharp from 0.290 m to 0.310 m "
          "from the sensor plane"}},
        // Full frame printed 8x10 in, seen at 250 mm by an eye of 5 lp/mm: 0.2 / 8.467 mm.
        {{"dof", "--sensor", "full-frame", "--print-size", "8x10in", "--viewing-distance",
          "0.25", "--units", "metres", "--f-number", "8", "--focus", "3"},
         {"50 mm at f/8, circle of confusion 0.023622 mm (from a print 203.2 x 254 mm of 36 x 24 "
          "mm seen from 250 mm, 5 lp/mm), focused at 3.00 m\r\n"}},
        {{"focus", "--sensor-size", "36x24", "--print-size", "10X8 in", "--viewing-distance",
          "0.25", "--acuity", "5", "--units", "metres", "--near", "2", "--far", "5"},
         {"50 mm, circle of confusion 0.023622 mm (from a print 254 x 203.2 mm of 36 x 24 mm seen "
          "from 250 mm, 5 lp/mm), wanted sharp"}},
        // A2 seen at its diagonal, 728.6 mm: 0.03326 mm.
        {{"--sensor", "full-frame", "--print-size", "a2", "--units", "metres"},
         {"Circle of confusion: 0.0332565 mm (from a print 420 x 594 mm of 36 x 24 mm seen from "
          "727.486 mm, 5 lp/mm)\r\n"}},
        {{"stack", "--sensor", "full-frame", "--print-size", "420x594", "--f-number", "8",
          "--near", "2", "--far", "3", "--units", "metres", "--format", "json"},
         {"\"coc_mm\": 0.0332565", "\"coc_from\": \"a print 420 x 594 mm of 36 x 24 mm seen "
                                   "from 727.486 mm, 5 lp/mm\","}},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        ASSERT_EQ(outcome.status, 0) << Describe(c.args) << "\n" << outcome.err;
        std::size_t at = 0;
        for (const std::string& line : c.lines) {
            const std::size_t found = outcome.out.find(line, at);
            ASSERT_NE(found, std::string::npos) << Describe(c.args) << ": no " << line << " in\n"
                                                << outcome.out;
            at = found + line.size();
        }
    }
}

TEST_F(SceneCommands, FromTheLensAndNoFromGiveTodaysBytes) {
    for (const Args& args : {MACRO_DOF, MACRO_FOCUS, MACRO_STACK,
                             With(MACRO_DOF, {"--format", "json"}),
                             With(MACRO_DOF, {"--focus", "inf", "--format", "json"}),
                             Args{"--units", "metres", "--distances", "0.3..50"},
                             Args{"--focal-length", "24", "85", "--format", "csv",
                                  "--mark-diffraction"},
                             With(MACRO_STACK, {"--format", "csv"})}) {
        const Outcome today = Run(args);
        const Outcome fromLens = Run(With(args, {"--from", "lens"}));
        ASSERT_EQ(today.status, 0) << Describe(args) << "\n" << today.err;
        EXPECT_EQ(fromLens.status, 0) << Describe(args);
        EXPECT_EQ(fromLens.out, today.out) << Describe(args);
        EXPECT_EQ(today.out.find("sensor"), std::string::npos) << Describe(args);
    }
}

TEST_F(SceneCommands, SensorAndPrintRefusalsSayWhichAndWhy) {
    struct Case {
        Args args;
        std::string message;  // found in standard error
    };
    const Args print = {"dof", "--f-number", "8", "--focus", "3", "--units", "metres"};
    const Case cases[] = {
        // A 100 mm lens focuses no nearer than 0.4 m from the sensor.
        {{"dof", "--focal-length", "100", "--f-number", "8", "--focus", "0.3", "--units",
          "metres", "--from", "sensor"},
         "--focus: the focus 0.3 metres from the sensor plane is nearer than a 100 mm lens "
         "focuses: at least 0.4 metres"},
        {{"stack", "--focal-length", "100", "--f-number", "8", "--near", "0.29", "--far", "0.31",
          "--units", "metres", "--from", "sensor"},
         "--near: the focus 0.29 metres from the sensor plane is nearer than a 100 mm lens "
         "focuses: at least 0.4 metres"},
        {{"focus", "--focal-length", "100", "--near", "0.29", "--far", "0.31", "--units",
          "metres", "--from", "sensor"},
         "at least 0.4 metres from the sensor plane"},
        {With(MACRO_DOF, {"--from", "film"}),
         "--from: 'film' is not where distances are measured from: lens or sensor"},
        // The chart: its nearest column, for its longest lens.
        {{"--from", "sensor", "--distances", "0.5", "2"},
         "--distances: the focus 0.5 feet from the sensor plane is nearer than a 50 mm lens "
         "focuses: at least 0.656168 feet"},
        {{"--from", "sensor", "--focal-length", "24", "200", "--distances", "0.1..1000",
          "--units", "metres"},
         "--distances: the focus 0.1 metres from the sensor plane is nearer than a 200 mm lens "
         "focuses: at least 0.8 metres"},
        {{"--from", "camera"},
         "--from: 'camera' is not where distances are measured from: lens or sensor"},
        {With(print, {"--print-size", "a4"}), "--print-size: a print size needs the sensor's size"},
        {With(print, {"--sensor-size", "36x24"}),
         "--sensor-size serves a circle of confusion from a print: give --print-size too"},
        {With(print, {"--acuity", "6"}), "--acuity serves a circle of confusion from a print"},
        {With(print, {"--print-size", "a4", "--sensor", "full-frame", "--coc", "0.03"}),
         "a print size and a circle of confusion were both given"},
        {With(print, {"--print-size", "a4", "--sensor", "full-frame", "--sensor-size", "36x24"}),
         "a sensor and a sensor size were both given"},
        {With(print, {"--print-size", "a4", "--sensor", "full-frame", "--acuity", "0"}),
         "--acuity: '0' is not above zero"},
        {With(print, {"--print-size", "a4", "--sensor", "full-frame", "--acuity", "-5"}),
         "--acuity: '-5'"},
        {With(print, {"--print-size", "a4", "--sensor", "full-frame", "--viewing-distance", "0"}),
         "--viewing-distance: '0'"},
        {With(print, {"--print-size", "0x10", "--sensor", "full-frame"}), "--print-size: the print size '0x10' is not"},
        {With(print, {"--print-size=-8x10in", "--sensor", "full-frame"}), "--print-size: the print size '-8x10in' is not"},
        {{"--print-size", "a4", "--units", "metres"}, "--print-size: a print size needs"},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 2) << Describe(c.args);
        EXPECT_TRUE(outcome.out.empty()) << Describe(c.args);
        EXPECT_NE(outcome.err.find(c.message), std::string::npos)
            << Describe(c.args) << ": no " << c.message << " in\n"
            << outcome.err;
    }
}

TEST_F(SceneCommands, FromTheSensorAndFromAPrintEveryBuildWritesTheSameBytes) {
    // Fingerprints of the native build's outputs; the Windows build must match them.
    struct Case {
        Args args;
        std::uint64_t fingerprint;
    };
    const Case cases[] = {
        {With(MACRO_DOF, {"--from", "sensor", "--format", "json", "--f-number", "2.8", "16"}), 0x4972a7f7730b6284u},
        {With(MACRO_FOCUS, {"--from", "sensor", "--format", "json"}), 0x19df7f4ff378773cu},
        {{"stack", "--focal-length", "100", "--f-number", "4", "--coc", "0.02", "--near", "0.45",
          "--far", "0.6", "--units", "metres", "--from", "sensor", "--format", "csv"}, 0xb76ca9d5b183d8d1u},
        {{"--sensor", "aps-c", "--print-size", "letter", "--viewing-distance", "2", "--acuity",
          "7.5", "--format", "csv"}, 0x76e9c04a56c46c08u},
        {{"--from", "sensor", "--focal-length", "14", "50", "200", "--distances", "3..1000",
          "--stops", "third", "--f-stops", "1..128", "--units", "metres"}, 0x9fa3dfb6727b1e2eu},
        {{"--from", "sensor", "--focal-length", "24", "85", "--distances", "1.2", "4.2", "12.5",
          "1000000", "--f-numbers", "0.5", "1.8", "1024", "--format", "csv"}, 0xb761f9abf4bf19b7u},
        {{"blur", "--from", "sensor", "--focal-length", "24", "85", "--f-number", "1.4", "8",
          "--focus", "0.5", "3", "--background", "0.4", "10", "inf", "--sensor", "aps-c",
          "--units", "metres", "--format", "json"}, 0x748890c3ae8b5623u},
        {{"frame", "--from", "sensor", "--focal-length", "24", "200", "--sensor", "6x7",
          "--focus", "3", "30", "--units", "feet-inches"}, 0x4182ab824d18aa82u},
    };
    for (const Case& c : cases) {
        const Outcome outcome = Run(c.args);
        ASSERT_EQ(outcome.status, 0) << Describe(c.args) << "\n" << outcome.err;
        EXPECT_EQ(Fingerprint(outcome.out), c.fingerprint)
            << Describe(c.args) << ": " << std::hex << Fingerprint(outcome.out);
    }
}
