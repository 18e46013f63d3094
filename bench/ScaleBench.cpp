// bench-scale: the cost of showing the game larger. Under an X server with a window manager it
// times single resize steps of a corner drag (each a resize and a full repaint; the pictures,
// scaled during the drag, are drawn again once it pauses), going full screen and coming back, and
// reads the resident memory at the design size and at full screen; then the same drag of a bare Qt
// window of the same size. Usage: bench-scale PROGRAM_FOLDER [STEPS]
#include "ProgramWindows.h"
#include "TForm1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFrame>
#include <QMainWindow>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fstream>
#include <memory>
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
double Settle(QWidget& form, QElapsedTimer& clock, bool fullScreen) {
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

// The yardstick: a bare Qt window of the game's size (BareWindow.cpp) with a navy client area
// that follows the window, whose menu bar and letter bar stay as they are.
std::unique_ptr<QMainWindow> BareWindow() {
    auto window = std::make_unique<QMainWindow>();
    QMenu* igra = window->menuBar()->addMenu(QStringLiteral("&Igra"));
    igra->addAction(QStringLiteral("&Nova"));
    igra->addAction(QStringLiteral("&Tabela"));
    igra->addSeparator();
    igra->addAction(QStringLiteral("&Kraj"));
    window->menuBar()->addAction(QStringLiteral("&O programu"));
    auto* client = new QWidget(window.get());
    client->setMinimumSize(636, 353);
    QPalette palette = client->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0x80));
    client->setPalette(palette);
    client->setAutoFillBackground(true);
    auto* panel = new QFrame(client);
    panel->setGeometry(0, 0, 636, 27);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setAutoFillBackground(true);
    for (int i = 0; i < 30; ++i) {
        auto* button = new QToolButton(panel);
        button->setGeometry(21 * i + 3, 3, 21, 21);
        button->setText(QString(QChar(u'A' + i % 26)));
        button->setAutoRaise(true);
    }
    window->setCentralWidget(client);
    return window;
}

// The processor time of this thread in ms: on a busy machine the wall time of a step measures the
// other programs as much as this one.
double ThreadCpuMs() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

struct DragTimes {
    std::vector<double> wallMs;
    std::vector<double> cpuMs;
};

// A corner dragged outwards 8 pixels at a time from `start`; the time of each step.
DragTimes Drag(QWidget& window, QSize start, int steps) {
    QElapsedTimer clock;
    DragTimes times;
    for (int i = 1; i <= steps; ++i) {
        const double cpu = ThreadCpuMs();
        clock.restart();
        window.resize(start + QSize(8 * i, 8 * i * 353 / 636));
        times.wallMs.push_back(Settle(window, clock, false));
        times.cpuMs.push_back(ThreadCpuMs() - cpu);
    }
    return times;
}

void PrintDrag(const char* what, const DragTimes& times, const DragTimes* yardstick) {
    const auto worst = [](const std::vector<double>& v) {
        return *std::max_element(v.begin(), v.end());
    };
    std::printf("%-30s wall median %7.2f ms max %7.2f ms   cpu median %6.2f ms max %6.2f ms", what,
                Median(times.wallMs), worst(times.wallMs), Median(times.cpuMs), worst(times.cpuMs));
    if (yardstick != nullptr) {
        std::printf("   (%.2fx wall, %.2fx cpu of the bare window)",
                    Median(times.wallMs) / Median(yardstick->wallMs),
                    Median(times.cpuMs) / Median(yardstick->cpuMs));
    }
    std::printf("\n");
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
    const DragTimes game = Drag(form, start, steps);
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

    // The same drag of a bare window of the same size, shown where the game was.
    const QPoint place = form.pos();
    windows.Form1().CloseWithoutAsking();
    QApplication::processEvents();
    std::unique_ptr<QMainWindow> bare = BareWindow();
    bare->resize(start);
    bare->move(place);
    bare->show();
    if (!QTest::qWaitForWindowExposed(bare.get())) {
        std::fprintf(stderr, "bench-scale: the bare window never showed\n");
        return 1;
    }
    const DragTimes bareTimes = Drag(*bare, start, steps);
    PrintDrag("bare window drag step", bareTimes, nullptr);
    PrintDrag("game drag step", game, &bareTimes);
    std::printf("full screen %dx%d (factor %.3f)   %7.2f ms first, %7.2f ms again\n",
                fullSize.width(), fullSize.height(), factor, fullScreenMs, againMs);
    std::printf("back from full screen           %7.2f ms\n", backMs);
    std::printf("resident at design size %6.1f MB, at full screen %6.1f MB (+%.1f MB)\n", designMb,
                fullMb, fullMb - designMb);
    return 0;
}
