// Checks of the two typed numbers before a chart is written.
#pragma once

#include <optional>

// How the checks reach the user; the dialog supplies message boxes.
class ChartPrompt {
public:
    virtual ~ChartPrompt() = default;
    // Shows the text and returns once the user has dismissed it.
    virtual void ShowMessage(const char* text) = 0;
    // Asks a yes/no question; true lets the request go on.
    virtual bool AskYesNo(const char* text, const char* caption) = 0;
};

// A circle of confusion above this (the double nearest to 0.1 mm) needs the user's confirmation.
inline constexpr double COC_CONFIRM_THRESHOLD_MM = 0.1;

// The messages of the checks.
inline constexpr const char INVALID_FOCAL_LENGTH_MESSAGE[] = "Invalid value for focal length.";
inline constexpr const char INVALID_CIRCLE_OF_CONFUSION_MESSAGE[] =
    "Invalid value for circle of confusion.";
// The question asked before a circle of confusion above the threshold is used.
inline constexpr const char LARGE_CIRCLE_OF_CONFUSION_QUESTION[] =
    "Are you sure you want the circle of confusion to be that big?";

struct ValidatedLens {
    double focalLengthMm;
    double circleOfConfusionMm;
};

// Converts and checks the focal length, then the circle of confusion. A value that is not a
// positive finite number stops the request with "Invalid value for focal length." or
// "Invalid value for circle of confusion."; a circle of confusion above the threshold asks first.
// Shows at most one message and asks at most one question. Empty result: the request stops.
std::optional<ValidatedLens> ValidateChartRequest(const char* focalLengthText,
                                                  const char* circleOfConfusionText,
                                                  ChartPrompt& prompt);
