// TextToDouble against glibc's strtod in the "C" locale (this program never changes its locale).
// Where the two differ, the exact reading decides: glibc 2.36 itself mis-rounds some hexadecimal
// subnormals, so a difference is a fault of ours only when our result is not the exact one.
#include "exact.h"
#include "text_to_double.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

bool SameResult(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) {  // payloads aside: both not a number, same sign
        return std::isnan(a) && std::isnan(b) && std::signbit(a) == std::signbit(b);
    }
    return std::memcmp(&a, &b, sizeof a) == 0;
}

[[noreturn]] void Fail(const std::string& text, double ours, double theirs, const std::string& expected) {
    std::fprintf(stderr, "TextToDouble(\"%s\") = %a, strtod gives %a; the exact reading: %s\n",
                 text.c_str(), ours, theirs, expected.c_str());
    std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    // The arbiter itself on a case where glibc is wrong: it must take ours and refuse glibc's.
    const char* const text = "0x238E08b749eebBp-1076";
    std::string expected;
    if (!IsCorrectReading(text, 0x0.8e3822dd27bafp-1022, &expected) ||
        IsCorrectReading(text, 0x0.8e3822dd27baep-1022, &expected)) {
        std::fprintf(stderr, "the exact reading of \"%s\" is wrong\n", text);
        std::abort();
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // strtod reads up to the first NUL; ours gets every byte, and a NUL ends its number too.
    const std::string text(reinterpret_cast<const char*>(data), size);
    const double ours = TextToDouble(text);
    const double theirs = std::strtod(text.c_str(), nullptr);
    if (SameResult(ours, theirs)) return 0;
    std::string expected;
    if (!IsCorrectReading(text.c_str(), ours, &expected)) Fail(text, ours, theirs, expected);
    return 0;
}
