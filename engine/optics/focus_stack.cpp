#include "focus_stack.h"

#include <cmath>

#include "dof_formulas.h"
#include "focus_settings.h"
#include "number_text.h"
#include "sensor_plane.h"

namespace {

constexpr double PERCENT = 100;
// The most units in the last place a frame's focus is moved out to close a rounding gap.
constexpr int FOCUS_NUDGES_MAX = 64;

struct Lens {
    double f;
    double c;
    double n;
    double hyperfocal;
};

// The focus whose far limit is farLimit: s = (F * H) / ((H - f) + F); the hyperfocal distance
// itself for F infinite.
double FocusForFarLimit(const Lens& lens, double farLimit) {
    if (std::isinf(farLimit)) return lens.hyperfocal;
    double denominator = lens.hyperfocal - lens.f;
    denominator = denominator + farLimit;
    return (farLimit * lens.hyperfocal) / denominator;
}

// Walks the plan from far to near, handing each frame to `take` (false stops the walk). Returns
// the refusal that ends it early, or None when the last frame reached the wanted near (or
// `take` stopped it). A frame whose focus is not a finite distance beyond the lens, or whose near
// limit is not a number strictly nearer than the previous frame's, ends the walk as
// Incomputable; so does an overflow. With the frame count capped as well, the walk always ends.
template <typename Take>
StackRefusal Walk(const StackRequest& request, const Lens& lens, std::int64_t& frames,
                  Take&& take) {
    const double overlap = request.overlapPercent / PERCENT;
    double farLimit = request.farWanted;
    double previousNear = request.farWanted;
    frames = 0;
    const bool fromSensor = request.from == DistanceOrigin::Sensor;
    for (;;) {
        double focus = 0;
        if (fromSensor) {
            SensorFrame frame{};
            if (!SensorFrameForFar(farLimit, lens.f, lens.n * lens.c, frame)) {
                return StackRefusal::Incomputable;
            }
            focus = frame.focusFromLens;
        } else {
            focus = FocusForFarLimit(lens, farLimit);
        }
        if (!(focus > lens.f) || std::isinf(focus)) return StackRefusal::Incomputable;
        // From the sensor, the zone moves with the lens: its limits plus the lens's place.
        const auto sharpZone = [&lens, fromSensor](double at) {
            SharpZone zone = ComputeSharpZone(lens.f, lens.c, lens.n, at);
            if (fromSensor) {
                const double place = LensToSensor(at, lens.f);
                zone.nearLimit = zone.nearLimit + place;
                zone.farLimit = zone.farLimit + place;
            }
            return zone;
        };
        SharpZone zone = sharpZone(focus);
        // The rounded focus may leave the far limit a few units in the last place short of the
        // one wanted, most where it lies far beyond the hyperfocal distance: step the focus out
        // by single units in the last place until the zones meet without a gap.
        for (int nudge = 0; zone.farLimit < farLimit; ++nudge) {
            if (nudge == FOCUS_NUDGES_MAX) return StackRefusal::Incomputable;
            focus = std::nextafter(focus, INFINITY);
            zone = sharpZone(focus);
        }
        if (fromSensor) focus = focus + LensToSensor(focus, lens.f);
        double nearLimit = zone.nearLimit;
        if (!(nearLimit < previousNear) || !(nearLimit > 0)) return StackRefusal::Incomputable;
        if (frames == STACK_FRAMES_MAX) return StackRefusal::TooManyFrames;
        ++frames;
        // The last frame reaches the wanted near limit, or misses it by rounding noise alone
        // (WithinRoundingNoise), and then is written as reaching it: in exact arithmetic it does.
        // The noise is judged on the lengths beyond the focal length, towards which the frames'
        // near limits crowd: a near limit a hair beyond the focal length is no noise of a frame
        // that stops short of it by far more than that hair.
        const bool last = nearLimit <= request.nearWanted ||
                          WithinRoundingNoise(nearLimit - lens.f, request.nearWanted - lens.f);
        if (last) nearLimit = std::fmin(nearLimit, request.nearWanted);
        if (!take(StackFrame{frames, focus, nearLimit, zone.farLimit})) {
            return StackRefusal::None;
        }
        if (last) return StackRefusal::None;

        previousNear = nearLimit;
        if (overlap == 0) {
            farLimit = nearLimit;
        } else {
            // In dioptres: back into this frame's depth by the overlap.
            const double nearDioptres = 1 / nearLimit;
            const double farDioptres = 1 / zone.farLimit;  // 0 at infinity
            double step = nearDioptres - farDioptres;
            step = overlap * step;
            farLimit = 1 / (nearDioptres - step);
        }
    }
}

}  // namespace

std::string OverlapProblem(double overlapPercent) {
    if (overlapPercent >= 0 && overlapPercent <= STACK_OVERLAP_MAX_PERCENT) return {};
    return "the overlap " + FormatGeneral(overlapPercent) + "% is not from 0 to " +
           FormatGeneral(STACK_OVERLAP_MAX_PERCENT) + "%";
}

StackRefusal CheckStackRequest(const StackRequest& request, std::string& message) {
    const double f = InChartUnits(request.focalLengthMm, request.units);
    switch (CheckWantedRange(f, request.focalLengthMm, request.nearWanted, request.farWanted,
                             request.units, message)) {
        case WantedRangeProblem::NearNotBeyondFocalLength:
            return StackRefusal::NearNotBeyondFocalLength;
        case WantedRangeProblem::NearNotBeforeFar: return StackRefusal::NearNotBeforeFar;
        case WantedRangeProblem::None: break;
    }
    if (request.from == DistanceOrigin::Sensor) {
        message = SensorFocusProblem(request.nearWanted, f, request.focalLengthMm, request.units);
        if (!message.empty()) return StackRefusal::NearerThanTheLensFocuses;
    }
    message = OverlapProblem(request.overlapPercent);
    if (!message.empty()) return StackRefusal::OverlapOutOfRange;
    return StackRefusal::None;
}

StackPlan PlanFocusStack(const StackRequest& request, StackFrameSink* sink) {
    StackPlan plan;
    const DistanceUnits units = request.units;
    // The lens first, then the circle of confusion, as the chart converts them.
    Lens lens;
    lens.f = InChartUnits(request.focalLengthMm, units);
    lens.c = InChartUnits(request.circleOfConfusionMm, units);
    lens.n = request.fNumber;
    lens.hyperfocal = ComputeHyperfocal(lens.f, lens.c, lens.n);
    plan.hyperfocal = lens.hyperfocal;

    plan.refusal = CheckStackRequest(request, plan.message);
    if (plan.refusal != StackRefusal::None) return plan;

    std::int64_t frames = 0;
    const StackRefusal refusal =
        Walk(request, lens, frames, [](const StackFrame&) { return true; });
    if (refusal != StackRefusal::None) {
        plan.refusal = refusal;
        if (refusal == StackRefusal::TooManyFrames) {
            plan.message = "the plan needs more than " + std::to_string(STACK_FRAMES_MAX) +
                           " frames: take a smaller aperture (a larger f-number) or a nearer "
                           "limit farther from the lens";
        } else {
            plan.message = "the plan cannot be computed in double precision: the frames stop "
                           "getting nearer at frame " + std::to_string(frames + 1) +
                           " (the numbers are too large or too small, or the near limit too close "
                           "to the focal length)";
        }
        return plan;
    }
    plan.frameCount = frames;
    if (sink == nullptr) return plan;

    if (!sink->Begin(frames)) {
        plan.stopped = true;
        return plan;
    }
    std::int64_t handed = 0;
    Walk(request, lens, handed, [&](const StackFrame& frame) {
        plan.stopped = !sink->Frame(frame);
        return !plan.stopped;
    });
    return plan;
}
