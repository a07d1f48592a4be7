// plenoro-chart: writes the same depth-of-field chart as the dialog's "Create chart", from the
// command line, to standard output or to a file of the user's choice; also for several lenses at
// once, in metres, and as CSV for a spreadsheet. Nothing is shown in a viewer and no question is
// waited for, so it serves scripts as well as people.
//
//   plenoro-chart [--focal-length MM...] [--coc MM | --sensor NAME [--megapixels MP] |
//                 --pixel-pitch UM] [--distances FIRST..LAST | --distances D...]
//                 [--stops full|half|third] [--f-stops FIRST..LAST | --f-numbers N...]
//                 [--units feet|metres] [--format text|csv] [--mark-diffraction] [--yes]
//                 [-o FILE]
//   plenoro-chart SUBCOMMAND ...   (the table SUBCOMMANDS below: dof)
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
#include "subcommands.h"

namespace {

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_REFUSED = 2;

// The subcommands, by the name that comes first on the command line; --help lists them.
struct Subcommand {
    const char* name;
    int (*run)(const std::vector<std::string>& arguments);
    const char* summary;
};
constexpr Subcommand SUBCOMMANDS[] = {
    {"dof", &DofCommand,
     "the depth of field at a focus distance: near and far limits, depth, hyperfocal distance"},
    {"focus", &FocusCommand,
     "where to focus and which f-number hold the range sharp, with diffraction and the sharpest "
     "f-number"},
    {"stack", &StackCommand, "a focus-stacking plan: the frames and where to focus each"},
};

// The whole --help text, at most HELP_WIDTH columns wide. help2man makes the manual page of
// it: "Sensors:" and "Examples:" become sections of their own.
std::string HelpText() {
    std::string help = "Usage: " + std::string(PROGRAM_NAME) + " [OPTION]...\n";
    for (const Subcommand& subcommand : SUBCOMMANDS) {
        help += "  or:  " + std::string(PROGRAM_NAME) + " " + subcommand.name + " [OPTION]...\n";
    }
    help += '\n';
    AppendHelpWrapped(help,
                  "Writes depth-of-field charts: for each f-number and each subject distance of "
                  "two ranges, the near and far limits of acceptable sharpness, and the "
                  "hyperfocal distance. With the defaults, the same chart as Plenoro's \"Create "
                  "chart\" (CR LF line ends).",
                  0, 0);
    help += "\nOptions:\n";
    AppendHelpOption(help, "--focal-length MM...",
                 std::string("focal length of the lens, ") + FOCAL_LENGTH_RANGE_TEXT +
                     " (default: 50); several lenses (24 35 50, or \"24, 35, 50\", or the "
                     "option repeated) give one chart each, in their order, with an empty line "
                     "between them");
    AppendHelpOption(help, "--coc MM",
                 std::string("circle of confusion, ") + COC_RANGE_TEXT +
                     " (default: 0.02); above " + COC_CONFIRM_TEXT + " only with --yes; see "
                     "below");
    AppendHelpOption(help, "--sensor NAME",
                     "the circle of confusion of a sensor (see below), in place of --coc");
    AppendHelpOption(help, "--megapixels MP",
                     "with --sensor, a digital one: the circle of confusion of two pixel pitches "
                     "of a sensor of that size with that many megapixels (45 on full-frame: "
                     "0.00876 mm)");
    AppendHelpOption(help, "--pixel-pitch UM",
                     "alone: the circle of confusion of two pixel pitches of that many "
                     "micrometres (4.38: 0.00876 mm)");
    AppendHelpOption(help, "--distances FIRST..LAST",
                     "first and last subject distance (default: 2..50), two of: " +
                         DistanceLabelList());
    AppendHelpOption(help, "--distances D...",
                     "or any distances, above 0 and at most 1000000, the columns in the order "
                     "given (4.2 12.5 35)");
    AppendHelpOption(help, "--stops SERIES",
                     "the f-number marks that --f-stops ranges over: full (default), half or "
                     "third stops");
    AppendHelpOption(help, "--f-stops FIRST..LAST",
                     "first and last f-number (default: f/4..f/32), two of: " + FStopLabelList() +
                         " (with or without f/); with --stops half or third, two of those marks. "
                         "In both ranges FIRST comes before LAST.");
    AppendHelpOption(help, "--f-numbers N...",
                     "or any f-numbers, f/0.5 to f/1024, the rows in the order given, in place "
                     "of --f-stops (1.8 3.5 6.3)");
    AppendHelpOption(help, "--units UNITS",
                     "distances in feet (default) or in metres (also: meters)");
    AppendHelpOption(help, "--format FORMAT",
                     "text (default) or csv: one row per lens, f-number and distance, for a "
                     "spreadsheet");
    AppendHelpOption(help, "--mark-diffraction",
                     "mark with * the rows whose f-number lies past the diffraction limit of "
                     "the circle of confusion, with a line that says so (in CSV, a last column "
                     "past_diffraction_limit)");
    AppendHelpOption(help, "--yes",
                 std::string("make the chart even with a circle of confusion above ") +
                     COC_CONFIRM_TEXT + ", which is otherwise refused");
    AppendHelpOption(help, "-o, --output FILE",
                 "write into FILE (created or replaced) instead of standard output; - is "
                 "standard output; a name that starts with - is given as --output=-name.txt");
    AppendHelpOption(help, "-h, --help", "show this help and exit (on Windows also /?)");
    AppendHelpOption(help, "--version", "show the version and exit");
    help += '\n';
    AppendHelpWrapped(help,
                  "Numbers are decimal, with a point, not a comma (35.5), and may end in mm "
                  "(35.5mm). Units, formats, sensors, series and f/ may be written in any case. "
                  "Each option but --focal-length, --distances and --f-numbers, whose values add "
                  "up, is given once.",
                  0, 0);
    help += '\n';
    AppendHelpWrapped(help,
                  "Which circle of confusion: 0.005 mm for a point-and-shoot camera, 0.02 mm for "
                  "a DX (APS-C) sensor, 0.03 mm for full frame (FX); or name the sensor with "
                  "--sensor; or for a pixel-sharp picture, the sensor's megapixels with "
                  "--megapixels.",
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
    AppendHelpWrapped(help,
                  "Exit status: 0 the chart was written, 1 the output cannot be written, 2 a "
                  "value was refused or the command line is wrong (nothing is written then).",
                  0, 0);
    help += "\nSubcommands:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS) {
        AppendHelpOption(help, subcommand.name, std::string(subcommand.summary) + " (" + PROGRAM_NAME +
                                          " " + subcommand.name + " --help)");
    }
    help += "\nExamples:\n"
            "  plenoro-chart --focal-length 85 --coc 0.03 -o \"DOF 85mm.txt\"\n"
            "  plenoro-chart --sensor full-frame --units metres --focal-length 24 35 50 85\n"
            "  plenoro-chart --sensor aps-c --format csv -o lenses.csv --focal-length 18 55\n";
    return help;
}

}  // namespace

// The arguments arrive in UTF-8 on every system (program_entry.cpp).
int PlenoroChartMain(int argc, char** argv) {
    const std::vector<std::string> arguments(argv + 1, argv + argc);
    if (!arguments.empty()) {
        for (const Subcommand& subcommand : SUBCOMMANDS) {
            if (arguments.front() == subcommand.name) {
                return subcommand.run({arguments.begin() + 1, arguments.end()});
            }
        }
    }

    // The option texts stay text here: the engine's chart options read and check them.
    ChartOptionTexts texts;
    std::vector<std::string> focalLengths;
    std::string outputPath;
    OptionSet options;
    options.AddList("--focal-length", focalLengths);
    options.AddValue("--coc", texts.circleOfConfusion);
    options.AddValue("--sensor", texts.sensor);
    options.AddValue("--megapixels", texts.megapixels);
    options.AddValue("--pixel-pitch", texts.pixelPitch);
    options.AddList("--distances", texts.distanceValues);
    options.AddValue("--stops", texts.stops);
    options.AddValue("--f-stops", texts.fStops);
    options.AddList("--f-numbers", texts.fNumbers);
    options.AddValue("--units", texts.units);
    options.AddValue("--format", texts.format);
    options.AddFlag("--mark-diffraction", texts.markDiffraction);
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
        for (const ChartOptionProblem& problem : result.problems) {
            ReportOptionProblem(ChartOptionFlag(problem.option), problem.message,
                                problem.needsConfirmation, problem.value, "make the chart");
        }
        return STATUS_REFUSED;
    }
    const ChartKitRequest& request = *result.request;
    return WriteChartOutput(outputPath, [&request](std::FILE* out) {
        FileChartSink sink(out);
        return WriteChartKit(request, sink);
    });
}
