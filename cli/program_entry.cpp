// plenoro-chart's entry point. On Windows the command line is read as wide text (wmain), so that
// file names in any script reach the program whole, and handed on in UTF-8; the messages then go
// to a console in UTF-8 as well.
#include "plenoro_chart.h"

#ifdef _WIN32

#include <windows.h>

#include <string>
#include <vector>

#include "windows_text.h"

namespace {

// While plenoro-chart runs in a console, the console shows its messages' UTF-8 (a file name in
// any script); the console's own code page is back when the program ends.
class Utf8Console {
public:
    Utf8Console() {
        DWORD mode = 0;
        if (GetConsoleMode(GetStdHandle(STD_ERROR_HANDLE), &mode)) {
            previous_ = GetConsoleOutputCP();
            if (previous_ != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
        }
    }
    ~Utf8Console() {
        if (previous_ != 0 && previous_ != CP_UTF8) SetConsoleOutputCP(previous_);
    }
    Utf8Console(const Utf8Console&) = delete;
    Utf8Console& operator=(const Utf8Console&) = delete;

private:
    UINT previous_ = 0;
};

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    arguments.reserve(static_cast<std::size_t>(argc));
    for (int i = 0; i < argc; ++i) arguments.push_back(ToUtf8(argv[i]));
    std::vector<char*> pointers;
    for (std::string& argument : arguments) pointers.push_back(argument.data());
    pointers.push_back(nullptr);

    const Utf8Console console;
    return PlenoroChartMain(argc, pointers.data());
}

#else

int main(int argc, char** argv) { return PlenoroChartMain(argc, argv); }

#endif
