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

class TypedTexts : public ::testing::Test {
protected:
    TempWorkingFolder folder;

    // Standard output too with CR LF read as LF: help and messages are text.
    Outcome Run(const Args& args) {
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
};
const std::vector<Reader> DISTANCE_READERS = {
    {{"--distances", "@"}},
    {{"focus", "--far", "inf", "--near", "@"}},
    {{"stack", "--f-number", "8", "--far", "inf", "--near", "@"}},
};
// A far limit, and a focus distance, which may be infinity too.
const std::vector<Reader> FAR_READERS = {
    {{"dof", "--f-number", "8", "--focus", "@"}},
    {{"focus", "--near", "10", "--far", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "@"}},
};
const std::vector<Reader> FOCAL_LENGTH_READERS = {
    {{"--focal-length", "@"}},
    {{"dof", "--f-number", "8", "--focus", "1000", "--focal-length", "@"}},
    {{"focus", "--near", "1000", "--far", "inf", "--focal-length", "@"}},
    {{"stack", "--f-number", "8", "--near", "1000", "--far", "inf", "--focal-length", "@"}},
};
const std::vector<Reader> COC_READERS = {
    {{"--coc", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--coc", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--coc", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--coc", "@"}},
};
const std::vector<Reader> UNITS_READERS = {
    {{"--units", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--units", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--units", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--units", "@"}},
};
// The formats that every command has: text (and a blank text, the default).
const std::vector<Reader> FORMAT_READERS = {
    {{"--format", "@"}},
    {{"dof", "--f-number", "8", "--focus", "10", "--format", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--format", "@"}},
};
// json, which the answers have and the chart has not.
const std::vector<Reader> JSON_READERS = {
    {{"dof", "--f-number", "8", "--focus", "10", "--format", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--format", "@"}},
    {{"stack", "--f-number", "8", "--near", "10", "--far", "inf", "--format", "@"}},
};
const std::vector<Reader> SERIES_READERS = {
    {{"--stops", "@"}},
    {{"focus", "--near", "10", "--far", "inf", "--stops", "@"}},
};

Args WithText(const Reader& reader, const std::string& text) {
    Args args = reader.args;
    std::replace(args.begin(), args.end(), std::string("@"), text);
    return args;
}


TEST_F(TypedTexts, SameTextSameNumberOrSameMessageInEveryCommand) {
    struct Case {
        const std::vector<Reader>* readers;
        std::string text;
        std::string refusal;  // the message after "--option: ", or empty: every command takes it
    };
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
    };
    for (const Case& c : cases) {
        for (const Reader& reader : *c.readers) {
            const Args args = WithText(reader, c.text);
            SCOPED_TRACE(Describe(args));
            const Outcome outcome = Run(args);
            if (c.refusal.empty()) {
                EXPECT_EQ(outcome.status, 0) << outcome.err;
                EXPECT_EQ(outcome.err, "");
                continue;
            }
            EXPECT_EQ(outcome.status, 2);
            EXPECT_EQ(outcome.out, "");
            const std::size_t colon = outcome.err.find(": ", outcome.err.find(" --"));
            ASSERT_NE(colon, std::string::npos) << outcome.err;
            EXPECT_EQ(outcome.err.substr(colon + 2), c.refusal + "\n");
        }
    }
}

// F/8 is f/8 for every command that takes an f-number: the same figures as 8.
TEST_F(TypedTexts, FNumberWithItsPrefixIsTheNumber) {
    for (const Reader& reader : F_NUMBER_READERS) {
        const Outcome prefixed = Run(WithText(reader, "F/8"));
        const Outcome bare = Run(WithText(reader, "8"));
        EXPECT_EQ(prefixed.status, 0) << Describe(reader.args);
        EXPECT_EQ(prefixed.out, bare.out) << Describe(reader.args);
    }
}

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
    };
    for (const Command& command : commands) {
        SCOPED_TRACE(command.name.empty() ? "the chart" : command.name.front());
        Args args = command.name;
        args.push_back("--help");
        const Outcome help = Run(args);
        EXPECT_EQ(help.status, 0);
        EXPECT_NE(help.out.find("\n  --version "), std::string::npos);
        EXPECT_NE(help.out.find("\n  -h, --help "), std::string::npos);
        for (std::size_t at = 0, end; (end = help.out.find('\n', at)) != std::string::npos;
             at = end + 1) {
            EXPECT_LE(end - at, 80u) << help.out.substr(at, end - at);
        }

        args = command.name;
        args.push_back("--bogus");
        const Outcome usage = Run(args);
        EXPECT_EQ(usage.status, 2);
        EXPECT_EQ(usage.err, "plenoro-chart: unknown option '--bogus'\n" + command.hint);

        args = command.name;
        args.insert(args.end(), command.needs.begin(), command.needs.end());
        args.insert(args.end(), {"--coc", "0.2"});
        const Outcome question = Run(args);
        EXPECT_EQ(question.status, 2);
        EXPECT_EQ(question.err,
                  "plenoro-chart: --coc 0.2: above 0.1 mm, which is larger than any camera's "
                  "circle of confusion; add --yes to " + command.goal + " anyway\n");
    }
}

}  // namespace
