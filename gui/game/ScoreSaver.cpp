// The scores' save on a thread of its own, with the window thread's events running meanwhile.
#include "ScoreSaver.h"

#include "Forms.h"
#include "ScriptText.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <atomic>

namespace trivel {

namespace {

// How often the window thread looks whether the save is done: short enough that the game goes on
// at once, long enough to cost nothing.
constexpr int PollMilliseconds = 10;

QString WaitText(const std::string& path, bool lockBusy, std::chrono::milliseconds lockWait) {
    const QString file = QString::fromStdString(path);
    if (lockBusy) {
        return ShownMessage(
            QStringLiteral(
                "Datoteku %1 drži zaključanu drugi program, pa rezultat još nije sačuvan. "
                "Igra čeka da je pusti, najduže %2 sekundi.\n"
                "Ako ne želite da čekate, rezultat čeka u igri i biće sačuvan pri sledećoj "
                "promeni tabele ili na kraju igre.")
                .arg(file)
                .arg(lockWait.count() / 1000));
    }
    return ShownMessage(
        QStringLiteral("Rezultat se čuva u datoteci %1, a to traje duže nego obično.\n"
                       "Ako ne želite da čekate, rezultat čeka u igri i biće sačuvan pri "
                       "sledećoj promeni tabele ili na kraju igre.")
            .arg(file));
}

} // namespace

struct ScoreSaver::Run {
    ScoreKeeping::SaveJob Job;
    UpdateControl Control;
    ScoreKeeping::SaveResult Result;
    std::atomic<bool> Done{false};
    bool Taken = false;
};

ScoreSaver::~ScoreSaver() {
    if (thread_.joinable()) {
        thread_.join();
    }
}

bool ScoreSaver::Finished() const {
    return run_ == nullptr || run_->Done.load(std::memory_order_acquire);
}

void ScoreSaver::Collect() {
    if (thread_.joinable()) {
        thread_.join();
    }
    if (run_ != nullptr && !run_->Taken) {
        run_->Taken = true;
        last_ = run_->Result;
        session_.ApplyScoreSave(last_);
    }
}

void ScoreSaver::Interrupt() {
    interrupted_ = true;
    if (loop_ != nullptr) {
        loop_->quit();
    }
    if (box_ != nullptr) {
        box_->done(0);
    }
}

ScoreSaver::Outcome ScoreSaver::Save(QWidget* parent) {
    Collect();
    if (interrupted_) {
        return Outcome::Interrupted;
    }
    if (!session_.HasUnsavedScores()) {
        return Outcome::Saved;
    }
    run_ = std::make_shared<Run>();
    run_->Job = session_.PrepareScoreSave();
    run_->Control.LockWait = LockWait;
    thread_ = std::thread([run = run_] {
        run->Result = ScoreKeeping::RunSave(run->Job, &run->Control);
        run->Done.store(true, std::memory_order_release);
    });

    // First a short wait that holds input back, so that a save that takes its usual moment
    // changes nothing the player sees; the windows still repaint and signals still act.
    QTimer poll;
    poll.setInterval(PollMilliseconds);
    {
        QEventLoop loop;
        loop_ = &loop;
        bool quitHere = false;
        QElapsedTimer since;
        since.start();
        QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
            if (Finished() || interrupted_ || since.elapsed() >= TellAfter.count()) {
                quitHere = true;
                loop.quit();
            }
        });
        poll.start();
        loop.exec(QEventLoop::ExcludeUserInputEvents);
        poll.stop();
        poll.disconnect();
        if (!quitHere) {
            // The application is ending its event loops.
            interrupted_ = true;
        }
    }

    // A long one says what it waits for and can be left for the next chance.
    bool left = false;
    if (!Finished() && !interrupted_) {
        QMessageBox box(QMessageBox::Information, Shown("Čuvanje rezultata"),
                        WaitText(run_->Job.Path, run_->Control.LockBusy, LockWait),
                        QMessageBox::NoButton, parent);
        box.setObjectName(QStringLiteral("ScoreSaveWait"));
        QPushButton* leave = box.addButton(Shown("Ne čekaj"), QMessageBox::RejectRole);
        box.setEscapeButton(leave);
        box_ = &box;
        QObject::connect(&poll, &QTimer::timeout, &box, [&] {
            if (Finished() || interrupted_) {
                box.done(0);
                return;
            }
            box.setText(WaitText(run_->Job.Path, run_->Control.LockBusy, LockWait));
        });
        poll.start();
        ExecOverOwner(box, OwnerWindow(parent));
        poll.stop();
        left = !Finished() && !interrupted_;
    }

    if (!Finished()) {
        // Its result is taken by the next save or at the end of the program.
        if (left) {
            run_->Control.Leave = true;
            return Outcome::Left;
        }
        return Outcome::Interrupted;
    }
    Collect();
    if (last_.Saved) {
        return Outcome::Saved;
    }
    if (last_.Left) {
        return Outcome::Left;
    }
    failure_ = QString::fromStdString(NotSavedText(last_));
    return Outcome::Failed;
}

ScoreKeeping::SaveResult ScoreSaver::SaveAtExit() {
    Collect();
    UpdateControl control;
    control.LockWait = LockWait;
    return session_.SaveScores(&control);
}

} // namespace trivel
