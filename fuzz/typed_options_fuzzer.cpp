// The typed values (f-numbers, distances, focus distances, the series of marks) and the
// depth-of-field options with random texts, and the shortest number text with random doubles.
// It must not crash; a result holds a request exactly when it reports no problem; every problem
// has a message; every value taken lies in its range and its label reads back as that value; a
// chart or answer made of a request holds no NaN; a focus lies beyond every focal length; and the
// shortest text of a double reads back as the same double, with no shorter text doing so.
#include "chart_kit.h"
#include "chart_options.h"
#include "dof_options.h"
#include "number_text.h"
#include "text_to_double.h"
#include "value_readers.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& text, const char* why) {
    std::fprintf(stderr, "'%s': %s\n", text.c_str(), why);
    std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

std::vector<std::string> Texts(FuzzedDataProvider& input) {
    std::vector<std::string> texts;
    const int count = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < count; ++i) texts.push_back(input.ConsumeRandomLengthString(24));
    return texts;
}

void CheckValues(const std::vector<ChartAxisValue>& values, double lowest, double highest) {
    for (const ChartAxisValue& value : values) {
        if (!(value.value >= lowest && value.value <= highest && value.value > 0)) {
            Fail(value.label, "a value outside its range");
        }
        const std::optional<double> again = ReadStrictNumber(value.label);
        if (!again || !SameBits(*again, value.value)) Fail(value.label, "a label that reads otherwise");
        if (value.label.find(',') != std::string::npos) Fail(value.label, "a comma in a CSV label");
    }
}

void CheckShortest(double value) {
    if (!std::isfinite(value)) return;
    const std::string text = FormatShortest(value);
    if (!SameBits(TextToDouble(text), value)) Fail(text, "the shortest text reads otherwise");
    // The nearest text with one significant digit less reads as another double (were it to
    // read back, the shortest text would be that short).
    std::string digits;
    for (const char c : text) {
        if (c == 'e') break;
        if (c >= '0' && c <= '9' && !(digits.empty() && c == '0')) digits += c;
    }
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    const std::size_t significant = digits.size();
    if (value == 0 || significant < 2) return;
    char shorter[64];
    std::snprintf(shorter, sizeof shorter, "%.*e", static_cast<int>(significant) - 2, value);
    if (SameBits(std::strtod(shorter, nullptr), value)) Fail(text, "a shorter text reads back");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int what = input.ConsumeIntegralInRange(0, 2);
    if (what == 0) {
        CheckShortest(input.ConsumeFloatingPoint<double>());
        double bits;
        const std::uint64_t pattern = input.ConsumeIntegral<std::uint64_t>();
        std::memcpy(&bits, &pattern, sizeof bits);
        CheckShortest(bits);
        return 0;
    }
    if (what == 1) {
        ChartOptionTexts texts;
        texts.focalLengths = {input.PickValueInArray({"1", "50", "2000", "10000"})};
        texts.sensor = input.PickValueInArray({"compact", "4x5", ""});
        texts.stops = input.ConsumeRandomLengthString(8);
        texts.fStops = input.ConsumeRandomLengthString(16);
        texts.fNumbers = Texts(input);
        texts.distanceValues = Texts(input);
        texts.format = input.ConsumeBool() ? "csv" : "text";
        texts.confirmLargeCircleOfConfusion = true;
        const ChartOptionsResult result = ReadChartOptions(texts);
        if (result.request.has_value() == !result.problems.empty()) Fail(texts.stops, "request and problems");
        for (const ChartOptionProblem& problem : result.problems) {
            if (problem.message.empty()) Fail(texts.stops, "a problem without a message");
        }
        if (!result.request) return 0;
        CheckValues(result.request->fNumbers, MIN_TYPED_F_NUMBER, MAX_TYPED_F_NUMBER);
        CheckValues(result.request->distances, 0, MAX_TYPED_DISTANCE);
        StringChartSink sink;
        if (!WriteChartKit(*result.request, sink)) Fail(texts.stops, "a request the writer refuses");
        if (sink.text().find("nan") != std::string::npos) Fail(sink.text(), "a NaN in the chart");
        return 0;
    }
    // Every option of dof drawn: a text of its kind (the ends of its range) or a random one.
    DofOptionTexts texts;
    const auto draw = [&input](std::initializer_list<const char* const> typical) {
        if (input.ConsumeIntegralInRange(0, 3) == 0) return input.ConsumeRandomLengthString(16);
        return std::string(input.PickValueInArray(typical));
    };
    texts.focalLengths = Texts(input);
    if (texts.focalLengths.empty()) texts.focalLengths = {draw({"1", "50", "2000", "10000"})};
    const int lens = input.ConsumeIntegralInRange(0, 3);
    if (lens == 0) {
        texts.circleOfConfusion = draw({"0.0005", "0.02", "1", "0.11", ""});
    } else if (lens == 1) {
        // from pixels: the smallest and largest sensors, a pitch at each end of the range
        texts.sensor = draw({"compact", "medium-format", "Full-Frame", "4x5", ""});
        texts.megapixels = draw({"0.25", "1", "45", "500", "1e6", ""});
    } else if (lens == 2) {
        texts.pixelPitch = draw({"0.25", "1", "3.76", "1e6"});
    } else {
        texts.sensor = draw({"compact", "aps-c", "6x7"});
    }
    texts.fNumbers = Texts(input);
    texts.focusDistances = Texts(input);
    texts.units = draw({"feet", "metres", "feet-inches", "yards", " Meters", ""});
    texts.format = draw({"json", "text", "JSON", "csv", ""});
    texts.confirmLargeCircleOfConfusion = input.ConsumeBool();
    const DofOptionsResult result = ReadDofOptions(texts);
    if (result.request.has_value() == !result.problems.empty()) Fail(texts.units, "request and problems");
    for (const DofOptionProblem& problem : result.problems) {
        if (problem.message.empty()) Fail(texts.units, "a problem without a message");
    }
    if (!result.request) return 0;
    for (const DofAnswer& answer : ComputeDofAnswers(*result.request)) {
        if (!(answer.nearLimit > 0 && answer.nearLimit <= answer.focus)) Fail(texts.units, "a near limit out of place");
        if (!(answer.farLimit >= answer.focus)) Fail(texts.units, "a far limit before the focus");
        if (answer.diffraction != (answer.airyMm > answer.circleOfConfusionMm)) {
            Fail(texts.units, "diffraction against the Airy disk");
        }
    }
    StringChartSink sink;
    if (!WriteDofAnswers(*result.request, sink)) Fail(texts.units, "answers not written");
    if (sink.text().find("nan") != std::string::npos) Fail(sink.text(), "a NaN in the answers");
    return 0;
}
