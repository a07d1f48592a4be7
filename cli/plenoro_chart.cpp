// plenoro-chart: writes the same depth-of-field chart as the dialog's "Create chart", from the
// command line, to standard output or to a file of the user's choice; also for several lenses at
// once, in metres, and as CSV for a spreadsheet. Nothing is shown in a viewer and no question is
// waited for, so it serves scripts as well as people.
//
//   plenoro-chart [--focal-length MM...] [--coc MM | --sensor NAME] [--distances FIRST..LAST]
//                 [--f-stops FIRST..LAST] [--units feet|metres] [--format text|csv] [--yes]
//                 [-o FILE]
//
// The option texts are read by the engine's chart options (the web page reads its fields the
// same way); the command line's own rules are those of command_line.h; this file declares the
// options, reports problems and writes the bytes.
//
// Exit status: 0 the chart was written, 1 the output could not be written, 2 a refused value or
// a usage error (message on standard error, nothing on standard output).
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "chart_options.h"
#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "help_text.h"
#include "plenoro_chart.h"
#include "scene_command.h"
#include "sensor_presets.h"

namespace {

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_REFUSED = 2;

// The whole --help text, at most HELP_WIDTH columns wide. help2man makes the manual page of
// it: "Sensors:" and "Examples:" become sections of their own.
std::string HelpText() {
    std::string help = "Usage: " + std::string(PROGRAM_NAME) + " [OPTION]...\n\n";
    AppendWrapped(help,
                  "Writes depth-of-field charts: for each f-number and each subject distance of "
                  "two ranges, the near and far limits of acceptable sharpness, and the "
                  "hyperfocal distance. With the defaults, the same chart as Plenoro's \"Create "
                  "chart\" (CR LF line ends).",
                  0, 0);
    help += "\nOptions:\n";
    AppendOption(help, "--focal-length MM...",
                 std::string("focal length of the lens, ") + FOCAL_LENGTH_RANGE_TEXT +
                     " (default: 50); several lenses (24 35 50, or \"24, 35, 50\", or the "
                     "option repeated) give one chart each, in their order, with an empty line "
                     "between them");
    AppendOption(help, "--coc MM",
                 std::string("circle of confusion, ") + COC_RANGE_TEXT +
                     " (default: 0.02); above " + COC_CONFIRM_TEXT + " only with --yes; see "
                     "below");
    AppendOption(help, "--sensor NAME",
                 "the circle of confusion of a sensor (see below), in place of --coc");
    AppendOption(help, "--distances FIRST..LAST",
                 "first and last subject distance (default: 2..50), two of: " +
                     DistanceLabelList());
    AppendOption(help, "--f-stops FIRST..LAST",
                 "first and last f-number (default: f/4..f/32), two of: " + FStopLabelList() +
                     " (with or without f/). In both ranges FIRST comes before LAST.");
    AppendOption(help, "--units UNITS",
                 "distances in feet (default) or in metres (also: meters)");
    AppendOption(help, "--format FORMAT",
                 "text (default) or csv: one row per lens, f-number and distance, for a "
                 "spreadsheet");
    AppendOption(help, "--yes",
                 std::string("make the chart even with a circle of confusion above ") +
                     COC_CONFIRM_TEXT + ", which is otherwise refused");
    AppendOption(help, "-o, --output FILE",
                 "write into FILE (created or replaced) instead of standard output; - is "
                 "standard output; a name that starts with - is given as --output=-name.txt");
    AppendOption(help, "-h, --help", "show this help and exit (on Windows also /?)");
    AppendOption(help, "--version", "show the version and exit");
    help += '\n';
    AppendWrapped(help,
                  "Numbers are decimal, with a point, not a comma (35.5), and may end in mm "
                  "(35.5mm). Units, formats, sensors and f/ may be written in any case. Each "
                  "option but --focal-length is given once.",
                  0, 0);
    help += '\n';
    AppendWrapped(help,
                  "Which circle of confusion: 0.005 mm for a point-and-shoot camera, 0.02 mm for "
                  "a DX (APS-C) sensor, 0.03 mm for full frame (FX); or name the sensor with "
                  "--sensor.",
                  0, 0);
    help += "\nSensors:\n";
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        std::string line = "  " + std::string(preset.name);
        line.append(17 - line.size(), ' ');
        line += preset.circleOfConfusionText;
        line.append(24 - line.size(), ' ');
        line += preset.format;
        help += line + '\n';
    }
    help += '\n';
    AppendWrapped(help,
                  "Exit status: 0 the chart was written, 1 the output cannot be written, 2 a "
                  "value was refused or the command line is wrong (nothing is written then).",
                  0, 0);
    help += "\nSubcommands:\n";
    AppendOption(help, "focus --near D --far D",
                 "where to focus and which f-number hold the range sharp, with diffraction and "
                 "the sharpest f-number (plenoro-chart focus --help)");
    AppendOption(help, "stack --f-number N --near D --far D",
                 "a focus-stacking plan: the frames and where to focus each (plenoro-chart "
                 "stack --help)");
    help += "\nExamples:\n"
            "  plenoro-chart --focal-length 85 --coc 0.03 -o \"DOF 85mm.txt\"\n"
            "  plenoro-chart --sensor full-frame --units metres --focal-length 24 35 50 85\n"
            "  plenoro-chart --sensor aps-c --format csv -o lenses.csv --focal-length 18 55\n";
    return help;
}

// What a problem of the option texts says on standard error: the option, the value and what
// is wrong; for the question, how to answer it on the command line.
void ReportProblem(const ChartOptionProblem& problem) {
    const std::string option(ChartOptionFlag(problem.option));
    if (problem.needsConfirmation) {
        ReportMessage(option + " " + problem.value + ": " + problem.message +
                      "; add --yes to make the chart anyway");
    } else {
        ReportMessage(option + ": " + problem.message);
    }
}

}  // namespace

// The subcommands, by the first argument: each reads the arguments after its name.
struct Subcommand {
    std::string_view name;
    int (*run)(const std::vector<std::string>& arguments);
};
constexpr Subcommand SUBCOMMANDS[] = {
    {"focus", FocusCommand},
    {"stack", StackCommand},
};

// The arguments arrive in UTF-8 on every system (program_entry.cpp).
int PlenoroChartMain(int argc, char** argv) {
    if (argc > 1) {
        for (const Subcommand& subcommand : SUBCOMMANDS) {
            if (argv[1] == subcommand.name) {
                return subcommand.run(std::vector<std::string>(argv + 2, argv + argc));
            }
        }
    }
    const std::vector<std::string> arguments(argv + 1, argv + argc);

    // The option texts stay text here: the engine's chart options read and check them.
    ChartOptionTexts texts;
    std::vector<std::string> focalLengths;
    std::string outputPath;
    OptionSet options;
    options.AddList("--focal-length", focalLengths);
    options.AddValue("--coc", texts.circleOfConfusion);
    options.AddValue("--sensor", texts.sensor);
    options.AddValue("--distances", texts.distances);
    options.AddValue("--f-stops", texts.fStops);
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
        return RefuseUsage(error);
    case OptionSet::Outcome::READ:
        break;
    }
    texts.focalLengths = LensesOfArguments(focalLengths);

    const ChartOptionsResult result = ReadChartOptions(texts);
    if (!result.request) {
        for (const ChartOptionProblem& problem : result.problems) ReportProblem(problem);
        return STATUS_REFUSED;
    }
    const ChartKitRequest& request = *result.request;
    return WriteChartOutput(outputPath, [&request](std::FILE* out) {
        FileChartSink sink(out);
        return WriteChartKit(request, sink);
    });
}
