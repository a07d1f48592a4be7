// The web page's calls into the engine, natively: the same glue functions that the page calls in
// WebAssembly, timed the same way, so that bench/web_bench.py can set one against the other.
// Prints the time of one plenoro_make_chart call in the fastest round and in the median round,
// in microseconds.
//
//   web_engine_bench FOCAL_LENGTHS DISTANCES F_STOPS FORMAT ROUNDS CALLS_PER_ROUND
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

extern "C" {
char* plenoro_input(std::size_t size);
void plenoro_clear_options(int command);
int plenoro_set_option(int command, std::size_t nameLength);
std::int32_t plenoro_make_chart();
}

namespace {

// An option by the command line's name: the name, then the text, in the input buffer.
void SetOption(const char* name, const char* text) {
    const std::size_t nameSize = std::strlen(name);
    const std::size_t size = std::strlen(text);
    char* const buffer = plenoro_input(nameSize + size);
    std::memcpy(buffer, name, nameSize);
    std::memcpy(buffer + nameSize, text, size);
    plenoro_set_option(0, nameSize);  // the chart's
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) {
        std::fprintf(stderr, "usage: web_engine_bench FOCAL_LENGTHS DISTANCES F_STOPS FORMAT ROUNDS CALLS\n");
        return 2;
    }
    plenoro_clear_options(0);
    SetOption("focal-length", argv[1]);
    SetOption("distances", argv[2]);
    SetOption("f-stops", argv[3]);
    SetOption("format", argv[4]);
    const int rounds = std::atoi(argv[5]);
    const int calls = std::atoi(argv[6]);
    std::int64_t bytes = 0;
    for (int call = 0; call < calls; ++call) bytes += plenoro_make_chart();  // warm, as the page's
    std::vector<double> perCall;
    for (int round = 0; round < rounds; ++round) {
        const auto start = std::chrono::steady_clock::now();
        for (int call = 0; call < calls; ++call) bytes += plenoro_make_chart();
        const std::chrono::duration<double, std::micro> spent = std::chrono::steady_clock::now() - start;
        perCall.push_back(spent.count() / calls);
    }
    if (bytes <= 0) {
        std::fprintf(stderr, "web_engine_bench: the options were refused\n");
        return 1;
    }
    std::sort(perCall.begin(), perCall.end());
    std::printf("%.3f %.3f\n", perCall.front(), perCall[perCall.size() / 2]);
    return 0;
}
