// The self-pipe between the signal handler and the event loop.
#include "QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <stdexcept>
#include <string>
#include <unistd.h>

namespace trivel {

namespace {

constexpr std::array<int, QuitSignals::SignalCount> EndSignals = {SIGTERM, SIGHUP, SIGINT};

// The pipe's write end, for the handler; -1 when no QuitSignals lives.
volatile std::sig_atomic_t writeEnd = -1;

// Only async-signal-safe work: one byte into a non-blocking pipe. A full pipe already holds a
// request, so a lost byte loses nothing.
extern "C" void WriteSignal(int signal) {
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signal);
    [[maybe_unused]] const ssize_t written = ::write(writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

QuitSignals::QuitSignals(std::function<void(int)> onSignal, QObject* parent)
    : QObject(parent), onSignal_(std::move(onSignal)) {
    if (writeEnd != -1) {
        throw std::logic_error("only one QuitSignals at a time");
    }
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
        // Out of descriptors at the start: the game still runs, only a signal ends it at once.
        std::fprintf(stderr, "trivel: cannot make the signal pipe: %s\n", std::strerror(errno));
        return;
    }
    readEnd_ = ends[0];
    writeEnd = ends[1];
    notifier_ = new QSocketNotifier(readEnd_, QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::Drain);

    struct sigaction action {};
    action.sa_handler = WriteSignal;
    sigemptyset(&action.sa_mask);
    // A signal arriving in the middle of a read or write of a data file must not fail it.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < EndSignals.size(); ++i) {
        ::sigaction(EndSignals[i], nullptr, &previous_[i]);
        // A signal the program was started to ignore (nohup, a background job) stays ignored.
        if (previous_[i].sa_handler != SIG_IGN) {
            ::sigaction(EndSignals[i], &action, nullptr);
        }
    }
}

QuitSignals::~QuitSignals() {
    if (readEnd_ == -1) {
        return;
    }
    for (std::size_t i = 0; i < EndSignals.size(); ++i) {
        ::sigaction(EndSignals[i], &previous_[i], nullptr);
    }
    const int pipeWrite = writeEnd;
    writeEnd = -1;
    ::close(pipeWrite);
    ::close(readEnd_);
}

void QuitSignals::Drain() {
    unsigned char bytes[16];
    ssize_t got = 0;
    int last = 0;
    while ((got = ::read(readEnd_, bytes, sizeof bytes)) > 0) {
        last = bytes[got - 1];
    }
    if (last != 0 && onSignal_) {
        onSignal_(last);
    }
}

} // namespace trivel
