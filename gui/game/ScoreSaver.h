// The save of the scores that wait, run off the window's thread so that the game never freezes
// while another program holds the table's lock.
#pragma once

#include "GameSession.h"

#include <QPointer>
#include <QString>
#include <chrono>
#include <memory>
#include <thread>

class QEventLoop;
class QMessageBox;
class QWidget;

namespace trivel {

class ScoreSaver {
public:
    explicit ScoreSaver(GameSession& session) : session_(session) {}
    ScoreSaver(const ScoreSaver&) = delete;
    ScoreSaver& operator=(const ScoreSaver&) = delete;
    // Waits for a save still running (no longer than its wait for the lock) and takes its result.
    ~ScoreSaver();

    enum class Outcome {
        Saved,       // the file holds every score as it should; nothing waits
        Failed,      // FailureText() says why; the scores keep waiting
        Left,        // the player chose not to wait for the lock; the scores keep waiting
        Interrupted, // the session is ending; the save goes on at the end of the program
    };

    // Saves the scores that wait, the file work on a thread of its own. Meanwhile the window
    // thread runs its events, so the windows repaint and the session's end signals act at once;
    // input is held back for a moment (TellAfter), and then a box says what the save waits for
    // and offers "Ne čekaj".
    Outcome Save(QWidget* parent);
    // After Failed: what was not kept, the file and the reason.
    const QString& FailureText() const { return failure_; }
    // A save of this saver is running (its result not taken yet).
    bool Busy() const { return thread_.joinable() && !Finished(); }

    // Ends a Save's wait at once with Interrupted, and every later one too: the session is
    // ending, and SaveAtExit will save.
    void Interrupt();
    // The end of the program, when no window is left to keep alive: waits for a save still
    // running, takes its result, then saves the scores still waiting on this thread.
    ScoreKeeping::SaveResult SaveAtExit();

    // How long the save runs before the box tells the player; how long it waits for the lock.
    std::chrono::milliseconds TellAfter{700};
    std::chrono::milliseconds LockWait = ScoreLockWait;

private:
    struct Run;
    bool Finished() const;
    // Joins a save's thread and takes its result into the session.
    void Collect();

    GameSession& session_;
    std::shared_ptr<Run> run_;
    std::thread thread_;
    ScoreKeeping::SaveResult last_;
    QString failure_;
    bool interrupted_ = false;
    QPointer<QEventLoop> loop_;
    QPointer<QMessageBox> box_;
};

} // namespace trivel
