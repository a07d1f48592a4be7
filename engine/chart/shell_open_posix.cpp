// The "open" action on Linux and other POSIX desktops: xdg-open hands the file to the desktop's
// own viewer. It is started without a shell, so no character of the name is interpreted, and
// through an intermediate child that exits at once, so that nothing waits for the viewer and no
// zombie is left behind.
#include "shell_open.h"

#include <cerrno>

#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

void OpenWithDefaultViewer(const char* fileName) {
    const pid_t child = fork();
    if (child < 0) return;
    if (child == 0) {
        const pid_t opener = fork();
        if (opener == 0) {
            execlp("xdg-open", "xdg-open", fileName, static_cast<char*>(nullptr));
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        // interrupted by a signal: wait again for the intermediate child
    }
}
