// Writes plenoro-chart's bash completion from its template, with the labels of the engine's
// distance and f-number lists in the places of @DISTANCE_LABELS@ and @F_NUMBER_LABELS@, so that
// the completion offers exactly what plenoro-chart takes.
//
//   fill_completion TEMPLATE OUTPUT
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "tables.h"

namespace {

std::string Labels(int count, std::string (*label)(int index)) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i > 0 ? " " : "") + label(i);
    return list;
}

bool Replace(std::string& text, const std::string& placeholder, const std::string& value) {
    bool found = false;
    for (std::size_t at = text.find(placeholder); at != std::string::npos;
         at = text.find(placeholder, at + value.size())) {
        text.replace(at, placeholder.size(), value);
        found = true;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: fill_completion TEMPLATE OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        std::cerr << "fill_completion: cannot read " << argv[1] << "\n";
        return 1;
    }
    if (!Replace(text, "@DISTANCE_LABELS@", Labels(DistanceTable::COUNT, &DistanceTable::Label)) ||
        !Replace(text, "@F_NUMBER_LABELS@", Labels(FStopTable::COUNT, &FStopTable::Label))) {
        std::cerr << "fill_completion: " << argv[1] << " lacks a place for the labels\n";
        return 1;
    }
    std::ofstream out(argv[2], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "fill_completion: cannot write " << argv[2] << "\n";
        return 1;
    }
    return 0;
}
