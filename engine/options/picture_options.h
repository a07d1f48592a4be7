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

// The web page's glue may hand out these numbers: a new option goes at the end.
enum class PictureOption {
    FocalLength, CircleOfConfusion, Sensor, Megapixels, PixelPitch, SensorSize, FNumber, Focus,
    Background, FrameWidth, FrameHeight, ToSensor, ToSensorSize, Units, Format, From, PrintSize,
    ViewingDistance, Acuity
};

// Each text empty: not given. A command reads only the texts it has options for.
struct PictureOptionTexts {
    std::vector<std::string> focalLengths;  // one per lens; none: "50"
    std::string circleOfConfusion;          // mm; blur: none of the four: "0.02"
    std::string sensor;                     // a preset's name: its circle of confusion and size
    std::string megapixels;                 // with a digital sensor: coc = two pixel pitches
    std::string pixelPitch;                 // micrometres, alone: coc = two of it
    std::string sensorSize;                 // "23.5x15.6": the size of a camera without a preset
    std::vector<std::string> fNumbers;      // "1.4", "f/1.4"
    std::vector<std::string> focusDistances;  // in the units (feet for feet-inches); frame: or inf
    std::vector<std::string> backgrounds;     // likewise, or "inf"
    std::string frameWidth;                 // frame: the width to frame, in the units
    std::string frameHeight;                // frame: the height to frame
    std::string toSensor;                   // equivalent: the other camera's preset
    std::string toSensorSize;               // equivalent: or its size
    std::string units;                      // feet, metres, meters, feet-inches; none: feet
    std::string format;                     // text or json; none: text
    bool confirmLargeCircleOfConfusion = false;
    std::string output;                     // the command line's file; none: standard output
    std::string from;                       // blur, frame: "lens" or "sensor"; none: lens
    // blur: a circle of confusion from a print, as the chart reads it (ChartOptionTexts), the
    // sensor's size from --sensor or --sensor-size.
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
};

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
