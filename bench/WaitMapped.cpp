// Starts a program and reports how long until its first top-level window is mapped on the X
// display, and its resident memory one second later.
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

// Reads the child's resident memory in kB from the kernel's status file; -1 when no VmRSS line is
// found, as for a process already gone.
long ResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            // The number starts after the six characters of "VmRSS:"; strtol skips the blanks
            // before it.
            return std::strtol(line.c_str() + 6, nullptr, 10);
        }
    }
    return -1;
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: wait-mapped PROGRAM [ARGS...]\n");
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "wait-mapped: cannot open the X display\n");
        return 2;
    }
    const Window root = DefaultRootWindow(display);
    // Map events of every top-level window arrive as the root's substructure events.
    XSelectInput(display, root, SubstructureNotifyMask);
    // The selection must reach the server before the child starts, or an early map could be
    // missed.
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        // execv takes the path as given, without searching PATH.
        execv(argv[1], argv + 1);
        std::perror("wait-mapped: exec");
        _exit(127);
    }
    for (;;) {
        XEvent event;
        XNextEvent(display, &event);
        // Override-redirect windows such as menus and tooltips are not counted.
        if (event.type == MapNotify && !event.xmap.override_redirect) {
            break;
        }
    }
    const auto mapped = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const long rss = ResidentKb(child);
    kill(child, SIGTERM);
    waitpid(child, nullptr, 0);
    XCloseDisplay(display);

    const double ms = std::chrono::duration<double, std::milli>(mapped - start).count();
    // Prints the milliseconds to the map and the kB, -1 if unread.
    std::printf("%.1f %ld\n", ms, rss);
    return 0;
}
