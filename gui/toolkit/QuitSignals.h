// The session's end requests (SIGTERM, SIGHUP, SIGINT) brought into the event loop.
#pragma once

#include <QObject>

#include <array>
#include <functional>
#include <signal.h>

class QSocketNotifier;

namespace trivel {

// While it lives, SIGTERM (a logout or a shutdown), SIGHUP (the terminal gone) and SIGINT
// (Ctrl+C) no longer kill the program: the handler only writes the signal's number into a pipe,
// and `onSignal` runs from the event loop that reads it, where ending the program the ordinary
// way is safe. A signal the program was started to ignore stays ignored. One at a time; the
// destructor puts the earlier actions back. Without a pipe (no descriptor left) it does nothing.
class QuitSignals : public QObject {
    Q_OBJECT
public:
    explicit QuitSignals(std::function<void(int signal)> onSignal, QObject* parent = nullptr);
    QuitSignals(const QuitSignals&) = delete;
    QuitSignals& operator=(const QuitSignals&) = delete;
    ~QuitSignals() override;

    static constexpr std::size_t SignalCount = 3;

private:
    void Drain();

    std::function<void(int)> onSignal_;
    int readEnd_ = -1;
    QSocketNotifier* notifier_ = nullptr;
    std::array<struct sigaction, SignalCount> previous_{};
};

} // namespace trivel
