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

// Writes "plenoro-chart: MESSAGE" and where to look for the options on standard error; returns
// the status of a usage error, 2.
int RefuseUsage(const std::string& message);
