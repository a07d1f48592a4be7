/*
 * Tries the candidate locale names in turn, then judges success by the decimal point the C library
 * reports. The destructor sets "C" instead of the locale found at construction, so of two
 * overlapping instances the first destroyed ends the comma for both.
 */
#include "comma_locale.h"

#include <clocale>
#include <cstdlib>
#include <cstring>

CommaLocale::CommaLocale() {
#ifdef PLENORO_TEST_LOCALE_DIR
    // The German locale the build made with localedef; glibc reads LOCPATH at each setlocale.
    setenv("LOCPATH", PLENORO_TEST_LOCALE_DIR, 1);
    const char* const names[] = {"de_DE.UTF-8"};
#else
    const char* const names[] = {"German_Germany.1252", "de_DE.UTF-8", "de_DE"};
#endif
    for (const char* name : names) {
        if (std::setlocale(LC_ALL, name) != nullptr) break;
    }
    // A failed setlocale changes nothing, so if every name fails this is the earlier locale's
    // point.
    const char* point = std::localeconv()->decimal_point;
    active_ = std::strcmp(point, ",") == 0;
    if (!active_) {
        failure_ = "no locale with a decimal comma (the decimal point is \"" + std::string(point) +
                   "\")";
#ifdef PLENORO_TEST_LOCALE_DIR
        failure_ += "; the build makes de_DE.UTF-8 in " PLENORO_TEST_LOCALE_DIR
                    " with localedef, from Debian's locales package";
#endif
    }
}

CommaLocale::~CommaLocale() { std::setlocale(LC_ALL, "C"); }
