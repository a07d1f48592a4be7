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
#include <string>
#include <string_view>
#include <vector>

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

    // Whether the option (by its long name) was given.
    bool Given(std::string_view name) const;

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

// Writes "plenoro-chart: MESSAGE" and where to look for the options on standard error ("run with
// --help", or for a subcommand "run plenoro-chart dof --help"); returns the status of a usage
// error, 2.
int RefuseUsage(const std::string& message, std::string_view subcommand = {});

// Writes a problem of an option reader on standard error: "--coc: MESSAGE"; for the question
// about a large circle of confusion, how to answer it on the command line: "--coc 0.11: MESSAGE;
// add --yes to make the chart anyway" (`goal`: "make the chart").
void ReportOptionProblem(std::string_view flag, const std::string& message,
                         bool needsConfirmation, const std::string& value, std::string_view goal);

// ---- Help texts, at most HELP_WIDTH columns wide, in the form help2man reads.
inline constexpr std::size_t HELP_WIDTH = 80;

// Appends the words of `text`, wrapped at HELP_WIDTH, the lines after the first indented by
// `indent`; the first line goes on from `column`, where the text already there ends.
void AppendHelpWrapped(std::string& out, std::string_view text, std::size_t column = 0,
                       std::size_t indent = 0);
// Appends an option's line: its names, then its description in a column of its own.
void AppendHelpOption(std::string& out, std::string_view names, std::string_view description);
