// The options object that the web page's glue sets by name: the same texts give the same
// request and the same problems, named by option, as the command line's.
#include <gtest/gtest.h>

#include <string>

#include "command_problems.h"
#include "option_table.h"

namespace {

TEST(CommandOptions, SetByNameAndProblemsNamedByOption) {
    CommandOptions chart(Command::Chart);
    EXPECT_TRUE(chart.Set("focal-length", "24, 35mm"));
    EXPECT_TRUE(chart.Set("--coc", "0.2"));
    EXPECT_TRUE(chart.Set("units", "\u00a0 "));  // blank: the default
    EXPECT_FALSE(chart.Set("focus", "3"));        // the chart has no such option
    EXPECT_EQ(chart.ChartTexts().focalLengths, (std::vector<std::string>{"24", "35mm"}));
    const std::vector<NamedOptionProblem> problems = OptionProblems(chart);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].option, "coc");
    EXPECT_TRUE(problems[0].needsConfirmation);
    EXPECT_EQ(problems[0].value, "0.2");
    EXPECT_TRUE(chart.Set("yes", "yes"));
    EXPECT_TRUE(OptionProblems(chart).empty());

    CommandOptions stack(Command::Stack);
    stack.Set("near", "2");
    stack.Set("far", "inf");
    stack.Set("f-number", "0.1");
    stack.Set("format", "xml");
    const std::vector<NamedOptionProblem> stackProblems = OptionProblems(stack);
    ASSERT_EQ(stackProblems.size(), 2u);
    EXPECT_EQ(stackProblems[0].option, "f-number");
    EXPECT_EQ(stackProblems[0].message, "'0.1' is not an f-number: use a number from 0.5 to 1024");
    EXPECT_EQ(stackProblems[1].option, "format");
    stack.Clear();
    EXPECT_EQ(OptionProblems(stack).front().option, "f-number");  // required, and now missing
}

// Every option's name names it back, and every problem number of a command has its option.
TEST(CommandOptions, TablesNameEveryProblem) {
    for (const Command command : AllCommands()) {
        const CommandTable& table = CommandOptionTable(command);
        CommandOptions options(command);
        for (const OptionDeclaration& option : table.options) {
            EXPECT_TRUE(options.Set(option.name, "")) << option.name;
            EXPECT_FALSE(OptionHelp(option).empty()) << option.name;
            EXPECT_EQ(OptionHelp(option).find('{'), std::string::npos) << OptionHelp(option);
        }
    }
    for (int i = 0; i <= static_cast<int>(ChartOption::From); ++i) {
        EXPECT_FALSE(ChartOptionName(static_cast<ChartOption>(i)).empty()) << i;
    }
    for (int i = 0; i <= static_cast<int>(DofOption::Acuity); ++i) {
        EXPECT_FALSE(DofOptionName(static_cast<DofOption>(i)).empty()) << i;
    }
    for (int i = 0; i <= static_cast<int>(SceneOption::Acuity); ++i) {
        EXPECT_FALSE(SceneOptionName(static_cast<SceneOption>(i)).empty()) << i;
    }
    for (int i = 0; i <= static_cast<int>(PictureOption::From); ++i) {
        EXPECT_FALSE(PictureOptionName(static_cast<PictureOption>(i)).empty()) << i;
    }
}

// The completion knows an option's values by its name alone: a name takes the same kind of
// value in every command that has it.
TEST(CommandOptions, AnOptionNameHasOneKind) {
    for (const Command first : AllCommands()) {
        for (const Command second : AllCommands()) {
            for (const OptionDeclaration& a : CommandOptionTable(first).options) {
                for (const OptionDeclaration& b : CommandOptionTable(second).options) {
                    if (a.name != b.name) continue;
                    EXPECT_EQ(ValueKindName(a.kind), ValueKindName(b.kind)) << a.name;
                }
            }
        }
    }
}

// The picture commands' fields as the web page sets them: lists by their words, problems named
// by option.
TEST(CommandOptions, PictureCommandsSetByName) {
    CommandOptions blur(Command::Blur);
    blur.Set("focal-length", "85");
    blur.Set("f-number", "1.4");
    blur.Set("focus", "3");
    blur.Set("background", "5, inf");
    blur.Set("sensor-size", "36 x 24");
    EXPECT_EQ(blur.PictureTexts().backgrounds, (std::vector<std::string>{"5", "inf"}));
    EXPECT_TRUE(OptionProblems(blur).empty());
    blur.Set("background", "0");
    const std::vector<NamedOptionProblem> problems = OptionProblems(blur);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0].option, "background");
    EXPECT_EQ(problems[0].value, "0");

    CommandOptions equivalent(Command::Equivalent);
    equivalent.Set("f-number", "2");
    equivalent.Set("sensor", "aps-c");
    EXPECT_EQ(OptionProblems(equivalent).front().option, "to-sensor");
    equivalent.Set("to-sensor-size", "36x24");
    EXPECT_TRUE(OptionProblems(equivalent).empty());
}

}  // namespace
