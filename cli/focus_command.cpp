// plenoro-chart focus: where to focus and which f-number hold a wanted range sharp, for one lens
// or several (one answer each, in their order), as text or JSON.
//
//   plenoro-chart focus --near D --far D|inf [--focal-length MM...] [--coc MM | --sensor NAME
//                       [--megapixels MP] | --pixel-pitch UM] [--stops full|half|third]
//                       [--units feet|metres|feet-inches] [--format text|json] [--yes] [-o FILE]
//
// Every lens's answer is computed before anything is written: a range that no mark holds for
// one of them is refused (status 2) and nothing is written.
#include <cstdio>
#include <string>
#include <vector>

#include "chart_options.h"
#include "chart_output.h"
#include "console_text.h"
#include "help_text.h"
#include "number_text.h"
#include "scene.h"
#include "scene_answer.h"
#include "scene_command.h"

namespace {

constexpr int STATUS_REFUSED = 2;

std::string FocusHelp() {
    std::string help = "Usage: " + std::string(PROGRAM_NAME) +
                       " focus --near DISTANCE --far DISTANCE|inf [OPTION]...\n\n";
    AppendWrapped(help,
                  "Where to focus, and which f-number keeps everything from the near to the far "
                  "distance acceptably sharp: the focus distance, the exact f-number and the "
                  "first mark of the series at or above it that holds the range, the near and "
                  "far limits at that mark, whether diffraction softens the picture there, and "
                  "the sharpest f-number for the range, where the blur of defocus and of "
                  "diffraction together is least.",
                  0, 0);
    help += "\nOptions:\n";
    AppendOption(help, "--focal-length MM...",
                 std::string("focal length of the lens, ") + FOCAL_LENGTH_RANGE_TEXT +
                     " (default: 50); several lenses give one answer each, in their order");
    AppendSceneOptionsHelp(help, "text (default) or json");
    AppendOption(help, "--stops SERIES",
                 "the f-number marks to choose from: full, half or third (default) stops");
    help += '\n';
    AppendWrapped(help,
                  "Exit status: 0 the answers were written, 1 the output cannot be written, 2 a "
                  "value was refused, no f-number up to f/128 holds the range, or the command "
                  "line is wrong (nothing is written then).",
                  0, 0);
    help += "\nExamples:\n"
            "  plenoro-chart focus --sensor full-frame --near 1.5 --far inf --units metres\n"
            "  plenoro-chart focus --focal-length 24 35 --coc 0.03 --near 2 --far 5 --units "
            "metres\n"
            "  plenoro-chart focus --focal-length 100 --sensor full-frame --megapixels 45 \\\n"
            "      --near 0.5 --far 0.6 --units metres --format json\n";
    return help;
}

}  // namespace

int FocusCommand(const std::vector<std::string>& arguments) {
    SceneCommandLine line;
    OptionSet options;
    AddSceneOptions(options, line);
    options.AddValue("--stops", line.texts.stops);
    const int status = ParseSceneCommandLine("focus", arguments, options, line, FocusHelp());
    if (status >= 0) return status;

    const FocusOptionsResult read = ReadFocusOptions(line.texts);
    const int format = ReadFormat(line.format, {"text", "json"});
    if (!read.problems.empty()) {
        RefuseProblems(read.problems);
        return STATUS_REFUSED;
    }
    if (format < 0) return STATUS_REFUSED;

    std::vector<FocusAnswer> answers;
    bool refused = false;
    for (const FocusRequest& request : read.requests) {
        answers.push_back(ComputeFocusSettings(request));
        if (answers.back().refusal == FocusRefusal::None) continue;
        ReportMessage(FormatGeneral(request.focalLengthMm) + " mm: " + answers.back().message);
        refused = true;
    }
    if (refused) return STATUS_REFUSED;

    const AnswerFormat answerFormat = format == 1 ? AnswerFormat::Json : AnswerFormat::Text;
    return WriteChartOutput(line.outputPath, [&](std::FILE* out) {
        FileChartSink sink(out);
        return WriteFocusAnswers(read.requests, answers, answerFormat, sink);
    });
}
