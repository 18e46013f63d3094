// One game session without any window: the film list, the game state, the score table and the
// random draws, and what each step of play asks the window to show.
#pragma once

#include "DailyTitle.h"
#include "DataFolders.h"
#include "FilmList.h"
#include "GameRules.h"
#include "KeptGame.h"
#include "PlayStatistics.h"
#include "Random.h"
#include "ScoreKeeping.h"
#include "TitleBag.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trivel {

// The main window's caption before the film list extends it.
inline constexpr const char* BaseCaption = "Solvaro Trivel";
inline constexpr const char* FilmFileMissingText = "Datoteka Filmovi.dat ne postoji!";

// How opening the three data files went, and what the player must be told.
struct SessionStart {
    enum class Outcome {
        Ready,             // films, score table and music setting are read: the game can run
        FilmListMissing,   // warning FilmFileMissingText; nothing else was touched
        FilmListRefused,   // error box with Message: the list cannot be played from
        ScoreTableDamaged, // warning ScoreFileDamagedText; the file is left as it is
        FileFailed,        // error box with Message: the player's folder or the score table
                           // cannot be made or read
    };
    Outcome What = Outcome::Ready;
    // The message box's text (UTF-8) for every outcome but Ready.
    std::string Message;
    // Ready, but the music folder does not exist: error box MusicFolderMissingText, no music.
    bool MusicFolderMissing = false;
    // Ready, but Muzika.dir could not be made or read: a warning box with this text (UTF-8), no
    // music. Empty when there is nothing to say.
    std::string MusicWarning;
    // Ready, but the kept game cannot go on (its file damaged, or its title gone from the film
    // list, the file then removed): a warning box with this text (UTF-8). Empty when there is
    // nothing to say.
    std::string KeptGameMessage;

    bool Ready() const { return What == Outcome::Ready; }
    // A warning box (true) or an error box (false) for the failed outcomes.
    bool IsWarning() const {
        return What == Outcome::FilmListMissing || What == Outcome::ScoreTableDamaged;
    }
    // The program's exit code when the start failed: 0 after the two warnings, 1 after an error.
    int ExitCode() const { return Ready() || IsWarning() ? 0 : 1; }
};

// One board slot (1..48) that shows a letter (1..30).
struct RevealedSlot {
    std::uint8_t Slot = 0;
    LetterIndex Letter = 0;
    friend bool operator==(const RevealedSlot&, const RevealedSlot&) = default;
};

// What one letter did, as the window shows it.
struct LetterResult {
    GuessOutcome Outcome = GuessOutcome::NoGame;
    // The slots that now show their letter: those holding the letter, or after the tenth miss
    // every letter of the title. Empty for NoGame, AlreadyTried and a miss before the tenth.
    std::vector<RevealedSlot> Revealed;
    // Misses of the game so far (0..10): the gallows shows this many pieces.
    int GallowsStage = 0;
    // The score notice's text after a solved title, else empty.
    std::string ScoreNotice;
};

// What Igra > Nastavi brought back, as the window shows it.
struct KeptGameResume {
    bool Resumed = false;
    // Not resumed: why, for a warning box (UTF-8); empty when there was no kept game.
    std::string Message;
    // The slots showing the letters found so far, and the misses of the game.
    std::vector<RevealedSlot> Revealed;
    int GallowsStage = 0;
};

// How the end of the program left the game in progress.
struct GameKeep {
    // In the kept game's file, for Igra > Nastavi at the next start.
    bool Kept = false;
    // Not kept (Error says why): its points entered the table instead.
    bool PointsEntered = false;
    std::string Error;
    std::string Path;
};

// What Otkrij slovo did: the letter it showed (0 for none) and what that letter did.
struct RevealResult {
    LetterIndex Letter = 0;
    LetterResult Result;
};

// The end of a game as the score table takes it.
struct GameEnd {
    std::uint16_t Points = 0;
    // The points beat rank 20 of the table as this game last saw it. Other games only put better
    // rows in, so points that do not beat it beat no newer table either; points that do are
    // ranked again by Ubaci against the table the file holds then.
    bool MayEnterTable = false;
};

// How the end of the program left the scores that waited.
struct ExitSave {
    // In the table, or nothing waited.
    bool Saved = false;
    // Not in the table, but in the waiting file (WaitingPath) for the next start.
    bool Kept = false;
    // Why the table did not take them (NotSavedText), and why not even the waiting file did.
    std::string Why;
    std::string KeepError;
    std::string WaitingPath;
    // The scores kept or lost.
    std::vector<PendingScore> Rows;
};

class GameSession {
    // The play beyond one game (private): the titles drawn, the title of the day, the statistics.
    // The titles drawn already, so that none comes twice before the list has been played through.
    std::optional<TitleBagFile> titleBag_;
    std::string statisticsPath_;
    std::string dailyPath_;
    bool daily_ = false;
    CalendarDay dailyDay_;
    // Each letter of the title of the day in order: a hit (true) or a miss or a revealed letter.
    std::vector<bool> dailyHits_;
    GameTally tally_;
    // A game began with NewGame and has not ended: its end is one line of the statistics.
    bool gameToCount_ = false;
    // Adds a game that ends to the statistics file.
    void CountGame(std::uint16_t solved, std::uint8_t misses, std::uint16_t cleanRun);
    // The running game is dropped before its end (Nova, the title of the day, a keep that failed
    // at exit): it counts with its points when a letter of it was played (docs/play-state.md).
    void CountDroppedGame();
    // A game starts: no misses, no score, no row waiting. A kept game is left as it is: only Nova
    // replaces it, never the title of the day.
    void StartGameState();

public:
    // The draws of titles; empty: a generator seeded from the clock.
    explicit GameSession(std::shared_ptr<RandomSource> random = {});

    // The start: the film list, then the player's folder of an installed game and the score table
    // (created with the default rows when missing), then the music setting (created when
    // missing). A step that fails stops the start: the files of the later steps are not touched.
    SessionStart Open(const DataFolders& folders);

    // The caption of the main window: BaseCaption with the film list's update note and count.
    std::string Caption() const;
    // The music folder the setting names, ending in "/"; empty for no music.
    const std::string& MusicFolder() const { return musicFolder_; }
    // The score table file of this run (Tabela.dat in the player's folder); empty before Open.
    std::string ScoreFilePath() const { return scores_ ? scores_->Path() : std::string(); }

    const GameState& State() const { return state_; }
    const ScoreTable& Scores() const { return scores_->Table(); }
    // The score table as the file holds it now, for Igra > Tabela: another game of the player may
    // have entered rows since. Scores() when the file cannot be read.
    const ScoreTable& RereadScores() { return scores_.value().Reread(); }

    // Igra > Nova: no misses, no score, no title and no row waiting for a name; a kept game is
    // dropped and its file removed. NextTitle then draws the first title. The game dropped, the
    // running one or the kept one, counts in the statistics when a letter of it was played.
    void NewGame();

    // Draws the next title and starts it (no title again before every title of the list has come:
    // TitleBagFile); answers its layout, whose first LetterTotal slots are
    // the places to underline. When no title can be drawn the game is over with an empty board
    // (AbandonTitle) and the FileError is thrown on.
    const BoardLayout& NextTitle();

    // One letter (1..30) played, whether or not a game is running.
    LetterResult PlayLetter(LetterIndex letter);

    // The statistics file of this run (Statistika.igara in the state folder); empty before Open
    // and without a state folder. EndGame adds the game's line to it.
    const std::string& StatisticsFilePath() const { return statisticsPath_; }
    // Waits at most `wait` for the saves of the bag of titles drawn (on a thread of their own)
    // to be done; true when none waits. The end of the session waits for them by itself.
    bool FlushTitleBag(std::chrono::milliseconds wait) {
        return !titleBag_ || titleBag_->Flush(wait);
    }

    // Otkrij slovo: the hidden letter HintLetter chooses is played at the price of one miss, first
    // counted, so the gallows grows by a piece; a hit or the solved title as any letter's. Refused
    // (letter 0, NoGame) when HintAllowed is false: a hint never costs the game.
    RevealResult RevealLetter();

    // Naslov dana: whether the title of `today` was started already (the file of the state folder
    // says so; never without a state folder).
    bool DailyPlayed(const CalendarDay& today) const;
    // A new game of the title of `today` alone (DailyTitle), with ten misses of its own; never
    // counted in the statistics nor offered to the score table. Remembered as played at once, so
    // that a second try the same day is refused (false). Throws FileError when no title can be
    // read.
    bool StartDaily(const CalendarDay& today);
    // A game of the title of the day runs, or has just ended (until NewGame).
    bool Daily() const { return daily_; }
    // The title of the day was solved or lost: no letter plays any more. Answers the share line.
    std::string EndDaily();

    // The end of a lost game, or of one whose next title could not be drawn: no title is being
    // guessed any more, no row waits for a name yet, and the score's points are offered.
    GameEnd EndGame();

    // Enters a lost game's points as a score that waits for its name, shown at the rank the
    // points take in the table as last read, with the scores that wait (State().NewRank, until
    // NameRow). Nothing is written yet: SaveScores does. Answers that rank, 0 when the points do
    // not enter (nothing waits).
    std::uint8_t Ubaci(const std::string& nameCp1250, std::uint16_t points);

    // The name typed for the row waiting for one (at most 10 characters are kept); nothing is
    // written yet: SaveScores does. No row waits for a name afterwards.
    void NameRow(const std::string& nameCp1250);

    // Every score still waiting for a name gets `nameCp1250` (nobody is left to type one).
    void NameEveryWaitingRow(const std::string& nameCp1250);

    // The session ends (a logout, Ctrl+C): a game in progress is kept for the next start (when it
    // cannot be, its points above 0 enter the table), and every score still waiting for a name
    // gets `nameCp1250`. Then SaveScores.
    void EndForSessionEnd(const std::string& nameCp1250);

    // The scores that wait, saved into the table the file holds now (ScoreKeeping::Save). A
    // score that cannot be saved keeps waiting: the result says why.
    ScoreKeeping::SaveResult SaveScores(UpdateControl* control = nullptr);
    // The same in three steps, so that the file work can run on another thread.
    ScoreKeeping::SaveJob PrepareScoreSave() const { return scores_.value().PrepareSave(); }
    void ApplyScoreSave(const ScoreKeeping::SaveResult& result);
    // The end of the program: one try at the table (a lock wait of `control`), and what it does
    // not take goes to the waiting file of the state folder (made when missing), merged into the
    // table at the next start. The session keeps no score waiting afterwards unless both failed.
    ExitSave SaveScoresAtExit(UpdateControl& control);
    // The waiting file of this run (Tabela.cekanje in the state folder); empty before Open.
    const std::string& WaitingFilePath() const { return waitingPath_; }
    bool HasUnsavedScores() const { return scores_ && scores_->HasPending(); }
    // The table as last read, with the scores that wait shown where they would stand.
    TableWithWaitingRows WithWaitingRows() const { return scores_.value().WithWaitingRows(); }
    // Forgets the scores that wait (the player leaves without them, told so).
    void DropUnsavedScores() { scores_.value().DropPending(); }

    // --- the game kept for the next start (Igra.nastavak in the state folder) ------------------

    // A kept game was found at the start and has not been taken since.
    bool HasKeptGame() const { return kept_.has_value(); }
    // Its points; 0 without one.
    std::uint16_t KeptGamePoints() const { return kept_ ? kept_->Score : 0; }
    // The kept game's file of this run; empty before Open or without a state folder.
    const std::string& KeptGamePath() const { return keptPath_; }
    // Igra > Nastavi: the kept game taken out of its file (removed, so that it is never resumed
    // twice) and played on exactly where it was left. Not resumed when another game took it
    // first, its file cannot be read or its title is no longer in the film list (Message).
    KeptGameResume ResumeKeptGame();
    // The game in progress, if any, kept in the state folder (made when missing) for the next
    // start; it is then no longer running here.
    GameKeep KeepRunningGame();
    // The program ends during a game: kept (KeepRunningGame); when it cannot be, its points
    // above 0 enter the table with `nameCp1250`, so that the end never loses them.
    GameKeep LeaveRunningGame(const std::string& nameCp1250);

    // For tests only: the state, to start from a given score or number of misses.
    GameState& StateForTests() { return state_; }

private:
    // The film list holds this record, byte for byte (a list that cannot be read is taken to).
    bool FilmListHolds(const TCellString& title) const;
    // Reads the kept game at the start: `message` says why one cannot go on.
    void ReadKeptGameAtStart(std::string& message);

    std::shared_ptr<RandomSource> random_;
    std::optional<FilmList> films_;
    std::optional<ScoreKeeping> scores_;
    std::string musicFolder_;
    std::string waitingPath_;
    std::string stateFolder_, stateFolderBase_;
    std::string keptPath_;
    std::optional<KeptGame> kept_;
    GameState state_;
};

} // namespace trivel
