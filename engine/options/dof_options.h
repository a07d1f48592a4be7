// The depth-of-field answer's options as a user types them (the command line's arguments, the
// web page's fields), read into a DofRequest, or the problems to show. The lens (focal lengths,
// circle of confusion or sensor, and the answer to the question about a large circle of
// confusion) is read by ReadChartOptions, so the chart and the answers take and refuse the same
// texts with the same messages; a further way of giving the circle of confusion belongs there.
// Uses no exceptions.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "chart_options.h"
#include "option_texts.h"
#include "dof_answer.h"


using DofOptionProblem = OptionProblem<DofOption>;

struct DofOptionsResult {
    std::optional<DofRequest> request;       // set exactly when there is no problem
    std::vector<DofOptionProblem> problems;  // every problem found, in option order
};

// Reads the texts: the lens and its circle of confusion (typed, a sensor's, or from pixels) as
// the chart reads them; f-numbers and focus distances as typed
// values (value_readers.h), both required; a focus distance must lie beyond every focal length
// (in the answer's unit), since a lens brings nothing nearer than its focal length into focus,
// and may be infinity ("inf", "infinity", "\u221e").
DofOptionsResult ReadDofOptions(const DofOptionTexts& texts);

// The command line's name of an option ("--f-number"), for messages: the option table's.
std::string DofOptionFlag(DofOption option);
