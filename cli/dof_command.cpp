// plenoro-chart dof: the depth of field at one focus distance, or one answer per lens, f-number
// and focus distance, as text blocks or JSON, to standard output or into a file.
//
//   plenoro-chart dof [--focal-length MM...] [--coc MM | --sensor NAME [--megapixels MP] |
//                     --pixel-pitch UM] --f-number N... --focus D...
//                     [--units feet|metres|feet-inches] [--format text|json] [--yes] [-o FILE]
//
// The option texts are read by the engine's dof options (the web page's calculator reads its
// fields the same way) and the answers written by its writers; this file declares the options,
// reports problems and hands the bytes to the safe output. Exit status as for the chart: 0
// written, 1 the output could not be written, 2 a refused value or a usage error (nothing
// written then).
#include <cstdio>
#include <string>
#include <vector>

#include "chart_options.h"
#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "dof_options.h"
#include "subcommands.h"

namespace {

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_REFUSED = 2;
constexpr char SUBCOMMAND[] = "dof";

std::string HelpText() {
    const std::string program = std::string(PROGRAM_NAME) + " " + SUBCOMMAND;
    std::string help = "Usage: " + program + " --f-number N... --focus D... [OPTION]...\n\n";
    AppendHelpWrapped(help,
                      "Writes the depth of field at a focus distance: the near and far limits of "
                      "acceptable sharpness, the depth of field and how much of it lies in front "
                      "of and behind the focus, the hyperfocal distance and the near limit when "
                      "focused there (half of it). Several lenses, f-numbers and focus distances "
                      "give one answer each, in that order. The same arithmetic as the chart.");
    help += "\nOptions:\n";
    AppendHelpOption(help, "--focal-length MM...",
                     std::string("focal length of the lens, ") + FOCAL_LENGTH_RANGE_TEXT +
                         " (default: 50); several lenses (24 35 50) give one answer each");
    AppendHelpOption(help, "--coc MM",
                     std::string("circle of confusion, ") + COC_RANGE_TEXT +
                         " (default: 0.02); above " + COC_CONFIRM_TEXT + " only with --yes");
    AppendHelpOption(help, "--sensor NAME",
                     "the circle of confusion of a sensor, in place of --coc (plenoro-chart "
                     "--help lists them)");
    AppendHelpOption(help, "--megapixels MP",
                     "with --sensor, a digital one: the circle of confusion of two pixel pitches "
                     "(45 on full-frame: 0.00876 mm)");
    AppendHelpOption(help, "--pixel-pitch UM",
                     "alone: the circle of confusion of two pixel pitches of that many "
                     "micrometres");
    AppendHelpOption(help, "--f-number N...",
                     "required: the f-number, f/0.5 to f/1024, with or without f/ (5.6, f/3.5), "
                     "or several");
    AppendHelpOption(help, "--focus D...",
                     "required: the distance focused at, in the units, beyond the focal length, "
                     "at most 1000000; or several");
    AppendHelpOption(help, "--units UNITS",
                     "feet (default), metres (also: meters), or feet-inches: feet and whole "
                     "inches (5' 2\"), the distances typed in feet");
    AppendHelpOption(help, "--format FORMAT",
                     "text (default): a block per answer, the distances to three significant "
                     "digits; or json: an array of one object per answer with the keys "
                     "focal_length_mm, coc_mm, f_number, units, focus, near, far, depth, "
                     "in_front, behind, hyperfocal, hyperfocal_near (null: infinity), airy_mm "
                     "and diffraction (true when the Airy disk is larger than the circle of "
                     "confusion)");
    AppendHelpOption(help, "--yes",
                     std::string("answer even with a circle of confusion above ") +
                         COC_CONFIRM_TEXT + ", which is otherwise refused");
    AppendHelpOption(help, "-o, --output FILE",
                     "write into FILE (created or replaced) instead of standard output; - is "
                     "standard output");
    AppendHelpOption(help, "-h, --help", "show this help and exit (on Windows also /?)");
    help += '\n';
    AppendHelpWrapped(help,
                      "Numbers are decimal, with a point, not a comma. Each option but "
                      "--focal-length, --f-number and --focus, whose values add up, is given "
                      "once.");
    help += '\n';
    AppendHelpWrapped(help,
                      "Exit status: 0 the answers were written, 1 the output cannot be written, 2 "
                      "a value was refused or the command line is wrong (nothing is written "
                      "then).");
    help += "\nExamples:\n"
            "  " + program + " --focal-length 85 --f-number 2 --focus 3 --units metres\n"
            "  " + program + " --sensor full-frame --megapixels 45 --f-number 8 11 --focus 10\n"
            "  " + program + " --focal-length 35 --f-number 2.8 --focus 12 --format json\n";
    return help;
}

}  // namespace

int DofCommand(const std::vector<std::string>& arguments) {
    DofOptionTexts texts;
    std::vector<std::string> focalLengths;
    std::string outputPath;
    OptionSet options;
    options.AddList("--focal-length", focalLengths);
    options.AddValue("--coc", texts.circleOfConfusion);
    options.AddValue("--sensor", texts.sensor);
    options.AddValue("--megapixels", texts.megapixels);
    options.AddValue("--pixel-pitch", texts.pixelPitch);
    options.AddList("--f-number", texts.fNumbers);
    options.AddList("--focus", texts.focusDistances);
    options.AddValue("--units", texts.units);
    options.AddValue("--format", texts.format);
    options.AddFlag("--yes", texts.confirmLargeCircleOfConfusion);
    options.AddValue("--output", outputPath, "-o");

    std::string error;
    switch (options.Parse(arguments, error)) {
    case OptionSet::Outcome::HELP:
        WriteToStandardOutput(HelpText());
        return STATUS_WRITTEN;
    case OptionSet::Outcome::VERSION:
        WriteToStandardOutput(std::string(PROGRAM_NAME) + " " + PLENORO_VERSION + "\n");
        return STATUS_WRITTEN;
    case OptionSet::Outcome::USAGE_ERROR:
        return RefuseUsage(error, SUBCOMMAND);
    case OptionSet::Outcome::READ:
        break;
    }
    texts.focalLengths = LensesOfArguments(focalLengths);

    const DofOptionsResult result = ReadDofOptions(texts);
    if (!result.request) {
        for (const DofOptionProblem& problem : result.problems) {
            ReportOptionProblem(DofOptionFlag(problem.option), problem.message,
                                problem.needsConfirmation, problem.value, "answer");
        }
        return STATUS_REFUSED;
    }
    const DofRequest& request = *result.request;
    return WriteChartOutput(
        outputPath,
        [&request](std::FILE* out) {
            FileChartSink sink(out);
            return WriteDofAnswers(request, sink);
        },
        "the answers");
}
