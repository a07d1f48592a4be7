// plenoro-chart stack: a focus-stacking plan for one lens at one f-number, from the far limit
// wanted to the near one, as text, CSV or JSON.
//
//   plenoro-chart stack --f-number N --near D --far D|inf [--focal-length MM] [--coc MM |
//                       --sensor NAME [--megapixels MP] | --pixel-pitch UM] [--overlap PERCENT]
//                       [--units feet|metres|feet-inches] [--format text|csv|json] [--yes]
//                       [-o FILE]
//
// The plan is checked and counted before anything is written, then written as it is planned: a
// plan of any length is written whole, in time linear in its frames, or refused (status 2).
#include <cstdio>
#include <string>
#include <vector>

#include "chart_options.h"
#include "chart_output.h"
#include "console_text.h"
#include "focus_stack.h"
#include "help_text.h"
#include "number_text.h"
#include "scene_answer.h"
#include "scene_command.h"

namespace {

constexpr int STATUS_REFUSED = 2;

std::string StackHelp() {
    std::string help = "Usage: " + std::string(PROGRAM_NAME) +
                       " stack --f-number N --near DISTANCE --far DISTANCE|inf [OPTION]...\n\n";
    AppendWrapped(help,
                  "A focus-stacking plan: how many frames, and where to focus each, so that "
                  "their sharp zones meet without gaps from the far distance to the near one. "
                  "The first frame reaches the far distance (focused at the hyperfocal distance "
                  "for inf), each next frame's far limit meets the previous frame's near limit, "
                  "and the last frame reaches the near distance.",
                  0, 0);
    help += "\nOptions:\n";
    AppendOption(help, "--focal-length MM",
                 std::string("focal length of the lens, ") + FOCAL_LENGTH_RANGE_TEXT +
                     " (default: 50)");
    AppendOption(help, "--f-number N", "the f-number of every frame (required), 8 or f/8");
    AppendSceneOptionsHelp(help,
                           "text (default), csv (frame,focus,near,far: the distances as numbers "
                           "in the units, inf for infinity) or json");
    AppendOption(help, "--overlap PERCENT",
                 "each next frame reaches into the one before by this share of its depth in "
                 "dioptres, 0 (default) to " + FormatGeneral(STACK_OVERLAP_MAX_PERCENT));
    help += '\n';
    AppendWrapped(help,
                  "Exit status: 0 the plan was written, 1 the output cannot be written, 2 a "
                  "value was refused, the plan cannot be made, or the command line is wrong "
                  "(nothing is written then).",
                  0, 0);
    help += "\nExamples:\n"
            "  plenoro-chart stack --focal-length 24 --f-number 8 --coc 0.03 --near 0.5 \\\n"
            "      --far inf --units metres\n"
            "  plenoro-chart stack --focal-length 100 --f-number 2.8 --sensor full-frame \\\n"
            "      --near 0.3 --far 0.32 --overlap 20 --units metres --format csv -o plan.csv\n";
    return help;
}

}  // namespace

int StackCommand(const std::vector<std::string>& arguments) {
    SceneCommandLine line;
    OptionSet options;
    AddSceneOptions(options, line);
    options.AddValue("--f-number", line.texts.fNumber);
    options.AddValue("--overlap", line.texts.overlap);
    const int status = ParseSceneCommandLine("stack", arguments, options, line, StackHelp());
    if (status >= 0) return status;

    const StackOptionsResult read = ReadStackOptions(line.texts);
    const int format = ReadFormat(line.format, {"text", "csv", "json"});
    if (!read.problems.empty()) {
        RefuseProblems(read.problems);
        return STATUS_REFUSED;
    }
    if (format < 0) return STATUS_REFUSED;

    const StackRequest& request = *read.request;
    const StackPlan checked = PlanFocusStack(request);
    if (checked.refusal != StackRefusal::None) {
        ReportMessage(checked.message);
        return STATUS_REFUSED;
    }
    const StackFormat stackFormat = format == 1   ? StackFormat::Csv
                                    : format == 2 ? StackFormat::Json
                                                  : StackFormat::Text;
    return WriteChartOutput(line.outputPath, [&](std::FILE* out) {
        FileChartSink sink(out);
        const StackPlan plan = WriteStackPlan(request, stackFormat, sink);
        return plan.refusal == StackRefusal::None && !plan.stopped;
    });
}
