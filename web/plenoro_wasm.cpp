// The web page's way into the engine: C functions that JavaScript calls on the WebAssembly
// module. The page hands over the options as the texts the user typed or picked and gets back
// the chart's bytes or the problems to show, and the labels of the lists; it computes and
// formats no number itself. Texts cross in the module's memory as UTF-8: the page writes an
// option's text into the buffer that plenoro_input gives, and reads every answer from
// plenoro_result (its length is what the call returned).
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "chart_kit.h"
#include "chart_options.h"
#include "sensor_presets.h"
#include "tables.h"

// Exported under its own name from the module; a plain C function elsewhere (the native
// benchmark calls the same functions).
#ifdef __wasm__
#define PLENORO_EXPORT(name) extern "C" __attribute__((export_name(#name)))
#else
#define PLENORO_EXPORT(name) extern "C"
#endif

namespace {

// The option numbers the page uses: ChartOption's, then the answer to the question.
constexpr int CONFIRM_OPTION = 7;
// The most lenses the page makes charts of at once: more than any kit, few enough that the page
// lays out their tables without a wait (a shared address could ask for thousands).
constexpr std::size_t MAX_LENSES = 50;

std::string input;
std::string result;
ChartOptionTexts options;
ChartOptionsResult lastRead;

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

// The focal lengths as the page's one field holds them, "24 35 50" or "24, 35, 50": the
// engine's reading of a lens list.
std::vector<std::string> Words(std::string_view text) { return SplitLensList(text); }

}  // namespace

// Room for a text of `size` bytes, for the next plenoro_set_option.
PLENORO_EXPORT(plenoro_input) char* plenoro_input(std::size_t size) {
    input.assign(size, '\0');
    return input.data();
}

// Every option back to "not given".
PLENORO_EXPORT(plenoro_clear_options) void plenoro_clear_options() {
    options = ChartOptionTexts();
}

// The text in the input buffer becomes the option's (a ChartOption's number, or 7: the answer
// to the large circle of confusion's question, "yes" or empty).
PLENORO_EXPORT(plenoro_set_option) void plenoro_set_option(int option) {
    switch (option) {
    case static_cast<int>(ChartOption::FocalLength): options.focalLengths = Words(input); break;
    case static_cast<int>(ChartOption::CircleOfConfusion): options.circleOfConfusion = input; break;
    case static_cast<int>(ChartOption::Sensor): options.sensor = input; break;
    case static_cast<int>(ChartOption::Distances): options.distances = input; break;
    case static_cast<int>(ChartOption::FStops): options.fStops = input; break;
    case static_cast<int>(ChartOption::Units): options.units = input; break;
    case static_cast<int>(ChartOption::Format): options.format = input; break;
    case CONFIRM_OPTION: options.confirmLargeCircleOfConfusion = input == "yes"; break;
    default: break;
    }
}

// Reads the options and, when none has a problem, writes the chart: returns the length of its
// bytes in plenoro_result, or -1 when there are problems (plenoro_problem_count and the rest).
PLENORO_EXPORT(plenoro_make_chart) std::int32_t plenoro_make_chart() {
    result.clear();  // keeps its room: the next chart of the same size needs no new memory
    const auto tooMany = [](std::size_t count) {
        return ChartOptionProblem{ChartOption::FocalLength,
            "Too many lenses: " + std::to_string(count) + ". The page makes the charts of at most " +
            std::to_string(MAX_LENSES) + " lenses at once."};
    };
    if (options.focalLengths.size() > MAX_LENSES) {
        // The other options are still read, for their own problems.
        ChartOptionTexts rest = options;
        rest.focalLengths.clear();
        lastRead = ReadChartOptions(rest);
        lastRead.request.reset();
        lastRead.problems.insert(lastRead.problems.begin(), tooMany(options.focalLengths.size()));
        return -1;
    }
    lastRead = ReadChartOptions(options);
    if (lastRead.request && lastRead.request->focalLengthsMm.size() > MAX_LENSES) {
        lastRead.problems.insert(lastRead.problems.begin(), tooMany(lastRead.request->focalLengthsMm.size()));
        lastRead.request.reset();
    }
    if (!lastRead.request) return -1;
    ResultSink sink;
    if (!WriteChartKit(*lastRead.request, sink)) {
        result.clear();
        return -1;
    }
    return static_cast<std::int32_t>(result.size());
}

PLENORO_EXPORT(plenoro_problem_count) int plenoro_problem_count() {
    return static_cast<int>(lastRead.problems.size());
}

// The option (a ChartOption's number) that the problem is about.
PLENORO_EXPORT(plenoro_problem_option) int plenoro_problem_option(int index) {
    return static_cast<int>(lastRead.problems.at(static_cast<std::size_t>(index)).option);
}

// 1 when the problem is the question about a large circle of confusion.
PLENORO_EXPORT(plenoro_problem_needs_confirmation) int plenoro_problem_needs_confirmation(int index) {
    return lastRead.problems.at(static_cast<std::size_t>(index)).needsConfirmation ? 1 : 0;
}

PLENORO_EXPORT(plenoro_problem_message) std::size_t plenoro_problem_message(int index) {
    return Answer(lastRead.problems.at(static_cast<std::size_t>(index)).message);
}

// The lists: what = 0 distances, 1 f-numbers, 2 sensor presets. Their lengths, default entries
// and texts.
PLENORO_EXPORT(plenoro_list_count) int plenoro_list_count(int what) {
    if (what == 0) return DistanceTable::COUNT;
    if (what == 1) return FStopTable::COUNT;
    return SensorPresetCount();
}

// The dialog's default first (end = 0) or last (end = 1) entry of the distances or f-numbers.
PLENORO_EXPORT(plenoro_list_default) int plenoro_list_default(int what, int end) {
    if (what == 0) return end == 0 ? DistanceTable::DEFAULT_FIRST_INDEX : DistanceTable::DEFAULT_LAST_INDEX;
    return end == 0 ? FStopTable::DEFAULT_FIRST_INDEX : FStopTable::DEFAULT_LAST_INDEX;
}

// An entry's text: the list label ("0.15", "f/1.4"); for a sensor preset, field 0 its name,
// 1 its format, 2 its circle of confusion as typed.
PLENORO_EXPORT(plenoro_list_text) std::size_t plenoro_list_text(int what, int index, int field) {
    if (what == 0) return Answer(DistanceTable::Label(index));
    if (what == 1) return Answer(FStopTable::Label(index));
    const SensorPreset& preset = SensorPresets()[index];
    return Answer(field == 0 ? preset.name : field == 1 ? preset.format : preset.circleOfConfusionText);
}

PLENORO_EXPORT(plenoro_result) const char* plenoro_result() {
    return result.data();
}
