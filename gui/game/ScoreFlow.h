// The way of a score from a finished game into the table: the row entered and named, the save of
// the scores that wait with its retry question, the table shown, the saves at the close and at the
// end of the program.
#pragma once

#include "GameSession.h"
#include "ScoreSaver.h"

#include <cstdint>
#include <functional>

class QWidget;

namespace trivel {

class MainWindowOwner;

class ScoreFlow {
public:
    // Plays the scores of `session`; the score table window and whether the session is ending
    // come from `owner`.
    ScoreFlow(GameSession& session, MainWindowOwner& owner) : session_(session), owner_(owner) {}
    ScoreFlow(const ScoreFlow&) = delete;
    ScoreFlow& operator=(const ScoreFlow&) = delete;

    // A game has ended (lost, or no next title after a point): its points enter the table when
    // they may, as a row that waits for its name and is saved at once, and the table opens for
    // the name; otherwise the table is only shown. `window` carries the boxes; `after` runs once
    // the table is closed, or at once when the session ends meanwhile.
    void EnterScore(QWidget* window, std::function<void()> after);
    // Igra > Tabela: the rows still waiting are tried again, then the table as the file holds it.
    void ShowTable(QWidget* window, std::function<void()> after = {});
    // The close of the main window: true when it may close now. Otherwise (the scores that wait
    // get one more chance and the player's word before they go) false, and `closeNow` is called
    // once that is over; while a save still runs, false and nothing more.
    bool SaveAtClose(QWidget* window, std::function<void()> closeNow);

    // What the player may do when the scores that wait cannot be saved: leave them waiting for
    // the next chance, or (at the close) leave the game without them.
    enum class IfNotSaved { WaitForNextChance, QuitWithout };
    // Saves the scores that wait off the window's thread (ScoreSaver), then calls `done`. When
    // that fails the player is told why and may try again. Saved: nothing waits any more. At the
    // close, a failed save or a wait for the lock the player left asks whether to try again; a
    // player who leaves without them has them dropped.
    void Save(QWidget* parent, IfNotSaved ifNotSaved,
              std::function<void(ScoreSaver::Outcome)> done);
    // A step of the flow waits for a save's outcome, and goes on when it comes.
    bool Waiting() const { return saver_.Waiting(); }

    ScoreSaver& Saver() { return saver_; }
    // The session is ending: a save's wait ends at once, and so does every later one.
    void Interrupt() { saver_.Interrupt(); }
    // The end of the program: the scores still waiting are saved on this thread, after the
    // windows are gone; what cannot be saved is kept in the waiting file for the next start, and
    // said so on the standard error. True when nothing was lost.
    bool SaveAtExit();

private:
    // The save's outcome: done, or the player asked whether to try again.
    void AfterSave(QWidget* parent, IfNotSaved ifNotSaved, ScoreSaver::Outcome outcome,
                   std::function<void(ScoreSaver::Outcome)> done);
    // The table opened for the name of the row that waits, saved when Enter confirms it.
    void NameWaitingRow();
    // The table as the file holds it now, only shown.
    void ShowRereadTable();

    GameSession& session_;
    MainWindowOwner& owner_;
    ScoreSaver saver_{session_};
};

} // namespace trivel
