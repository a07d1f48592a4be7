// Finishes what a Linux install gives beside plenoro-chart with the engine's own lists, so that
// they offer exactly what plenoro-chart takes:
//
//   make_conventions completion TEMPLATE OUTPUT
//       the bash completion: the labels of the distance and f-number lists and the sensors'
//       names in the places of @DISTANCE_LABELS@, @F_NUMBER_LABELS@ and @SENSOR_NAMES@;
//   make_conventions manual PAGE OUTPUT
//       the manual page that help2man made of --help, with the list under "Sensors:" made a
//       table (tbl, which the page's first line asks man to run) and no word hyphenated.
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>

#include "sensor_presets.h"
#include "tables.h"

namespace {

std::string Labels(int count, std::string (*label)(int index)) {
    std::string list;
    for (int i = 0; i < count; ++i) list += (i > 0 ? " " : "") + label(i);
    return list;
}

std::string SensorNames() {
    std::string names;
    for (int i = 0; i < SensorPresetCount(); ++i) {
        names += (i > 0 ? " " : "") + std::string(SensorPresets()[i].name);
    }
    return names;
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

// Text for roff: a hyphen as "\-", so that it stays a hyphen-minus that can be copied.
std::string Roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '-' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

// The sensors as a table: name, circle of confusion, format (wrapped within its column).
std::string SensorTable() {
    std::string table = ".TS\ntab(@);\nlb l lx.\n";
    for (int i = 0; i < SensorPresetCount(); ++i) {
        const SensorPreset& preset = SensorPresets()[i];
        table += Roff(preset.name) + "@" + Roff(preset.circleOfConfusionText) + "@T{\n" +
                 Roff(preset.format) + "\nT}\n";
    }
    return table + ".TE\n";
}

// Replaces help2man's entries under the "Sensors:" subsection (up to the next paragraph or
// section) with the table, asks for tbl on the first line, and turns hyphenation off.
bool MakeSensorTable(std::string& page) {
    const std::string heading = ".SS \"Sensors:\"\n";
    const std::size_t start = page.find(heading);
    if (start == std::string::npos) return false;
    const std::size_t entries = start + heading.size();
    std::size_t end = entries;
    while (end < page.size() && page.compare(end, 4, ".PP\n") != 0 &&
           page.compare(end, 4, ".SH ") != 0) {
        const std::size_t lineEnd = page.find('\n', end);
        end = lineEnd == std::string::npos ? page.size() : lineEnd + 1;
    }
    page.replace(entries, end - entries, SensorTable());
    page.insert(0, "'\\\" t\n");
    // No word broken at a line's end: an option name must read whole, to be copied.
    const std::size_t header = page.find("\n.TH ");
    if (header == std::string::npos) return false;
    page.insert(page.find('\n', header + 1) + 1, ".nh\n");
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string what = argc == 4 ? argv[1] : "";
    if (what != "completion" && what != "manual") {
        std::cerr << "usage: make_conventions completion|manual INPUT OUTPUT\n";
        return 2;
    }
    std::ifstream in(argv[2], std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in) {
        std::cerr << "make_conventions: cannot read " << argv[2] << "\n";
        return 1;
    }
    const bool filled =
        what == "completion"
            ? Replace(text, "@DISTANCE_LABELS@", Labels(DistanceTable::COUNT, &DistanceTable::Label)) &&
                  Replace(text, "@F_NUMBER_LABELS@", Labels(FStopTable::COUNT, &FStopTable::Label)) &&
                  Replace(text, "@SENSOR_NAMES@", SensorNames())
            : MakeSensorTable(text);
    if (!filled) {
        std::cerr << "make_conventions: " << argv[2] << " lacks a place for the engine's lists\n";
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "make_conventions: cannot write " << argv[3] << "\n";
        return 1;
    }
    return 0;
}
