// A command's options read: the problems of what a user gave, each named by its option and in
// the order of help, the same for every command and every front end (the command line reports
// them, the web page shows each at its field). The layer above the options: it alone calls every
// command's reader.
#pragma once

#include <string>
#include <vector>

#include "option_table.h"

// A problem with the options, named by the option's name ("focal-length", without dashes).
struct NamedOptionProblem {
    std::string option;
    std::string message;       // as OptionProblem's: the value quoted as typed
    bool needsConfirmation;    // the question about a large circle of confusion
    std::string value;         // as typed (escaped) for the question; else empty
};

// The problems of the options' texts as they are, every one found, in the order of the options
// in help (each option's in the order its reader finds them); empty when the request can be made.
std::vector<NamedOptionProblem> OptionProblems(const CommandOptions& options);
