// Speed of a focus-stacking plan of about ten thousand frames (a macro lens close up): the
// engine's share of writing such a plan, every frame handed to a sink that reads it.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "focus_stack.h"

namespace {

// 100 mm at f/2 with a 0.016 mm circle of confusion, 0.1001 m to 0.3 m: 10,162 frames.
StackRequest MacroPlan() {
    StackRequest request;
    request.focalLengthMm = 100;
    request.fNumber = 2;
    request.circleOfConfusionMm = 0.016;
    request.units = DistanceUnits::Metres;
    request.nearWanted = 0.1001;
    request.farWanted = 0.3;
    return request;
}

class FrameReader final : public StackFrameSink {
public:
    bool Begin(std::int64_t) override { return true; }
    bool Frame(const StackFrame& frame) override {
        sum_ += frame.focus + frame.nearLimit + frame.farLimit;
        return true;
    }
    double sum() const { return sum_; }

private:
    double sum_ = 0;
};

void FocusStackMacroPlan(benchmark::State& state) {
    const StackRequest request = MacroPlan();
    std::int64_t frames = 0;
    for (auto _ : state) {
        FrameReader reader;
        frames = PlanFocusStack(request, &reader).frameCount;
        benchmark::DoNotOptimize(reader.sum());
    }
    state.counters["frames"] = static_cast<double>(frames);
    state.SetItemsProcessed(state.iterations() * frames);
}
BENCHMARK(FocusStackMacroPlan)->Unit(benchmark::kMicrosecond);

}  // namespace
