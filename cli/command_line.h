// The command line's options, declared once and read by the same rules wherever a command takes
// them (plenoro-chart itself, or a subcommand with an option set of its own):
//  - "--name VALUE", "--name=VALUE", and for a short name "-o VALUE", "-oVALUE" and "-o=VALUE";
//  - a single-value option given twice is a usage error that names it;
//  - a list option takes every value up to the next option, and each repetition adds more;
//  - a value is missing where the line ends, where it is empty, or where the next argument is an
//    option; a value that starts with '-' is taken when given as "--name=VALUE" or after "--"
//    ("-o -- -name.txt"), and a negative number is a value;
//  - "--" ends the options (nothing after it is read as one), "--help", "-h" (and "/?" on
//    Windows) ask for the help and "--version" for the version, wherever they stand;
//  - a flag takes no value ("--yes=maybe" is a usage error).
// Every usage error is one line that names the option and the value as typed (escaped).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_problems.h"
#include "option_table.h"

class OptionSet {
public:
    // A flag: true when given.
    void AddFlag(std::string_view name, bool& given);
    // An option with one value; `shortName` ("-o") may stand for it.
    void AddValue(std::string_view name, std::string& value, std::string_view shortName = {});
    // An option with one value or several ("--focal-length 24 35"), which may be repeated.
    void AddList(std::string_view name, std::vector<std::string>& values);

    enum class Outcome { READ, HELP, VERSION, USAGE_ERROR };

    // Reads the arguments (UTF-8) into the declared options. On USAGE_ERROR, `error` is the
    // message, without the program's name ("--coc was given twice: ...").
    Outcome Parse(const std::vector<std::string>& arguments, std::string& error);

private:
    enum class Kind { FLAG, VALUE, LIST };
    struct Option {
        std::string name;
        std::string shortName;
        Kind kind;
        bool* flag;
        std::string* value;
        std::vector<std::string>* values;
        int count;
    };
    Option* Find(std::string_view name);

    std::vector<Option> options_;
};

// What a command's --help says beside its options, which come from its table (option_table.h).
struct CommandProse {
    std::string usage;        // after "Usage: plenoro-chart dof ": "--f-number N... [OPTION]..."
    std::string description;  // the paragraph under the usage line
    std::string notes;        // a paragraph after the options (may be empty)
    std::string exitStatus;   // "Exit status: 0 ..."
    std::string sections;     // further sections, laid out already ("Sensors:\n  ...")
    // Command lines, "plenoro-chart dof ..." each; a long one goes on after "\\\n      ".
    std::vector<std::string> examples;
};

// The command's whole --help, at most HELP_WIDTH columns wide, in the form help2man reads: the
// usage, the description, every option of the table with -h, --help and --version, a note on
// numbers, case and the options whose values add up, the exit status and the examples.
std::string CommandHelp(const CommandTable& table, const CommandProse& prose);

// Reads the arguments into `options` by its table and answers what needs no more: the help, the
// version, a usage error. Returns the exit status where it answered, nothing where the options
// were read and the command goes on.
// `help` makes the command's --help, only when it is asked for.
std::optional<int> ReadCommandLine(CommandOptions& options,
                                   const std::vector<std::string>& arguments,
                                   std::string (*help)(const CommandTable& table));

// Writes "plenoro-chart: MESSAGE" and where to look for the options on standard error ("run
// plenoro-chart --help for the options.", or for a subcommand "run plenoro-chart dof --help for
// the options."); returns the status of a usage error, 2.
int RefuseUsage(const std::string& message, std::string_view subcommand = {});

// Writes each problem on standard error: "--coc: MESSAGE"; for the question about a large
// circle of confusion, how to answer it on the command line: "--coc 0.11: MESSAGE; add --yes to
// make the chart anyway" (the table's goal). Returns the status of a refused value, 2.
int ReportOptionProblems(const CommandTable& table,
                         const std::vector<NamedOptionProblem>& problems);

// ---- Help texts, at most HELP_WIDTH columns wide, in the form help2man reads.
inline constexpr std::size_t HELP_WIDTH = 80;

// Appends the words of `text`, wrapped at HELP_WIDTH, the lines after the first indented by
// `indent`; the first line goes on from `column`, where the text already there ends.
void AppendHelpWrapped(std::string& out, std::string_view text, std::size_t column = 0,
                       std::size_t indent = 0);
// Appends an option's line: its names, then its description in a column of its own.
void AppendHelpOption(std::string& out, std::string_view names, std::string_view description);
