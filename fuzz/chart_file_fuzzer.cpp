// WriteChart with random requests: any focal length and circle of confusion (NaN, infinities,
// negative, huge, tiny) and any indices. It must not crash; it returns false exactly when an
// index lies outside its table (and then writes and opens nothing); otherwise it writes a
// well-formed chart and opens it once, complete. Runs in a temporary working folder of its own.
#include "chart_file.h"
#include "exact.h"
#include "shell_open.h"
#include "tables.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

struct OpenCall {
    std::string fileName;
    std::string content;  // what the file held at the call
};

std::vector<OpenCall> g_opens;
std::filesystem::path g_folder;

std::string ReadFile(const std::string& name) {
    std::ifstream file(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

[[noreturn]] void Fail(const ChartRequest& r, const std::string& why, const std::string& chart) {
    std::fprintf(stderr, "WriteChart({%a, %a, %d, %d, %d, %d}): %s\n--- chart ---\n%s\n",
                 r.focalLengthMm, r.circleOfConfusionMm, r.firstDistanceIndex,
                 r.lastDistanceIndex, r.firstStopIndex, r.lastStopIndex, why.c_str(),
                 chart.c_str());
    std::abort();
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The text of a computed distance: "inf", a NaN, "-0.0", one decimal up to 9.9, or whole feet
// from 10 up to the ceiling (4 digits in a cell, 5 in the hyperfocal column).
bool IsDistanceText(const std::string& text, std::size_t maxWholeDigits) {
    if (text == "inf" || text == "nan" || text == "-nan" || text == "-0.0") return true;
    if (text.size() == 3 && IsDigit(text[0]) && text[1] == '.' && IsDigit(text[2])) return true;
    if (text.size() < 2 || text.size() > maxWholeDigits || text[0] == '0') return false;
    for (const char c : text) {
        if (!IsDigit(c)) return false;
    }
    return true;
}

// One chart cell: near text, '-', far text (either may itself start with '-').
bool IsCellText(const std::string& text) {
    for (std::size_t dash = text.find('-', 1); dash != std::string::npos; dash = text.find('-', dash + 1)) {
        if (IsDistanceText(text.substr(0, dash), 4) && IsDistanceText(text.substr(dash + 1), 4)) {
            return true;
        }
    }
    return false;
}

// A field of the given width: the text right-aligned, filled with spaces on the left.
std::string FieldText(const std::string& line, std::size_t at, std::size_t width) {
    const std::string field = line.substr(at, width);
    const std::size_t start = field.find_first_not_of(' ');
    return start == std::string::npos ? std::string() : field.substr(start);
}

std::string Padded(const std::string& text, std::size_t width) {
    return std::string(text.size() < width ? width - text.size() : 0, ' ') + text;
}

std::string GeneralText(double value) {
    char text[32];
    std::snprintf(text, sizeof text, "%g", value);
    return text;
}

// Checks the chart of a request whose indices are all valid; returns what is wrong, or "".
std::string ChartFault(const ChartRequest& request, const std::string& chart) {
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (at < chart.size()) {
        const std::size_t end = chart.find("\r\n", at);
        if (end == std::string::npos) return "the last line has no CR LF";
        lines.push_back(chart.substr(at, end - at));
        at = end + 2;
    }
    for (const std::string& line : lines) {
        for (const char c : line) {
            if (c < ' ' || c > '~') return "a character outside printable ASCII";
        }
    }
    const int columns = std::max(0, request.lastDistanceIndex - request.firstDistanceIndex + 1);
    const int rows = std::max(0, request.lastStopIndex - request.firstStopIndex + 1);
    if (lines.size() != static_cast<std::size_t>(4 + rows)) return "wrong number of lines";

    const std::string focal = "Focal length: ", coc = "Circle of confustion: ", mm = " mm";
    const auto numberLine = [&](const std::string& line, const std::string& head, double value) {
        return line.size() > head.size() + mm.size() && line.compare(0, head.size(), head) == 0 &&
               line.compare(line.size() - mm.size(), mm.size(), mm) == 0 &&
               MatchesPrintfRoundingTiesAway(
                   line.substr(head.size(), line.size() - head.size() - mm.size()), value, -1);
    };
    if (!numberLine(lines[0], focal, request.focalLengthMm)) return "line 1";
    if (!numberLine(lines[1], coc, request.circleOfConfusionMm)) return "line 2";
    if (!lines[2].empty()) return "line 3 is not empty";

    std::string headings;
    for (int i = request.firstDistanceIndex; i <= request.lastDistanceIndex; ++i) {
        headings += Padded(GeneralText(DistanceTable::At(i)), 9);
    }
    if (lines[3] != headings + "    hyper") return "the distance headings";

    const std::size_t width = 9 * static_cast<std::size_t>(columns) + 9;
    for (int row = 0; row < rows; ++row) {
        const std::string& line = lines[4 + static_cast<std::size_t>(row)];
        const std::string where = "row " + std::to_string(row + 1) + ": ";
        if (line.size() != width) return where + "length";
        if (line.substr(0, 3) != Padded(GeneralText(FStopTable::At(request.firstStopIndex + row)), 3)) {
            return where + "f-number";
        }
        for (int column = 0; column < columns; ++column) {
            if (!IsCellText(FieldText(line, 3 + 9 * static_cast<std::size_t>(column), 9))) {
                return where + "cell " + std::to_string(column + 1);
            }
        }
        if (!IsDistanceText(FieldText(line, width - 6, 6), 5)) return where + "hyperfocal distance";
    }
    return "";
}

double ConsumeLength(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeFloatingPointInRange<double>(0.001, 2000.0);
    const auto bits = input.ConsumeIntegral<std::uint64_t>();  // any double at all
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

std::int32_t ConsumeIndex(FuzzedDataProvider& input) {
    if (input.ConsumeBool()) return input.ConsumeIntegral<std::int32_t>();
    return input.ConsumeIntegralInRange<std::int32_t>(-2, 27);
}

void RemoveFolder() {
    std::error_code ignored;
    std::filesystem::current_path(g_folder.parent_path(), ignored);
    std::filesystem::remove_all(g_folder, ignored);
}

}  // namespace

// The engine's "open" action, replaced at link time: this definition comes first, so the
// linker takes nothing from the engine's shell_open_posix.cpp, and no viewer is ever started.
void OpenWithDefaultViewer(const char* fileName) {
    g_opens.push_back({fileName, ReadFile(fileName)});
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::string pattern = (std::filesystem::temp_directory_path() / "plenoro-chart-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    g_folder = pattern;
    std::filesystem::current_path(g_folder);
    std::atexit(RemoveFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider input(data, size);
    ChartRequest request;
    request.focalLengthMm = ConsumeLength(input);
    request.circleOfConfusionMm = ConsumeLength(input);
    request.firstDistanceIndex = ConsumeIndex(input);
    request.lastDistanceIndex = ConsumeIndex(input);
    request.firstStopIndex = ConsumeIndex(input);
    request.lastStopIndex = ConsumeIndex(input);

    std::remove(CHART_FILE_NAME);
    g_opens.clear();
    const bool valid = DistanceTable::IsValidIndex(request.firstDistanceIndex) &&
                       DistanceTable::IsValidIndex(request.lastDistanceIndex) &&
                       FStopTable::IsValidIndex(request.firstStopIndex) &&
                       FStopTable::IsValidIndex(request.lastStopIndex);
    const bool written = WriteChart(request);
    const bool exists = std::filesystem::exists(CHART_FILE_NAME);
    const std::string chart = exists ? ReadFile(CHART_FILE_NAME) : "";
    if (written != valid) Fail(request, written ? "written with an index outside its table" : "refused", chart);
    if (!valid) {
        if (exists || !g_opens.empty()) Fail(request, "a refused request wrote or opened a file", chart);
        return 0;
    }
    if (g_opens.size() != 1 || g_opens[0].fileName != CHART_FILE_NAME) {
        Fail(request, "not opened exactly once by its name", chart);
    }
    if (g_opens[0].content != chart) Fail(request, "opened before it was complete", chart);
    const std::string fault = ChartFault(request, chart);
    if (!fault.empty()) Fail(request, fault, chart);
    return 0;
}
