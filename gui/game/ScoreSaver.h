// The save of the scores that wait, run off the window's thread so that the game never freezes
// while another program holds the table's lock.
#pragma once

#include "GameSession.h"
#include "HeldInput.h"

#include <QFutureWatcher>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <chrono>
#include <functional>
#include <memory>

class QWidget;

namespace trivel {

class ScaledMessageBox;

class ScoreSaver : public QObject {
    Q_OBJECT
public:
    explicit ScoreSaver(GameSession& session);
    ScoreSaver(const ScoreSaver&) = delete;
    ScoreSaver& operator=(const ScoreSaver&) = delete;
    // Waits for a save still running (no longer than its wait for the lock) and takes its result.
    ~ScoreSaver() override;

    enum class Outcome {
        Saved,       // the file holds every score as it should; nothing waits
        Failed,      // FailureText() says why; the scores keep waiting
        Left,        // the player chose not to wait for the lock; the scores keep waiting
        Interrupted, // the session is ending; the save goes on at the end of the program
    };

    // Saves the scores that wait, the file work on a thread of its own, and calls `done` on the
    // window thread with the outcome: at once when there is nothing to save, else when the save
    // ends, the player leaves its wait or the session ends. Meanwhile the windows repaint and
    // the session's end signals act; the player's input is held back and played after it. When
    // the save takes longer than TellAfter, a box says what it waits for and offers "Ne čekaj".
    // While one Save waits, another is not started and its `done` is never called.
    void Save(QWidget* parent, std::function<void(Outcome)> done);
    // After Failed: what was not kept, the file and the reason.
    const QString& FailureText() const { return failure_; }
    // A save of this saver is running (its result not taken yet).
    bool Busy() const;
    // A Save waits for its outcome (its `done` not called yet).
    bool Waiting() const { return static_cast<bool>(done_); }

    // Ends a Save's wait at once with Interrupted, and every later one too, and has a save still
    // waiting for the lock leave it: the session is ending, and SaveAtExit will save.
    void Interrupt();
    // The end of the program, when no window is left to keep alive: waits for a save still
    // running, takes its result, then gives the scores still waiting one short try at the table
    // on this thread (ExitLockWait at most); what it does not take goes to the waiting file.
    ExitSave SaveAtExit();

    // How long the save runs before the box tells the player; how long it waits for the lock.
    std::chrono::milliseconds TellAfter{700};
    std::chrono::milliseconds LockWait = ScoreLockWait;

private:
    struct Run;
    // Waits for a save's thread and takes its result into the session.
    void Collect();
    // The save's thread has ended.
    void SaveEnded();
    void ShowWaitBox();
    void ShowLockState();
    // Ends the wait with `outcome`: the box goes, the input held is given back, `done` is called.
    void Finish(Outcome outcome);

    GameSession& session_;
    std::shared_ptr<Run> run_;
    QFutureWatcher<void> watcher_;
    QTimer tell_;
    HeldInput held_;
    std::function<void(Outcome)> done_;
    QPointer<QWidget> parent_;
    ScoreKeeping::SaveResult last_;
    QString failure_;
    bool interrupted_ = false;
    QPointer<ScaledMessageBox> box_;
};

} // namespace trivel
