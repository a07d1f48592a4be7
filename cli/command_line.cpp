#include "command_line.h"

#include <deque>
#include <optional>

#include "chart_options.h"
#include "console_text.h"
#include "typed_text.h"

namespace {

constexpr int STATUS_ANSWERED = 0;  // the help or the version was written
constexpr int STATUS_USAGE_ERROR = 2;
constexpr int STATUS_REFUSED = 2;  // a value refused
constexpr std::string_view OPTIONS_END = "--";

// Whether an argument is an option (or meant as one) rather than a value: it starts with '-'
// and is neither "-" alone (standard output) nor a number ("-35", which the value's own check
// then refuses with a reason).
bool LooksLikeOption(std::string_view argument) {
    return argument.size() >= 2 && argument[0] == '-' && !ReadStrictNumber(argument).has_value();
}

// The option's name in an argument that looks like one: "--coc" of "--coc=0.02", "-o" of
// "-ofile.txt" and "-o=file.txt"; `attached` is the value written into the same argument.
std::string_view OptionName(std::string_view argument, std::optional<std::string_view>& attached) {
    attached.reset();
    if (argument.substr(0, 2) == OPTIONS_END) {
        const std::size_t equals = argument.find('=');
        if (equals == std::string_view::npos) return argument;
        attached = argument.substr(equals + 1);
        return argument.substr(0, equals);
    }
    if (argument.size() > 2) {
        const std::string_view rest = argument.substr(2);
        attached = rest.front() == '=' ? rest.substr(1) : rest;
    }
    return argument.substr(0, 2);
}

bool AsksForHelp(std::string_view argument) {
#ifdef _WIN32
    if (argument == "/?") return true;
#endif
    return argument == "--help" || argument == "-h";
}

}  // namespace

void OptionSet::AddFlag(std::string_view name, bool& given) {
    options_.push_back({std::string(name), {}, Kind::FLAG, &given, nullptr, nullptr, 0});
}

void OptionSet::AddValue(std::string_view name, std::string& value, std::string_view shortName) {
    options_.push_back(
        {std::string(name), std::string(shortName), Kind::VALUE, nullptr, &value, nullptr, 0});
}

void OptionSet::AddList(std::string_view name, std::vector<std::string>& values) {
    options_.push_back({std::string(name), {}, Kind::LIST, nullptr, nullptr, &values, 0});
}

OptionSet::Option* OptionSet::Find(std::string_view name) {
    for (Option& option : options_) {
        if (option.name == name || (!option.shortName.empty() && option.shortName == name)) {
            return &option;
        }
    }
    return nullptr;
}

OptionSet::Outcome OptionSet::Parse(const std::vector<std::string>& arguments,
                                    std::string& error) {
    // The help and the version answer whatever else the line holds (up to a "--").
    for (const std::string& argument : arguments) {
        if (argument == OPTIONS_END) break;
        if (AsksForHelp(argument)) return Outcome::HELP;
        if (argument == "--version") return Outcome::VERSION;
    }
    const auto refuse = [&error](std::string message) {
        error = std::move(message);
        return Outcome::USAGE_ERROR;
    };
    const std::size_t count = arguments.size();
    for (std::size_t i = 0; i < count; ++i) {
        const std::string& argument = arguments[i];
        if (argument == OPTIONS_END) {
            if (i + 1 < count) {
                return refuse("unexpected argument " + QuotedOptionText(arguments[i + 1]) +
                              " (after '--' nothing is read as an option)");
            }
            break;
        }
        if (!LooksLikeOption(argument)) {
            std::string message = "unexpected argument " + QuotedOptionText(argument);
#ifdef _WIN32
            if (argument.size() > 1 && argument[0] == '/') {
                message += " (options start with '--', as /? lists them)";
            }
#endif
            return refuse(message);
        }
        std::optional<std::string_view> attached;
        const std::string name(OptionName(argument, attached));
        Option* option = Find(name);
        if (option == nullptr) return refuse("unknown option " + QuotedOptionText(name));
        ++option->count;
        if (option->kind == Kind::FLAG) {
            if (attached) return refuse(name + " takes no value: give " + name + " alone");
            *option->flag = true;
            continue;
        }

        // The first value: in the argument itself, after a "--", or the next argument.
        std::string value;
        if (attached) {
            value = std::string(*attached);
        } else if (i + 1 < count && arguments[i + 1] == OPTIONS_END && i + 2 < count) {
            value = arguments[i + 2];
            i += 2;
        } else if (i + 1 < count && !LooksLikeOption(arguments[i + 1]) &&
                   arguments[i + 1] != OPTIONS_END) {
            value = arguments[++i];
        } else {
            std::string message = name + " needs a value";
            if (i + 1 < count && arguments[i + 1] != OPTIONS_END) {
                std::optional<std::string_view> unused;
                const std::string_view next = arguments[i + 1];
                if (Find(OptionName(next, unused)) == nullptr) {
                    message += " (" + QuotedOptionText(next) + " is read as an option: write " +
                               option->name + "=" + EscapedText(next) +
                               " for a value that starts with '-')";
                }
            }
            return refuse(message);
        }

        if (option->kind == Kind::VALUE) {
            if (value.empty()) return refuse(name + " needs a value");
            if (option->count > 1) {
                return refuse(name + " was given twice (" + QuotedOptionText(*option->value) +
                              ", then " + QuotedOptionText(value) + "): give it once");
            }
            *option->value = value;
            continue;
        }
        // A list: this value and every further one up to the next option.
        option->values->push_back(value);
        while (i + 1 < count && arguments[i + 1] != OPTIONS_END &&
               !LooksLikeOption(arguments[i + 1])) {
            option->values->push_back(arguments[++i]);
        }
    }
    return Outcome::READ;
}

std::optional<int> ReadCommandLine(CommandOptions& options,
                                   const std::vector<std::string>& arguments,
                                   std::string (*help)(const CommandTable& table)) {
    const CommandTable& table = options.Table();
    // The parser's places, one per option of the table (a deque keeps their addresses).
    struct Given {
        std::string value;
        std::vector<std::string> values;
        bool flag = false;
    };
    std::deque<Given> given(table.options.size());
    OptionSet set;
    for (std::size_t i = 0; i < table.options.size(); ++i) {
        const OptionDeclaration& option = table.options[i];
        const std::string name = "--" + std::string(option.name);
        switch (option.repeats) {
            case Repeats::Flag: set.AddFlag(name, given[i].flag); break;
            case Repeats::AddsUp: set.AddList(name, given[i].values); break;
            case Repeats::Once:
                set.AddValue(name, given[i].value,
                             option.shortName != 0 ? std::string{'-', option.shortName}
                                                   : std::string());
                break;
        }
    }
    std::string error;
    switch (set.Parse(arguments, error)) {
        case OptionSet::Outcome::HELP: WriteToStandardOutput(help(table)); return STATUS_ANSWERED;
        case OptionSet::Outcome::VERSION:
            WriteToStandardOutput(std::string(PROGRAM_NAME) + " " + PLENORO_VERSION + "\n");
            return STATUS_ANSWERED;
        case OptionSet::Outcome::USAGE_ERROR: return RefuseUsage(error, table.name);
        case OptionSet::Outcome::READ: break;
    }
    for (std::size_t i = 0; i < table.options.size(); ++i) {
        const std::string_view name = table.options[i].name;
        if (given[i].flag) options.Add(name, {});
        if (!given[i].value.empty()) options.Add(name, given[i].value);
        for (const std::string& value : given[i].values) options.Add(name, value);
    }
    return std::nullopt;
}

int RefuseUsage(const std::string& message, std::string_view subcommand) {
    ReportMessage(message);
    if (subcommand.empty()) {
        ReportMessage("run " + std::string(PROGRAM_NAME) + " --help for the options.");
    } else {
        ReportMessage("run " + std::string(PROGRAM_NAME) + " " + std::string(subcommand) +
                      " --help for the options.");
    }
    return STATUS_USAGE_ERROR;
}

int ReportOptionProblems(const CommandTable& table,
                         const std::vector<NamedOptionProblem>& problems) {
    for (const NamedOptionProblem& problem : problems) {
        const std::string option = "--" + problem.option;
        if (problem.needsConfirmation) {
            const std::string value = problem.value.empty() ? "" : " " + problem.value;
            ReportMessage(option + value + ": " + problem.message + "; add --yes to " +
                          std::string(table.goal) + " anyway");
        } else {
            ReportMessage(option + ": " + problem.message);
        }
    }
    return STATUS_REFUSED;
}

std::string CommandHelp(const CommandTable& table, const CommandProse& prose) {
    const std::string command =
        std::string(PROGRAM_NAME) + (table.name.empty() ? "" : " " + std::string(table.name));
    std::string help = "Usage: " + command + " " + prose.usage + "\n\n";
    AppendHelpWrapped(help, prose.description);
    help += "\nOptions:\n";
    std::vector<std::string> addingUp;
    for (const OptionDeclaration& option : table.options) {
        std::string names;
        if (option.shortName != 0) names = std::string{'-', option.shortName} + ", ";
        names += "--" + std::string(option.name);
        if (!option.valueName.empty()) names += " " + std::string(option.valueName);
        AppendHelpOption(help, names, OptionHelp(option));
        if (option.repeats == Repeats::AddsUp) addingUp.push_back("--" + std::string(option.name));
    }
    AppendHelpOption(help, "-h, --help", "show this help and exit (on Windows also /?)");
    AppendHelpOption(help, "--version", "show the version and exit");
    help += '\n';
    std::string numbers =
        "Numbers are decimal, with a point (35.5); an option of one number, or a list of one "
        "value, also takes a decimal comma (2,8; in a list, one digit after it). Units, formats, "
        "sensors, series "
        "and f/ may be written in any case, and spaces around a value are dropped (a value of "
        "spaces alone is as if not given).";
    if (!addingUp.empty()) {
        numbers += " Each option but ";
        for (std::size_t i = 0; i < addingUp.size(); ++i) {
            numbers += (i == 0 ? "" : i + 1 == addingUp.size() ? " and " : ", ") + addingUp[i];
        }
        numbers += ", whose values add up, is given once.";
    }
    AppendHelpWrapped(help, numbers);
    if (!prose.notes.empty()) {
        help += '\n';
        AppendHelpWrapped(help, prose.notes);
    }
    help += '\n';
    AppendHelpWrapped(help, prose.exitStatus);
    help += prose.sections;
    help += "\nExamples:\n";
    for (const std::string& example : prose.examples) {
        help += "  " + example + "\n";
    }
    return help;
}

namespace {

constexpr std::size_t HELP_OPTION_COLUMN = 25;

}  // namespace

void AppendHelpWrapped(std::string& out, std::string_view text, std::size_t column,
                       std::size_t indent) {
    bool lineStart = true;
    while (!text.empty()) {
        const std::size_t space = text.find(' ');
        const std::string_view word = text.substr(0, space);
        text = space == std::string_view::npos ? std::string_view() : text.substr(space + 1);
        if (word.empty()) continue;
        if (!lineStart && column + 1 + word.size() > HELP_WIDTH) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
            lineStart = true;
        }
        if (!lineStart) {
            out += ' ';
            ++column;
        }
        out += word;
        column += word.size();
        lineStart = false;
    }
    out += '\n';
}

void AppendHelpOption(std::string& out, std::string_view names, std::string_view description) {
    out += "  ";
    out += names;
    std::size_t column = 2 + names.size();
    if (column + 2 > HELP_OPTION_COLUMN) {  // too long for the column: the text goes below
        out += '\n';
        column = 0;
    }
    out.append(HELP_OPTION_COLUMN - column, ' ');
    AppendHelpWrapped(out, description, HELP_OPTION_COLUMN, HELP_OPTION_COLUMN);
}
