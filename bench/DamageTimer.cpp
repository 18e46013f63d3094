// damage-timer: how long a window takes to show a new size, as the X server sees it: from the
// resize request to the last part of the window repainted (its X DAMAGE events), step after step
// of a corner dragged outwards at a steady pace. Usage: damage-timer WINDOW_ID [STEPS] [PACE_MS]
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

// The few calls of libXdamage used here; its headers are not needed to run the benchmark.
extern "C" {
using Damage = XID;
Bool XDamageQueryExtension(Display* display, int* eventBase, int* errorBase);
Damage XDamageCreate(Display* display, Drawable drawable, int level);
void XDamageSubtract(Display* display, Damage damage, XID repair, XID parts);
}

namespace {

using Clock = std::chrono::steady_clock;
constexpr int ReportRawRectangles = 0;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Reads the damage of the window until `until`; the time of the last.
Clock::time_point Drain(Display* display, Damage damage, int damageEvent, Clock::time_point until,
                        Clock::time_point last) {
    pollfd connection{ConnectionNumber(display), POLLIN, 0};
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == damageEvent) {
                last = Clock::now();
                XDamageSubtract(display, damage, None, None);
            }
        }
        const auto left = until - Clock::now();
        if (left <= Clock::duration::zero()) {
            return last;
        }
        poll(&connection, 1,
             static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(left).count()) +
                 1);
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: damage-timer WINDOW_ID [STEPS] [PACE_MS]\n");
        return 2;
    }
    const Window window = std::strtoul(argv[1], nullptr, 0);
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    const int pace = argc > 3 ? std::max(10, std::atoi(argv[3])) : 100;
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "damage-timer: no X display\n");
        return 1;
    }
    int eventBase = 0;
    int errorBase = 0;
    if (!XDamageQueryExtension(display, &eventBase, &errorBase)) {
        std::fprintf(stderr, "damage-timer: the X server has no DAMAGE extension\n");
        return 1;
    }
    XWindowAttributes attributes{};
    XGetWindowAttributes(display, window, &attributes);
    const Damage damage = XDamageCreate(display, window, ReportRawRectangles);
    const int damageEvent = eventBase; // XDamageNotify is the extension's first event
    // Whatever the window still paints from before is not a step's.
    Drain(display, damage, damageEvent, Clock::now() + std::chrono::milliseconds(500), {});

    std::vector<double> stepMs;
    for (int i = 1; i <= steps; ++i) {
        const auto request = Clock::now();
        XResizeWindow(display, window, static_cast<unsigned>(attributes.width + 8 * i),
                      static_cast<unsigned>(attributes.height + 8 * i * 353 / 636));
        XFlush(display);
        const auto last =
            Drain(display, damage, damageEvent, request + std::chrono::milliseconds(pace), request);
        if (last > request) {
            stepMs.push_back(Ms(last - request));
        }
    }
    if (stepMs.empty()) {
        std::fprintf(stderr, "damage-timer: the window never repainted\n");
        return 1;
    }
    std::printf("%d steps repainted   median %7.2f ms   max %7.2f ms\n",
                static_cast<int>(stepMs.size()), Median(stepMs),
                *std::max_element(stepMs.begin(), stepMs.end()));
    XCloseDisplay(display);
    return 0;
}
