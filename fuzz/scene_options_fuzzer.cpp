// The options of "where to focus" and of a stacking plan with random texts. It must not crash
// or hang; a reader gives requests exactly when it reports no problem; every problem has a
// message; a focus answer either holds the wanted range at its mark or says why not; a plan
// either is refused with a message before any frame or runs from the wanted far to the wanted
// near in frames that meet without a gap.
#include "scene_options.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

[[noreturn]] void Fail(const SceneOptionTexts& texts, const char* why) {
    std::fprintf(stderr, "near '%s' far '%s': %s\n", texts.nearDistance.c_str(),
                 texts.farDistance.c_str(), why);
    // libFuzzer takes the abort as a crash and keeps the input that led here; a plain return would
    // let the run count as passed.
    std::abort();
}

// Works for both result types, as each has a list of problems; the caller works out hasRequest,
// since one holds a list of requests and the other an optional one.
template <typename Result>
void CheckProblems(const SceneOptionTexts& texts, const Result& result, bool hasRequest) {
    // Equal sides mean both or neither: a request with one problem gives true == true, no request
    // and no problem false == false.
    if (hasRequest == !result.problems.empty()) {
        Fail(texts, "a request together with problems, or neither");
    }
    for (const SceneOptionProblem& problem : result.problems) {
        if (problem.message.empty()) Fail(texts, "a problem without a message");
        if (SceneOptionFlag(problem.option).empty()) Fail(texts, "a problem of no option");
    }
}

// Checks a plan while it is being handed over, keeping only the last near limit and a count, so a
// long plan takes no more memory than a short one. It holds references: the texts and the request
// must outlive it.
class CheckedFrames final : public StackFrameSink {
public:
    CheckedFrames(const SceneOptionTexts& texts, const StackRequest& request)
        : texts_(texts), request_(request) {}

    bool Begin(std::int64_t frameCount) override {
        if (frameCount < 1 || begun_) Fail(texts_, "a plan begun twice, or of no frames");
        begun_ = true;
        count_ = frameCount;
        return true;
    }

    bool Frame(const StackFrame& frame) override {
        // Frames count from 1: with none handed yet, the first must be number 1.
        if (!begun_ || frame.frame != handed_ + 1) Fail(texts_, "a frame out of order");
        // The first frame must reach the wanted far, each later one the near limit before it:
        // after a near limit of 4, a far limit of 4 meets it and 3.9 leaves a gap.
        const double reach = handed_ == 0 ? request_.farWanted : previousNear_;
        // Written as a negated comparison so that a NaN limit fails too.
        if (!(frame.farLimit >= reach)) Fail(texts_, "a gap before a frame");
        if (!(frame.nearLimit < previousNear_)) Fail(texts_, "a frame no nearer");
        const bool last = frame.frame == count_;
        // Fails both ways, on stopping short and on running on. With 2 wanted and near limits 5, 3
        // and 1.9, the count must be 3.
        if (last != (frame.nearLimit <= request_.nearWanted)) {
            Fail(texts_, "the plan does not end at the first frame that reaches the near limit");
        }
        previousNear_ = frame.nearLimit;
        ++handed_;
        return true;
    }

    std::int64_t handed() const { return handed_; }

private:
    const SceneOptionTexts& texts_;
    const StackRequest& request_;
    bool begun_ = false;
    std::int64_t count_ = 0;
    std::int64_t handed_ = 0;
    double previousNear_ = INFINITY;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    SceneOptionTexts texts;
    const int lenses = input.ConsumeIntegralInRange(0, 3);
    // The order of these draws decides which bytes become which option; changing it gives saved
    // inputs another meaning.
    for (int i = 0; i < lenses; ++i) texts.focalLengths.push_back(input.ConsumeRandomLengthString(20));
    texts.circleOfConfusion = input.ConsumeRandomLengthString(20);
    texts.sensor = input.ConsumeRandomLengthString(16);
    texts.megapixels = input.ConsumeRandomLengthString(16);
    texts.pixelPitch = input.ConsumeRandomLengthString(16);
    texts.nearDistance = input.ConsumeRandomLengthString(20);
    texts.farDistance = input.ConsumeRandomLengthString(20);
    texts.stops = input.ConsumeRandomLengthString(8);
    texts.fNumber = input.ConsumeRandomLengthString(16);
    texts.overlap = input.ConsumeRandomLengthString(16);
    texts.units = input.ConsumeRandomLengthString(12);
    texts.confirmLargeCircleOfConfusion = input.ConsumeBool();

    const FocusOptionsResult focus = ReadFocusOptions(texts);
    CheckProblems(texts, focus, !focus.requests.empty());
    for (const FocusRequest& request : focus.requests) {
        const FocusAnswer answer = ComputeFocusSettings(request);
        if (answer.refusal == FocusRefusal::None) {
            // With an infinite far wanted, only an infinite far limit passes.
            if (!(answer.nearLimit <= request.nearWanted && answer.farLimit >= request.farWanted)) {
                Fail(texts, "a mark that does not hold the range");
            }
            if (!(answer.fNumber >= answer.fNumberExact)) Fail(texts, "a mark below the exact one");
        } else if (answer.refusal != FocusRefusal::NoMarkHolds || answer.message.empty()) {
            Fail(texts, "a checked request refused for its range, or without a message");
        }
    }

    const StackOptionsResult stack = ReadStackOptions(texts);
    CheckProblems(texts, stack, stack.request.has_value());
    if (stack.request) {
        CheckedFrames frames(texts, *stack.request);
        const StackPlan plan = PlanFocusStack(*stack.request, &frames);
        if (plan.refusal == StackRefusal::None) {
            // Frame cannot notice frames that never come, so a plan that stops early shows only in
            // this total.
            if (frames.handed() != plan.frameCount) Fail(texts, "frames lost");
        } else if (plan.message.empty() || frames.handed() != 0 ||
                   (plan.refusal != StackRefusal::TooManyFrames &&
                    plan.refusal != StackRefusal::Incomputable)) {
            Fail(texts, "a refused plan without a message, with frames, or for its range");
        }
    }
    return 0;
}
