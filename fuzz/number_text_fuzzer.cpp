// The number text against glibc's snprintf: "%g" and "%.Nf" for N = 0 to 20, and the fast
// "%.Nf" writer of the chart cells where it applies. glibc rounds an exact tie to even; ours
// rounds it away from zero, on purpose. So every difference must be an exact tie (checked in
// big integers), and our text must then be the tie's other neighbour, farther from zero.
#include "exact.h"
#include "number_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int MAX_DECIMALS = 20;
constexpr int GENERAL = -1;  // "%g" instead of "%.Nf"

std::string OurText(double value, int decimals) {
    return decimals == GENERAL ? FormatGeneral(value) : FormatFixed(value, decimals);
}

[[noreturn]] void Fail(const char* what, double value, int decimals, const std::string& ours,
                       const std::string& theirs) {
    std::fprintf(stderr, "%s: %a with %s%d: ours \"%s\", snprintf \"%s\"\n", what, value,
                 decimals == GENERAL ? "%g" : "%.Nf, N = ", decimals == GENERAL ? 6 : decimals,
                 ours.c_str(), theirs.c_str());
    std::abort();
}

void Check(double value, int decimals) {
    const std::string ours = OurText(value, decimals);
    if (!MatchesPrintfRoundingTiesAway(ours, value, decimals)) {
        Fail(IsExactTie(value, decimals) ? "a tie not rounded away from zero" : "different text, not at a tie",
             value, decimals, ours, PrintfText(value, decimals));
    }
    // The appending forms add to what is there; the fast writer gives the same text.
    std::string appended = "x";
    if (decimals == GENERAL) {
        AppendGeneral(appended, value);
    } else {
        AppendFixed(appended, value, decimals);
    }
    if (appended != "x" + ours) Fail("appended text differs", value, decimals, appended, ours);
    if (decimals >= 0 && decimals <= SMALL_FIXED_MAX_DECIMALS &&
        !(std::fabs(value) >= 0x1p53)) {
        char text[SMALL_FIXED_TEXT_MAX];
        const std::string fast(text, WriteSmallFixed(text, value, decimals));
        if (fast != ours) Fail("fast writer differs", value, decimals, fast, ours);
    }
}

}  // namespace

// Input: 8 bytes, a double's bit pattern (any: subnormals, infinities, NaNs); a ninth byte
// chooses the format ("%g" or "%.Nf", N = 0 to 20); a tenth byte, if present, also makes a value
// with few significant bits (the low 53 bits of the first 8 bytes scaled by a small power of
// two), where exact ties are common.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::uint64_t bits = 0;
    std::memcpy(&bits, data, size < sizeof bits ? size : sizeof bits);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    const int decimals = size > 8 ? data[8] % (MAX_DECIMALS + 2) - 1 : GENERAL;
    Check(value, decimals);
    if (size > 9) {
        const auto mantissa = static_cast<std::int64_t>(bits & ((std::uint64_t{1} << 53) - 1));
        const int shift = (data[9] & 0x7f) % 80 - 8;
        const double sign = (data[9] & 0x80) != 0 ? -1.0 : 1.0;
        Check(sign * std::ldexp(static_cast<double>(mantissa), -shift), decimals);
    }
    return 0;
}
