/*
 * Binds the options shared by the scene subcommands to a SceneCommandLine, parses the arguments
 * into it, and turns help, version, usage errors and refused values into messages and a status.
 * The order of calls matters: AddSceneOptions comes first, so that parsing has fields to fill,
 * then ParseSceneCommandLine with the same options and line. ReadFormat and RefuseProblems serve
 * the steps after parsing, where the format's name is matched and the problems found in the texts
 * are reported.
 */
#include "scene_command.h"

#include "chart_options.h"
#include "console_text.h"
#include "help_text.h"

namespace {

// Not an exit status: it lies outside the statuses below, so a caller can tell "go on with the
// options read" from "end with this status".
constexpr int STATUS_READ = -1;
constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_REFUSED = 2;

}  // namespace

// Parsing writes through these bindings into `line`, so `line` has to stay alive and in place
// until ParseSceneCommandLine is done.
void AddSceneOptions(OptionSet& options, SceneCommandLine& line) {
    SceneOptionTexts& texts = line.texts;
    // Unlike the other values, the focal lengths go to a raw list beside `texts`, because
    // LensesOfArguments has to make the lenses of it once everything is parsed.
    options.AddList("--focal-length", line.focalLengths);
    options.AddValue("--coc", texts.circleOfConfusion);
    options.AddValue("--sensor", texts.sensor);
    options.AddValue("--megapixels", texts.megapixels);
    options.AddValue("--pixel-pitch", texts.pixelPitch);
    options.AddValue("--near", texts.nearDistance);
    options.AddValue("--far", texts.farDistance);
    options.AddValue("--units", texts.units);
    options.AddValue("--format", line.format);
    options.AddFlag("--yes", texts.confirmLargeCircleOfConfusion);
    options.AddValue("--output", line.outputPath, "-o");
}

// Help and version count as success (0) and go to standard output; a usage error gives two
// messages and 2. Only the READ outcome leaves the switch and reaches the splitting of the lenses,
// so in the other cases line.texts.focalLengths is not filled here.
int ParseSceneCommandLine(std::string_view subcommand, const std::vector<std::string>& arguments,
                          OptionSet& options, SceneCommandLine& line, const std::string& help) {
    std::string error;
    switch (options.Parse(arguments, error)) {
        case OptionSet::Outcome::HELP: WriteToStandardOutput(help); return STATUS_WRITTEN;
        case OptionSet::Outcome::VERSION:
            WriteToStandardOutput(std::string(PROGRAM_NAME) + " " + PLENORO_VERSION + "\n");
            return STATUS_WRITTEN;
        case OptionSet::Outcome::USAGE_ERROR:
            ReportMessage(std::string(subcommand) + ": " + error);
            ReportMessage("run '" + std::string(PROGRAM_NAME) + " " + std::string(subcommand) +
                          " --help' for its options.");
            return STATUS_REFUSED;
        case OptionSet::Outcome::READ: break;
    }
    line.texts.focalLengths = LensesOfArguments(line.focalLengths);
    return STATUS_READ;
}

// The index follows the order of `names`, so the caller must list them in the order of its own
// format values: with text and csv, " CSV " gives 1. The refusal quotes the typed text untrimmed
// but escaped.
int ReadFormat(const std::string& typed, const std::vector<std::string_view>& names) {
    std::string_view text = typed;
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    if (typed.empty()) return 0;
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (EqualIgnoringCase(text, names[i])) return static_cast<int>(i);
    }
    std::string list;
    for (const std::string_view name : names) list += (list.empty() ? "" : ", ") + std::string(name);
    ReportMessage("--format: '" + EscapedText(typed) + "' is not one of the formats: " + list);
    return -1;
}

int RefuseProblems(const std::vector<SceneOptionProblem>& problems) {
    for (const SceneOptionProblem& problem : problems) {
        const std::string option(SceneOptionFlag(problem.option));
        if (problem.needsConfirmation) {
            // A value of 0.3 for --coc starts the message with "--coc 0.3: "; without a value the
            // space is left out too, giving "--coc: ".
            const std::string value = problem.value.empty() ? "" : " " + problem.value;
            ReportMessage(option + value + ": " + problem.message + "; add --yes to go on anyway");
        } else {
            ReportMessage(option + ": " + problem.message);
        }
    }
    return STATUS_REFUSED;
}

// These entries are kept by hand, apart from the bindings in AddSceneOptions, so a change to an
// option there needs the same change here. The limits for --coc come from shared constants.
void AppendSceneOptionsHelp(std::string& help, std::string_view formats) {
    AppendOption(help, "--coc MM",
                 std::string("circle of confusion, ") + COC_RANGE_TEXT + " (default: 0.02); above " +
                     COC_CONFIRM_TEXT + " only with --yes");
    AppendOption(help, "--sensor NAME",
                 "the circle of confusion of a sensor, in place of --coc (plenoro-chart --help "
                 "lists them); with --megapixels, the sensor's size");
    AppendOption(help, "--megapixels MP",
                 "with --sensor (a digital one): a pixel-sharp circle of confusion, two pixel "
                 "pitches, the pitch being the square root of the sensor's area per pixel");
    AppendOption(help, "--pixel-pitch UM",
                 "the pixel pitch in micrometres, alone: the circle of confusion of two of it");
    AppendOption(help, "--near DISTANCE", "the nearest distance to be sharp (required)");
    AppendOption(help, "--far DISTANCE",
                 "the farthest distance to be sharp (required), or inf for infinity");
    AppendOption(help, "--units UNITS",
                 "distances in feet (default), metres (also: meters) or feet-inches (typed in "
                 "feet, written as 5' 2\")");
    AppendOption(help, "--format FORMAT", formats);
    AppendOption(help, "--yes",
                 std::string("go on with a circle of confusion above ") + COC_CONFIRM_TEXT +
                     ", which is otherwise refused");
    AppendOption(help, "-o, --output FILE",
                 "write into FILE (created or replaced) instead of standard output; - is "
                 "standard output");
    AppendOption(help, "-h, --help", "show this help and exit");
    AppendOption(help, "--version", "show the version and exit");
}
