// The options of every command, declared once: for the chart and for the subcommands dof, focus,
// stack, blur, frame and equivalent, a table of rows, each option with its name, the kind of
// value it takes, whether its values add up, its help line and where its text goes. The command
// line's parsing, each command's --help, the manual page, the bash completion and the web page's
// glue are all made from these tables; the values are read by one reader per kind (value_readers.h,
// sensor_size.h), so the same text gives the same number or the same message whichever command
// or field reads it.
//
// An option that several commands take (the lens, the circle of confusion and its sensor, the
// print, the wanted range, --from, --units, --format, --yes, --output) is declared once, as a
// shared row, and each command's table is composed of shared rows and groups of them with its
// own. Adding an option is one row in its command's table, or one shared row named in the
// tables of the commands that take it (and, for a kind of value that no reader reads yet, one
// reader). Uses no exceptions.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "option_texts.h"

enum class Command { Chart, Dof, Focus, Stack, Blur, Frame, Equivalent };

// The kinds of value an option takes: each is read by one reader, offered by the completion
// from one list, and described in help with the same range.
enum class ValueKind {
    FocalLength,        // millimetres, FOCAL_LENGTH_RANGE_TEXT; a list of lenses
    CircleOfConfusion,  // millimetres, COC_RANGE_TEXT
    Sensor,             // a preset's name
    SensorSize,         // a picture's width and height in millimetres: WxH
    Megapixels,
    PixelPitch,         // micrometres
    FNumber,            // typed, f/0.5 to f/1024, with or without f/ in any case
    Distance,           // typed, in the units, above 0 and at most 1000000
    FarDistance,        // a distance, or inf
    DistanceRange,      // the chart's columns: FIRST..LAST of the distance list, or distances
    FStopRange,         // FIRST..LAST of the series of marks
    Series,             // full, half, third
    Units,              // feet, metres (meters), and for the answers feet-inches
    Format,             // the command's formats
    Percent,            // 30 or 30%
    Flag,               // given or not
    Output,             // a file name, or - for standard output
    Origin,             // where distances are measured from: lens, sensor
    PrintSize,          // WxH in millimetres or inches, or a paper's name (ReadPrintSize)
    Acuity,             // line pairs per millimetre at 250 mm
};

// Whether an option is given once, adds up its values (each repetition adds more), or is a flag.
enum class Repeats { Once, AddsUp, Flag };

template <class Texts>
struct OptionRow {
    std::string_view name;       // "focal-length": --focal-length on the command line
    char shortName;              // 'o' for -o, or 0
    ValueKind kind;
    Repeats repeats;
    std::string_view valueName;  // what help shows after the name: "MM...", "FILE"
    // The help line. "{...}" stands for a text of the engine's own, so that a range is written
    // once: {focal-length-range}, {coc-range}, {coc-confirm}, {distance-labels}, {f-stop-labels},
    // {overlap-max}.
    std::string_view help;
    int problemOption;  // the command's problem number (ChartOption, ...), or -1
    // Where the option's text goes in the command's texts: one of these.
    std::string Texts::*text = nullptr;
    std::vector<std::string> Texts::*values = nullptr;
    bool Texts::*flag = nullptr;
};

// What help, the manual page and the completion need of an option, whatever its command.
struct OptionDeclaration {
    std::string_view name;
    char shortName;
    ValueKind kind;
    Repeats repeats;
    std::string_view valueName;
    std::string_view help;  // as declared, with its "{...}": OptionHelp fills them in
};

// The option's help line with the engine's texts in the places of "{...}", made when asked: a
// command run without --help needs none of them.
std::string OptionHelp(const OptionDeclaration& option);

// A command's table as every front end sees it.
struct CommandTable {
    Command command;
    std::string_view name;  // "" for the chart, "dof", "focus", "stack"
    std::vector<OptionDeclaration> options;  // in the order of help
    std::vector<std::string_view> formats;   // the --format names, the default first
    std::vector<std::string_view> units;     // the --units names, the default first
    std::string_view goal;                   // what --yes lets happen: "make the chart", "answer"
};

const CommandTable& CommandOptionTable(Command command);
// The command's name, where the command line and the page's address write it: "" for the chart,
// "dof", "focus", ... Constant data: naming a command builds no table.
std::string_view CommandName(Command command);
// The table of a command by its name ("" or "dof"), or nullptr.
const CommandTable* FindCommandTable(std::string_view name);
// Every command, the chart first.
std::vector<Command> AllCommands();

// The words the completion offers for a value of the kind, in their order (empty: the user's
// own numbers, or a file name for Output).
std::vector<std::string> CompletionWords(const CommandTable& table, ValueKind kind);
// The kind's name as a script reads it: "focal-length", "f-number", "distance", ...
std::string_view ValueKindName(ValueKind kind);

// One command's options as a user gives them: set by name to a typed text, then read. The
// command line adds each argument of an option as it comes; the web page sets a field's whole
// text. A text that is blank (spaces only, Unicode's included) for an option given once is as
// if it were not given, so that the default applies, the same for every command and field.
class CommandOptions {
public:
    explicit CommandOptions(Command command);

    const CommandTable& Table() const { return *table_; }

    // Sets the option named `name` ("focal-length" or "--focal-length"; "o" or "-o") to a typed
    // text: for an option whose values add up, the text's words, every list's by the rule of
    // a list of lenses (SplitLensList: "1,4" one value, "1, 4" two), a distance's feet and
    // inches one word; for a flag, "yes" (or "true", "1") sets it, anything else clears
    // it. Returns false where the command has no such option.
    bool Set(std::string_view name, std::string_view text);
    // Adds one value of the command line (a list's values one argument at a time, kept whole; a
    // blank one, as for an option of one value, is as if not given); a flag's value is ignored.
    bool Add(std::string_view name, std::string_view value);
    // Every option back to not given.
    void Clear();

    // The text given to an option given once (empty: not given), e.g. "output".
    std::string Text(std::string_view name) const;
    // The values of an option as the texts set or added make them (a list's words: "24, 35mm"
    // as "24" and "35mm", "1,4" as one); empty for a name the command has not.
    std::vector<std::string> Values(std::string_view name) const;

    // The rank of an option in the order of help (its row), for the order of problems.
    int HelpRank(std::string_view name) const;

    // The texts in the command's own form, for its reader (ReadChartOptions, ReadDofOptions,
    // ReadFocusOptions, ReadStackOptions): the one of the command's kind.
    ChartOptionTexts ChartTexts() const;
    DofOptionTexts DofTexts() const;
    SceneOptionTexts SceneTexts() const;
    PictureOptionTexts PictureTexts() const;  // blur, frame and equivalent

private:
    int RowIndex(std::string_view name) const;

    const CommandTable* table_;
    std::vector<std::vector<std::string>> values_;  // per option, in the table's order
};

// The name of the option a reader's problem is about ("focal-length"), for each command's
// problem numbers.
std::string_view ChartOptionName(ChartOption option);
std::string_view DofOptionName(DofOption option);
std::string_view SceneOptionName(SceneOption option);
std::string_view PictureOptionName(PictureOption option);
