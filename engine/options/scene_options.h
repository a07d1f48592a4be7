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
#include "option_texts.h"
#include "focus_settings.h"
#include "focus_stack.h"
#include "scene_answer.h"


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
