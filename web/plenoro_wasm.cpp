// The web page's way into the engine: C functions that JavaScript calls on the WebAssembly
// module. The page hands over the options as the texts the user typed or picked and gets back
// the chart's bytes or the depth-of-field answers, or the problems to show, and the labels of
// the lists; it computes and formats no number itself (it may draw with the answers' numbers).
// Texts cross in the module's memory as UTF-8: the page writes an option's text into the buffer
// that plenoro_input gives, and reads every answer from plenoro_result (its length is what the
// call returned).
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "blur_answer.h"
#include "chart_kit.h"
#include "chart_options.h"
#include "coc_from_text.h"
#include "dof_answer.h"
#include "dof_options.h"
#include "equivalent_answer.h"
#include "focus_settings.h"
#include "focus_stack.h"
#include "frame_answer.h"
#include "number_text.h"
#include "option_table.h"
#include "picture_options.h"
#include "scene_answer.h"
#include "scene_options.h"
#include "sensor_plane.h"
#include "sensor_presets.h"
#include "tables.h"
#include "typed_numbers.h"
#include "value_readers.h"

// Exported under its own name from the module; a plain C function elsewhere (the native
// benchmark calls the same functions).
#ifdef __wasm__
#define PLENORO_EXPORT(name) extern "C" __attribute__((export_name(#name)))
#else
#define PLENORO_EXPORT(name) extern "C"
#endif

#ifdef __wasm__
// libc++ built without exceptions ends a failed check (an index out of range, memory that runs
// out, a pure virtual call) in these two, with a message formatted by printf for a standard
// error stream that the page has not. Ending at once instead keeps the C library's formatting
// out of the module (a fifth of it); the page reports the trap as the engine's failure.
#include <__verbose_abort>
_LIBCPP_BEGIN_NAMESPACE_STD
void __libcpp_verbose_abort(const char*, ...) { __builtin_trap(); }
_LIBCPP_END_NAMESPACE_STD
// libc++abi's own (operator new, std::terminate, a pure virtual call).
extern "C" [[noreturn]] void abort_message(const char*, ...) { __builtin_trap(); }
#endif

namespace {

// The most lenses the page makes charts of at once: more than any kit, few enough that the page
// lays out their tables without a wait (a shared address could ask for thousands).
constexpr std::size_t MAX_LENSES = 50;

std::string input;
std::string result;
// Each command's options as the page's fields give them (Command's order: the chart, dof, focus,
// stack), set by name.
CommandOptions commandOptions[] = {CommandOptions(Command::Chart), CommandOptions(Command::Dof),
                                   CommandOptions(Command::Focus), CommandOptions(Command::Stack),
                                   CommandOptions(Command::Blur), CommandOptions(Command::Frame),
                                   CommandOptions(Command::Equivalent)};
ChartOptionsResult lastRead;
ChartAxes chartAxes;  // of lastRead's request

// A problem of the last request made (a chart, answers, where to focus or a stack): its option's
// name ("f-numbers"), its message, and whether it is the question about
// a large circle of confusion.
struct PageProblem {
    std::string_view option;
    std::string message;
    bool needsConfirmation;
};
std::vector<PageProblem> problems;

// The problems of a reading, each with its option's name in the command's table, in the order
// of its options in help, as every front end lists them.
template <typename Problem, typename NameOf>
void KeepProblems(const std::vector<Problem>& read, NameOf nameOf, const CommandOptions& options) {
    problems.clear();
    for (const Problem& problem : read) {
        // Each after every problem of an option that comes before its own, or with it: a few
        // problems, placed one by one, keep their order within an option.
        const std::string_view option = nameOf(problem.option);
        const int rank = options.HelpRank(option);
        const auto after = std::upper_bound(
            problems.begin(), problems.end(), rank,
            [&options](int value, const PageProblem& kept) { return value < options.HelpRank(kept.option); });
        problems.insert(after, {option, problem.message, problem.needsConfirmation});
    }
}
DofOptionsResult lastDofRead;
std::vector<DofAnswer> answers;

// The lists of plenoro_list_count and the rest (the page reads them from plenoro_constants).
constexpr int LIST_DISTANCES = 0;
constexpr int LIST_F_STOPS = 1;  // the full stops
constexpr int LIST_SENSORS = 2;
constexpr int LIST_HALF_STOPS = 3;
constexpr int LIST_THIRD_STOPS = 4;
constexpr int LIST_FOCUS_STEPS = 5;
// The kinds of names of plenoro_read_name.
constexpr int NAME_UNITS = 0;
constexpr int NAME_SERIES = 1;
constexpr int NAME_UNIT_WORDS = 2;

// The steps of the page's focus slider: these mantissas in every decade from 0.1 to 1000 (and
// 1000 itself), finer where a lens's focus ring is, then infinity, where a focus ring ends: 130
// steps, each a text as typed ("0.15", "4.5", "850", "inf"), so that a distance picked on the
// slider is a text the engine reads, not a number the page writes.
constexpr std::string_view FOCUS_STEP_DIGITS[] = {
    "10", "11", "12", "13", "14", "15", "16", "17", "18", "19", "20", "22", "24", "26", "28", "30",
    "32", "34", "36", "38", "40", "45", "50", "55", "60", "65", "70", "75", "80", "85", "90", "95"};
constexpr int FOCUS_STEPS_PER_DECADE = static_cast<int>(std::size(FOCUS_STEP_DIGITS));
constexpr int FOCUS_STEP_DECADES = 4;  // 0.1, 1, 10, 100

// The step's text: two digits "d1d2" times 10^(decade - 2), written with the decimal point moved
// ("15" in the first decade: 0.15; in the last: 150) and no trailing zeros after a point.
std::string FocusStepText(int index) {
    const int decade = index / FOCUS_STEPS_PER_DECADE;
    if (decade >= FOCUS_STEP_DECADES) return index == FOCUS_STEP_DECADES * FOCUS_STEPS_PER_DECADE ? "1000" : "inf";
    const std::string_view digits = FOCUS_STEP_DIGITS[index % FOCUS_STEPS_PER_DECADE];
    switch (decade) {
        case 0: return std::string("0.") + std::string(digits[1] == '0' ? digits.substr(0, 1) : digits);
        case 1: return std::string(digits.substr(0, 1)) + (digits[1] == '0' ? "" : "." + std::string(digits.substr(1)));
        case 2: return std::string(digits);
        default: return std::string(digits) + "0";
    }
}

StopSeries SeriesOfList(int what) {
    return what == LIST_HALF_STOPS    ? StopSeries::Half
           : what == LIST_THIRD_STOPS ? StopSeries::Third
                                      : StopSeries::Full;
}

bool IsStopList(int what) {
    return what == LIST_F_STOPS || what == LIST_HALF_STOPS || what == LIST_THIRD_STOPS;
}

// The chart's bytes go straight into the result.
class ResultSink final : public ChartSink {
public:
    bool Write(std::string_view bytes) override {
        result.append(bytes);
        return true;
    }
};

std::size_t Answer(std::string_view text) {
    result.assign(text);
    return result.size();
}

}  // namespace

// Room for a text of `size` bytes: an option's name and value, or a text to read.
PLENORO_EXPORT(plenoro_input) char* plenoro_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// The options of a command (Command's number: 0 the chart, 1 dof, 2 focus, 3 stack, 4 blur,
// 5 frame, 6 equivalent) back to "not given".
PLENORO_EXPORT(plenoro_clear_options) void plenoro_clear_options(int command) {
    commandOptions[command].Clear();
}

// An option of a command by its name in the command's table (the command line's, without "--"),
// set to the text of a field as typed: the input buffer holds the name (its first nameLength
// bytes), then the text. Lists ("focal-length", "f-numbers", "distances", "focus") take the
// text's words; a flag ("yes", "mark-diffraction") is set by "yes" and cleared by an empty text;
// a blank text is the option left out. Returns 1, or 0 for a name the command does not have.
PLENORO_EXPORT(plenoro_set_option) int plenoro_set_option(int command, std::size_t nameLength) {
    const std::string_view buffer(input);
    const std::size_t length = nameLength < buffer.size() ? nameLength : buffer.size();
    return commandOptions[command].Set(buffer.substr(0, length), buffer.substr(length)) ? 1 : 0;
}

// As plenoro_set_option, for a field that holds one number where the command takes a list: the
// text is read as the command reads its list ("2,8" its one value, as every command reads it);
// a text of several values is kept whole, as one value, which the command refuses with its
// message (the field has room for one).
PLENORO_EXPORT(plenoro_set_one_option) int plenoro_set_one_option(int command, std::size_t nameLength) {
    const std::string_view buffer(input);
    const std::size_t length = nameLength < buffer.size() ? nameLength : buffer.size();
    CommandOptions& options = commandOptions[command];
    const std::string_view name = buffer.substr(0, length);
    const std::string_view text = buffer.substr(length);
    if (!options.Set(name, text)) return 0;
    if (options.Values(name).size() > 1) {
        options.Set(name, {});
        options.Add(name, text);
    }
    return 1;
}

// Reads the chart's options into lastRead (its request, or the problems) and keeps the chart's
// axes; false when there are problems.
static bool ReadChart() {
    const auto tooMany = [](std::size_t count) {
        return ChartOptionProblem{ChartOption::FocalLength,
            "Too many lenses: " + std::to_string(count) + ". The page makes the charts of at most " +
            std::to_string(MAX_LENSES) + " lenses at once.", false, {}};
    };
    const ChartOptionTexts options = commandOptions[static_cast<int>(Command::Chart)].ChartTexts();
    if (options.focalLengths.size() > MAX_LENSES) {
        // The other options are still read, for their own problems.
        ChartOptionTexts rest = options;
        rest.focalLengths.clear();
        lastRead = ReadChartOptions(rest);
        lastRead.request.reset();
        lastRead.problems.insert(lastRead.problems.begin(), tooMany(options.focalLengths.size()));
    } else {
        lastRead = ReadChartOptions(options);
        if (lastRead.request && lastRead.request->focalLengthsMm.size() > MAX_LENSES) {
            lastRead.problems.insert(lastRead.problems.begin(), tooMany(lastRead.request->focalLengthsMm.size()));
            lastRead.request.reset();
        }
    }
    KeepProblems(lastRead.problems, ChartOptionName, commandOptions[static_cast<int>(Command::Chart)]);
    chartAxes = lastRead.request ? ChartAxesOf(*lastRead.request) : ChartAxes();
    return lastRead.request.has_value();
}

// Reads the options and, when none has a problem, writes the chart in its format (for a
// download): returns the length of its bytes in plenoro_result, or -1 when there are problems
// (plenoro_problem_count and the rest).
PLENORO_EXPORT(plenoro_make_chart) std::int32_t plenoro_make_chart() {
    result.clear();  // keeps its room: the next chart of the same size needs no new memory
    if (!ReadChart()) return -1;
    ResultSink sink;
    if (!WriteChartKit(*lastRead.request, sink)) {
        result.clear();
        return -1;
    }
    return static_cast<std::int32_t>(result.size());
}

// Reads the options for the page's tables: returns the number of lenses, whose charts the calls
// below give text by text, or -1 when there are problems.
PLENORO_EXPORT(plenoro_read_chart) std::int32_t plenoro_read_chart() {
    if (!ReadChart()) return -1;
    return static_cast<std::int32_t>(lastRead.request->focalLengthsMm.size());
}

// A lens's heading: field 0 its focal length ("50", mm), 1 the circle of confusion ("0.02", mm),
// 2 the units of its distances ("feet", "metres"), 3 the text chart's line that says where they
// are measured from ("Distances from the sensor plane"; empty from the lens).
PLENORO_EXPORT(plenoro_chart_lens) std::size_t plenoro_chart_lens(int lens, int field) {
    const ChartKitRequest& request = *lastRead.request;
    if (field == 2) return Answer(request.units == DistanceUnits::Metres ? "metres" : "feet");
    if (field == 3) return Answer(ChartFromLine(request));
    return Answer(FormatGeneral(field == 0 ? request.focalLengthsMm.at(static_cast<std::size_t>(lens))
                                           : request.circleOfConfusionMm));
}

// The charts' rows (axis 0: f-numbers) and columns (axis 1: distances): their count, and each
// one's label as the chart shows it ("5.6", "4.2").
PLENORO_EXPORT(plenoro_chart_axis_count) int plenoro_chart_axis_count(int axis) {
    return static_cast<int>((axis == 0 ? chartAxes.rows : chartAxes.columns).size());
}

PLENORO_EXPORT(plenoro_chart_axis_label) std::size_t plenoro_chart_axis_label(int axis, int index) {
    return Answer((axis == 0 ? chartAxes.rows : chartAxes.columns).at(static_cast<std::size_t>(index)).label);
}

// Where the chart's ranges begin and end in their lists, as the engine read them from the texts
// ("F/2.8..f/16", "2..50"): which 0 the first distance, 1 the last (in the distance list), 2 the
// first f-number, 3 the last (in the request's series of marks); -1 where the chart has typed
// values in place of the range, or was not read.
PLENORO_EXPORT(plenoro_chart_range) int plenoro_chart_range(int which) {
    if (!lastRead.request) return -1;
    const ChartKitRequest& request = *lastRead.request;
    if (which < 2) {
        if (!request.distances.empty()) return -1;
        return which == 0 ? request.firstDistanceIndex : request.lastDistanceIndex;
    }
    if (!request.fNumbers.empty()) return -1;
    return which == 2 ? request.firstStopIndex : request.lastStopIndex;
}

// 1 when the row's f-number lies past the diffraction limit and the request marks such rows.
PLENORO_EXPORT(plenoro_chart_past_diffraction) int plenoro_chart_past_diffraction(int row) {
    return PastDiffractionLimit(*lastRead.request, chartAxes.rows.at(static_cast<std::size_t>(row)).value) ? 1 : 0;
}

// A lens's cell at a row and column ("12-inf"), and a row's hyperfocal distance, as the chart
// shows them.
PLENORO_EXPORT(plenoro_chart_cell) std::size_t plenoro_chart_cell(int lens, int row, int column) {
    const ChartKitRequest& request = *lastRead.request;
    return Answer(ChartCellText(request, request.focalLengthsMm.at(static_cast<std::size_t>(lens)),
                                chartAxes.rows.at(static_cast<std::size_t>(row)).value,
                                chartAxes.columns.at(static_cast<std::size_t>(column)).value));
}

PLENORO_EXPORT(plenoro_chart_hyperfocal) std::size_t plenoro_chart_hyperfocal(int lens, int row) {
    const ChartKitRequest& request = *lastRead.request;
    return Answer(ChartHyperfocalText(request, request.focalLengthsMm.at(static_cast<std::size_t>(lens)),
                                      chartAxes.rows.at(static_cast<std::size_t>(row)).value));
}

PLENORO_EXPORT(plenoro_problem_count) int plenoro_problem_count() {
    return static_cast<int>(problems.size());
}

// The name of the option that the problem is about ("f-numbers").
PLENORO_EXPORT(plenoro_problem_option) std::size_t plenoro_problem_option(int index) {
    return Answer(problems.at(static_cast<std::size_t>(index)).option);
}

PLENORO_EXPORT(plenoro_problem_message) std::size_t plenoro_problem_message(int index) {
    return Answer(problems.at(static_cast<std::size_t>(index)).message);
}

// 1 when the problem is the question about a large circle of confusion.
PLENORO_EXPORT(plenoro_problem_needs_confirmation) int plenoro_problem_needs_confirmation(int index) {
    return problems.at(static_cast<std::size_t>(index)).needsConfirmation ? 1 : 0;
}

// The lists: what = 0 distances, 1 f-numbers (full stops), 2 sensor presets, 3 half stops,
// 4 third stops, 5 the focus slider's steps. Their lengths, default entries and texts.
PLENORO_EXPORT(plenoro_list_count) int plenoro_list_count(int what) {
    if (what == LIST_DISTANCES) return DistanceTable::COUNT;
    if (what == LIST_FOCUS_STEPS) return FOCUS_STEP_DECADES * FOCUS_STEPS_PER_DECADE + 2;
    if (IsStopList(what)) return FNumberMarks::Count(SeriesOfList(what));
    return SensorPresetCount();
}

// The dialog's default first (end = 0) or last (end = 1) entry of the distances or of a series
// of f-numbers (f/4 and f/32 in every series).
PLENORO_EXPORT(plenoro_list_default) int plenoro_list_default(int what, int end) {
    if (what == LIST_DISTANCES) return end == 0 ? DistanceTable::DEFAULT_FIRST_INDEX : DistanceTable::DEFAULT_LAST_INDEX;
    const StopSeries series = SeriesOfList(what);
    return end == 0 ? FNumberMarks::DefaultFirstIndex(series) : FNumberMarks::DefaultLastIndex(series);
}

// An entry's text: the list label ("0.15", "f/1.4", "f/6.3"); for a sensor preset, field 0 its
// name, 1 its format, 2 its circle of confusion as typed.
PLENORO_EXPORT(plenoro_list_text) std::size_t plenoro_list_text(int what, int index, int field) {
    if (what == LIST_DISTANCES) return Answer(DistanceTable::Label(index));
    if (what == LIST_FOCUS_STEPS) return Answer(FocusStepText(index));
    if (IsStopList(what)) return Answer(FNumberMarks::Label(SeriesOfList(what), index));
    const SensorPreset& preset = SensorPresets()[index];
    return Answer(field == 0 ? preset.name : field == 1 ? preset.format : preset.circleOfConfusionText);
}

// ---- The depth of field for one focus distance (or several: one answer per lens, f-number and
// focus distance, in that order).

// Reads the options and computes the answers: returns their count, or -1 when there are problems
// (plenoro_problem_count and the rest).
PLENORO_EXPORT(plenoro_make_dof) std::int32_t plenoro_make_dof() {
    lastDofRead = ReadDofOptions(commandOptions[static_cast<int>(Command::Dof)].DofTexts());
    KeepProblems(lastDofRead.problems, DofOptionName, commandOptions[static_cast<int>(Command::Dof)]);
    answers.clear();
    if (!lastDofRead.request) return -1;
    answers = ComputeDofAnswers(*lastDofRead.request);
    return static_cast<std::int32_t>(answers.size());
}

// The answers as plenoro-chart writes them: format 0 the text blocks, 1 the JSON array (whatever
// the "format" option says). Returns the length in plenoro_result; 0 without answers.
PLENORO_EXPORT(plenoro_dof_write) std::size_t plenoro_dof_write(int format) {
    result.clear();
    if (!lastDofRead.request) return 0;
    DofRequest request = *lastDofRead.request;
    request.format = format == 1 ? AnswerFormat::Json : AnswerFormat::Text;
    ResultSink sink;
    WriteDofAnswers(request, sink);
    return result.size();
}

// The figures of an answer: figure 0 near, 1 far, 2 depth, 3 in-front, 4 behind, 5 hyperfocal,
// 6 hyperfocal-near, 7 focus. Its name (the page's data-result: "in-front"), its text as the
// text block shows it ("2.96 m", "5' 2\"", "infinity") and its number in the answer's unit
// (feet or metres; feet for feet-inches), Infinity where the text is "infinity".
PLENORO_EXPORT(plenoro_dof_figure_name) std::size_t plenoro_dof_figure_name(int figure) {
    return Answer(DofFigureName(static_cast<DofFigure>(figure)));
}

PLENORO_EXPORT(plenoro_dof_text) std::size_t plenoro_dof_text(int answer, int figure) {
    return Answer(DofFigureText(answers.at(static_cast<std::size_t>(answer)),
                                static_cast<DofFigure>(figure), lastDofRead.request->units));
}

PLENORO_EXPORT(plenoro_dof_number) double plenoro_dof_number(int answer, int figure) {
    return DofFigureValue(answers.at(static_cast<std::size_t>(answer)),
                          static_cast<DofFigure>(figure));
}

// Whether diffraction blurs an answer more than the circle of confusion allows: 1 or 0.
PLENORO_EXPORT(plenoro_dof_diffraction) int plenoro_dof_diffraction(int answer) {
    return answers.at(static_cast<std::size_t>(answer)).diffraction ? 1 : 0;
}

// ---- Where to focus and focus-stacking plans (the command line's "focus" and "stack", each
// with its own options): plenoro_make_focus answers one request per lens, plenoro_make_stack
// plans one lens's stack and keeps its frames for the page's picture.

namespace scene_glue {

std::vector<FocusRequest> focusRequests;
std::vector<FocusAnswer> focusAnswers;
std::optional<StackRequest> stackRequest;
std::vector<StackFrame> stackFrames;

// Keeps every frame of a plan.
class FrameKeeper final : public StackFrameSink {
public:
    bool Begin(std::int64_t frameCount) override {
        stackFrames.reserve(static_cast<std::size_t>(frameCount));
        return true;
    }
    bool Frame(const StackFrame& frame) override {
        stackFrames.push_back(frame);
        return true;
    }
};

}  // namespace scene_glue

// Reads the focus options and answers where to focus, one answer per lens: returns their count,
// or -1 when there are problems (plenoro_problem_count and the rest). An answer whose range
// no mark holds is kept (its mark's figures are NaN; plenoro_focus_message says why).
PLENORO_EXPORT(plenoro_make_focus) std::int32_t plenoro_make_focus() {
    FocusOptionsResult read = ReadFocusOptions(commandOptions[static_cast<int>(Command::Focus)].SceneTexts());
    KeepProblems(read.problems, SceneOptionName, commandOptions[static_cast<int>(Command::Focus)]);
    scene_glue::focusRequests = std::move(read.requests);
    scene_glue::focusAnswers.clear();
    if (!problems.empty()) return -1;
    for (const FocusRequest& request : scene_glue::focusRequests) {
        scene_glue::focusAnswers.push_back(ComputeFocusSettings(request));
    }
    return static_cast<std::int32_t>(scene_glue::focusAnswers.size());
}

// The answers as plenoro-chart focus writes them: format 0 the text blocks, 1 the JSON array.
// Returns the length in plenoro_result; 0 without answers.
PLENORO_EXPORT(plenoro_focus_write) std::size_t plenoro_focus_write(int format) {
    result.clear();
    ResultSink sink;
    WriteFocusAnswers(scene_glue::focusRequests, scene_glue::focusAnswers,
                      format == 1 ? AnswerFormat::Json : AnswerFormat::Text, sink);
    return result.size();
}

// The figures of a focus answer: 0 near-wanted, 1 far-wanted, 2 focus, 3 f-number, 4
// f-number-exact, 5 near, 6 far, 7 airy, 8 diffraction (the judgement in words), 9
// diffraction-limit, 10 optimum-f-number, 11 optimum-mark, 12 optimum-blur. Its name (the page's
// data-result), its text as the text block shows it, and its number: distances in the answer's
// unit (feet for feet-inches), Infinity for infinity; f-numbers; mm behind the lens; diffraction
// 1 or 0; NaN where no mark holds the range.
PLENORO_EXPORT(plenoro_focus_figure_name) std::size_t plenoro_focus_figure_name(int figure) {
    return Answer(FocusFigureName(static_cast<FocusFigure>(figure)));
}

PLENORO_EXPORT(plenoro_focus_text) std::size_t plenoro_focus_text(int answer, int figure) {
    const std::size_t i = static_cast<std::size_t>(answer);
    return Answer(FocusFigureText(scene_glue::focusRequests.at(i), scene_glue::focusAnswers.at(i),
                                  static_cast<FocusFigure>(figure)));
}

PLENORO_EXPORT(plenoro_focus_number) double plenoro_focus_number(int answer, int figure) {
    const std::size_t i = static_cast<std::size_t>(answer);
    return FocusFigureValue(scene_glue::focusRequests.at(i), scene_glue::focusAnswers.at(i),
                            static_cast<FocusFigure>(figure));
}

// Why no mark holds the answer's range ("no f-number up to f/128 holds ..."); empty when one
// does.
PLENORO_EXPORT(plenoro_focus_message) std::size_t plenoro_focus_message(int answer) {
    return Answer(scene_glue::focusAnswers.at(static_cast<std::size_t>(answer)).message);
}

// Reads the stack options and plans the stack: returns its frame count, or -1 when there are
// problems (plenoro_problem_count and the rest), a plan that cannot be made among them.
PLENORO_EXPORT(plenoro_make_stack) std::int32_t plenoro_make_stack() {
    StackOptionsResult read = ReadStackOptions(commandOptions[static_cast<int>(Command::Stack)].SceneTexts());
    KeepProblems(read.problems, SceneOptionName, commandOptions[static_cast<int>(Command::Stack)]);
    scene_glue::stackRequest = read.request;
    scene_glue::stackFrames.clear();
    if (!scene_glue::stackRequest) return -1;
    scene_glue::FrameKeeper keeper;
    const StackPlan plan = PlanFocusStack(*scene_glue::stackRequest, &keeper);
    if (plan.refusal != StackRefusal::None) {
        problems.push_back({SceneOptionName(SceneOption::Near), plan.message, false});
        scene_glue::stackRequest.reset();
        return -1;
    }
    return static_cast<std::int32_t>(scene_glue::stackFrames.size());
}

// The plan as plenoro-chart stack writes it, in a format of StackFormat (its number: 0 text, 1
// CSV, 2 JSON; plenoro_constants names them). Returns the length in
// plenoro_result; 0 without a plan.
PLENORO_EXPORT(plenoro_stack_write) std::size_t plenoro_stack_write(int format) {
    result.clear();
    if (!scene_glue::stackRequest) return 0;
    ResultSink sink;
    WriteStackPlan(*scene_glue::stackRequest,
                   format == static_cast<int>(StackFormat::Csv)    ? StackFormat::Csv
                   : format == static_cast<int>(StackFormat::Json) ? StackFormat::Json
                                                                    : StackFormat::Text,
                   sink);
    return result.size();
}

// The plan's title line, as its text starts ("3 frames: 24 mm at f/8, ...").
PLENORO_EXPORT(plenoro_stack_title) std::size_t plenoro_stack_title() {
    return Answer(StackPlanTitle(*scene_glue::stackRequest,
                                 static_cast<std::int64_t>(scene_glue::stackFrames.size())));
}

// A frame's number (0-based frame), as the plan's table shows it: 1 for the farthest.
PLENORO_EXPORT(plenoro_stack_frame) std::size_t plenoro_stack_frame(int frame) {
    return Answer(std::to_string(scene_glue::stackFrames.at(static_cast<std::size_t>(frame)).frame));
}

// A frame's figure (0-based frame; figure 0 focus, 1 near, 2 far): its text as the plan's table
// shows it, and its number in the plan's unit (feet for feet-inches), Infinity for infinity.
PLENORO_EXPORT(plenoro_stack_text) std::size_t plenoro_stack_text(int frame, int figure) {
    const StackFrame& kept = scene_glue::stackFrames.at(static_cast<std::size_t>(frame));
    const StackRequest& request = *scene_glue::stackRequest;
    return Answer(StackFigureText(request, kept, static_cast<StackFigure>(figure)));
}

PLENORO_EXPORT(plenoro_stack_number) double plenoro_stack_number(int frame, int figure) {
    return StackFigureValue(scene_glue::stackFrames.at(static_cast<std::size_t>(frame)),
                            static_cast<StackFigure>(figure));
}

// The plan's wanted range, for the picture: which 0 the near limit, 1 the far limit (Infinity
// for infinity), in the plan's unit; its text with 2 and 3.
PLENORO_EXPORT(plenoro_stack_wanted) double plenoro_stack_wanted(int which) {
    const StackRequest& request = *scene_glue::stackRequest;
    return which == 0 ? request.nearWanted : request.farWanted;
}

PLENORO_EXPORT(plenoro_stack_wanted_text) std::size_t plenoro_stack_wanted_text(int which) {
    const StackRequest& request = *scene_glue::stackRequest;
    return Answer(FormatAnswerDistance(which == 0 ? request.nearWanted : request.farWanted,
                                       SceneAnswerUnits(request.units, request.feetAndInches)));
}

// The circle of confusion of the last answer made (command 1 the calculator's, 2 where to focus,
// 3 a stack) as its question writes it, with what it comes from where a sentence says that:
// "0.0332542 mm (from a print 297 x 420 mm of 36 x 24 mm seen from 514.402 mm, 5 lp/mm)". The
// length in plenoro_result; 0 with no answer.
PLENORO_EXPORT(plenoro_answer_coc) std::size_t plenoro_answer_coc(int command) {
    const auto written = [](double mm, const std::string& from) {
        std::string text = FormatGeneral(mm) + " mm";
        AppendCircleOfConfusionFrom(text, from);
        return Answer(text);
    };
    if (command == 1 && lastDofRead.request) {
        return written(lastDofRead.request->circleOfConfusionMm, lastDofRead.request->circleOfConfusionFrom);
    }
    if (command == 2 && !scene_glue::focusRequests.empty()) {
        const FocusRequest& request = scene_glue::focusRequests.front();
        return written(request.circleOfConfusionMm, request.circleOfConfusionFrom);
    }
    if (command == 3 && scene_glue::stackRequest) {
        return written(scene_glue::stackRequest->circleOfConfusionMm, scene_glue::stackRequest->circleOfConfusionFrom);
    }
    return Answer({});
}

// ---- (end of where to focus and focus-stacking plans)

// ---- How the picture will look (the command line's "blur", "frame" and "equivalent"): the
// answers of one request, kept for the page's figures and pictures. The commands are Command's
// numbers 4, 5 and 6.

namespace picture_glue {

std::optional<BlurRequest> blurRequest;
std::vector<BlurAnswer> blurAnswers;
std::optional<FrameRequest> frameRequest;
std::vector<FrameAnswer> frameAnswers;
std::optional<EquivalentRequest> equivalentRequest;
std::vector<EquivalentAnswer> equivalentAnswers;

}  // namespace picture_glue

// 1 when the distances of the last answer made (command 1, 2 or 3 as above, 4 the blur, 5 the
// frame) are measured from the sensor plane, 0 from the lens or with no answer.
PLENORO_EXPORT(plenoro_answer_from_sensor) int plenoro_answer_from_sensor(int command) {
    const auto sensor = [](DistanceOrigin from) { return from == DistanceOrigin::Sensor ? 1 : 0; };
    if (command == 1 && lastDofRead.request) return sensor(lastDofRead.request->from);
    if (command == 2 && !scene_glue::focusRequests.empty()) return sensor(scene_glue::focusRequests.front().from);
    if (command == 3 && scene_glue::stackRequest) return sensor(scene_glue::stackRequest->from);
    if (command == 4 && picture_glue::blurRequest) return sensor(picture_glue::blurRequest->from);
    if (command == 5 && picture_glue::frameRequest) return sensor(picture_glue::frameRequest->from);
    return 0;
}

// Reads a picture command's options (4 blur, 5 frame, 6 equivalent) and computes its answers:
// returns their count, or -1 when there are problems (plenoro_problem_count and the rest).
PLENORO_EXPORT(plenoro_make_picture) std::int32_t plenoro_make_picture(int command) {
    using namespace picture_glue;
    if (command < static_cast<int>(Command::Blur) || command > static_cast<int>(Command::Equivalent)) return -1;
    const PictureOptionTexts texts = commandOptions[command].PictureTexts();
    std::size_t count = 0;
    if (command == static_cast<int>(Command::Blur)) {
        BlurOptionsResult read = ReadBlurOptions(texts);
        KeepProblems(read.problems, PictureOptionName, commandOptions[command]);
        blurRequest = std::move(read.request);
        blurAnswers.clear();
        if (blurRequest) blurAnswers = ComputeBlurAnswers(*blurRequest);
        count = blurAnswers.size();
    } else if (command == static_cast<int>(Command::Frame)) {
        FrameOptionsResult read = ReadFrameOptions(texts);
        KeepProblems(read.problems, PictureOptionName, commandOptions[command]);
        frameRequest = std::move(read.request);
        frameAnswers.clear();
        if (frameRequest) frameAnswers = ComputeFrameAnswers(*frameRequest);
        count = frameAnswers.size();
    } else {
        EquivalentOptionsResult read = ReadEquivalentOptions(texts);
        KeepProblems(read.problems, PictureOptionName, commandOptions[command]);
        equivalentRequest = std::move(read.request);
        equivalentAnswers.clear();
        if (equivalentRequest) equivalentAnswers = ComputeEquivalentAnswers(*equivalentRequest);
        count = equivalentAnswers.size();
    }
    return problems.empty() ? static_cast<std::int32_t>(count) : -1;
}

// The number of figures of a picture command's answers, and a figure's name (the JSON key with
// '-' for '_': the page's data-result, "blur-cocs").
PLENORO_EXPORT(plenoro_picture_figure_count) int plenoro_picture_figure_count(int command) {
    return command == static_cast<int>(Command::Blur)    ? BLUR_FIGURE_COUNT
           : command == static_cast<int>(Command::Frame) ? FRAME_FIGURE_COUNT
                                                         : EQUIVALENT_FIGURE_COUNT;
}

PLENORO_EXPORT(plenoro_picture_figure_name) std::size_t plenoro_picture_figure_name(int command, int figure) {
    return Answer(command == static_cast<int>(Command::Blur)    ? BlurFigureName(static_cast<BlurFigure>(figure))
                  : command == static_cast<int>(Command::Frame) ? FrameFigureName(static_cast<FrameFigure>(figure))
                  : EquivalentFigureName(static_cast<EquivalentFigure>(figure)));
}

// An answer's figure as the text block shows it ("0.708 mm", "39.6 degrees", "f/2.80"; empty
// for one the answer has not), and its number (distances in the answer's unit, Infinity for
// infinity, NaN for none).
PLENORO_EXPORT(plenoro_picture_text) std::size_t plenoro_picture_text(int command, int answer, int figure) {
    using namespace picture_glue;
    const std::size_t i = static_cast<std::size_t>(answer);
    if (command == static_cast<int>(Command::Blur)) {
        return Answer(BlurFigureText(blurAnswers.at(i), static_cast<BlurFigure>(figure), blurRequest->units));
    }
    if (command == static_cast<int>(Command::Frame)) {
        return Answer(FrameFigureText(frameAnswers.at(i), static_cast<FrameFigure>(figure), frameRequest->units));
    }
    return Answer(EquivalentFigureText(equivalentAnswers.at(i), static_cast<EquivalentFigure>(figure)));
}

PLENORO_EXPORT(plenoro_picture_number) double plenoro_picture_number(int command, int answer, int figure) {
    using namespace picture_glue;
    const std::size_t i = static_cast<std::size_t>(answer);
    if (command == static_cast<int>(Command::Blur)) {
        return BlurFigureValue(blurAnswers.at(i), static_cast<BlurFigure>(figure));
    }
    if (command == static_cast<int>(Command::Frame)) {
        return FrameFigureValue(frameAnswers.at(i), static_cast<FrameFigure>(figure));
    }
    return EquivalentFigureValue(equivalentAnswers.at(i), static_cast<EquivalentFigure>(figure));
}

// The sizes the pictures are drawn to, in mm: which 0 and 1 the blur request's frame width and
// height (NaN without a sensor size), 2 and 3 the first equivalent answer's sensor, 4 and 5 the
// other camera's.
PLENORO_EXPORT(plenoro_picture_sensor) double plenoro_picture_sensor(int which) {
    using namespace picture_glue;
    if (which < 2) {
        if (!blurRequest || !blurRequest->sensorSize) return NAN;
        return which == 0 ? blurRequest->sensorSize->widthMm : blurRequest->sensorSize->heightMm;
    }
    if (equivalentAnswers.empty()) return NAN;
    const SensorSize& size = which < 4 ? equivalentAnswers.front().sensorSize : equivalentAnswers.front().toSensorSize;
    return which % 2 == 0 ? size.widthMm : size.heightMm;
}

// The blur request's number of backgrounds (the answers of one lens, f-number and focus).
PLENORO_EXPORT(plenoro_blur_background_count) int plenoro_blur_background_count() {
    using namespace picture_glue;
    return blurRequest ? static_cast<int>(blurRequest->backgrounds.size()) : 0;
}

// For the blur's curve: the blur in circles of confusion of a point at `distance` (the answer's
// unit, Infinity for infinity; measured from where the answer's distances are) with the lens,
// f-number and focus of a blur answer; NaN for a point that lies behind the lens.
PLENORO_EXPORT(plenoro_blur_cocs_at) double plenoro_blur_cocs_at(int answer, double distance) {
    using namespace picture_glue;
    const BlurAnswer& kept = blurAnswers.at(static_cast<std::size_t>(answer));
    if (kept.from == DistanceOrigin::Sensor &&
        !SensorPointProblem(distance, kept.focus, InChartUnits(kept.focalLengthMm, kept.units), kept.focalLengthMm,
                            kept.units).empty()) {
        return NAN;
    }
    return ComputeBlurAnswer(kept.focalLengthMm, kept.circleOfConfusionMm, kept.fNumber, kept.focus, distance,
                             kept.units, 0, kept.from).blurCocs;
}


// A name as the engine reads it from the input buffer, in its own spelling: kind 0 the units
// ("Metres " -> "metres", "meters" -> "metres", "FEET-INCHES" -> "feet-inches"), 1 a series of
// stops ("Half" -> "half"), 2 the units' unit in words, as the figures are in ("feet" for
// feet-inches). The length in plenoro_result; 0 for a text that names none (an empty text is
// the default: feet, full).
PLENORO_EXPORT(plenoro_read_name) std::size_t plenoro_read_name(int kind) {
    std::string problem;
    if (kind == NAME_SERIES) {
        const std::optional<StopSeries> series = ReadStopSeries(input, problem);
        return Answer(series ? StopSeriesName(*series) : std::string_view());
    }
    const std::optional<AnswerUnits> units = ReadUnits(input, true, problem);
    if (!units) return Answer({});
    if (kind == NAME_UNIT_WORDS) return Answer(*units == AnswerUnits::Metres ? "metres" : "feet");
    return Answer(*units == AnswerUnits::Metres ? "metres" : *units == AnswerUnits::Feet ? "feet" : "feet-inches");
}

// The values an option of a command takes from a typed text, as plenoro_set_option sets them
// (the input buffer holds the name, its first nameLength bytes, then the text): the lenses of
// "24, 35mm;50" ("24", "35mm", "50"), the distances of "3, 1.8". The one at `index`: its length
// in plenoro_result, 0 past the last.
PLENORO_EXPORT(plenoro_option_value) std::size_t plenoro_option_value(int command, std::size_t nameLength, int index) {
    const std::string_view buffer(input);
    const std::string_view name = buffer.substr(0, nameLength < buffer.size() ? nameLength : buffer.size());
    CommandOptions options(static_cast<Command>(command));
    options.Set(name, buffer.substr(name.size()));
    const std::vector<std::string> values = options.Values(name);
    return Answer(static_cast<std::size_t>(index) < values.size() ? values[static_cast<std::size_t>(index)] : "");
}

// 1 when the chart reads the distances typed in the input buffer as one range FIRST..LAST
// ("2..50"), 0 when as typed distances ("2 4.5", "2..50 100").
PLENORO_EXPORT(plenoro_distance_range) int plenoro_distance_range() {
    CommandOptions options(Command::Chart);
    options.Set("distances", input);
    return IsDistanceRange(options.ChartTexts().distanceValues) ? 1 : 0;
}

// The f-number typed in the input buffer, as every command reads one ("F/8", "f/ 5,6", "8.0"),
// for the page to match with a mark's; NaN for a text that is not one.
PLENORO_EXPORT(plenoro_read_f_number) double plenoro_read_f_number() {
    std::string problem;
    return ReadFNumberText(input, problem).value_or(NAN);
}

// The question of the last answer made (command 1 the calculator's, 2 where to focus): the first
// line of its text, as the command line writes it ("24 mm at f/8, circle of confusion 0.03 mm,
// focused at 2.00 m"), which heads the printed answer. The length in plenoro_result; 0 with
// no answer.
PLENORO_EXPORT(plenoro_answer_question) std::size_t plenoro_answer_question(int command) {
    if (command == 1) {
        plenoro_dof_write(0);
    } else if (command == 2) {
        plenoro_focus_write(0);
    } else {
        result.clear();
    }
    const std::size_t end = result.find_first_of("\r\n");
    if (end != std::string::npos) result.resize(end);
    return result.size();
}

namespace {

// Typed distances in other units, as an answer writes each in the new units without the unit's
// name (three significant digits, or feet and inches; "inf" for infinity), read as the command
// reads them: an option's one value (`list` false), or its list; nothing when one is not a
// distance in the old units.
std::optional<std::vector<std::string>> ConvertedDistances(AnswerUnits from, AnswerUnits to,
                                                           const std::vector<std::string>& values,
                                                           bool list) {
    const DistanceReading reading{from == AnswerUnits::FeetInches, true};
    std::vector<std::string> refusals;
    std::vector<ChartAxisValue> read;
    if (list) {
        read = ReadTypedDistances(values, refusals, reading);
    } else if (values.size() == 1) {
        std::string problem;
        if (const std::optional<double> value = ReadDistanceText(values.front(), reading, problem)) {
            read.push_back({*value, values.front()});
        }
    }
    if (!refusals.empty() || read.empty()) return std::nullopt;
    std::vector<std::string> texts;
    for (const ChartAxisValue& value : read) {
        const double distance = ConvertedDistance(value.value, from, to);
        texts.push_back(std::isinf(distance)            ? std::string("inf")
                        : to == AnswerUnits::FeetInches ? FormatAnswerDistance(distance, to)
                                                        : FormatSignificant(distance, 3));
    }
    return texts;
}

// The lines of the input buffer: the first `count - 1` up to a line end each, the rest in the
// last; none when there are fewer line ends.
std::vector<std::string_view> InputLines(std::size_t count) {
    std::vector<std::string_view> lines;
    std::string_view rest(input);
    while (lines.size() + 1 < count) {
        const std::size_t end = rest.find('\n');
        if (end == std::string_view::npos) return {};
        lines.push_back(rest.substr(0, end));
        rest.remove_prefix(end + 1);
    }
    lines.push_back(rest);
    return lines;
}

std::optional<AnswerUnits> UnitsOf(std::string_view text) {
    std::string problem;
    return ReadUnits(text, true, problem);
}

}  // namespace

// A typed distance in other units, for a field whose units were changed: the input buffer holds
// the old units, the new units and the distance, one a line ("metres\nfeet\n2" -> "6.56"). The
// distance is read as every command reads one ("inf" too) and written as an answer writes it in
// the new units, without the unit's name: three significant digits, or feet and inches. The
// length in plenoro_result; 0 (the text stays as typed) for a text or units that cannot be read.
PLENORO_EXPORT(plenoro_convert_distance) std::size_t plenoro_convert_distance() {
    const std::vector<std::string_view> lines = InputLines(3);
    if (lines.empty()) return Answer({});
    const std::optional<AnswerUnits> from = UnitsOf(lines[0]);
    const std::optional<AnswerUnits> to = UnitsOf(lines[1]);
    if (!from || !to) return Answer({});
    const std::optional<std::vector<std::string>> texts =
        ConvertedDistances(*from, *to, {std::string(lines[2])}, false);
    return Answer(texts ? texts->front() : std::string());
}

// A field of a command's distances in other units, when the units change: the input buffer holds
// the old units, the new units, the option's name and the field's text, one a line
// ("metres\nfeet\nfocus\n3 1.8" -> "9.84 5.91"). The text's values are those the command takes
// from it (plenoro_set_option), each converted as plenoro_convert_distance converts one, written
// apart by a space (by a comma and a space in feet and inches: "6' 6 3/4\", 9' 10\""). The length
// in plenoro_result; 0 (the field stays as typed) when a value or the units cannot be read.
PLENORO_EXPORT(plenoro_convert_field) std::size_t plenoro_convert_field(int command) {
    const std::vector<std::string_view> lines = InputLines(4);
    if (lines.empty()) return Answer({});
    const std::optional<AnswerUnits> from = UnitsOf(lines[0]);
    const std::optional<AnswerUnits> to = UnitsOf(lines[1]);
    if (!from || !to) return Answer({});
    CommandOptions options(static_cast<Command>(command));
    if (!options.Set(lines[2], lines[3])) return Answer({});
    const int row = options.HelpRank(lines[2]);
    const bool list = row >= 0 && options.Table().options[static_cast<std::size_t>(row)].repeats ==
                                      Repeats::AddsUp;
    const std::optional<std::vector<std::string>> texts =
        ConvertedDistances(*from, *to, options.Values(lines[2]), list);
    if (!texts) return Answer({});
    std::string converted;
    for (const std::string& text : *texts) {
        if (!converted.empty()) converted += *to == AnswerUnits::FeetInches ? ", " : " ";
        converted += text;
    }
    return Answer(converted);
}

// The numbers that the other exports take, by name, for the page to read once when the engine
// is loaded, so that the page holds no copy of them: a JSON object of objects, each name to its
// number. "commands": each command (Command's number; the chart, whose name on the command line
// is empty, as "chart", as the page's view is named); "lists": the lists of plenoro_list_count
// and the rest; "series": the list of f-numbers of each series of stops, by the series' name;
// "names": the kinds of plenoro_read_name; "stack-formats": the formats of plenoro_stack_write;
// "stack-figures": a frame's figures; "figure-counts": the number of figures of a dof and a
// focus answer. The length in plenoro_result.
PLENORO_EXPORT(plenoro_constants) std::size_t plenoro_constants() {
    struct Named {
        const char* group;  // set where a group begins
        const char* name;
        int number;
    };
    static constexpr Named NAMED[] = {
        {"lists", "distances", LIST_DISTANCES}, {nullptr, "sensors", LIST_SENSORS},
        {nullptr, "focus-steps", LIST_FOCUS_STEPS},
        {"series", "full", LIST_F_STOPS}, {nullptr, "half", LIST_HALF_STOPS}, {nullptr, "third", LIST_THIRD_STOPS},
        {"names", "units", NAME_UNITS}, {nullptr, "series", NAME_SERIES}, {nullptr, "unit-words", NAME_UNIT_WORDS},
        {"stack-formats", "text", static_cast<int>(StackFormat::Text)},
        {nullptr, "csv", static_cast<int>(StackFormat::Csv)}, {nullptr, "json", static_cast<int>(StackFormat::Json)},
        {"stack-figures", "focus", static_cast<int>(StackFigure::Focus)},
        {nullptr, "near", static_cast<int>(StackFigure::Near)}, {nullptr, "far", static_cast<int>(StackFigure::Far)},
        {"figure-counts", "dof", DOF_FIGURE_COUNT}, {nullptr, "focus", FOCUS_FIGURE_COUNT},
    };
    std::string text = "{\"commands\":{";
    for (const Command command : AllCommands()) {
        if (text.back() != '{') text += ',';
        const std::string_view name = CommandName(command);
        text.append("\"").append(name.empty() ? std::string_view("chart") : name).append("\":");
        text += std::to_string(static_cast<int>(command));
    }
    for (const Named& named : NAMED) {
        if (named.group) text.append("},\"").append(named.group).append("\":{");
        else text += ',';
        text.append("\"").append(named.name).append("\":").append(std::to_string(named.number));
    }
    text += "}}";
    return Answer(text);
}

PLENORO_EXPORT(plenoro_result) const char* plenoro_result() {
    return result.data();
}
