// Every command's options with random texts, made from the list of commands and their tables, so
// that a new command or option is fuzzed as soon as it is declared: each option set (as the page
// sets a field) or added (as the command line adds an argument) to a random text, in a random
// order. It must not crash; every problem names an option of the command's table and has a
// message, the problems come in the order of help, and a message shows no control character raw
// (a typed text is always quoted escaped).
#include "command_problems.h"
#include "option_table.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

[[noreturn]] void Fail(const std::string& command, const std::string& what) {
    std::fprintf(stderr, "%s: %s\n", command.c_str(), what.c_str());
    std::abort();
}

bool HasRawControl(const std::string& message) {
    for (const char c : message) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || byte == 0x7f) return true;
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    const std::vector<Command> commands = AllCommands();
    const Command command =
        commands[input.ConsumeIntegralInRange<std::size_t>(0, commands.size() - 1)];
    CommandOptions options(command);
    const CommandTable& table = options.Table();
    const std::string name(CommandName(command).empty() ? "chart" : CommandName(command));
    const int steps = input.ConsumeIntegralInRange(0, 8);
    for (int i = 0; i < steps && input.remaining_bytes() > 0; ++i) {
        const OptionDeclaration& option =
            table.options[input.ConsumeIntegralInRange<std::size_t>(0, table.options.size() - 1)];
        const std::string text = input.ConsumeRandomLengthString(40);
        const bool set = input.ConsumeBool();
        if (!(set ? options.Set(option.name, text) : options.Add(option.name, text))) {
            Fail(name, "its own option --" + std::string(option.name) + " was not taken");
        }
        (void)options.Values(option.name);
    }
    int lastRank = -1;
    for (const NamedOptionProblem& problem : OptionProblems(options)) {
        const int rank = options.HelpRank(problem.option);
        if (rank < 0) Fail(name, "a problem names --" + problem.option + ", not its option");
        if (rank < lastRank) Fail(name, "--" + problem.option + "'s problem out of help's order");
        lastRank = rank;
        if (problem.message.empty()) Fail(name, "--" + problem.option + ": an empty message");
        if (HasRawControl(problem.message) || HasRawControl(problem.value)) {
            Fail(name, "--" + problem.option + ": a control character shown raw: " + problem.message);
        }
    }
    return 0;
}
