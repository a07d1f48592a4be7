// A focus-stacking plan: the frames to take, from far to near, so that their sharp zones meet
// without gaps from the wanted far limit to the wanted near one. The chart's exact thin-lens
// arithmetic in the request's unit (feet or metres), each step one IEEE double operation in a
// fixed order. Frames are handed to a sink one at a time, so a plan of any length costs no
// memory. Uses no exceptions.
#pragma once

#include <cstdint>
#include <string>

#include "distance_units.h"
#include "sensor_plane.h"

// A plan needing more frames than this is refused: no camera takes more, and a plan that long
// only comes from a near limit a hair beyond the focal length.
inline constexpr std::int64_t STACK_FRAMES_MAX = 1000000;
// The overlap between neighbouring frames, in percent of a frame's depth in dioptres.
inline constexpr double STACK_OVERLAP_MAX_PERCENT = 90;

struct StackRequest {
    double focalLengthMm = 50;
    double circleOfConfusionMm = 0.02;
    // What the circle of confusion comes from, when a sentence says it better than the number
    // alone ("a print 203.2 x 254 mm of 36 x 24 mm seen from 250 mm, 5 lp/mm"); empty: the
    // number says it all, and nothing is written about it.
    std::string circleOfConfusionFrom;
    double fNumber = 8;
    DistanceUnits units = DistanceUnits::Feet;
    bool feetAndInches = false;  // to be shown as feet and inches; the arithmetic is in feet
    double nearWanted = 0;       // in units
    double farWanted = 0;        // in units; +infinity: to infinity
    double overlapPercent = 0;   // 0 to STACK_OVERLAP_MAX_PERCENT
    // From the sensor: the wanted range and every frame's focus and limits are measured from
    // the sensor plane, the camera staying put while the focus turns (so the lens moves).
    DistanceOrigin from = DistanceOrigin::Lens;
};

// One frame, in the request's units: where to focus and the sharp zone there (ComputeSharpZone:
// the chart's near and far limits, far +infinity where it reaches infinity).
struct StackFrame {
    std::int64_t frame;  // 1 for the farthest
    double focus;
    double nearLimit;
    double farLimit;
};

// Where the frames go, farthest first.
class StackFrameSink {
public:
    virtual ~StackFrameSink() = default;
    // The plan is accepted and has this many frames; called once, before the first frame.
    // False: no frame is handed over.
    virtual bool Begin(std::int64_t frameCount) = 0;
    // One frame; false stops the plan there.
    virtual bool Frame(const StackFrame& frame) = 0;
};

enum class StackRefusal {
    None,
    NearNotBeyondFocalLength,  // the wanted near at or inside the focal length
    NearNotBeforeFar,
    NearerThanTheLensFocuses,  // from the sensor: the wanted near within 4 f of the sensor
    OverlapOutOfRange,         // not 0 to STACK_OVERLAP_MAX_PERCENT
    TooManyFrames,             // more than STACK_FRAMES_MAX
    Incomputable,              // the numbers overflow, or the frames stop getting nearer
};

struct StackPlan {
    StackRefusal refusal = StackRefusal::None;
    std::string message;          // why it was refused; empty when not
    std::int64_t frameCount = 0;  // 0 when refused
    double hyperfocal = 0;        // in units, at the request's f-number
    bool stopped = false;         // the sink said stop
};

// Empty for an overlap from 0 to STACK_OVERLAP_MAX_PERCENT, else why it cannot serve.
std::string OverlapProblem(double overlapPercent);

// The checks of a request that need no arithmetic beyond converting the lens: the wanted range
// (CheckWantedRange; from the sensor, SensorFocusProblem of the wanted near) and the overlap. StackRefusal::None, or the refusal with `message`.
StackRefusal CheckStackRequest(const StackRequest& request, std::string& message);

// The plan: the first frame's far limit is the wanted far (focused at the hyperfocal distance
// when that is infinity; else at s = (F * H) / ((H - f) + F) for far limit F); each next frame's
// far limit is the previous frame's near limit, or with an overlap of P percent,
// 1 / (1/near - (P / 100) * (1/near - 1/far)) (1/far = 0 at infinity); the plan ends with the
// first frame whose near limit is at or before the wanted near, or beyond it by rounding noise
// alone (WithinRoundingNoise), when that near limit is written as the wanted near. The whole plan is checked and
// counted before the first frame goes to the sink, so a refused plan hands over nothing. With no
// sink, the plan is only checked and counted.
// From the sensor, each frame is the focus whose far limit from the sensor is the previous
// frame's near limit from the sensor (SensorFrameForFar), its limits from the sensor those of
// the lens plus the lens's place there; the overlap works on those distances.
StackPlan PlanFocusStack(const StackRequest& request, StackFrameSink* sink = nullptr);
