// What a circle of confusion comes from, where a sentence says it better than the number alone
// ("a print 203.2 x 254 mm of 36 x 24 mm seen from 250 mm, 5 lp/mm"), written after the number
// in a chart's or an answer's text.
#pragma once

#include <string>
#include <string_view>

// After a circle of confusion in a text: " (from " and `from` and ")"; nothing when it is empty.
void AppendCircleOfConfusionFrom(std::string& out, std::string_view from);
