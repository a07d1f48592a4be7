// What happens to an exception that nothing catches: the run-time library calls this handler,
// which tells what was thrown on the standard error stream and aborts.
//
// It stands in for the library's own handler of the same name, which writes the same lines with
// the exception's type demangled into C++ source form and, for that one line that a windowed
// program shows nobody, links a whole C++ name demangler and a printf into the executable (a
// fifth of it). This one names the type as the compiler encodes it ("St9bad_alloc" for
// std::bad_alloc); c++filt turns that back into source form.
#include <cstdio>
#include <cstdlib>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace __gnu_cxx {

void __verbose_terminate_handler() {
    static bool terminating = false;
    if (terminating) {
        std::fputs("terminate called recursively\n", stderr);
        std::abort();
    }
    terminating = true;

    const std::type_info* type = abi::__cxa_current_exception_type();
    if (type == nullptr) {
        std::fputs("terminate called without an active exception\n", stderr);
        std::abort();
    }
    const char* name = type->name();
    if (*name == '*') ++name;  // the mark of a type local to its translation unit
    std::fputs("terminate called after throwing an instance of '", stderr);
    std::fputs(name, stderr);
    std::fputs("'\n", stderr);
    try {
        throw;
    } catch (const std::exception& exception) {
        std::fputs("  what():  ", stderr);
        std::fputs(exception.what(), stderr);
        std::fputs("\n", stderr);
    } catch (...) {
    }
    std::abort();
}

}  // namespace __gnu_cxx
