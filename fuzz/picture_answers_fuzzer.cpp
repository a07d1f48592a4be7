// Sensor sizes typed as random texts, and the blur, framing and equivalence answers of random
// requests, their distances from the lens or the sensor plane. It must not crash; a size is
// read exactly when no problem is reported, every problem has a message, and a size read lies
// in its range, its width the longer side; a request that its check passes is written, and its
// bytes hold no NaN ("nan") nor an infinity where JSON has none; a request that its check
// refuses is not written at all.
#include "blur_answer.h"
#include "equivalent_answer.h"
#include "frame_answer.h"
#include "sensor_size.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& text, const char* why) {
    std::fprintf(stderr, "'%s': %s\n", text.c_str(), why);
    std::abort();
}

void CheckSensorSize(const std::string& text) {
    const SensorSizeReading reading = ReadSensorSize(text);
    if (reading.size.has_value() == !reading.problem.empty()) Fail(text, "a size and a problem");
    if (!reading.size) return;
    const SensorSize size = *reading.size;
    if (!(size.heightMm >= SENSOR_SIDE_MIN_MM && size.widthMm <= SENSOR_SIDE_MAX_MM &&
          size.heightMm <= size.widthMm)) {
        Fail(text, "a size outside its range, or taller than wide");
    }
}

// A double that is often a plausible value and sometimes anything at all.
double Value(FuzzedDataProvider& input) {
    switch (input.ConsumeIntegralInRange(0, 3)) {
        case 0: return input.ConsumeFloatingPointInRange<double>(0.001, 1000);
        case 1: return input.ConsumeFloatingPointInRange<double>(-10, 100000);
        case 2: return HUGE_VAL;
        default: return input.ConsumeFloatingPoint<double>();
    }
}

std::vector<double> Values(FuzzedDataProvider& input) {
    std::vector<double> values;
    const int count = input.ConsumeIntegralInRange(0, 3);
    for (int i = 0; i < count; ++i) values.push_back(Value(input));
    return values;
}

std::optional<SensorSize> Size(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return std::nullopt;
    return SensorSize{Value(input), Value(input)};
}

template <class Request, class Check, class Write>
void CheckWriting(const Request& request, Check check, Write write) {
    const bool answerable = check(request).empty();
    StringChartSink sink;
    const bool written = write(request, sink);
    const std::string& bytes = sink.text();
    if (!answerable) {
        if (written || !bytes.empty()) Fail(bytes, "a refused request written");
        return;
    }
    if (!written) Fail(bytes, "an answerable request not written");
    if (bytes.find("nan") != std::string::npos) Fail(bytes, "a NaN written");
    if (request.format == AnswerFormat::Json && bytes.find("inf") != std::string::npos) {
        Fail(bytes, "an infinity in JSON");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const int what = input.ConsumeIntegralInRange(0, 3);
    const AnswerFormat format = input.ConsumeBool() ? AnswerFormat::Json : AnswerFormat::Text;
    const auto units = static_cast<AnswerUnits>(input.ConsumeIntegralInRange(0, 2));
    if (what == 0) {
        CheckSensorSize(input.ConsumeRemainingBytesAsString());
    } else if (what == 1) {
        BlurRequest request;
        request.focalLengthsMm = Values(input);
        request.circleOfConfusionMm = Value(input);
        request.fNumbers = Values(input);
        request.focusDistances = Values(input);
        request.backgrounds = Values(input);
        request.sensorSize = Size(input);
        request.units = units;
        request.format = format;
        request.from = input.ConsumeBool() ? DistanceOrigin::Sensor : DistanceOrigin::Lens;
        CheckWriting(request, CheckBlurRequest, WriteBlurAnswers);
    } else if (what == 2) {
        FrameRequest request;
        request.focalLengthsMm = Values(input);
        request.sensorSize = Size(input);
        request.by = static_cast<FrameBy>(input.ConsumeIntegralInRange(0, 2));
        request.focusDistances = Values(input);
        request.frameSizes = Values(input);
        request.units = units;
        request.format = format;
        request.from = input.ConsumeBool() ? DistanceOrigin::Sensor : DistanceOrigin::Lens;
        CheckWriting(request, CheckFrameRequest, WriteFrameAnswers);
    } else {
        EquivalentRequest request;
        request.focalLengthsMm = Values(input);
        request.fNumbers = Values(input);
        request.circleOfConfusionMm = input.ConsumeBool() ? 0 : Value(input);
        if (const std::optional<SensorSize> from = Size(input)) {
            request.sensor = SensorFormat{"from", *from, input.ConsumeBool() ? 0 : Value(input)};
        }
        if (const std::optional<SensorSize> to = Size(input)) request.toSensor = SensorFormat{"to", *to, 0};
        request.format = format;
        CheckWriting(request, CheckEquivalentRequest, WriteEquivalentAnswers);
    }
    return 0;
}
