// The same typed text read by every command that takes a value of its kind, through plenoro-chart
// started as a user starts it: each command takes it, or each refuses it with the same message
// (after the option's name). And what every command says alike: its help within 80 columns with
// --version, the usage error's sentence, the --yes hint.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "program_run.h"
#include "temp_folder.h"

namespace {

using Args = std::vector<std::string>;

// Runs plenoro-chart with one text at a time in many command lines, and checks that exit status
// and messages agree from command to command. Each table of Reader holds command lines with "@" in
// place of the value; WithText puts the text there, and Run starts the program and hands back its
// status and its two outputs. The first two tests walk these tables, the last two build their own
// command lines. The tables are constant and each run gets its own copy of the arguments, so no
// test depends on another's order.
class TypedTexts : public ::testing::Test {
protected:
    // No test names this member: it is here for its lifetime alone. GoogleTest builds a new
    // fixture for each test, so all the runs of one test share one folder object.
    TempWorkingFolder folder;

    // Standard output too with CR LF read as LF: help and messages are text.
    Outcome Run(const Args& args) {
        // Only out is converted here. The tests compare err with messages that end in a plain line
        // feed, so they count on RunPlenoroChart to return it in that form already.
        Outcome outcome = RunPlenoroChart(args);
        outcome.out = WithoutCarriageReturns(outcome.out);
        return outcome;
    }
};

// A command line that reads `text` as a value of one kind: the text goes where "@" stands.
struct Reader {
    Args args;
};

// The commands that read a value of each kind, each with the least else it needs.
const std::vector<Reader> F_NUMBER_READERS = {
    {{"--f-numbers", "@"}},
    {{"dof", "--focus", "10", "--f-number", "@"}},
    {{"stack", "--near", "10", "--far", "11", "--f-number", "@"}},
    {{"blur", "--focus", "10", "--background", "20", "--f-number", "@"}},
    {{"equivalent", "--sensor", "full-frame", "--to-sensor", "aps-c", "--f-number", "@"}},
};
// The f-numbers that an answer needs, one or several.
const std::vector<Reader> F_NUMBER_REQUIRED_READERS = {
    {{"dof", "--focus", "10", "--f-number", "@"}},
    {{"blur", "--focus", "10", "--background", "20", "--f-number", "@"}},
    {{"equivalent", "--sensor", "full-frame", "--to-sensor", "aps-c", "--f-number", "@"}},
};
// The lists of f-numbers: several values, or one alone with a decimal comma.
const std::vector<Reader> F_NUMBER_LIST_READERS = {
    {{"--f-numbers", "@"}},
    {{"dof", "--focus", "10", "--f-number", "@"}},
    {{"blur", "--focus", "10", "--background", "20", "--f-number", "@"}},
    {{"equivalent", "--sensor", "full-frame", "--to-sensor", "aps-c", "--f-number", "@"}},
};
// Distances that must be finite: inf is refused here and taken by FAR_READERS. Where a line needs
// a second distance, it is inf, so that an accepted text, such as 20 for --near, still lies in
// front of it.
const std::vector<Reader> DISTANCE_READERS = {
    {{"--distances", "@"}},
    {{"focus", "--far", "inf", "--near", "@"}},
    {{"stack", "--f-number", "8", "--far", "inf", "--near", "@"}},
    {{"blur", "--f-number", "8", "--background", "inf", "--focus", "@"}},
    {{"frame", "--sensor", "aps-c", "--frame-width", "@"}},
};
// Every distance typed in feet and inches, in the units feet-inches.
const std::vector<Reader> FEET_INCHES_READERS = {
    {{"dof", "--units", "feet-inches", "--f-number", "8", "--focus", "@"}},
    {{"focus", "--units", "feet-inches", "--far", "inf", "--near", "@"}},
    {{"focus", "--units", "feet-inches", "--focal-length", "24", "--near", "2", "--far", "@"}},
    {{"stack", "--units", "feet-inches", "--f-number", "8", "--far", "inf", "--near", "@"}},
    {{"blur", "--units", "feet-inches", "--f-number", "8", "--background", "inf", "--focus", "@"}},
    {{"blur", "--units", "feet-inches", "--f-number", "8", "--focus", "3", "--background", "@"}},
    {{"frame", "--units", "feet-inches", "--sensor", "aps-c", "--focus", "@"}},
    {{"frame", "--units", "feet-inches", "--sensor", "aps-c", "--frame-width", "@"}},
    {{"dof", "--units", "feet-inches", "--f-number", "8", "--focus", "10", "--sensor",
      "full-frame", "--print-size", "a4", "--yes", "--viewing-distance", "@"}},
};
// A far limit, and a focus distance, which may be infinity too.
const std::vector<Reader> FAR_READERS = {
    {{"dof", "--f-number", "8", "--focus", "@"}},
    {{"focus", "--near", "10", "--far", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "@"}},
    {{"blur", "--f-number", "8", "--focus", "3", "--background", "@"}},
};
// A focal length may carry its unit, so 35mm passes here and is refused as a distance. Its
// refusals also name the side of the range that was missed: 0.1 is below 1 mm, 1e309 above 10000
// mm.
const std::vector<Reader> FOCAL_LENGTH_READERS = {
    {{"--focal-length", "@"}},
    {{"dof", "--f-number", "8", "--focus", "1000", "--focal-length", "@"}},
    {{"focus", "--near", "1000", "--far", "inf", "--focal-length", "@"}},
    {{"stack", "--f-number", "8", "--near", "1000", "--far", "inf", "--focal-length", "@"}},
    {{"blur", "--f-number", "8", "--focus", "1000", "--background", "inf", "--focal-length", "@"}},
    {{"frame", "--sensor", "aps-c", "--focal-length", "@"}},
    {{"equivalent", "--f-number", "8", "--sensor", "full-frame", "--to-sensor", "aps-c",
      "--focal-length", "@"}},
};
const std::vector<Reader> COC_READERS = {
    {{"--coc", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--coc", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--coc", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--coc", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--coc", "@"}},
};
// A print's size, which makes the circle of confusion with a sensor's size.
const std::vector<Reader> PRINT_SIZE_READERS = {
    {{"--sensor", "full-frame", "--print-size", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--sensor", "full-frame", "--print-size", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--sensor", "full-frame", "--print-size", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--sensor", "full-frame",
      "--print-size", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--sensor",
      "full-frame", "--print-size", "@"}},
};
// A sensor's size: for a print, for the frame, for a camera without a preset.
const std::vector<Reader> SENSOR_SIZE_READERS = {
    {{"--print-size", "a4", "--sensor-size", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--print-size", "a4", "--sensor-size", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--sensor-size", "@"}},
    {{"frame", "--sensor-size", "@"}},
    {{"equivalent", "--f-number", "8", "--to-sensor", "aps-c", "--coc", "0.02", "--sensor-size", "@"}},
};
// equivalent is not in this table, nor in those of distances or of --from. A command that gains
// --units has to be added here, or the cases for Metres and for a blank text will not cover it.
const std::vector<Reader> UNITS_READERS = {
    {{"--units", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--units", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--units", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--units", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--units", "@"}},
    {{"frame", "--sensor", "aps-c", "--units", "@"}},
};
// The formats that every command has: text (and a blank text, the default).
const std::vector<Reader> FORMAT_READERS = {
    {{"--format", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--format", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--format", "@"}},
    {{"frame", "--sensor", "aps-c", "--format", "@"}},
    {{"equivalent", "--f-number", "8", "--sensor", "full-frame", "--to-sensor", "aps-c",
      "--format", "@"}},
};
// json, which the answers have and the chart has not.
const std::vector<Reader> JSON_READERS = {
    {{"dof", "--f-number", "8", "--focus", "10", "--format", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--format", "@"}},
    {{"frame", "--sensor", "aps-c", "--format", "@"}},
    {{"equivalent", "--f-number", "8", "--sensor", "full-frame", "--to-sensor", "aps-c",
      "--format", "@"}},
};
const std::vector<Reader> FROM_READERS = {
    {{"--from", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--from", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--from", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--from", "@"}},
    {{"blur", "--f-number", "8", "--focus", "10", "--background", "inf", "--from", "@"}},
    {{"frame", "--sensor", "aps-c", "--from", "@"}},
};
const std::vector<Reader> SERIES_READERS = {
    {{"--stops", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--stops", "@"}},
};

// Returns a copy, because the tables are shared by many cases: a text written into the table
// itself would leave no "@" for the next one.
Args WithText(const Reader& reader, const std::string& text) {
    Args args = reader.args;
    // The comparison is with whole arguments, and the text is not split, so {"--print-size", "@"}
    // becomes {"--print-size", "50 x 70 cm"}, still two arguments.
    std::replace(args.begin(), args.end(), std::string("@"), text);
    return args;
}


// Each case runs its text through all the command lines of one table: F/8 alone means five runs,
// one for each entry of F_NUMBER_READERS.
TEST_F(TypedTexts, SameTextSameNumberOrSameMessageInEveryCommand) {
    struct Case {
        const std::vector<Reader>* readers;
        std::string text;
        std::string refusal;  // the message after "--option: ", or empty: every command takes it
    };
    // The part that both kinds of distance share; the cases for FAR_READERS add ", or inf" to it,
    // since those options take infinity too.
    const std::string distanceRange = "use a number above 0 and at most 1000000";
    const Case cases[] = {
        {&F_NUMBER_READERS, "0.1", "'0.1' is not an f-number: use a number from 0.5 to 1024"},
        {&F_NUMBER_READERS, "f/2000", "'f/2000' is not an f-number: use a number from 0.5 to 1024"},
        {&F_NUMBER_READERS, "2f", "'2f' is not an f-number: give the number alone (2)"},
        {&F_NUMBER_READERS, "F/8", ""},
        {&F_NUMBER_READERS, "f/ 5.6\u00a0", ""},
        {&DISTANCE_READERS, "1e300", "'1e300' is not a distance: " + distanceRange},
        {&DISTANCE_READERS, "1e308", "'1e308' is not a distance: " + distanceRange},
        {&DISTANCE_READERS, "1e309", "'1e309' is not a distance: " + distanceRange},
        {&DISTANCE_READERS, "inf", "'inf' is not a distance: " + distanceRange},
        {&DISTANCE_READERS, "0", "'0' is not a distance: " + distanceRange},
        {&DISTANCE_READERS, "35mm", "'35mm' is not a distance: give the number alone (35)"},
        {&DISTANCE_READERS, " 20\u00a0", ""},
        {&FAR_READERS, "1e308", "'1e308' is not a distance: " + distanceRange + ", or inf"},
        {&FAR_READERS, "1e309", "'1e309' is not a distance: " + distanceRange + ", or inf"},
        {&FAR_READERS, "0", "'0' is not a distance: " + distanceRange + ", or inf"},
        {&FAR_READERS, "35mm", "'35mm' is not a distance: give the number alone (35)"},
        {&FAR_READERS, "INF", ""},
        {&FAR_READERS, "\u221e", ""},
        {&FAR_READERS, "1000000", ""},
        {&FOCAL_LENGTH_READERS, "0.1",
         "'0.1' is below 1 mm, shorter than any lens: use 1 to 10000 mm (24 35 50)"},
        {&FOCAL_LENGTH_READERS, "1e309",
         "'1e309' is above 10000 mm, longer than any lens: use 1 to 10000 mm (24 35 50)"},
        {&FOCAL_LENGTH_READERS, "35mm", ""},
        {&COC_READERS, "1e300",
         "'1e300' is above 1 mm, far larger than any camera's circle of confusion: use 0.0005 to "
         "1 mm (0.005 0.02 0.03)"},
        {&COC_READERS, "0.03MM", ""},
        {&UNITS_READERS, "Metres", ""},
        {&UNITS_READERS, "METERS\u00a0", ""},
        {&UNITS_READERS, "  ", ""},
        {&FORMAT_READERS, "  ", ""},
        {&FORMAT_READERS, "TEXT\u2009", ""},
        {&JSON_READERS, "json\u00a0", ""},
        {&SERIES_READERS, " Third", ""},
        {&SERIES_READERS, "  ", ""},
        // The texts that every command reads alike: a decimal comma in a value typed alone (a
        // list of one too, with one digit after the comma), feet and inches, infinity, spaces of
        // every kind, a blank.
        {&F_NUMBER_READERS, "2,8", ""},
        {&F_NUMBER_READERS, "\u2009f/5,6\u00a0", ""},
        {&F_NUMBER_READERS, "0x10", "'0x10' is not a number: write it in decimal digits (16)"},
        {&F_NUMBER_READERS, "1e300", "'1e300' is not an f-number: use a number from 0.5 to 1024"},
        {&F_NUMBER_READERS, "inf", "'inf' is not an f-number: use a number from 0.5 to 1024"},
        {&F_NUMBER_LIST_READERS, "8,11",
         "'8,11' is not a number: in a list, write the decimal point as '.' (8.11), or two values "
         "apart with a space (8 11)"},
        {&F_NUMBER_REQUIRED_READERS, "  ",
         "an f-number is required: give one f-number or several (2.8 5.6 8)"},
        {&DISTANCE_READERS, "3,5", ""},
        {&DISTANCE_READERS, "6' 7\"",
         "'6' 7\"' is not a distance: feet and inches are read with the units feet-inches; in "
         "these units give the number alone"},
        {&FEET_INCHES_READERS, "6' 7\"", ""},
        {&FEET_INCHES_READERS, "6\u2032 7 1/2\u2033", ""},
        {&FEET_INCHES_READERS, "\u00a06' 7 1/2\" ", ""},
        {&FEET_INCHES_READERS, "3,5", ""},
        {&FEET_INCHES_READERS, "6' 13\"", "'6' 13\"' is not a distance: the inches go below 12"},
        {&FAR_READERS, "30,5", ""},
        {&FAR_READERS, "Infinity", ""},
        {&FAR_READERS, "0x10", "'0x10' is not a number: write it in decimal digits (16)"},
        {&FOCAL_LENGTH_READERS, "24,5", ""},
        {&FOCAL_LENGTH_READERS, "0x10", "'0x10' is not a number: write it in decimal digits (16)"},
        {&COC_READERS, "0,03", ""},
        {&COC_READERS, "\u30000.03\u3000", ""},
        {&PRINT_SIZE_READERS, "a4\u00a0", ""},
        {&PRINT_SIZE_READERS, "\u2003A3", ""},
        {&PRINT_SIZE_READERS, "200,5x300", ""},
        {&PRINT_SIZE_READERS, "200x300mm", ""},
        {&PRINT_SIZE_READERS, "50 x 70 cm", ""},
        {&PRINT_SIZE_READERS, "8x10in", ""},
        {&PRINT_SIZE_READERS, "a5\x1b",
         "the print size 'a5\\u001b' is not a4, a3, a2, letter or two sides WxH in mm "
         "(200x300), cm (50x70cm) or inches (8x10in), each above 0"},
        {&SENSOR_SIZE_READERS, "23,5x15,6", ""},
        {&SENSOR_SIZE_READERS, "36mm \u00d7 24mm\u00a0", ""},
        {&SENSOR_SIZE_READERS, "0x10", "'0x10' is not a sensor size: '0' is not above zero"},
        {&UNITS_READERS, "metres\u00a0", ""},
        {&FROM_READERS, "\u00a0Sensor ", ""},
        {&FROM_READERS, "  ", ""},
        {&FROM_READERS, "moon", "'moon' is not where distances are measured from: lens or sensor"},
    };
    for (const Case& c : cases) {
        for (const Reader& reader : *c.readers) {
            const Args args = WithText(reader, c.text);
            // A failed expectation below does not say which command line was run, so the trace
            // adds it. It lasts until the end of this turn of the loop, so it never names an
            // earlier command.
            SCOPED_TRACE(Describe(args));
            const Outcome outcome = Run(args);
            // Acceptance is judged by status 0 and an empty error output. The figures are not
            // looked at here; FNumberWithItsPrefixIsTheNumber compares them for F/8.
            if (c.refusal.empty()) {
                EXPECT_EQ(outcome.status, 0) << outcome.err;
                EXPECT_EQ(outcome.err, "");
                continue;
            }
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.out, "");
            // The search starts at " --" because the program's name has a colon of its own. In
            // "plenoro-chart: --near: '0' is", that first colon is at 13, " --" at 14 and the next
            // ": " at 21, so the message begins at 23. If " --" is missing, find gets npos as its
            // start and returns npos.
            const std::size_t colon = outcome.err.find(": ", outcome.err.find(" --"));
            // The substr below needs a real position: npos + 2 wraps round to 1 and would compare
            // a meaningless rest. ASSERT leaves the whole test, so the cases after it are not run.
            ASSERT_NE(colon, std::string::npos) << outcome.err;
            // The option's name is cut off because it differs between commands, --f-numbers and
            // --f-number for instance. The comparison runs to the end of the output, so a second
            // problem or a hint line after the message fails as well.
            EXPECT_EQ(outcome.err.substr(colon + 2), c.refusal + "\n");
        }
    }
}

// F/8 is f/8 for every command that takes an f-number: the same figures as 8.
TEST_F(TypedTexts, FNumberWithItsPrefixIsTheNumber) {
    for (const Reader& reader : F_NUMBER_READERS) {
        const Outcome prefixed = Run(WithText(reader, "F/8"));
        const Outcome bare = Run(WithText(reader, "8"));
        // Without this check two refusals would pass as equal, since a refused run leaves standard
        // output empty.
        EXPECT_EQ(prefixed.status, 0) << Describe(reader.args);
        EXPECT_EQ(prefixed.out, bare.out) << Describe(reader.args);
    }
}

// Problems come in the order of the options in help, the same for every command, whichever
// reader finds them: --from before --units before --format.
TEST_F(TypedTexts, ProblemsInTheOrderOfHelp) {
    // Typed in the reverse of the expected order, so a program that reports problems as it meets
    // them on the command line fails.
    const Args wrong = {"--format", "xml", "--units", "yards", "--from", "moon"};
    const Args commands[] = {
        {"dof", "--f-number", "8", "--focus", "10"},
        {"focus", "--near", "10", "--far", "inf"},
        {"stack", "--f-number", "8", "--near", "10", "--far", "inf"},
        {"blur", "--f-number", "8", "--focus", "10", "--background", "inf"},
        {"frame", "--sensor", "aps-c"},
    };
    for (const Args& command : commands) {
        Args args = command;
        args.insert(args.end(), wrong.begin(), wrong.end());
        SCOPED_TRACE(Describe(args));
        const Outcome outcome = Run(args);
        EXPECT_EQ(outcome.status, 2);
        const std::size_t from = outcome.err.find("--from: ");
        const std::size_t units = outcome.err.find("--units: ");
        const std::size_t format = outcome.err.find("--format: ");
        // Only format needs this check. find gives npos, the largest value, for a missing name: a
        // missing --from or --units then fails its EXPECT_LT, but a missing --format would make
        // units < format true.
        ASSERT_NE(format, std::string::npos) << outcome.err;
        EXPECT_LT(from, units) << outcome.err;
        EXPECT_LT(units, format) << outcome.err;
    }
    // The chart's series of stops comes before its units, as in its help.
    const Outcome chart = Run({"--units", "yards", "--stops", "x"});
    EXPECT_LT(chart.err.find("--stops: "), chart.err.find("--units: ")) << chart.err;
}

// Three runs for each command: its help, an unknown option, and a circle of confusion that needs a
// confirmation. The expected errors are built from the table, so only the hint and the word for
// the result may differ.
TEST_F(TypedTexts, EveryCommandSaysItAlike) {
    struct Command {
        Args name;        // {} for the chart
        Args needs;       // what a large circle of confusion needs beside it
        std::string hint; // the usage error's second line
        std::string goal; // what --yes lets happen
    };
    const Command commands[] = {
        {{}, {}, "plenoro-chart: run plenoro-chart --help for the options.\n", "make the chart"},
        {{"dof"}, {"--f-number", "8", "--focus", "10"},
         "plenoro-chart: run plenoro-chart dof --help for the options.\n", "answer"},
        {{"focus"}, {"--near", "10", "--far", "inf"},
         "plenoro-chart: run plenoro-chart focus --help for the options.\n", "answer"},
        {{"stack"}, {"--f-number", "8", "--near", "10", "--far", "inf"},
         "plenoro-chart: run plenoro-chart stack --help for the options.\n", "answer"},
        {{"blur"}, {"--f-number", "8", "--focus", "10", "--background", "inf"},
         "plenoro-chart: run plenoro-chart blur --help for the options.\n", "answer"},
    };
    for (const Command& command : commands) {
        // The chart has an empty name, and front() on an empty vector is undefined, so it gets a
        // label of its own.
        SCOPED_TRACE(command.name.empty() ? "the chart" : command.name.front());
        Args args = command.name;
        args.push_back("--help");
        const Outcome help = Run(args);
        EXPECT_EQ(help.status, 0);
        // The line feed and two spaces tie the option to the start of a line, and the space after
        // it ends the name, so a mention inside a sentence does not count.
        EXPECT_NE(help.out.find("\n  --version "), std::string::npos);
        EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos);
        // Takes the help line by line: at is the start of a line and end its line feed. Text after
        // the last line feed is not measured.
        for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            // The length leaves out the line feed, so with at 0 and end 80 the line has exactly 80
            // bytes and passes; 81 fails. Run has already removed the carriage returns, which
            // would add one to a line. A character of two bytes counts twice.
            EXPECT_LE(end - at, 80u) << help.out.substr(at, end - at);
        }

        // Starts again from the bare name, otherwise --help from the run above would still be
        // among the arguments.
        args = command.name;
        args.push_back("--bogus");
        const Outcome usage = Run(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err, "plenoro-chart: unknown option '--bogus'\n" + command.hint);

        args = command.name;
        args.insert(args.end(), command.needs.begin(), command.needs.end());
        // 0.2 lies between two limits: above 0.1 mm, where --yes is asked for, and below 1 mm,
        // beyond which the cases for COC_READERS expect a refusal that does not offer --yes.
        args.insert(args.end(), {"--coc", "0.2"});
        const Outcome question = Run(args);
        EXPECT_EQ(question.status, 2);
        EXPECT_EQ(question.err,
                  "plenoro-chart: --coc 0.2: above 0.1 mm, which is larger than any camera's "
                  "circle of confusion; add --yes to " + command.goal + " anyway\n");
    }
}

}  // namespace
