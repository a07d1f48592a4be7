// Lenses as a user lists them, in one field or in the command line's arguments.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The lenses of a text that lists them as a user types them into one field: "24 35 50",
// "24, 35, 50", "24mm 35mm" and "35 mm" (a lone "mm" belongs to the number before it). A comma
// between two digits stays in its number ("35,5", refused with the likely fix); a text with
// several such commas ("24,35,50") is a list. Empty for a blank text.
std::vector<std::string> SplitLensList(std::string_view text);

// The values of a list option (lenses, f-numbers, distances) as given, the command line's
// arguments or a field's text, each split as above; a blank
// value is kept as it is (so that it is refused, named), and a lone "mm" joins the lens before.
std::vector<std::string> LensesOfArguments(const std::vector<std::string>& arguments);
