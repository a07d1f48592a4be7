// GoogleTest's place for a platform's own pieces, taken before its own header of the same name
// in the Windows build tree.
//
// GoogleTest's Notification, a one-shot signal between threads, is built on std::mutex and
// std::condition_variable, which the Win32 thread model's run-time library lacks before GCC 13.
// Only GoogleTest's helper for starting threads uses it, and no test here starts a thread; this
// one waits on an atomic flag instead.
#ifndef PLENORO_GTEST_CUSTOM_PORT_H
#define PLENORO_GTEST_CUSTOM_PORT_H

#include <atomic>

#if defined(__MINGW32__) && !defined(_GLIBCXX_HAS_GTHREADS)
#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

class Notification {
public:
    Notification() = default;
    Notification(const Notification&) = delete;
    Notification& operator=(const Notification&) = delete;

    void Notify() { notified_.store(true, std::memory_order_release); }

    void WaitForNotification() {
        while (!notified_.load(std::memory_order_acquire)) {
        }
    }

private:
    std::atomic<bool> notified_{false};
};

}  // namespace internal
}  // namespace testing
#endif

#endif
