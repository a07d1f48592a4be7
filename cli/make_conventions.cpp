// Finishes what a Linux install gives beside plenoro-chart with the engine's own lists, so that
// they offer exactly what plenoro-chart takes:
//
//   make_conventions completion TEMPLATE OUTPUT
//       the bash completion: the labels of the distance list and of the three series of
//       f-number marks and the sensors' names in the places of @DISTANCE_LABELS@,
//       @F_NUMBER_LABELS@, @HALF_STOP_LABELS@, @THIRD_STOP_LABELS@ and @SENSOR_NAMES@; from the
//       option tables (option_table.h), the subcommands (@SUBCOMMANDS@), each command's options
//       (@OPTIONS@), units (@UNITS@) and formats (@FORMATS@), and each option's kind of value
//       (@KINDS@), as the cases of shell functions;
//   make_conventions options OUTPUT
//       the option tables for scripts: a line per option of each command, its fields apart by
//       tabs: the command ("" for the chart), the name (--focal-length), the short name (-o or
//       empty), the kind of value (focal-length, distance, ...), once, adds-up or flag;
//   make_conventions manual PAGE OUTPUT [SUBCOMMAND_HELP...]
//       the manual page that help2man made of --help, with the list under "Sensors:" made a
//       table (tbl, which the page's first line asks man to run) and no word hyphenated; and a
//       section for each subcommand made of its --help (a file each), before the examples.
#include <algorithm>
#include <cctype>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "option_table.h"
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

std::string HalfStopLabel(int index) { return FNumberMarks::Label(StopSeries::Half, index); }
std::string ThirdStopLabel(int index) { return FNumberMarks::Label(StopSeries::Third, index); }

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

// The lines of a text.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
        lines.push_back(text.substr(start, end - start));
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
}

// The words of a line, joined by one space each.
std::string Words(const std::string& line) {
    std::string words;
    std::size_t at = 0;
    while ((at = line.find_first_not_of(' ', at)) != std::string::npos) {
        const std::size_t end = line.find(' ', at);
        if (!words.empty()) words += ' ';
        words += line.substr(at, end - at);
        at = end;
    }
    return words;
}

// A subcommand's --help as a section of the page, as help2man lays out the program's own: the
// usage line, the paragraphs, the options as tagged paragraphs (their names bold). Its examples
// are left to the page's EXAMPLES, where every example stands. The title is the usage line's
// command ("PLENORO-CHART DOF").
std::string SubcommandSection(const std::string& help) {
    const std::vector<std::string> lines = Lines(help);
    if (lines.empty() || lines[0].rfind("Usage: ", 0) != 0) return {};
    const std::string usage = lines[0].substr(7);
    std::string command = usage.substr(0, usage.find(" -"));
    for (char& c : command) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    std::string section = ".SH \"" + Roff(command) + "\"\n.B " + Roff(usage) + "\n";
    bool paragraph = false;  // within a paragraph of text (or an option's description)
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        if (line == "Examples:") break;
        if (line.empty()) {
            paragraph = false;
            continue;
        }
        if (line.back() == ':' && line[0] != ' ') {  // "Options:"
            section += ".SS \"" + Roff(line) + "\"\n";
            paragraph = false;
            continue;
        }
        if (line.rfind("  -", 0) == 0) {  // an option: its names, then its text
            const std::size_t gap = line.find("  ", 2);
            section += ".TP\n\\fB" + Roff(line.substr(2, gap - 2)) + "\\fR\n";
            if (gap != std::string::npos) section += Roff(Words(line.substr(gap))) + "\n";
            paragraph = true;
        } else {
            if (!paragraph) section += ".PP\n";
            section += Roff(Words(line)) + "\n";
            paragraph = true;
        }
    }
    return section;
}

// Puts the subcommands' sections before the examples.
bool AddSubcommandSections(std::string& page, const std::vector<std::string>& helpFiles) {
    std::string sections;
    for (const std::string& file : helpFiles) {
        std::ifstream in(file, std::ios::binary);
        const std::string help((std::istreambuf_iterator<char>(in)),
                               std::istreambuf_iterator<char>());
        const std::string section = SubcommandSection(help);
        if (!in || section.empty()) return false;
        sections += section;
    }
    const std::size_t examples = page.find("\n.SH EXAMPLES\n");
    if (examples == std::string::npos) return false;
    page.insert(examples + 1, sections);
    return true;
}

std::string SubcommandNames() {
    std::string names;
    for (const Command command : AllCommands()) {
        const std::string_view name = CommandOptionTable(command).name;
        if (!name.empty()) names += (names.empty() ? "" : " ") + std::string(name);
    }
    return names;
}

// The options a command's completion offers, in the order of its help.
std::string OptionWords(const CommandTable& table) {
    std::string words;
    for (const OptionDeclaration& option : table.options) {
        if (option.shortName != 0) words += std::string{'-', option.shortName} + " ";
        words += "--" + std::string(option.name) + " ";
    }
    return words + "--help --version";
}

std::string Joined(const std::vector<std::string_view>& names) {
    std::string words;
    for (const std::string_view name : names) words += (words.empty() ? "" : " ") + std::string(name);
    return words;
}

// A case of a shell function per command: `        dof) echo "..." ;;`, the chart's last, as
// "*)".
std::string CommandCases(std::string (*words)(const CommandTable& table)) {
    std::string cases;
    std::string chart;
    for (const Command command : AllCommands()) {
        const CommandTable& table = CommandOptionTable(command);
        const std::string label = table.name.empty() ? "*" : std::string(table.name);
        (table.name.empty() ? chart : cases) +=
            "        " + label + ") echo \"" + words(table) + "\" ;;\n";
    }
    return cases + chart;
}

// The kind of value of every option of every command (one kind per name: the tables agree).
std::string KindCases() {
    std::vector<std::string> seen;
    std::string cases;
    for (const Command command : AllCommands()) {
        for (const OptionDeclaration& option : CommandOptionTable(command).options) {
            std::string names = "--" + std::string(option.name);
            if (std::find(seen.begin(), seen.end(), names) != seen.end()) continue;
            seen.push_back(names);
            if (option.shortName != 0) names = std::string{'-', option.shortName} + " | " + names;
            cases += "        " + names + ") echo " + std::string(ValueKindName(option.kind)) +
                     " ;;\n";
        }
    }
    return cases;
}

std::string OptionDump() {
    std::string dump;
    for (const Command command : AllCommands()) {
        const CommandTable& table = CommandOptionTable(command);
        for (const OptionDeclaration& option : table.options) {
            dump += std::string(table.name) + "\t--" + std::string(option.name) + "\t" +
                    (option.shortName != 0 ? std::string{'-', option.shortName} : "") + "\t" +
                    std::string(ValueKindName(option.kind)) + "\t" +
                    (option.repeats == Repeats::Flag     ? "flag"
                     : option.repeats == Repeats::AddsUp ? "adds-up"
                                                         : "once") +
                    "\n";
        }
    }
    return dump;
}

bool Write(const char* path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) std::cerr << "make_conventions: cannot write " << path << "\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::string(argv[1]) == "options") return Write(argv[2], OptionDump()) ? 0 : 1;
    const std::string what = argc >= 4 ? argv[1] : "";
    if ((what != "completion" || argc != 4) && what != "manual") {
        std::cerr << "usage: make_conventions completion TEMPLATE OUTPUT\n"
                     "       make_conventions manual PAGE OUTPUT [SUBCOMMAND_HELP...]\n"
                     "       make_conventions options OUTPUT\n";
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
                  Replace(text, "@HALF_STOP_LABELS@",
                          Labels(FNumberMarks::Count(StopSeries::Half), &HalfStopLabel)) &&
                  Replace(text, "@THIRD_STOP_LABELS@",
                          Labels(FNumberMarks::Count(StopSeries::Third), &ThirdStopLabel)) &&
                  Replace(text, "@SENSOR_NAMES@", SensorNames()) &&
                  Replace(text, "@SUBCOMMANDS@", SubcommandNames()) &&
                  Replace(text, "@OPTIONS@\n", CommandCases(&OptionWords)) &&
                  Replace(text, "@UNITS@\n", CommandCases([](const CommandTable& t) {
                              return Joined(t.units);
                          })) &&
                  Replace(text, "@FORMATS@\n", CommandCases([](const CommandTable& t) {
                              return Joined(t.formats);
                          })) &&
                  Replace(text, "@KINDS@\n", KindCases())
            : MakeSensorTable(text) &&
                  AddSubcommandSections(text, std::vector<std::string>(argv + 4, argv + argc));
    if (!filled) {
        std::cerr << "make_conventions: " << argv[2] << " lacks a place for the engine's lists\n";
        return 1;
    }
    return Write(argv[3], text) ? 0 : 1;
}
