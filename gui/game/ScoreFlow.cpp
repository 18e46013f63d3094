// A finished game's score into the table, named and saved, with the player asked when a save
// fails; each step goes on when the save before it reports back.
#include "ScoreFlow.h"

#include "CodePage1250.h"
#include "MainWindowOwner.h"
#include "MessageBox.h"
#include "TForm4.h"

#include <QPointer>

#include <cstdio>
#include <string>

namespace trivel {

namespace {

// Runs the step that must follow whatever happens in between (the letter bar disabled after the
// table, even when the table could not be shown).
struct Finally {
    std::function<void()> step;
    ~Finally() {
        if (step) {
            step();
        }
    }
};

} // namespace

void ScoreFlow::EnterScore(QWidget* window, std::function<void()> after) {
    const GameEnd end = session_.EndGame();
    const std::uint8_t rank = end.MayEnterTable ? session_.Ubaci(std::string(), end.Points) : 0;
    if (rank == 0) {
        ShowTable(window, std::move(after));
        return;
    }
    // Saved at once, off this thread; a row the file cannot take yet waits in the game, shown
    // as such, and the player names it all the same.
    Save(window, IfNotSaved::WaitForNextChance,
         [this, after = std::move(after)](ScoreSaver::Outcome) {
             const Finally then{after};
             if (!owner_.Ending()) {
                 NameWaitingRow();
             }
         });
}

void ScoreFlow::NameWaitingRow() {
    // The name is saved the moment Enter confirms it, not when the window closes: a logout or a
    // crash with the table still open must not lose it. Then the window shows the table as the
    // file holds it, which other games may have changed meanwhile.
    TForm4& table = owner_.Form4();
    const QMetaObject::Connection saving = QObject::connect(
        &table, &TForm4::NameEntered, &table, [this, &table](const std::string& name) {
            session_.NameRow(name);
            if (owner_.Ending()) {
                return;
            }
            Save(&table, IfNotSaved::WaitForNextChance, [this, &table](ScoreSaver::Outcome) {
                if (owner_.Ending()) {
                    return;
                }
                const TableWithWaitingRows shown = session_.WithWaitingRows();
                table.ShowRows(shown.Table, shown.NamedRank, shown.Pending);
            });
        });
    const TableWithWaitingRows shown = session_.WithWaitingRows();
    table.ShowTable(shown.Table, shown.WaitingRank, shown.Pending);
    QObject::disconnect(saving);
}

void ScoreFlow::ShowTable(QWidget* window, std::function<void()> after) {
    // A row still waiting (its save failed, or its wait for the lock was left) is tried again
    // whenever the player looks at the table, so that the name is in the file, not only at exit.
    if (session_.HasUnsavedScores()) {
        Save(window, IfNotSaved::WaitForNextChance,
             [this, after = std::move(after)](ScoreSaver::Outcome) {
                 const Finally then{after};
                 if (!owner_.Ending()) {
                     ShowRereadTable();
                 }
             });
        return;
    }
    const Finally then{std::move(after)};
    ShowRereadTable();
}

void ScoreFlow::ShowRereadTable() {
    session_.RereadScores();
    const TableWithWaitingRows shown = session_.WithWaitingRows();
    owner_.Form4().ShowTable(shown.Table, 0, shown.Pending);
}

bool ScoreFlow::SaveAtClose(QWidget* window, std::function<void()> closeNow) {
    if (owner_.Ending() || !session_.HasUnsavedScores()) {
        return true;
    }
    // A save still running keeps the game open until it is done.
    if (saver_.Waiting() || saver_.Busy()) {
        return false;
    }
    // The scores that wait get one more chance, and the player's word before they go.
    Save(window, IfNotSaved::QuitWithout,
         [closeNow = std::move(closeNow)](ScoreSaver::Outcome) { closeNow(); });
    return false;
}

void ScoreFlow::Save(QWidget* parent, IfNotSaved ifNotSaved,
                     std::function<void(ScoreSaver::Outcome)> done) {
    saver_.Save(parent, [this, owner = QPointer<QWidget>(parent), ifNotSaved,
                         done = std::move(done)](ScoreSaver::Outcome outcome) mutable {
        AfterSave(owner, ifNotSaved, outcome, std::move(done));
    });
}

void ScoreFlow::AfterSave(QWidget* parent, IfNotSaved ifNotSaved, ScoreSaver::Outcome outcome,
                          std::function<void(ScoreSaver::Outcome)> done) {
    const bool atClose = ifNotSaved == IfNotSaved::QuitWithout;
    const bool left = outcome == ScoreSaver::Outcome::Left;
    if ((outcome != ScoreSaver::Outcome::Failed && !(left && atClose)) || owner_.Ending()) {
        done(outcome);
        return;
    }
    // Not waiting for the lock at the close is leaving without the score, unless the player
    // says otherwise.
    const QString failure = left ? QStringLiteral("%1%2: datoteku drži zaključanu drugi program")
                                       .arg(QString::fromUtf8(ScoreNotSavedText),
                                            QString::fromStdString(session_.ScoreFilePath()))
                                 : saver_.FailureText();
    // The reason ends its sentence before the next one begins.
    const bool ended = failure.endsWith(QLatin1Char('.')) || failure.endsWith(QLatin1Char('!'));
    const QString what =
        failure + (ended ? QString() : QStringLiteral(".")) +
        (atClose ? QStringLiteral("\nAko sada izađete iz igre, rezultat neće biti sačuvan.")
                 : QStringLiteral("\nRezultat čeka u igri i biće sačuvan kada izaberete "
                                  "„Pokušaj ponovo”, pri sledećoj promeni tabele ili na "
                                  "kraju igre."));
    if (!AskMessageBox(parent, MessageKind::Error, what, QStringLiteral("Pokušaj ponovo"),
                       atClose ? QStringLiteral("Izađi bez njega") : QStringLiteral("Kasnije"))) {
        // A box ended by the session's end (a logout, Ctrl+C) answers nothing: the scores stay
        // for the save at the end of the program.
        if (atClose && !owner_.Ending()) {
            session_.DropUnsavedScores();
        }
        done(outcome);
        return;
    }
    Save(parent, ifNotSaved, std::move(done));
}

bool ScoreFlow::SaveAtExit() {
    if (!session_.HasUnsavedScores()) {
        return true;
    }
    // Nobody is left to type a name.
    session_.NameEveryWaitingRow(DefaultPlayerName);
    const ExitSave result = saver_.SaveAtExit();
    if (result.Saved) {
        return true;
    }
    for (const PendingScore& score : result.Rows) {
        const std::string row =
            Cp1250ToUtf8(score.NameCp1250) + ", " + std::to_string(score.Points);
        if (result.Kept) {
            std::fprintf(stderr,
                         "trivel: %s; red tabele čeka u datoteci %s i biće upisan u tabelu pri "
                         "sledećem pokretanju igre: %s\n",
                         result.Why.c_str(), result.WaitingPath.c_str(), row.c_str());
        } else {
            std::fprintf(stderr, "trivel: %s; %s; izgubljen je red tabele: %s\n",
                         result.Why.c_str(), result.KeepError.c_str(), row.c_str());
        }
    }
    if (result.Kept) {
        return true;
    }
    return false;
}

} // namespace trivel
