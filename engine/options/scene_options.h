// The options of "where to focus" and of a focus-stacking plan as a user types them (the command
// line's arguments, the web page's fields), read into requests, or the problems to show. The
// lens and circle of confusion are read as the chart reads them (ReadChartOptions: the same
// numbers, checks, messages and question), and a circle of confusion may come from the sensor's
// pixels instead. Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_options.h"
#include "focus_settings.h"
#include "focus_stack.h"
#include "scene_answer.h"

enum class SceneOption {
    FocalLength,
    CircleOfConfusion,
    Sensor,
    Megapixels,
    PixelPitch,
    Near,
    Far,
    Stops,
    FNumber,
    Overlap,
    Units,
    Format,
    From,
    SensorSize,
    PrintSize,
    ViewingDistance,
    Acuity,
};

// Each text empty: not given. A subcommand reads only the texts it has options for.
struct SceneOptionTexts {
    std::vector<std::string> focalLengths;  // "50", "50mm"; none: "50". A plan takes one.
    std::string circleOfConfusion;          // mm; none of the four: "0.02"
    std::string sensor;                     // a preset's name; with megapixels: its size
    std::string megapixels;                 // with a digital sensor: coc = two pixel pitches
    std::string pixelPitch;                 // micrometres, alone: coc = two of it
    std::string nearDistance;               // required: a distance in units
    std::string farDistance;                // required: a distance in units, or "inf"
    std::string stops;                      // where to focus: full, half or third; none: third
    std::string fNumber;                    // a plan: required, "8" or "f/8"
    std::string overlap;                    // a plan: percent, "30" or "30%"; none: 0
    std::string units;                      // feet, metres, meters, feet-inches; none: feet
    bool confirmLargeCircleOfConfusion = false;  // the answer "yes" to the dialog's question
    std::string format;                     // text or json; a plan also csv; none: text
    std::string output;                     // the command line's file; none: standard output
    std::string from;                       // "lens" or "sensor"; none: lens
    // A circle of confusion from a print, as the chart reads it (ChartOptionTexts).
    std::string sensorSize;
    std::string printSize;
    std::string viewingDistance;
    std::string acuity;
};

// What is wrong is said without the option's name: "'2m' is not a number: distances are in
// metres, written as the number alone (2)".
using SceneOptionProblem = OptionProblem<SceneOption>;

// Requests are set exactly when there is no problem; problems come in option order, every one
// found. A range that passed the reading may still be refused by the arithmetic (no mark holds
// it; a plan of too many frames).
struct FocusOptionsResult {
    std::vector<FocusRequest> requests;  // one per lens, in the order typed
    AnswerFormat format = AnswerFormat::Text;
    std::vector<SceneOptionProblem> problems;
};
struct StackOptionsResult {
    std::optional<StackRequest> request;
    StackFormat format = StackFormat::Text;
    std::vector<SceneOptionProblem> problems;
};

FocusOptionsResult ReadFocusOptions(const SceneOptionTexts& texts);
StackOptionsResult ReadStackOptions(const SceneOptionTexts& texts);

// The command line's name of an option ("--pixel-pitch"), for messages: the option table's.
std::string SceneOptionFlag(SceneOption option);
