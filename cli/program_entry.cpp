// plenoro-chart's entry point. On Windows the command line is read as wide text (wmain), so that
// file names in any script reach the program whole, and handed on in UTF-8 (its messages reach
// a console as UTF-16 again: console_text.h).
#include "plenoro_chart.h"

#ifdef _WIN32

#include <string>
#include <vector>

#include "windows_text.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.push_back(ToUtf8(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    return PlenoroChartMain(argc, pointers.data());
}

#else

int main(int argc, char** argv) { return PlenoroChartMain(argc, argv); }

#endif
