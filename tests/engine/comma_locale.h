// A process locale whose decimal separator is a comma, for the tests that show the engine's
// number texts do not follow the process locale.
#pragma once

#include <string>

// Switches the whole process (setlocale) to a locale with a decimal comma while it lives, and
// back to "C" afterwards. Natively the build makes that locale itself from Debian's locale
// sources, so it exists on every machine that builds the tests; the Windows runtime has its own.
class CommaLocale {
public:
    CommaLocale();
    ~CommaLocale();
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    // Whether the process now reads and writes numbers with a decimal comma.
    bool active() const { return active_; }
    // Why it is not, for the test's failure message.
    const std::string& failure() const { return failure_; }

private:
    bool active_ = false;
    std::string failure_;
};
