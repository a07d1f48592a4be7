// What an option reader says about a value it cannot take, for every command's options.
#pragma once

#include <string>

// A problem of an option reader (the chart's, the depth-of-field answers', the scene's), about
// one of its options.
template <class Option>
struct OptionProblem {
    Option option;
    // What is wrong and the fix, without the option's name, the value quoted as typed, e.g.
    // "'35,5' is not a number: in a list, write the decimal point as '.' (35.5)". For the question, what
    // the value is: "above 0.1 mm, which is larger than any camera's circle of confusion".
    std::string message;
    // The circle of confusion is above 0.1 mm (and within its range) and was not confirmed;
    // the answer "yes" lets the chart be made.
    bool needsConfirmation = false;
    // The value the problem is about, as typed (trimmed, shown with EscapedText); empty where
    // the problem is about no one value.
    std::string value;
};
