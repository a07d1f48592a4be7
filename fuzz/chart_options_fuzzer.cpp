// The chart options with random texts: the strict number reading, the lens lists, the ranges,
// sensors, units and formats. It must not crash; a result holds a request exactly when it reports
// no problem; every problem has a message that shows no control, invisible or bidirectional
// character raw; a number read strictly is decimal and the dialog's reading of the same text, bit
// for bit; the dialog's reading takes a prefix that reads the same on its own; a request holds
// lengths within their ranges, and the chart writer accepts it and writes no "nan"; a lens list
// gives no empty lens; escaped text needs no further escaping.
#include "chart_kit.h"
#include "chart_options.h"
#include "text_to_double.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

namespace {

[[noreturn]] void Fail(const std::string& text, const char* why) {
    std::fprintf(stderr, "text '%s': %s\n", text.c_str(), why);
    std::abort();
}

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The length of the spaces a text starts with, ASCII white space and the spaces of Unicode
// (U+00A0, U+1680, U+2000 to U+200A, U+202F, U+205F, U+3000) in UTF-8.
std::size_t LeadingSpaces(const std::string& text) {
    std::size_t i = 0;
    for (;;) {
        const auto at = [&text, &i](std::size_t k) {
            return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
        };
        if (at(0) == ' ' || (at(0) >= '\t' && at(0) <= '\r')) {
            i += 1;
        } else if (at(0) == 0xC2 && at(1) == 0xA0) {
            i += 2;
        } else if ((at(0) == 0xE1 && at(1) == 0x9A && at(2) == 0x80) ||
                   (at(0) == 0xE2 && at(1) == 0x80 && (at(2) <= 0x8A || at(2) == 0xAF) &&
                    at(2) >= 0x80) ||
                   (at(0) == 0xE2 && at(1) == 0x81 && at(2) == 0x9F) ||
                   (at(0) == 0xE3 && at(1) == 0x80 && at(2) == 0x80)) {
            i += 3;
        } else {
            return i;
        }
    }
}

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
        // The strict reading also takes the spaces of Unicode (a no-break space) around the
        // number, which the dialog's reading does not skip: compare from the number's start.
        const std::size_t numberStart = LeadingSpaces(text);
        std::size_t numberUsed = 0;
        const double numberValue = TextToDouble(text.substr(numberStart), numberUsed);
        if (numberUsed == 0 || !SameBits(*strict, numberValue)) Fail(text, "strict reading differs");
        const std::size_t start = text.find_first_not_of(" \t\n\v\f\r+-");
        if (start != std::string::npos && text.compare(start, 1, "0") == 0 &&
            start + 1 < text.size() && (text[start + 1] == 'x' || text[start + 1] == 'X')) {
            Fail(text, "hexadecimal read");
        }
    } else if (problem.compare(0, 1, "'") != 0) {
        Fail(text, "a refusal that does not quote the text");
    }
}

// Whether a message shows a character raw that it must show escaped: a control character, a
// no-break space, a zero-width or bidirectional formatting character.
bool ShowsInvisibleRaw(std::string_view message) {
    for (const char c : message) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    for (const char* raw : {"\xc2\xa0", "\xe2\x80\x8b", "\xe2\x80\x8e", "\xe2\x80\x8f",
                            "\xe2\x80\xaa", "\xe2\x80\xab", "\xe2\x80\xac", "\xe2\x80\xad",
                            "\xe2\x80\xae", "\xe2\x81\xa6", "\xe2\x81\xa7", "\xe2\x81\xa8",
                            "\xe2\x81\xa9", "\xd8\x9c", "\xef\xbb\xbf"}) {
        if (message.find(raw) != std::string_view::npos) return true;
    }
    return false;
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
    // now and then a circle of confusion from pixels, and the diffraction marker
    if (input.ConsumeBool()) texts.megapixels = input.ConsumeRandomLengthString(12);
    if (input.ConsumeBool()) texts.pixelPitch = input.ConsumeRandomLengthString(12);
    texts.markDiffraction = input.ConsumeBool();

    for (const std::string& text : texts.focalLengths) CheckNumberReading(text);
    CheckNumberReading(texts.circleOfConfusion);

    const std::string escaped = EscapedText(texts.circleOfConfusion);
    if (EscapedText(escaped) != escaped) Fail(texts.circleOfConfusion, "escaped text changes again");
    if (ShowsInvisibleRaw(escaped)) Fail(texts.circleOfConfusion, "escaped text shows one raw");
    for (const std::string& lens : SplitLensList(texts.circleOfConfusion)) {
        if (lens.empty()) Fail(texts.circleOfConfusion, "an empty lens in a list");
    }
    if (!texts.focalLengths.empty() && LensesOfArguments(texts.focalLengths).empty()) {
        Fail(texts.circleOfConfusion, "arguments that give no lens at all, not even refused");
    }

    const ChartOptionsResult result = ReadChartOptions(texts);
    if (result.request.has_value() == !result.problems.empty()) {
        Fail(texts.circleOfConfusion, "a request together with problems, or neither");
    }
    for (const ChartOptionProblem& problem : result.problems) {
        if (problem.message.empty()) Fail(texts.circleOfConfusion, "a problem without a message");
        if (ShowsInvisibleRaw(problem.message) || ShowsInvisibleRaw(problem.value)) {
            Fail(problem.message, "a message that shows an invisible character raw");
        }
    }
    if (result.request) {
        for (const double focalLength : result.request->focalLengthsMm) {
            if (!(focalLength >= FOCAL_LENGTH_MIN_MM && focalLength <= FOCAL_LENGTH_MAX_MM)) {
                Fail(texts.circleOfConfusion, "a focal length outside its range");
            }
        }
        const double coc = result.request->circleOfConfusionMm;
        if (!(coc >= COC_MIN_MM && coc <= COC_MAX_MM)) {
            Fail(texts.circleOfConfusion, "a circle of confusion outside its range");
        }
        StringChartSink sink;
        if (!WriteChartKit(*result.request, sink) || sink.text().empty()) {
            Fail(texts.circleOfConfusion, "a request that the writer refuses");
        }
        if (sink.text().find("nan") != std::string::npos) {
            Fail(texts.circleOfConfusion, "a chart that holds nan");
        }
    }
    return 0;
}
