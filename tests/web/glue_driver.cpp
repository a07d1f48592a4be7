// The web page's glue built natively, driven from the command line, for the test that holds the
// WebAssembly module's bytes to the native build's:
//
//   web_glue_driver chart NAME=VALUE...        the chart's bytes (plenoro_set_named_option)
//   web_glue_driver dof FORMAT NAME=VALUE...   the answers: FORMAT text or json, or figures:
//                                              one line per answer and figure, "name\ttext\tnumber"
//                                              with the number as ECMAScript writes it
//
// Refused options: each message on a line of standard error, status 2.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "number_text.h"

extern "C" {
char* plenoro_input(std::size_t size);
void plenoro_clear_options(int command);
int plenoro_set_option(int command, std::size_t nameLength);
std::int32_t plenoro_make_chart();
int plenoro_problem_count();
std::size_t plenoro_problem_message(int index);
std::int32_t plenoro_make_dof();
std::size_t plenoro_dof_write(int format);
std::size_t plenoro_dof_figure_name(int figure);
std::size_t plenoro_dof_text(int answer, int figure);
double plenoro_dof_number(int answer, int figure);
const char* plenoro_result();
}

namespace {

// The glue's command numbers.
constexpr int CHART = 0;
constexpr int DOF = 1;

std::string Result(std::size_t length) { return std::string(plenoro_result(), length); }

// NAME=VALUE into the input buffer; returns the name's length.
std::size_t PutOption(const char* argument) {
    const char* equals = std::strchr(argument, '=');
    const std::size_t nameLength = equals ? static_cast<std::size_t>(equals - argument) : 0;
    const std::string text = equals ? std::string(argument, nameLength) + (equals + 1) : "";
    std::memcpy(plenoro_input(text.size()), text.data(), text.size());
    return nameLength;
}

int Refused(int count, std::size_t (*message)(int)) {
    for (int i = 0; i < count; ++i) std::fprintf(stderr, "%s\n", Result(message(i)).c_str());
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return 64;
    const std::string mode = argv[1];
    if (mode == "chart") {
        for (int i = 2; i < argc; ++i) {
            if (!plenoro_set_option(CHART, PutOption(argv[i]))) return 64;
        }
        const std::int32_t length = plenoro_make_chart();
        if (length < 0) return Refused(plenoro_problem_count(), plenoro_problem_message);
        std::fwrite(plenoro_result(), 1, static_cast<std::size_t>(length), stdout);
        return 0;
    }
    if (mode != "dof" || argc < 3) return 64;
    const std::string format = argv[2];
    plenoro_clear_options(DOF);
    for (int i = 3; i < argc; ++i) {
        if (!plenoro_set_option(DOF, PutOption(argv[i]))) return 64;
    }
    const std::int32_t count = plenoro_make_dof();
    if (count < 0) return Refused(plenoro_problem_count(), plenoro_problem_message);
    if (format != "figures") {
        const std::string bytes = Result(plenoro_dof_write(format == "json" ? 1 : 0));
        std::fwrite(bytes.data(), 1, bytes.size(), stdout);
        return 0;
    }
    for (int answer = 0; answer < count; ++answer) {
        for (int figure = 0; figure < 8; ++figure) {
            const std::string name = Result(plenoro_dof_figure_name(figure));
            const std::string text = Result(plenoro_dof_text(answer, figure));
            const double number = plenoro_dof_number(answer, figure);
            const std::string numberText = std::isinf(number) ? "Infinity" : FormatShortest(number);
            std::printf("%s\t%s\t%s\n", name.c_str(), text.c_str(), numberText.c_str());
        }
    }
    return 0;
}
