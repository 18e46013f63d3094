// bench-scale: the cost of showing the game larger. Under an X server with a window manager it
// times single resize steps of a corner drag (each a resize and a full repaint, the pictures drawn
// again at the new size), going full screen and coming back, and reads the resident memory at
// the design size and at full screen. Usage: bench-scale PROGRAM_FOLDER [STEPS]
#include "ProgramWindows.h"
#include "TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QScreen>
#include <QTest>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

// This process's resident memory in MB, from the kernel's own count.
double ResidentMb() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmRSS:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        status.ignore(4096, '\n');
    }
    return 0;
}

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n == 0 ? 0 : (n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2);
}

// Waits until the window has the size the window manager gave it, then paints it at once.
double Settle(trivel::TForm1& form, QElapsedTimer& clock, bool fullScreen) {
    const QSize screen = form.screen()->geometry().size();
    for (int wait = 0; wait < 400; ++wait) {
        QApplication::processEvents();
        if (!fullScreen || form.size() == screen) {
            break;
        }
        QTest::qWait(1);
    }
    form.repaint();
    QApplication::processEvents();
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

} // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: bench-scale PROGRAM_FOLDER [STEPS]\n");
        return 2;
    }
    const int steps = argc > 2 ? std::max(1, std::atoi(argv[2])) : 60;
    std::string folder = argv[1];
    if (folder.back() != '/') {
        folder += '/';
    }
    trivel::ProgramWindows windows(trivel::ProgramWindows::Options{folder, {}, {}});
    if (!windows.Create()) {
        return 1;
    }
    trivel::TForm1& form = windows.Form1();
    if (!QTest::qWaitForWindowExposed(&form)) {
        std::fprintf(stderr, "bench-scale: the window never showed\n");
        return 1;
    }
    // A game under way, so that the board holds letters too.
    form.Nova1Click();
    for (const trivel::LetterIndex vowel : {1, 9, 13, 21}) { // A E I O
        form.DugmeClick(vowel);
    }
    QElapsedTimer clock;
    clock.start();
    Settle(form, clock, false);
    QTest::qWait(200);
    const double designMb = ResidentMb();

    // A corner dragged outwards 8 pixels at a time, each step a new factor.
    const QSize start = form.size();
    std::vector<double> stepMs;
    for (int i = 1; i <= steps; ++i) {
        clock.restart();
        form.resize(start + QSize(8 * i, 8 * i * 353 / 636));
        stepMs.push_back(Settle(form, clock, false));
    }
    // The same sizes again: every picture is in the cache for the last few factors only.
    form.resize(start);
    Settle(form, clock, false);

    clock.restart();
    form.CeoEkran1Click(true);
    const double fullScreenMs = Settle(form, clock, true);
    QTest::qWait(200);
    const double fullMb = ResidentMb();
    const QSize fullSize = form.size();
    const double factor = form.Scale();
    clock.restart();
    form.CeoEkran1Click(false);
    const double backMs = Settle(form, clock, false);
    clock.restart();
    form.CeoEkran1Click(true);
    const double againMs = Settle(form, clock, true);

    std::printf("resize step (drag, %d steps)   median %7.2f ms   max %7.2f ms\n", steps,
                Median(stepMs), *std::max_element(stepMs.begin(), stepMs.end()));
    std::printf("full screen %dx%d (factor %.3f)   %7.2f ms first, %7.2f ms again\n",
                fullSize.width(), fullSize.height(), factor, fullScreenMs, againMs);
    std::printf("back from full screen           %7.2f ms\n", backMs);
    std::printf("resident at design size %6.1f MB, at full screen %6.1f MB (+%.1f MB)\n", designMb,
                fullMb, fullMb - designMb);
    windows.Form1().CloseWithoutAsking();
    return 0;
}
