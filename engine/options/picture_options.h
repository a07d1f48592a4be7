// The options of the answers about how the picture will look (the blur of a point off the
// focus, the angles of view and framing, the same picture on another camera) as a user types
// them (the command line's arguments, the web page's fields), read into requests, or the
// problems to show. The lens and circle of confusion are read as the chart reads them
// (ReadChartOptions), f-numbers and distances by the typed-value readers (value_readers.h), a
// sensor's size from its preset or typed as WxH (ReadSensorSize); what the arithmetic refuses
// (a focus not beyond the focal length, ...) comes from the engine's checks of the request.
// Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "blur_answer.h"
#include "equivalent_answer.h"
#include "frame_answer.h"
#include "option_problems.h"
#include "option_texts.h"


using PictureOptionProblem = OptionProblem<PictureOption>;

struct BlurOptionsResult {
    std::optional<BlurRequest> request;  // set exactly when there is no problem
    std::vector<PictureOptionProblem> problems;
};
struct FrameOptionsResult {
    std::optional<FrameRequest> request;
    std::vector<PictureOptionProblem> problems;
};
struct EquivalentOptionsResult {
    std::optional<EquivalentRequest> request;
    std::vector<PictureOptionProblem> problems;
};

// Each reads its command's texts; the problems come in option order, every one found, the
// value quoted as typed where one value is wrong.
//  - blur: --f-number, --focus and --background required; the sensor's size (its preset's, or
//    --sensor-size) for the blur's share of the frame.
//  - frame: a sensor's size required (--sensor or --sensor-size); at most one of --focus,
//    --frame-width and --frame-height; none: infinity, as a focus typed as inf is.
//  - blur and frame: --from, where the distances are measured from (ReadDistanceOrigin).
//  - equivalent: --f-number, a sensor and another sensor required; --coc, or the sensor's own.
BlurOptionsResult ReadBlurOptions(const PictureOptionTexts& texts);
FrameOptionsResult ReadFrameOptions(const PictureOptionTexts& texts);
EquivalentOptionsResult ReadEquivalentOptions(const PictureOptionTexts& texts);
