/*
 * Turns the texts given for a command into one list of named problems. The command in the options'
 * table picks the reader and the group of texts it takes, Named brings that reader's own problem
 * type to the common one, and OptionProblems sorts the result by the rows of the help. Whatever
 * else a reader returns is dropped here.
 */
#include "command_problems.h"

#include <algorithm>

#include "chart_options.h"
#include "dof_options.h"
#include "picture_options.h"
#include "scene_options.h"

namespace {

// Problem is deduced from the vector alone, since a decltype takes no part in deduction. `name`
// must therefore take that same option type, and the name function of another reader's options
// does not compile.
template <class Problem>
std::vector<NamedOptionProblem> Named(const std::vector<Problem>& problems,
                                      std::string_view (*name)(decltype(Problem::option))) {
    std::vector<NamedOptionProblem> named;
    for (const Problem& problem : problems) {
        named.push_back({std::string(name(problem.option)), problem.message,
                         problem.needsConfirmation, problem.value});
    }
    return named;
}

// Every problem its command's reader finds, in the reader's order.
std::vector<NamedOptionProblem> ReadProblems(const CommandOptions& options) {
    switch (options.Table().command) {
        case Command::Chart:
            return Named(ReadChartOptions(options.ChartTexts()).problems, &ChartOptionName);
        case Command::Dof: return Named(ReadDofOptions(options.DofTexts()).problems, &DofOptionName);
        case Command::Focus:
            return Named(ReadFocusOptions(options.SceneTexts()).problems, &SceneOptionName);
        case Command::Stack:
            return Named(ReadStackOptions(options.SceneTexts()).problems, &SceneOptionName);
        case Command::Blur:
            return Named(ReadBlurOptions(options.PictureTexts()).problems, &PictureOptionName);
        case Command::Frame:
            return Named(ReadFrameOptions(options.PictureTexts()).problems, &PictureOptionName);
        case Command::Equivalent:
            return Named(ReadEquivalentOptions(options.PictureTexts()).problems, &PictureOptionName);
    }
    return {};
}

}  // namespace

// Two problems of one option have equal ranks, so an unstable sort could list the second bad focal
// length before the first.
std::vector<NamedOptionProblem> OptionProblems(const CommandOptions& options) {
    std::vector<NamedOptionProblem> problems = ReadProblems(options);
    // In the order of help, the same for every command: by the row of the option each names.
    std::stable_sort(problems.begin(), problems.end(),
                     [&options](const NamedOptionProblem& a, const NamedOptionProblem& b) {
                         return options.HelpRank(a.option) < options.HelpRank(b.option);
                     });
    return problems;
}
