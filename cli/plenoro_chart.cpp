// plenoro-chart: writes the same depth-of-field chart as the dialog's "Create chart", from the
// command line, to standard output or to a file of the user's choice. Nothing is shown in a
// viewer and no question is waited for, so it serves scripts as well as people.
//
//   plenoro-chart [--focal-length MM] [--coc MM] [--distances FIRST..LAST]
//                 [--f-stops FIRST..LAST] [--yes] [-o FILE]
//
// Exit status: 0 the chart was written, 1 the output could not be written, 2 a refused value or
// a usage error (message on standard error, nothing on standard output).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

#include "chart_file.h"
#include "chart_output.h"
#include "chart_request_validation.h"
#include "plenoro_chart.h"
#include "tables.h"

namespace {

constexpr int STATUS_WRITTEN = 0;
constexpr int STATUS_REFUSED = 2;

constexpr const char PROGRAM_NAME[] = "plenoro-chart";
constexpr std::string_view RANGE_SEPARATOR = "..";
constexpr std::string_view F_NUMBER_PREFIX = "f/";

// The checks of the typed numbers reach the user on standard error. The question about a large
// circle of confusion is answered by --yes alone: a script never waits for an answer.
class CommandLinePrompt final : public ChartPrompt {
public:
    explicit CommandLinePrompt(bool answerYes) : answerYes_(answerYes) {}

    void ShowMessage(const char* text) override {
        std::fprintf(stderr, "%s: %s\n", PROGRAM_NAME, text);
    }

    bool AskYesNo(const char* text, const char* caption) override {
        if (answerYes_) return true;
        std::fprintf(stderr, "%s: %s %s\n%s: pass --yes to write the chart all the same.\n",
                     PROGRAM_NAME, caption, text, PROGRAM_NAME);
        return false;
    }

private:
    bool answerYes_;
};

// One of the two fixed tables as the range options see it: its labels, by index.
struct TableLabels {
    const char* what;  // names the entries in messages
    int count;
    std::string (*label)(int index);
    std::string_view optionalPrefix;  // a label may be given without it ("4" for "f/4")
};

const TableLabels DISTANCE_LABELS = {"distances (feet)", DistanceTable::COUNT,
                                     &DistanceTable::Label, {}};
const TableLabels F_NUMBER_LABELS = {"f-numbers (with or without f/)", FStopTable::COUNT,
                                     &FStopTable::Label, F_NUMBER_PREFIX};

std::optional<int> IndexOfLabel(const TableLabels& table, std::string_view text) {
    const std::string_view prefix = table.optionalPrefix;
    for (int i = 0; i < table.count; ++i) {
        const std::string label = table.label(i);
        const std::string_view labelText(label);
        if (text == labelText) return i;
        if (!prefix.empty() && labelText.substr(0, prefix.size()) == prefix &&
            text == labelText.substr(prefix.size())) {
            return i;
        }
    }
    return std::nullopt;
}

std::string ListOfLabels(const TableLabels& table) {
    std::string list;
    for (int i = 0; i < table.count; ++i) {
        if (i > 0) list += ' ';
        list += table.label(i);
    }
    return list;
}

struct IndexRange {
    int first;
    int last;
};

// Reads FIRST..LAST, two labels of the table. A first entry beyond the last is kept as given:
// the chart then has no columns or no rows, as in the dialog. On failure, `problem` says why.
std::optional<IndexRange> ParseRange(const TableLabels& table, std::string_view text,
                                     std::string& problem) {
    const std::size_t separator = text.find(RANGE_SEPARATOR);
    if (separator == std::string_view::npos) {
        problem = "expected FIRST..LAST, two of the " + std::string(table.what) + ": " +
                  ListOfLabels(table);
        return std::nullopt;
    }
    const std::string_view ends[2] = {text.substr(0, separator),
                                      text.substr(separator + RANGE_SEPARATOR.size())};
    std::optional<int> indices[2];
    for (int end = 0; end < 2; ++end) {
        indices[end] = IndexOfLabel(table, ends[end]);
        if (!indices[end]) {
            problem = "'" + std::string(ends[end]) + "' is not one of the " +
                      std::string(table.what) + ": " + ListOfLabels(table);
            return std::nullopt;
        }
    }
    return IndexRange{*indices[0], *indices[1]};
}

// Refuses a range option's value while the arguments are parsed, naming the option.
CLI::Validator RangeOf(const TableLabels& table) {
    return CLI::Validator(
        [&table](std::string& value) {
            std::string problem;
            ParseRange(table, value, problem);
            return problem;
        },
        "");  // the option's type name already shows the form
}

std::string DefaultRange(const TableLabels& table, int first, int last) {
    return table.label(first) + std::string(RANGE_SEPARATOR) + table.label(last);
}

}  // namespace

// The arguments arrive in UTF-8 on every system (program_entry.cpp).
int PlenoroChartMain(int argc, char** argv) {
    CLI::App app("Writes a depth-of-field chart: for each f-number of a range and each subject "
                 "distance of a range, the near and far limits of acceptable sharpness in feet, "
                 "and the hyperfocal distance. The same chart as Plenoro's \"Create chart\", "
                 "with CR LF line ends.",
                 PROGRAM_NAME);
    app.footer("Exit status: 0 the chart was written, 1 the output cannot be written, 2 a value "
               "was refused or the command line is wrong (nothing is written then).");
    app.option_defaults()->multi_option_policy(CLI::MultiOptionPolicy::TakeLast);
    app.set_version_flag("--version", std::string(PROGRAM_NAME) + " " + PLENORO_VERSION);
    app.failure_message([](const CLI::App*, const CLI::Error& error) {
        return std::string(PROGRAM_NAME) + ": " + error.what() + "\n" + PROGRAM_NAME +
               ": run with --help for the options.\n";
    });

    // The numbers stay text here: they are read and checked exactly as the dialog's fields are.
    std::string focalLengthText = "50";
    std::string circleOfConfusionText = "0.02";
    std::string distances = DefaultRange(DISTANCE_LABELS, DistanceTable::DEFAULT_FIRST_INDEX,
                                         DistanceTable::DEFAULT_LAST_INDEX);
    std::string fNumbers = DefaultRange(F_NUMBER_LABELS, FStopTable::DEFAULT_FIRST_INDEX,
                                        FStopTable::DEFAULT_LAST_INDEX);
    bool answerYes = false;
    std::string outputPath;

    app.add_option("--focal-length", focalLengthText, "focal length of the lens, in mm")
        ->type_name("MM")
        ->capture_default_str();
    app.add_option("--coc", circleOfConfusionText, "circle of confusion, in mm")
        ->type_name("MM")
        ->capture_default_str();
    app.add_option("--distances", distances,
                   "first and last column, two of: " + ListOfLabels(DISTANCE_LABELS))
        ->type_name("FIRST..LAST")
        ->check(RangeOf(DISTANCE_LABELS))
        ->capture_default_str();
    app.add_option("--f-stops", fNumbers,
                   "first and last row, two of: " + ListOfLabels(F_NUMBER_LABELS) +
                       " (with or without f/)")
        ->type_name("FIRST..LAST")
        ->check(RangeOf(F_NUMBER_LABELS))
        ->capture_default_str();
    app.add_flag("--yes", answerYes,
                 "make the chart even with a circle of confusion above 0.1 mm, which is "
                 "otherwise refused");
    app.add_option("-o,--output", outputPath,
                   "write the chart into FILE (created or replaced) instead of standard output")
        ->type_name("FILE");

    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& error) {
        // --help and --version end here too, with status 0 and their text on standard output.
        const int status = app.exit(error);
        return status == 0 ? STATUS_WRITTEN : STATUS_REFUSED;
    }

    CommandLinePrompt prompt(answerYes);
    const std::optional<ValidatedLens> lens =
        ValidateChartRequest(focalLengthText.c_str(), circleOfConfusionText.c_str(), prompt);
    if (!lens) return STATUS_REFUSED;

    // Both ranges passed their checks while the arguments were parsed.
    std::string ignored;
    const IndexRange distanceRange = *ParseRange(DISTANCE_LABELS, distances, ignored);
    const IndexRange stopRange = *ParseRange(F_NUMBER_LABELS, fNumbers, ignored);
    const ChartRequest request{lens->focalLengthMm, lens->circleOfConfusionMm,
                               distanceRange.first, distanceRange.last,
                               stopRange.first,     stopRange.last};

    return WriteChartOutput(outputPath,
                            [&request](std::FILE* out) { return WriteChartText(request, out); });
}
