// plenoro-chart focus: where to focus and which f-number hold a wanted range sharp, for one lens
// or several (one answer each, in their order), as text or JSON.
//
// The options are the engine's focus table (option_table.h). Every lens's answer is computed
// before anything is written: a range that no mark holds for one of them is refused (status 2)
// and nothing is written.
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "focus_settings.h"
#include "number_text.h"
#include "option_table.h"
#include "scene_options.h"
#include "scene_answer.h"
#include "subcommands.h"

namespace {

constexpr int STATUS_REFUSED = 2;

std::string HelpText(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--near D --far D|inf [OPTION]...";
    prose.description =
        "Where to focus, and which f-number keeps everything from the near to the far distance "
        "acceptably sharp: the focus distance, the exact f-number and the first mark of the "
        "series at or above it that holds the range, the near and far limits at that mark, "
        "whether diffraction softens the picture there, and the sharpest f-number for the range, "
        "where the blur of defocus and of diffraction together is least.";
    prose.exitStatus =
        "Exit status: 0 the answers were written, 1 the output cannot be written, 2 a value was "
        "refused, no f-number up to f/128 holds the range, or the command line is wrong (nothing "
        "is written then).";
    prose.examples = {
        "plenoro-chart focus --sensor full-frame --near 1.5 --far inf --units metres",
        "plenoro-chart focus --focal-length 24 35 --coc 0.03 --near 2 --far 5 \\\n"
        "      --units metres",
        "plenoro-chart focus --focal-length 100 --sensor full-frame --megapixels 45 \\\n"
        "      --near 0.5 --far 0.6 --units metres --format json",
    };
    return CommandHelp(table, prose);
}

}  // namespace

int FocusCommand(const std::vector<std::string>& arguments) {
    CommandOptions options(Command::Focus);
    if (const std::optional<int> answered =
            ReadCommandLine(options, arguments, &HelpText)) {
        return *answered;
    }
    const FocusOptionsResult read = ReadFocusOptions(options.SceneTexts());
    if (!read.problems.empty()) return ReportOptionProblems(options.Table(), OptionProblems(options));

    std::vector<FocusAnswer> answers;
    bool refused = false;
    for (const FocusRequest& request : read.requests) {
        answers.push_back(ComputeFocusSettings(request));
        if (answers.back().refusal == FocusRefusal::None) continue;
        ReportMessage(FormatGeneral(request.focalLengthMm) + " mm: " + answers.back().message);
        refused = true;
    }
    if (refused) return STATUS_REFUSED;

    return WriteChartOutput(
        options.Text("output"),
        [&](std::FILE* out) {
            FileChartSink sink(out);
            return WriteFocusAnswers(read.requests, answers, read.format, sink);
        },
        "the answers");
}
