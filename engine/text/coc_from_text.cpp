#include "coc_from_text.h"

void AppendCircleOfConfusionFrom(std::string& out, std::string_view from) {
    if (from.empty()) return;
    out += " (from ";
    out += from;
    out += ')';
}

void AppendCircleOfConfusionFromJson(std::string& out, std::string_view indent,
                                     std::string_view from) {
    if (from.empty()) return;
    out += indent;
    out += "\"coc_from\": \"";
    out += from;
    out += "\",\r\n";
}
