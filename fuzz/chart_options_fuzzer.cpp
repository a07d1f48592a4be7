// The chart options with random texts: the strict number reading, the ranges, sensors, units and
// formats. It must not crash; a result holds a request exactly when it reports no problem; every
// problem has a message; a number read strictly is the dialog's reading of the same text, bit for
// bit; the dialog's reading takes a prefix that reads the same on its own; and a request it makes
// is one the chart writer accepts.
#include "chart_kit.h"
#include "chart_options.h"
#include "text_to_double.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

[[noreturn]] void Fail(const std::string& text, const char* why) {
    std::fprintf(stderr, "text '%s': %s\n", text.c_str(), why);
    std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

void CheckNumberReading(const std::string& text) {
    std::size_t used = 0;
    const double value = TextToDouble(text, used);
    if (used > text.size()) Fail(text, "the reading took more than the text");
    if (!SameBits(value, TextToDouble(text))) Fail(text, "two readings of one text differ");
    if (used > 0) {
        std::size_t usedAgain = 0;
        const double prefixValue = TextToDouble(text.substr(0, used), usedAgain);
        if (usedAgain != used || !SameBits(prefixValue, value)) {
            Fail(text, "the prefix read alone reads otherwise");
        }
    } else if (!SameBits(value, 0.0)) {
        Fail(text, "no number, yet not +0");
    }
    std::string problem;
    const std::optional<double> strict = ReadStrictNumber(text, &problem);
    if (strict) {
        if (used == 0 || !SameBits(*strict, value)) Fail(text, "strict reading differs");
    } else if (problem.compare(0, 1, "'") != 0) {
        Fail(text, "a refusal that does not quote the text");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ChartOptionTexts texts;
    const int lenses = input.ConsumeIntegralInRange(0, 4);
    for (int i = 0; i < lenses; ++i) texts.focalLengths.push_back(input.ConsumeRandomLengthString(40));
    texts.circleOfConfusion = input.ConsumeRandomLengthString(40);
    texts.sensor = input.ConsumeRandomLengthString(20);
    texts.distances = input.ConsumeRandomLengthString(20);
    texts.fStops = input.ConsumeRandomLengthString(20);
    texts.units = input.ConsumeRandomLengthString(10);
    texts.format = input.ConsumeRandomLengthString(10);
    texts.confirmLargeCircleOfConfusion = input.ConsumeBool();

    for (const std::string& text : texts.focalLengths) CheckNumberReading(text);
    CheckNumberReading(texts.circleOfConfusion);

    const ChartOptionsResult result = ReadChartOptions(texts);
    if (result.request.has_value() == !result.problems.empty()) {
        Fail(texts.circleOfConfusion, "a request together with problems, or neither");
    }
    for (const ChartOptionProblem& problem : result.problems) {
        if (problem.message.empty()) Fail(texts.circleOfConfusion, "a problem without a message");
    }
    if (result.request) {
        StringChartSink sink;
        if (!WriteChartKit(*result.request, sink) || sink.text().empty()) {
            Fail(texts.circleOfConfusion, "a request that the writer refuses");
        }
    }
    return 0;
}
