/*
 * Appends in place, so the caller writes the number first.
 */
#include "coc_from_text.h"

void AppendCircleOfConfusionFrom(std::string& out, std::string_view from) {
    if (from.empty()) return;
    out += " (from ";
    out += from;
    out += ')';
}
