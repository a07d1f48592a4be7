// plenoro-chart dof: the depth of field at one focus distance, or one answer per lens, f-number
// and focus distance, as text blocks or JSON, to standard output or into a file.
//
// The options are the engine's dof table (option_table.h), read by its readers (the web page's
// calculator reads its fields the same way), and the answers written by its writers; this file
// says what the help says beside the options and hands the bytes to the safe output. Exit
// status as for the chart: 0 written, 1 the output could not be written, 2 a refused value or a
// usage error (nothing written then).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "dof_options.h"
#include "option_table.h"
#include "subcommands.h"

namespace {

std::string HelpText(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--f-number N... --focus D... [OPTION]...";
    prose.description =
        "Writes the depth of field at a focus distance: the near and far limits of acceptable "
        "sharpness, the depth of field and how much of it lies in front of and behind the focus, "
        "the hyperfocal distance and the near limit when focused there (half of it). Several "
        "lenses, f-numbers and focus distances give one answer each, in that order. The same "
        "arithmetic as the chart.";
    prose.exitStatus =
        "Exit status: 0 the answers were written, 1 the output cannot be written, 2 a value was "
        "refused or the command line is wrong (nothing is written then).";
    prose.examples = {
        "plenoro-chart dof --focal-length 85 --f-number 2 --focus 3 --units metres",
        "plenoro-chart dof --sensor full-frame --megapixels 45 --f-number 8 --focus 10",
        "plenoro-chart dof --focal-length 35 --f-number 2.8 --focus 12 --format json",
    };
    return CommandHelp(table, prose);
}

}  // namespace

int DofCommand(const std::vector<std::string>& arguments) {
    CommandOptions options(Command::Dof);
    if (const std::optional<int> answered =
            ReadCommandLine(options, arguments, &HelpText)) {
        return *answered;
    }
    const DofOptionsResult result = ReadDofOptions(options.DofTexts());
    if (!result.request) return ReportOptionProblems(options.Table(), OptionProblems(options));
    const DofRequest& request = *result.request;
    return WriteChartOutput(
        options.Text("output"),
        [&request](std::FILE* out) {
            FileChartSink sink(out);
            return WriteDofAnswers(request, sink);
        },
        "the answers");
}
