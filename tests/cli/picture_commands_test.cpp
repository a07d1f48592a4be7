// plenoro-chart blur, frame and equivalent started as a user starts them, in a fresh working
// folder: the worked values, refusals that name the option and the value with nothing written,
// the output file and help, and fingerprints that every build must match. (Their JSON is read
// back with Python: picture_read_back.py.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

using Args = std::vector<std::string>;

class PictureCommands : public ::testing::Test {
protected:
    TempWorkingFolder folder;

    Outcome Run(const Args& args) { return RunPlenoroChart(args); }
};



const Args PORTRAIT = {"blur", "--focal-length", "85", "--f-number", "1.4", "--focus", "3",
                       "--background", "5", "--sensor", "full-frame", "--units", "metres"};

}  // namespace

TEST_F(PictureCommands, WorkedAnswers) {
    struct Case {
        Args args;
        std::string out;
    };
    const Case cases[] = {
        {PORTRAIT,
         "85 mm at f/1.4, circle of confusion 0.03 mm, focused at 3.00 m, a point at 5.00 m\r\n"
         "Blur on the sensor:        0.708 mm\r\n"
         "In circles of confusion:   23.6, not sharp\r\n"
         "Of the frame's width:      1.97%\r\n"
         "Blur at the focus:         24.3 mm across the scene\r\n"},
        {{"frame", "--focal-length", "50", "--sensor", "full-frame"},
         "50 mm on 36 x 24 mm, focused at infinity\r\n"
         "Angle across:              39.6 degrees\r\n"
         "Angle up:                  27.0 degrees\r\n"
         "Angle along the diagonal:  46.8 degrees\r\n"},
        // From the sensor: 50 mm focused 0.3 m from the sensor is 236.6 mm from the lens, which
        // stands 63.4 mm in front of the sensor, so the point 0.5 m away is 436.6 mm from it:
        // 200 / 436.6 of 2500 / (8 x 186.6) mm.
        {{"blur", "--focal-length", "50", "--coc", "0.03", "--f-number", "8", "--focus", "0.3",
          "--background", "0.5", "--units", "metres", "--from", "sensor"},
         "50 mm at f/8, circle of confusion 0.03 mm, focused at 0.300 m, a point at 0.500 m, "
         "both from the sensor plane\r\n"
         "Blur on the sensor:        0.767 mm\r\n"
         "In circles of confusion:   25.6, not sharp\r\n"
         "Blur at the focus:         2.86 mm across the scene\r\n"},
        // The same focus frames as dof's magnification says: 0.268, 36 / 0.268 = 134 mm across.
        {{"frame", "--focal-length", "50", "--sensor", "full-frame", "--focus", "0.3", "--units",
          "metres", "--from", "sensor"},
         "50 mm on 36 x 24 mm, focused at 0.300 m from the sensor plane\r\n"
         "Angle across:              31.7 degrees\r\n"
         "Angle up:                  21.4 degrees\r\n"
         "Angle along the diagonal:  37.7 degrees\r\n"
         "Magnification:             0.268\r\n"
         "Frame at the focus:        0.134 m across, 0.0896 m up\r\n"},
        // 0.3 m across: 466.7 mm from the lens, which stands 56.0 mm in front of the sensor.
        {{"frame", "--focal-length", "50", "--sensor", "full-frame", "--frame-width", "0.3",
          "--units", "metres", "--from", "Sensor"},
         "50 mm on 36 x 24 mm, focused at 0.523 m from the sensor plane to frame 0.300 m "
         "across\r\n"
         "Angle across:              35.6 degrees\r\n"
         "Angle up:                  24.2 degrees\r\n"
         "Angle along the diagonal:  42.2 degrees\r\n"
         "Magnification:             0.120\r\n"
         "Frame at the focus:        0.300 m across, 0.200 m up\r\n"},
        {{"frame", "--focal-length", "50", "--sensor", "full-frame", "--from", "sensor"},
         "50 mm on 36 x 24 mm, focused at infinity\r\n"
         "Angle across:              39.6 degrees\r\n"
         "Angle up:                  27.0 degrees\r\n"
         "Angle along the diagonal:  46.8 degrees\r\n"},
        {{"equivalent", "--focal-length", "25", "--f-number", "1.4", "--sensor", "four-thirds",
          "--to-sensor", "full-frame"},
         "25 mm at f/1.4 on four-thirds (17.3 x 13 mm), circle of confusion 0.015 mm\r\n"
         "The same picture on:       full-frame (36 x 24 mm)\r\n"
         "Ratio of the diagonals:    2.00\r\n"
         "Focal length:              50.0 mm\r\n"
         "f-number:                  f/2.80, nearest third-stop mark f/2.8\r\n"
         "Circle of confusion:       0.0300 mm\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(Describe(c.args));
        const Outcome outcome = Run(c.args);
        EXPECT_EQ(outcome.status, 0);
        EXPECT_EQ(outcome.out, c.out);
        EXPECT_EQ(outcome.err, "");
    }
}

TEST_F(PictureCommands, RefusalsNameTheOptionAndValueAndWriteNothing) {
    ExpectRefusals({
        // A focus at or inside the focal length.
        {{"blur", "--focal-length", "50", "--f-number", "2", "--focus", "0.05", "--background",
          "3", "--units", "metres"},
         "plenoro-chart: --focus: '0.05' is not beyond the focal length of 50 mm (0.0500 m): a "
         "lens brings only what lies beyond its focal length into focus\n"},
        {{"frame", "--focal-length", "200", "--sensor", "aps-c", "--focus", "0.1", "--units",
          "metres"},
         "plenoro-chart: --focus: '0.1' is not beyond the focal length of 200 mm (0.200 m): a "
         "lens brings only what lies beyond its focal length into focus\n"},
        // From the sensor: no nearer than four focal lengths, and the point in front of the lens.
        {{"blur", "--focal-length", "100", "--f-number", "8", "--focus", "0.3", "--background",
          "1", "--units", "metres", "--from", "sensor"},
         "plenoro-chart: --focus: the focus 0.3 metres from the sensor plane is nearer than a 100 "
         "mm lens focuses: at least 0.4 metres\n"},
        {{"frame", "--focal-length", "100", "--sensor", "aps-c", "--focus", "1", "--from",
          "sensor"},
         "plenoro-chart: --focus: the focus 1 feet from the sensor plane is nearer than a 100 mm "
         "lens focuses: at least 1.31234 feet\n"},
        {{"blur", "--focal-length", "50", "--f-number", "8", "--focus", "0.3", "--background",
          "0.05", "--units", "metres", "--from", "sensor"},
         "plenoro-chart: --background: '0.05' is not in front of the lens: a 50 mm lens focused "
         "at 0.3 metres from the sensor plane stands 0.0633975 metres in front of it\n"},
        {{"blur", "--f-number", "8", "--focus", "3", "--background", "5", "--from", "film"},
         "plenoro-chart: --from: 'film' is not where distances are measured from: lens or "
         "sensor\n"},
        // A frame's focus that is no distance: infinity is the word or the sign.
        {{"frame", "--sensor", "aps-c", "--focus", "-inf"},
         "plenoro-chart: --focus: '-inf' is not a distance: use a number above 0 and at most "
         "1000000, or inf\n"},
        // A background of 0 or below.
        {{"blur", "--f-number", "2", "--focus", "3", "--background", "0"},
         "plenoro-chart: --background: '0' is not a distance: use a number above 0 and at most "
         "1000000, or inf\n"},
        {{"blur", "--f-number", "2", "--focus", "3", "--background", "-4"},
         "plenoro-chart: --background: '-4' is not a distance: use a number above 0 and at most "
         "1000000, or inf\n"},
        // A background so near that its blur passes the largest number (found by the fuzzer:
        // the answer said "inf mm").
        {{"blur", "--f-number", "f/1.8", "--focus", "999999.99", "--background", "5e-324"},
         "plenoro-chart: --background: '5e-324' is too near the lens: its blur passes any number "
         "that can be written; give a farther distance\n"},
        // A sensor without a size where one is needed.
        {{"frame", "--focal-length", "50"},
         "plenoro-chart: --sensor: a sensor is required for its size: name it with --sensor, or "
         "give its width and height in millimetres with --sensor-size (23.5x15.6)\n"},
        {{"equivalent", "--f-number", "2", "--sensor", "full-frame"},
         "plenoro-chart: --to-sensor: the other camera's sensor is required: name it with "
         "--to-sensor, or give its width and height in millimetres with --to-sensor-size "
         "(36x24)\n"},
        {{"equivalent", "--f-number", "2", "--sensor-size", "36x24", "--to-sensor", "aps-c"},
         "plenoro-chart: --coc: a sensor given by its size has no circle of confusion of its "
         "own: give the circle of confusion in mm (0.02)\n"},
        // Found by the command-line fuzz target: a frame this small overflowed every figure.
        {{"frame", "--sensor", "compact", "--frame-height", "1e-300"},
         "plenoro-chart: --frame-height: '1e-300' is too small a frame: the sensor would take it "
         "in magnified more than 100 times, more than any lens does\n"},
        {{"frame", "--sensor-size", "23.5.5x15.6"},
         "plenoro-chart: --sensor-size: '23.5.5x15.6' is not a sensor size: '23.5.5' is not a "
         "number: '23.5' is followed by '.5'\n"},
        {{"frame", "--sensor", "super-35"},
         "plenoro-chart: --sensor: 'super-35' is not one of the sensors: compact, one-inch, "
         "four-thirds, aps-c-canon, aps-c, full-frame, medium-format, 6x6, 6x7, 4x5\n"},
        // A missing required option.
        {{"blur", "--f-number", "2", "--focus", "3"},
         "plenoro-chart: --background: a background distance is required: give the distance of "
         "the point whose blur is wanted, nearer or farther than the focus, or inf, or several "
         "(5 10 inf)\n"},
        {{"equivalent", "--sensor", "aps-c", "--to-sensor", "full-frame"},
         "plenoro-chart: --f-number: an f-number is required: give one f-number or several "
         "(2.8 5.6 8)\n"},
        // Ways that exclude each other.
        {{"frame", "--sensor", "aps-c", "--focus", "3", "--frame-width", "2"},
         "plenoro-chart: --frame-width: give one of a focus distance, a width to frame and a "
         "height to frame: each gives the others\n"},
    });
}

TEST_F(PictureCommands, OutputFileHelpAndVersion) {
    ExpectOutputFileHoldsStandardOutput(PORTRAIT);
    for (const char* subcommand : {"blur", "frame", "equivalent"}) {
        SCOPED_TRACE(subcommand);
        const Outcome help = Run({subcommand, "--help"});
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find(std::string("Usage: plenoro-chart ") + subcommand), std::string::npos);
        EXPECT_NE(help.out.find(std::string("\n  plenoro-chart ") + subcommand + " --"),
                  std::string::npos);
        for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            // (the console's line end on Windows, "\r\n", takes no column)
            const std::size_t columns = end - at - (end > at && help.out[end - 1] == '\r');
            EXPECT_LE(columns, 80u) << help.out.substr(at, end - at);
        }
        const Outcome version = Run({subcommand, "--version"});
        EXPECT_EQ(version.status, 0);
        EXPECT_NE(version.out.find(PLENORO_VERSION), std::string::npos);
    }
}

// --from lens is the default: the same bytes as without it, in text and JSON.
TEST_F(PictureCommands, FromTheLensAndNoFromGiveTheSameBytes) {
    const Args frame = {"frame", "--focal-length", "35", "--sensor", "aps-c", "--focus", "0.4",
                        "3", "--units", "metres"};
    const Args frameWidth = {"frame", "--focal-length", "85", "--sensor-size", "36x24",
                             "--frame-height", "2"};
    for (const Args& command : {PORTRAIT, frame, frameWidth}) {
        for (const char* format : {"text", "json"}) {
            Args args = command;
            args.insert(args.end(), {"--format", format});
            const Outcome none = Run(args);
            args.insert(args.end(), {"--from", "lens"});
            const Outcome fromLens = Run(args);
            ASSERT_EQ(none.status, 0) << Describe(args) << "\n" << none.err;
            EXPECT_EQ(fromLens.status, 0) << Describe(args);
            EXPECT_EQ(fromLens.out, none.out) << Describe(args);
            EXPECT_EQ(none.out.find("sensor plane"), std::string::npos) << Describe(args);
            EXPECT_EQ(none.out.find("\"from\""), std::string::npos) << Describe(args);
        }
    }
}

// A frame focused at infinity typed (inf, infinity, \u221e) is the frame without --focus, from
// the lens and from the sensor, in text and JSON.
TEST_F(PictureCommands, FrameAtInfinityTypedAndNoFocusGiveTheSameBytes) {
    const Args frame = {"frame", "--focal-length", "35", "85", "--sensor", "aps-c", "--units",
                        "metres"};
    for (const Args& extra : std::vector<Args>{{}, {"--from", "sensor"}, {"--format", "json"},
                                               {"--from", "sensor", "--format", "json"}}) {
        Args none = frame;
        none.insert(none.end(), extra.begin(), extra.end());
        const Outcome atInfinity = Run(none);
        ASSERT_EQ(atInfinity.status, 0) << Describe(none) << "\n" << atInfinity.err;
        for (const char* typed : {"inf", "Infinity", "\u221e", " INF "}) {
            Args args = none;
            args.insert(args.end(), {"--focus", typed});
            const Outcome outcome = Run(args);
            EXPECT_EQ(outcome.status, 0) << Describe(args) << "\n" << outcome.err;
            EXPECT_EQ(outcome.out, atInfinity.out) << Describe(args);
        }
    }
}

TEST_F(PictureCommands, EveryBuildWritesTheSameBytes) {
    // Fingerprints of the native build's outputs; the Windows build must match them.
    ExpectFingerprints({
        {{"blur", "--focal-length", "24", "35", "50", "85", "135", "--f-number", "1.4", "2",
          "2.8", "4", "--focus", "1.5", "3", "10", "--background", "0.8", "2", "5", "30", "inf",
          "--sensor", "aps-c", "--units", "metres", "--format", "json"},
         98031, 0x9049cfc88896f487u},
        {{"blur", "--focal-length", "85", "--f-number", "1.8", "--focus", "7", "12",
          "--background", "3", "20", "inf", "--coc", "0.03", "--units", "feet-inches"},
         1304, 0xf7349057ab208ba9u},
        {{"frame", "--focal-length", "14", "35", "50", "200", "--sensor-size", "23.5x15.6",
          "--focus", "0.5", "3", "100", "--units", "metres", "--format", "json"},
         4756, 0x8910292006aba633u},
        {{"frame", "--focal-length", "24", "35", "85", "--sensor", "6x7", "--frame-height", "2"},
         825, 0xa6673c7bbfe04974u},
        {{"equivalent", "--focal-length", "12", "25", "45", "--f-number", "0.95", "1.4", "2.8",
          "--sensor", "four-thirds", "--to-sensor", "4x5", "--format", "json"},
         2879, 0x5d8e1a470a8644f7u},
        {{"equivalent", "--focal-length", "80", "--f-number", "2.8", "--sensor", "6x6",
          "--to-sensor-size", "23.5x15.6", "--coc", "0.05"},
         293, 0x4de9ae66483d0f3fu},
    });
}
