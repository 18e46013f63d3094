// A finished game's score into the table, named and saved, with the player asked when a save
// fails.
#include "ScoreFlow.h"

#include "CodePage1250.h"
#include "MainWindowOwner.h"
#include "MessageBox.h"
#include "TForm4.h"

#include <cstdio>

namespace trivel {

void ScoreFlow::EnterScore(QWidget* window) {
    const GameEnd end = session_.EndGame();
    const std::uint8_t rank = end.MayEnterTable ? session_.Ubaci(std::string(), end.Points) : 0;
    if (rank == 0) {
        ShowTable(window);
        return;
    }
    // Saved at once, off this thread; a row the file cannot take yet waits in the game, shown
    // as such, and the player names it all the same.
    Save(window, IfNotSaved::WaitForNextChance);
    if (owner_.Ending()) {
        return;
    }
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
            Save(&table, IfNotSaved::WaitForNextChance);
            const ShownScores shown = session_.Shown();
            table.ShowRows(shown.Table, shown.NamedRank, shown.Pending);
        });
    const ShownScores shown = session_.Shown();
    table.ShowTable(shown.Table, shown.WaitingRank, shown.Pending);
    QObject::disconnect(saving);
}

void ScoreFlow::ShowTable(QWidget* window) {
    // A row still waiting (its save failed, or its wait for the lock was left) is tried again
    // whenever the player looks at the table, so that the name is in the file, not only at exit.
    if (session_.HasUnsavedScores()) {
        Save(window, IfNotSaved::WaitForNextChance);
        if (owner_.Ending()) {
            return;
        }
    }
    session_.RereadScores();
    const ShownScores shown = session_.Shown();
    owner_.Form4().ShowTable(shown.Table, 0, shown.Pending);
}

bool ScoreFlow::SaveAtClose(QWidget* window) {
    if (!owner_.Ending() && session_.HasUnsavedScores()) {
        // A save still running keeps the game open until it is done.
        if (saver_.Busy()) {
            return false;
        }
        // The scores that wait get one more chance, and the player's word before they go.
        Save(window, IfNotSaved::QuitWithout);
    }
    return true;
}

ScoreSaver::Outcome ScoreFlow::Save(QWidget* parent, IfNotSaved ifNotSaved) {
    const bool atClose = ifNotSaved == IfNotSaved::QuitWithout;
    for (;;) {
        const ScoreSaver::Outcome outcome = saver_.Save(parent);
        const bool left = outcome == ScoreSaver::Outcome::Left;
        if ((outcome != ScoreSaver::Outcome::Failed && !(left && atClose)) || owner_.Ending()) {
            return outcome;
        }
        // Not waiting for the lock at the close is leaving without the score, unless the player
        // says otherwise.
        const QString failure = left
                                    ? QStringLiteral("%1%2: datoteku drži zaključanu drugi program")
                                          .arg(QString::fromUtf8(ScoreNotSavedText),
                                               QString::fromStdString(session_.ScoreFilePath()))
                                    : saver_.FailureText();
        const QString what =
            failure +
            (atClose ? QStringLiteral("\nAko sada izađete iz igre, rezultat neće biti sačuvan.")
                     : QStringLiteral("\nRezultat čeka u igri i biće sačuvan kada izaberete "
                                      "„Pokušaj ponovo”, pri sledećoj promeni tabele ili na "
                                      "kraju igre."));
        if (!AskMessageBox(parent, MessageKind::Error, what, QStringLiteral("Pokušaj ponovo"),
                           atClose ? QStringLiteral("Izađi bez njega")
                                   : QStringLiteral("Kasnije"))) {
            if (atClose) {
                session_.DropUnsavedScores();
            }
            return outcome;
        }
    }
}

bool ScoreFlow::SaveAtExit() {
    if (!session_.HasUnsavedScores()) {
        return true;
    }
    // Nobody is left to type a name.
    session_.NameEveryWaitingRow(DefaultPlayerName);
    const ScoreKeeping::SaveResult result = saver_.SaveAtExit();
    if (result.Saved) {
        return true;
    }
    const std::string why = NotSavedText(result);
    for (const PendingScore& score : result.Pending) {
        std::fprintf(stderr, "trivel: %s; izgubljen je red tabele: %s, %u\n", why.c_str(),
                     Cp1250ToUtf8(score.NameCp1250).c_str(), unsigned{score.Points});
    }
    return false;
}

} // namespace trivel
