// plenoro-chart: writes the same depth-of-field chart as the dialog's "Create chart", from the
// command line, to standard output or to a file of the user's choice; also for several lenses at
// once, in metres, and as CSV for a spreadsheet. Nothing is shown in a viewer and no question is
// waited for, so it serves scripts as well as people.
//
//   plenoro-chart [OPTION]...        (the engine's chart table: option_table.cpp)
//   plenoro-chart SUBCOMMAND ...   (the table SUBCOMMANDS below: dof, focus, stack,
//                                    blur, frame, equivalent)
//
// The options are the engine's chart table (option_table.h), read by its readers (the web page
// reads its fields the same way); the command line's own rules are those of command_line.h;
// this file says what the help says beside the options, and writes the bytes.
//
// Exit status: 0 the chart was written, 1 the output could not be written, 2 a refused value or
// a usage error (message on standard error, nothing on standard output).
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "chart_options.h"
#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "plenoro_chart.h"
#include "option_table.h"
#include "sensor_presets.h"
#include "subcommands.h"

namespace {

// The subcommands, by the name that comes first on the command line; --help lists them.
// Each by its command, whose name is the engine's (CommandName).
struct Subcommand {
    Command command;
    int (*run)(const std::vector<std::string>& arguments);
    const char* summary;

    std::string_view Name() const { return CommandName(command); }
};
constexpr Subcommand SUBCOMMANDS[] = {
    {Command::Dof, &DofCommand,
     "the depth of field at a focus distance: near and far limits, depth, hyperfocal distance"},
    {Command::Focus, &FocusCommand,
     "where to focus and which f-number hold the range sharp, with diffraction and the sharpest "
     "f-number"},
    {Command::Stack, &StackCommand, "a focus-stacking plan: the frames and where to focus each"},
    {Command::Blur, &BlurCommand,
     "how blurred a point off the focus will be: on the sensor, in circles of confusion, of the "
     "frame"},
    {Command::Frame, &FrameCommand,
     "the angles of view and what the frame holds at a distance, or where to stand to frame a "
     "width"},
    {Command::Equivalent, &EquivalentCommand,
     "the same picture on another camera: focal length, f-number and circle of confusion"},
};

// The whole --help text: the options from the chart's table, the sensors and subcommands as
// sections of their own. help2man makes the manual page of it: "Sensors:" and "Examples:" become
// sections of their own.
std::string HelpText(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "[OPTION]...\n";
    for (const Subcommand& subcommand : SUBCOMMANDS) {
        prose.usage += "  or:  " + std::string(PROGRAM_NAME) + " " + std::string(subcommand.Name()) +
                       " [OPTION]...\n";
    }
    prose.usage.pop_back();  // CommandHelp ends the usage's line
    prose.description =
        "Writes depth-of-field charts: for each f-number and each subject distance of two "
        "ranges, the near and far limits of acceptable sharpness, and the hyperfocal distance. "
        "With the defaults, the same chart as Plenoro's \"Create chart\" (CR LF line ends).";
    prose.notes =
        "Which circle of confusion: 0.005 mm for a point-and-shoot camera, 0.02 mm for a DX "
        "(APS-C) sensor, 0.03 mm for full frame (FX); or name the sensor with --sensor; or for a "
        "pixel-sharp picture, the sensor's megapixels with --megapixels. A focal length or circle "
        "of confusion may end in mm (35.5mm).";
    prose.exitStatus =
        "Exit status: 0 the chart was written, 1 the output cannot be written, 2 a value was "
        "refused or the command line is wrong (nothing is written then).";
    prose.sections = "\nSensors:\n";
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        std::string line = "  " + std::string(preset.name);
        line.append(17 - line.size(), ' ');
        line += preset.circleOfConfusionText;
        line.append(24 - line.size(), ' ');
        line += preset.format;
        prose.sections += line + '\n';
    }
    prose.sections += "\nSubcommands:\n";
    for (const Subcommand& subcommand : SUBCOMMANDS) {
        AppendHelpOption(prose.sections, std::string(subcommand.Name()),
                         std::string(subcommand.summary) + " (" + PROGRAM_NAME + " " +
                             std::string(subcommand.Name()) + " --help)");
    }
    prose.examples = {
        "plenoro-chart --focal-length 85 --coc 0.03 -o \"DOF 85mm.txt\"",
        "plenoro-chart --sensor full-frame --units metres --focal-length 24 35 50 85",
        "plenoro-chart --sensor aps-c --format csv -o lenses.csv --focal-length 18 55",
    };
    return CommandHelp(table, prose);
}

}  // namespace

// The arguments arrive in UTF-8 on every system (program_entry.cpp).
int PlenoroChartMain(int argc, char** argv) {
    return RunPlenoroChart(std::vector<std::string>(argv + 1, argv + argc));
}

int RunPlenoroChart(const std::vector<std::string>& arguments, std::FILE* output,
                    std::FILE* error) {
    const RedirectedConsole console(output, error);
    return RunPlenoroChart(arguments);
}

int RunPlenoroChart(const std::vector<std::string>& arguments) {
    if (!arguments.empty()) {
        for (const Subcommand& subcommand : SUBCOMMANDS) {
            if (arguments.front() == subcommand.Name()) {
                return subcommand.run({arguments.begin() + 1, arguments.end()});
            }
        }
    }

    CommandOptions options(Command::Chart);
    if (const std::optional<int> answered =
            ReadCommandLine(options, arguments, &HelpText)) {
        return *answered;
    }
    const ChartOptionsResult result = ReadChartOptions(options.ChartTexts());
    if (!result.request) return ReportOptionProblems(options.Table(), OptionProblems(options));
    const ChartKitRequest& request = *result.request;
    return WriteChartOutput(options.Text("output"), [&request](std::FILE* out) {
        FileChartSink sink(out);
        return WriteChartKit(request, sink);
    });
}
