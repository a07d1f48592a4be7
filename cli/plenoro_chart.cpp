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
// same way); this file parses the command line, reports problems and writes the bytes.
//
// Exit status: 0 the chart was written, 1 the output could not be written, 2 a refused value or
// a usage error (message on standard error, nothing on standard output).
#include <CLI/CLI.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_kit.h"
#include "chart_options.h"
#include "sensor_presets.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

namespace {

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_CANNOT_WRITE = 1;
constexpr int STATUS_REFUSED = 2;

constexpr const char PROGRAM_NAME[] = "plenoro-chart";

constexpr std::size_t HELP_WIDTH = 80;
constexpr std::size_t HELP_OPTION_COLUMN = 25;

// Appends the words of `text`, wrapped at HELP_WIDTH, the lines after the first indented by
// `indent`; the first line goes on from `column`, where the text already there ends.
void AppendWrapped(std::string& out, std::string_view text, std::size_t column,
                   std::size_t indent) {
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (word.empty()) continue;
        if (!lineStart && column + 1 + word.size() > HELP_WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    out += '\n';
}

void AppendOption(std::string& out, std::string_view names, std::string_view description) {
    out += "  ";
    out += names;
    std::size_t column = 2 + names.size();
    if (column + 2 > HELP_OPTION_COLUMN) {  // too long for the column: the text goes below
        out += '\n';
        column = 0;
    }
    out.append(HELP_OPTION_COLUMN - column, ' ');
    AppendWrapped(out, description, HELP_OPTION_COLUMN, HELP_OPTION_COLUMN);
}

// The whole --help text, at most HELP_WIDTH columns wide.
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
                 "focal length of the lens in mm (default: 50); several lenses give one chart "
                 "each, in their order, with an empty line between them");
    AppendOption(help, "--coc MM", "circle of confusion in mm (default: 0.02); see below");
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
                 "make the chart even with a circle of confusion above 0.1 mm, which is "
                 "otherwise refused");
    AppendOption(help, "-o, --output FILE",
                 "write into FILE (created or replaced) instead of standard output");
    AppendOption(help, "-h, --help", "show this help and exit");
    AppendOption(help, "--version", "show the version and exit");
    help += '\n';
    AppendWrapped(help,
                  "Numbers take a decimal point, not a comma (35.5), and may end in mm (35.5mm).",
                  0, 0);
    help += '\n';
    AppendWrapped(help,
                  "Which circle of confusion: 0.005 mm for a point-and-shoot camera, 0.02 mm for "
                  "a DX (APS-C) sensor, 0.03 mm for full frame (FX); or name the sensor:",
                  0, 0);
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
    help += "\nExamples:\n"
            "  plenoro-chart --focal-length 85 --coc 0.03 -o \"DOF 85mm.txt\"\n"
            "  plenoro-chart --sensor full-frame --units metres --focal-length 24 35 50 85\n"
            "  plenoro-chart --sensor aps-c --format csv -o lenses.csv --focal-length 18 55\n";
    return help;
}

// A usage error: the message, and where to look, on standard error.
int RefuseUsage(const std::string& message) {
    std::fprintf(stderr, "%s: %s\n%s: run with --help for the options.\n", PROGRAM_NAME,
                 message.c_str(), PROGRAM_NAME);
    return STATUS_REFUSED;
}

// Whether an option's value is in fact the next option, taken as a value because the option's
// own value was missing ("--focal-length -o out.txt"). A negative number is a value.
bool LooksLikeOption(const std::string& value) {
    if (value.size() < 2 || value[0] != '-') return false;
    return !ReadStrictNumber(value).has_value();
}

// What the problems of the option texts say on standard error.
void ReportProblem(const ChartOptionProblem& problem) {
    if (problem.needsConfirmation) {
        std::fprintf(stderr, "%s: %s %s\n%s: pass --yes to write the chart all the same.\n",
                     PROGRAM_NAME, CONFIRMATION_CAPTION, problem.message.c_str(), PROGRAM_NAME);
    } else if (problem.dialogMessage) {
        std::fprintf(stderr, "%s: %s\n", PROGRAM_NAME, problem.message.c_str());
    } else {
        const std::string option(ChartOptionFlag(problem.option));
        std::fprintf(stderr, "%s: %s: %s\n", PROGRAM_NAME, option.c_str(),
                     problem.message.c_str());
    }
}

// `error` is the errno of the failed write, or 0 where the C library set none.
void ReportWriteFailure(const std::string& where, int error) {
    std::fprintf(stderr, "%s: cannot write the chart to %s: %s\n", PROGRAM_NAME, where.c_str(),
                 error != 0 ? std::strerror(error) : "the write failed");
}

// Writes the chart's bytes to standard output, CR LF line ends as they are.
int WriteToStandardOutput(const ChartKitRequest& request) {
#ifdef _WIN32
    // In text mode the C library would turn every LF into CR LF once more.
    _setmode(_fileno(stdout), _O_BINARY);
#endif
    errno = 0;
    FileChartSink sink(stdout);
    if (WriteChartKit(request, sink)) return STATUS_WRITTEN;
    ReportWriteFailure("standard output", errno);
    return STATUS_CANNOT_WRITE;
}

// Writes the chart into the file, created or emptied. A file that cannot be opened for writing
// is left as it was; one that fails while it is written is reported, never passed as a chart.
int WriteToFile(const ChartKitRequest& request, const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        std::fprintf(stderr, "%s: cannot open '%s' for writing: %s\n", PROGRAM_NAME,
                     path.c_str(), std::strerror(errno));
        return STATUS_CANNOT_WRITE;
    }
    errno = 0;
    FileChartSink sink(file);
    const bool written = WriteChartKit(request, sink);
    int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (written && !closed) error = errno;
    if (written && closed) return STATUS_WRITTEN;
    ReportWriteFailure("'" + path + "'", error);
    return STATUS_CANNOT_WRITE;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app("", PROGRAM_NAME);
    // The help text is written here, wrapped to 80 columns with the sensors listed (CLI11's own
    // formatter does not wrap descriptions); CLI11 handles --help and --version as usual.
    app.formatter_fn([](const CLI::App*, std::string, CLI::AppFormatMode) { return HelpText(); });
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + PLENORO_VERSION);
    // Unknown options and stray arguments are collected, and reported below by name.
    app.allow_extras();

    // The option texts stay text here: the engine's chart options read and check them.
    ChartOptionTexts texts;
    std::string outputPath;

    struct ValueOption {
        const char* shownName;  // in messages
        CLI::Option* option;
    };
    const ValueOption valueOptions[] = {
        {"--focal-length", app.add_option("--focal-length", texts.focalLengths)
                               ->expected(1, CLI::detail::expected_max_vector_size)
                               ->multi_option_policy(CLI::MultiOptionPolicy::TakeAll)},
        {"--coc", app.add_option("--coc", texts.circleOfConfusion)},
        {"--sensor", app.add_option("--sensor", texts.sensor)},
        {"--distances", app.add_option("--distances", texts.distances)},
        {"--f-stops", app.add_option("--f-stops", texts.fStops)},
        {"--units", app.add_option("--units", texts.units)},
        {"--format", app.add_option("--format", texts.format)},
        {"-o", app.add_option("-o,--output", outputPath)},
    };
    app.add_flag("--yes", texts.confirmLargeCircleOfConfusion);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& request) {
        return app.exit(request);  // the help on standard output, status 0
    } catch (const CLI::CallForVersion& request) {
        return app.exit(request);
    } catch (const CLI::ArgumentMismatch&) {
        // The arguments ran out before the last option's value: "--coc" (or "--coc=") at the end.
        std::string option = argv[argc - 1];
        option = option.substr(0, option.find('='));
        return RefuseUsage(option + " needs a value");
    } catch (const CLI::ParseError& error) {
        return RefuseUsage(error.what());
    }

    // A value that is empty, or is the next option (which CLI11 takes as the value where the
    // value is missing), is a missing value.
    for (const ValueOption& value : valueOptions) {
        for (const std::string& result : value.option->results()) {
            if (result.empty() || LooksLikeOption(result)) {
                return RefuseUsage(std::string(value.shownName) + " needs a value");
            }
        }
    }
    // CLI11 keeps an unknown option, a stray argument and the "--" that ends the options.
    std::vector<std::string> extras = app.remaining();
    const auto optionsEnd = std::find(extras.begin(), extras.end(), "--");
    if (optionsEnd != extras.end()) extras.erase(optionsEnd);
    if (!extras.empty()) {
        const std::string& extra = extras.front();
        // Whether it came after the "--", which makes every later argument a stray one.
        bool afterOptionsEnd = false;
        for (int i = 1; i < argc && argv[i] != extra; ++i) {
            if (argv[i] == std::string_view("--")) afterOptionsEnd = true;
        }
        if (!afterOptionsEnd && extra.size() > 1 && extra[0] == '-' && extra != "--" &&
            !ReadStrictNumber(extra).has_value()) {
            return RefuseUsage("unknown option '" + extra.substr(0, extra.find('=')) + "'");
        }
        std::string message = "unexpected argument '" + extra + "'";
        if (afterOptionsEnd) message += " (after '--' nothing is read as an option)";
        return RefuseUsage(message);
    }

    const ChartOptionsResult result = ReadChartOptions(texts);
    if (!result.request) {
        for (const ChartOptionProblem& problem : result.problems) ReportProblem(problem);
        return STATUS_REFUSED;
    }
    return outputPath.empty() ? WriteToStandardOutput(*result.request)
                              : WriteToFile(*result.request, outputPath);
}
