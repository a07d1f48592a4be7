// plenoro-chart blur, frame and equivalent: how the picture will look. The blur of a point off
// the focus; the angles of view and what the frame holds at the focus, or where to stand to
// frame a width; the same picture on another camera. One answer per lens, f-number and distance
// (each command's lists, in their order), as text blocks or JSON, to standard output or into a
// file.
//
// The options are the engine's tables (option_table.h), read by its readers (picture_options.h),
// and the answers written by its writers as they are computed; this file says what the help
// says beside the options and hands the bytes to the safe output. Exit status as for dof: 0
// written, 1 the output could not be written, 2 a refused value or a usage error (nothing
// written then).
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "chart_output.h"
#include "command_line.h"
#include "console_text.h"
#include "option_table.h"
#include "picture_options.h"
#include "subcommands.h"

namespace {

constexpr const char* EXIT_STATUS =
    "Exit status: 0 the answers were written, 1 the output cannot be written, 2 a value was "
    "refused or the command line is wrong (nothing is written then).";

std::string BlurHelp(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--f-number N --focus D --background D [OPTION]...";
    prose.description =
        "Writes how blurred a point off the focus will be: the blur disc of a point at the "
        "background distance (nearer or farther than the focus, or at infinity) on the sensor, "
        "in circles of confusion and whether it is sharp, as a share of the frame's width, and "
        "the size in the scene it covers at the focus distance. Several lenses, f-numbers, "
        "focus and background distances give one answer each, in that order.";
    prose.exitStatus = EXIT_STATUS;
    prose.examples = {
        "plenoro-chart blur --focal-length 85 --f-number 1.4 --focus 3 --background 5 \\\n"
        "      --sensor full-frame --units metres",
        "plenoro-chart blur --focal-length 85 50 --f-number 1.8 --focus 3 \\\n"
        "      --background inf",
        "plenoro-chart blur --focal-length 50 --coc 0.03 --f-number 8 --focus 0.3 \\\n"
        "      --background 0.5 --units metres --from sensor",
        "plenoro-chart blur --coc 0.03 --sensor-size 36x24 --f-number 2 --focus 10 \\\n"
        "      --background 30 --format json",
    };
    return CommandHelp(table, prose);
}

std::string FrameHelp(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--sensor NAME [--focus D...] [OPTION]...";
    prose.description =
        "Writes what the frame takes in: the angles of view across, up and along the "
        "diagonal, and at a focus distance the magnification and the width and height of the "
        "scene the frame holds there (without --focus: at infinity). With --frame-width or "
        "--frame-height, the focus distance that frames that width or height, and the rest "
        "for it.";
    prose.exitStatus = EXIT_STATUS;
    prose.examples = {
        "plenoro-chart frame --focal-length 50 --sensor full-frame",
        "plenoro-chart frame --focal-length 35 --sensor aps-c --focus 4 --units metres",
        "plenoro-chart frame --focal-length 50 --sensor full-frame --focus 0.3 \\\n"
        "      --units metres --from sensor",
        "plenoro-chart frame --focal-length 35 --sensor-size 36x24 --frame-width 6 \\\n"
        "      --units metres --format json",
    };
    return CommandHelp(table, prose);
}

std::string EquivalentHelp(const CommandTable& table) {
    CommandProse prose;
    prose.usage = "--sensor NAME --to-sensor NAME [OPTION]...";
    prose.description =
        "Writes the same picture on another camera, from the same place: the ratio of the "
        "sensors' diagonals, and the focal length, f-number (with the nearest third-stop mark) "
        "and circle of confusion scaled by it, which give the same framing, depth of field and "
        "background blur.";
    prose.exitStatus = EXIT_STATUS;
    prose.examples = {
        "plenoro-chart equivalent --focal-length 25 --f-number 1.4 \\\n"
        "      --sensor four-thirds --to-sensor full-frame",
        "plenoro-chart equivalent --focal-length 50 --f-number 2.8 \\\n"
        "      --sensor full-frame --to-sensor-size 23.5x15.6 --format json",
    };
    return CommandHelp(table, prose);
}

// Reads the command line by the command's table, then its texts by `read`, and writes the
// answers by `write` into the output; a refused request writes nothing.
template <class Read, class Write>
int RunPictureCommand(Command command, std::string (*help)(const CommandTable&),
                      const std::vector<std::string>& arguments, Read read, Write write) {
    CommandOptions options(command);
    if (const std::optional<int> answered =
            ReadCommandLine(options, arguments, help)) {
        return *answered;
    }
    const auto result = read(options.PictureTexts());
    if (!result.request) return ReportOptionProblems(options.Table(), OptionProblems(options));
    const auto& request = *result.request;
    return WriteChartOutput(
        options.Text("output"),
        [&request, &write](std::FILE* out) {
            FileChartSink sink(out);
            return write(request, sink);
        },
        "the answers");
}

}  // namespace

int BlurCommand(const std::vector<std::string>& arguments) {
    return RunPictureCommand(Command::Blur, &BlurHelp, arguments, &ReadBlurOptions,
                             &WriteBlurAnswers);
}

int FrameCommand(const std::vector<std::string>& arguments) {
    return RunPictureCommand(Command::Frame, &FrameHelp, arguments, &ReadFrameOptions,
                             &WriteFrameAnswers);
}

int EquivalentCommand(const std::vector<std::string>& arguments) {
    return RunPictureCommand(Command::Equivalent, &EquivalentHelp, arguments,
                             &ReadEquivalentOptions, &WriteEquivalentAnswers);
}
