// plenoro-chart stack: a focus-stacking plan for one lens at one f-number, from the far limit
// wanted to the near one, as text, CSV or JSON.
//
// The options are the engine's stack table (option_table.h). The plan is checked and counted
// before anything is written, then written as it is planned: a plan of any length is written
// whole, in time linear in its frames, or refused (status 2).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "focus_stack.h"
#include "option_table.h"
#include "scene_options.h"
#include "scene_answer.h"
#include "subcommands.h"

namespace {

constexpr int STATUS_REFUSED = 2;

std::string HelpText(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--f-number N --near D --far D|inf [OPTION]...";
    prose.description =
        "A focus-stacking plan: how many frames, and where to focus each, so that their sharp "
        "zones meet without gaps from the far distance to the near one. The first frame reaches "
        "the far distance (focused at the hyperfocal distance for inf), each next frame's far "
        "limit meets the previous frame's near limit, and the last frame reaches the near "
        "distance.";
    prose.exitStatus =
        "Exit status: 0 the plan was written, 1 the output cannot be written, 2 a value was "
        "refused, the plan cannot be made, or the command line is wrong (nothing is written "
        "then).";
    prose.examples = {
        "plenoro-chart stack --focal-length 24 --f-number 8 --coc 0.03 --near 0.5 \\\n"
        "      --far inf --units metres",
        "plenoro-chart stack --focal-length 100 --f-number 2.8 --sensor full-frame \\\n"
        "      --near 0.3 --far 0.32 --overlap 20 --units metres --format csv -o plan.csv",
    };
    return CommandHelp(table, prose);
}

}  // namespace

int StackCommand(const std::vector<std::string>& arguments) {
    CommandOptions options(Command::Stack);
    if (const std::optional<int> answered =
            ReadCommandLine(options, arguments, &HelpText)) {
        return *answered;
    }
    const StackOptionsResult read = ReadStackOptions(options.SceneTexts());
    if (!read.problems.empty()) return ReportOptionProblems(options.Table(), OptionProblems(options));

    const StackRequest& request = *read.request;
    const StackPlan checked = PlanFocusStack(request);
    if (checked.refusal != StackRefusal::None) {
        // A plan that cannot be made is a near limit too near for it, as the page files it.
        return ReportOptionProblems(options.Table(), {{"near", checked.message, false, {}}});
    }
    return WriteChartOutput(
        options.Text("output"),
        [&](std::FILE* out) {
            FileChartSink sink(out);
            const StackPlan plan = WriteStackPlan(request, read.format, sink);
            return plan.refusal == StackRefusal::None && !plan.stopped;
        },
        "the plan");
}
