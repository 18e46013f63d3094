// The scores' save on a thread of its own, its outcome reported back to the window thread.
#include "ScoreSaver.h"

#include "Plural.h"

#include "ErrorGuard.h"
#include "Forms.h"
#include "ScaledMessageBox.h"
#include "ScriptText.h"
#include "TextScale.h"

#include <QMessageBox>
#include <QMetaObject>
#include <QPushButton>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace trivel {

namespace {

// Seconds as the wait counts them: "najduže 1 sekundu", "2 sekunde", "5 sekundi".
constexpr NounForms SecondForms{"sekundu", "sekunde", "sekundi"};

QString WaitText(const std::string& path, bool lockBusy, std::chrono::milliseconds lockWait) {
    const QString file = QString::fromStdString(path);
    if (lockBusy) {
        return ShownMessage(
            QStringLiteral(
                "Datoteku %1 drži zaključanu drugi program, pa rezultat još nije sačuvan. "
                "Igra čeka da je pusti, najduže %2.\n"
                "Ako ne želite da čekate, rezultat čeka u igri i biće sačuvan pri sledećoj "
                "promeni tabele ili na kraju igre.")
                .arg(file)
                .arg(QString::fromStdString(Counted(
                    static_cast<unsigned long long>(lockWait.count() / 1000), SecondForms))));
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
    QFuture<void> Work;
    bool Taken = false;
};

ScoreSaver::ScoreSaver(GameSession& session) : session_(session) {
    tell_.setSingleShot(true);
    connect(&tell_, &QTimer::timeout, this, &ScoreSaver::ShowWaitBox);
    connect(&watcher_, &QFutureWatcher<void>::finished, this, &ScoreSaver::SaveEnded);
}

ScoreSaver::~ScoreSaver() {
    watcher_.disconnect(this);
    if (run_ != nullptr) {
        run_->Work.waitForFinished();
    }
    held_.Release();
}

bool ScoreSaver::Busy() const {
    return run_ != nullptr && !run_->Taken && !run_->Work.isFinished();
}

void ScoreSaver::Collect() {
    if (run_ == nullptr || run_->Taken) {
        return;
    }
    run_->Work.waitForFinished();
    run_->Taken = true;
    last_ = run_->Result;
    session_.ApplyScoreSave(last_);
}

void ScoreSaver::Interrupt() {
    interrupted_ = true;
    // A save still waiting for the lock leaves it now: the end of the program saves again with
    // one wait of its own, so that the end never waits twice.
    if (run_ != nullptr && !run_->Taken) {
        run_->Control.Leave = true;
    }
    if (Waiting()) {
        Finish(Outcome::Interrupted);
    }
}

void ScoreSaver::Save(QWidget* parent, std::function<void(Outcome)> done) {
    if (Waiting()) {
        // One wait at a time: the one running answers.
        return;
    }
    // A save whose wait was left goes on until its lock wait ends; its result comes first.
    Collect();
    if (interrupted_) {
        done(Outcome::Interrupted);
        return;
    }
    if (!session_.HasUnsavedScores()) {
        done(Outcome::Saved);
        return;
    }
    auto run = std::make_shared<Run>();
    run->Job = session_.PrepareScoreSave();
    run_ = std::move(run);
    done_ = std::move(done);
    parent_ = parent;
    run_->Control.LockWait = LockWait;
    // The worker tells the window thread when the lock is found busy or let go; the box shows it.
    run_->Control.LockBusyChanged = [this] {
        QMetaObject::invokeMethod(this, &ScoreSaver::ShowLockState, Qt::QueuedConnection);
    };
    run_->Work = QtConcurrent::run(
        [run = run_.get()] { run->Result = ScoreKeeping::RunSave(run->Job, &run->Control); });
    watcher_.setFuture(run_->Work);
    // First a short while that holds input back, so that a save that takes its usual moment
    // changes nothing the player sees; a long one then says what it waits for.
    held_.Hold();
    tell_.start(TellAfter);
}

void ScoreSaver::ShowWaitBox() {
    if (!Waiting() || box_ != nullptr) {
        return;
    }
    // As large as the game it waits over.
    auto* box =
        new ScaledMessageBox(QMessageBox::Information, Shown("Čuvanje rezultata"),
                             WaitText(run_->Job.Path, run_->Control.LockBusy, LockWait),
                             QMessageBox::NoButton, parent_, WindowScale(OwnerWindow(parent_)));
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setObjectName(QStringLiteral("ScoreSaveWait"));
    QPushButton* leave = box->addButton(Shown("Ne čekaj"), QMessageBox::RejectRole);
    box->setEscapeButton(leave);
    box->setWindowModality(Qt::WindowModal);
    box_ = box;
    held_.LetThrough(box);
    // Leaving the wait: its result is taken by the next save or at the end of the program.
    connect(box, &QDialog::finished, this, [this] {
        box_ = nullptr;
        if (Waiting() && run_ != nullptr && !run_->Work.isFinished()) {
            run_->Control.Leave = true;
            Finish(Outcome::Left);
        }
    });
    TieToOwner(box, OwnerWindow(parent_));
    box->open();
}

void ScoreSaver::ShowLockState() {
    if (box_ != nullptr && run_ != nullptr) {
        box_->SetText(WaitText(run_->Job.Path, run_->Control.LockBusy, LockWait));
    }
}

void ScoreSaver::SaveEnded() {
    if (!Waiting()) {
        return;
    }
    Collect();
    if (last_.Saved) {
        Finish(Outcome::Saved);
    } else if (last_.Left) {
        Finish(Outcome::Left);
    } else {
        failure_ = QString::fromStdString(NotSavedText(last_));
        Finish(Outcome::Failed);
    }
}

void ScoreSaver::Finish(Outcome outcome) {
    tell_.stop();
    if (box_ != nullptr) {
        QMessageBox* box = box_;
        box_ = nullptr;
        box->disconnect(this);
        box->close();
    }
    held_.Release();
    auto done = std::move(done_);
    done_ = nullptr;
    if (done) {
        // Called from the event loop: whatever goes wrong after is reported, not let through.
        Guarded([&] { done(outcome); });
    }
}

ExitSave ScoreSaver::SaveAtExit() {
    Collect();
    UpdateControl control;
    // Once, and briefly: a logout must not wait on another program's lock.
    control.LockWait = std::min(LockWait, ExitLockWait);
    return session_.SaveScoresAtExit(control);
}

} // namespace trivel
