// The game session: the start from the data files, and each step of play decided without a window.
#include "GameSession.h"

#include "LetterHint.h"
#include "MusicSetting.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <variant>

namespace trivel {

namespace {

// The message for a film list that is there but cannot be played from.
std::string FilmListRefusal(const FilmListError& error) {
    using Kind = FilmListError::Kind;
    switch (error.What) {
    case Kind::NoTitle:
        return "Datoteka Filmovi.dat ne sadrži nijedan naslov!";
    case Kind::NoPlayableTitle:
        return "Datoteka Filmovi.dat nema nijedan naslov koji može da se igra!";
    case Kind::TooManyTitles:
        return "Datoteka Filmovi.dat ima više od 65535 naslova!";
    case Kind::Missing:
    case Kind::CannotOpen:
        if (error.Cause) {
            return SerbianFileSentence("Datoteka Filmovi.dat ne može da se otvori", *error.Cause);
        }
        break;
    case Kind::ReadFailed:
        if (error.Cause) {
            return SerbianFileSentence("Datoteka Filmovi.dat ne može da se pročita", *error.Cause);
        }
        break;
    }
    return error.Message;
}

// A start that stops at a failed step, with what the player is told.
SessionStart Stopped(SessionStart::Outcome what, std::string message) {
    SessionStart start;
    start.What = what;
    start.Message = std::move(message);
    return start;
}

// Whether something stands at `path` for an open to fail on, rather than nothing to make
// (a symlink to a missing file is nothing yet: its target is made).
bool Exists(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 || errno != ENOENT;
}

constexpr const char* KeptTitleGoneText =
    "Sačuvana igra ne može da se nastavi: njenog naslova više nema u datoteci Filmovi.dat. "
    "Igra je odbačena.";
constexpr const char* KeptTakenText =
    "Sačuvanu igru je u međuvremenu nastavila druga pokrenuta igra.";

std::string KeptGameRefusal(const FileError& error) {
    if (error.Path().empty()) {
        return std::string("Sačuvana igra ne može da se nastavi: ") + error.what();
    }
    return "Sačuvana igra ne može da se nastavi: " + error.Path() + ": " + SerbianReason(error) +
           ".";
}

} // namespace

GameSession::GameSession(std::shared_ptr<RandomSource> random) : random_(std::move(random)) {
    if (!random_) {
        random_ = std::make_shared<ClockRandom>();
    }
}

SessionStart GameSession::Open(const DataFolders& folders) {
    using Outcome = SessionStart::Outcome;
    // The film list first: without it nothing else is touched.
    auto opened = FilmList::Open(folders.FilmFolder + FilmFileName);
    if (auto* error = std::get_if<FilmListError>(&opened)) {
        if (error->What == FilmListError::Kind::Missing) {
            return Stopped(Outcome::FilmListMissing, FilmFileMissingText);
        }
        return Stopped(Outcome::FilmListRefused, FilmListRefusal(*error));
    }
    films_.emplace(std::move(std::get<FilmList>(opened)));

    // Without the player's folder and the score table the game cannot keep a score: each is
    // reported in a sentence that names it and says why.
    if (folders.How == DataFolders::Layout::Installed) {
        try {
            MakePlayerFolder(folders.PlayerFolder, folders.PlayerFolderBase);
        } catch (const FileError& error) {
            return Stopped(Outcome::FileFailed,
                           SerbianFileSentence("Fascikla za tabelu rezultata " +
                                                   folders.PlayerFolder + " ne može da se napravi",
                                               error));
        }
    }
    const std::string scorePath = folders.PlayerFolder + ScoreFileName;
    try {
        ScoreTable table{};
        if (LoadOrCreateScoreTable(scorePath, table) == ScoreLoadResult::WrongSize) {
            return Stopped(Outcome::ScoreTableDamaged, ScoreFileDamagedText);
        }
        scores_.emplace(scorePath, table);
    } catch (const FileError& error) {
        // Only a missing table is made: one that is there was not read.
        return Stopped(Outcome::FileFailed,
                       SerbianFileSentence(Exists(scorePath)
                                               ? "Datoteka Tabela.dat ne može da se otvori"
                                               : "Datoteka Tabela.dat ne može da se napravi",
                                           error));
    }

    // Scores an earlier run could not save go in now, once; a table locked or a waiting file
    // that cannot be read leaves them waiting for the next save or start.
    waitingPath_ =
        folders.StateFolder.empty() ? std::string() : folders.StateFolder + WaitingRowsFileName;
    stateFolder_ = folders.StateFolder;
    stateFolderBase_ = folders.StateFolderBase;
    scores_->SetWaitingPath(waitingPath_, stateFolder_, stateFolderBase_);
    if (!waitingPath_.empty()) {
        try {
            LockControl control{ExitLockWait};
            if (MergeWaitingRows(scorePath, waitingPath_, control).Entered > 0) {
                scores_->Reread();
            }
        } catch (const FileError& error) {
            std::fprintf(stderr, "trivel: %s; rezultati i dalje čekaju u datoteci %s\n",
                         error.what(), waitingPath_.c_str());
        }
    }

    // The files of play in the state folder: the titles drawn, the title of the day, the games.
    titleBag_.emplace(folders.StateFolder.empty() ? std::string()
                                                  : folders.StateFolder + TitleBagFileName,
                      folders.StateFolder, folders.StateFolderBase);
    dailyPath_ = folders.StateFolder.empty() ? std::string() : folders.StateFolder + DailyFileName;
    statisticsPath_ =
        folders.StateFolder.empty() ? std::string() : folders.StateFolder + StatisticsFileName;

    // The music is optional: a setting that cannot be made or read means a game without it.
    SessionStart start;
    const std::string musicPath = folders.PlayerFolder + MusicSettingFileName;
    try {
        const MusicSetting music =
            ReadMusicSetting(folders.PlayerFolder, folders.DefaultMusicFolder);
        start.MusicFolderMissing = music.FolderMissing;
        musicFolder_ = music.MusicFolder;
    } catch (const FileError& error) {
        musicFolder_.clear();
        start.MusicWarning =
            SerbianFileSentence(Exists(musicPath) ? "Datoteka Muzika.dir ne može da se otvori"
                                                  : "Datoteka Muzika.dir ne može da se napravi",
                                error) +
            " Igra ide bez muzike.";
    }

    keptPath_ =
        folders.StateFolder.empty() ? std::string() : folders.StateFolder + KeptGameFileName;
    ReadKeptGameAtStart(start.KeptGameMessage);

    // Idle: no game, no pending table row, an empty title, no misses and no score.
    state_ = GameState{};
    return start;
}

std::string GameSession::Caption() const {
    return std::string(BaseCaption) + (films_ ? films_->CaptionSuffix() : std::string());
}

void GameSession::ReadKeptGameAtStart(std::string& message) {
    kept_.reset();
    if (keptPath_.empty()) {
        return;
    }
    try {
        kept_ = ReadKeptGame(keptPath_);
    } catch (const FileError& error) {
        // Left as it is: the player may want to look at it; the next game kept replaces it.
        message = KeptGameRefusal(error);
        return;
    }
    if (kept_ && !FilmListHolds(kept_->Title)) {
        // Said once: the file goes with it.
        kept_.reset();
        message = KeptTitleGoneText;
        try {
            LockControl control{ExitLockWait};
            TakeKeptGame(keptPath_, control);
        } catch (const FileError& error) {
            std::fprintf(stderr, "trivel: %s\n", error.what());
        }
    }
}

bool GameSession::FilmListHolds(const TCellString& title) const {
    try {
        for (std::uint32_t t = 0; t < films_.value().MovieCount(); ++t) {
            const TCellString record = films_->ReadTitle(static_cast<std::uint16_t>(t));
            if (std::memcmp(&record, &title, sizeof(TCellString)) == 0) {
                return true;
            }
        }
    } catch (const FileError&) {
        // A list that cannot be read now: the game goes on, and a draw reports the list later.
        return true;
    }
    return false;
}

KeptGameResume GameSession::ResumeKeptGame() {
    KeptGameResume resume;
    if (!kept_) {
        return resume;
    }
    kept_.reset();
    std::optional<KeptGame> game;
    try {
        LockControl control{ExitLockWait};
        game = TakeKeptGame(keptPath_, control);
    } catch (const FileError& error) {
        resume.Message = KeptGameRefusal(error);
        return resume;
    }
    if (!game) {
        resume.Message = KeptTakenText;
        return resume;
    }
    if (!FilmListHolds(game->Title)) {
        resume.Message = KeptTitleGoneText;
        return resume;
    }
    state_ = ResumedState(*game);
    // A kept game is never the title of the day (that is not kept), and its end counts in the
    // statistics like any game's.
    daily_ = false;
    dailyHits_.clear();
    gameToCount_ = true;
    tally_.Restart();
    if (KeptGameHasPlay(*game)) {
        tally_.LetterPlayed();
    }
    int n = 0;
    for (int c = 1; c <= SLength(state_.CurrentTitle); ++c) {
        const TLetterCell& cell = state_.CurrentTitle.Cell(c);
        if (cell == GapCell) {
            continue;
        }
        ++n;
        const LetterIndex letter = SOrd(cell);
        if (state_.UsedLetters[letter]) {
            resume.Revealed.push_back(
                {state_.Layout.CellSlot[static_cast<std::size_t>(n)], letter});
        }
    }
    resume.GallowsStage = state_.Misses;
    resume.Resumed = true;
    return resume;
}

GameKeep GameSession::KeepRunningGame() {
    GameKeep keep;
    keep.Path = keptPath_;
    if (daily_) {
        // The title of the day is played once, never resumed as an ordinary game: nothing kept,
        // and an earlier kept game stays as it was.
        return keep;
    }
    if (state_.GameActive && state_.LettersLeft == 0) {
        // Left while its solved title's notice showed: the game goes on with the next title.
        try {
            NextTitle();
        } catch (const FileError& error) {
            keep.Error = error.what();
            return keep;
        }
    }
    const std::optional<KeptGame> game = KeptGameOf(state_);
    if (!game) {
        return keep;
    }
    try {
        if (keptPath_.empty()) {
            throw FileError("fascikla za sačuvanu igru ne može da se odredi");
        }
        if (!stateFolderBase_.empty()) {
            MakePlayerFolder(stateFolder_, stateFolderBase_);
        }
        LockControl control{ExitLockWait};
        WriteKeptGame(keptPath_, *game, control);
        keep.Kept = true;
        state_.GameActive = false;
        // The file carries it on: it counts when it ends after Nastavi, or is dropped by Nova.
        gameToCount_ = false;
    } catch (const FileError& error) {
        keep.Error = error.what();
    }
    return keep;
}

GameKeep GameSession::LeaveRunningGame(const std::string& nameCp1250) {
    const bool running = state_.GameActive && !daily_;
    GameKeep keep = KeepRunningGame();
    if (!keep.Kept && scores_ && running && state_.Score > 0) {
        const GameEnd end = EndGame();
        keep.PointsEntered = end.MayEnterTable && scores_->Enter(end.Points, nameCp1250) != 0;
    }
    if (!keep.Kept && running) {
        // Lost with the program: played, it counts as a game dropped does.
        CountDroppedGame();
    }
    return keep;
}

void GameSession::NewGame() {
    CountDroppedGame();
    if (kept_) {
        // Replaced by the new game: never to be resumed after it.
        kept_.reset();
        std::optional<KeptGame> dropped;
        try {
            LockControl control{ExitLockWait};
            dropped = TakeKeptGame(keptPath_, control);
        } catch (const FileError& error) {
            std::fprintf(stderr, "trivel: %s\n", error.what());
        }
        // It ends here, as if resumed and dropped; its file holds no run, so none is counted.
        // Nothing when another game took it first: that one counts it.
        if (dropped && KeptGameHasPlay(*dropped)) {
            CountGame(dropped->Score, dropped->Misses, 0);
        }
    }
    StartGameState();
}

void GameSession::StartGameState() {
    trivel::NewGame(state_);
    state_.NewRank = 0;
    tally_.Restart();
    if (titleBag_) {
        titleBag_->NewGame();
    }
    gameToCount_ = true;
    daily_ = false;
    dailyHits_.clear();
}

const BoardLayout& GameSession::NextTitle() {
    TCellString title;
    try {
        title = titleBag_ ? titleBag_->Draw(films_.value(), *random_)
                          : films_.value().DrawTitle(*random_);
    } catch (...) {
        // No title to play: the previous title may not stay on the board.
        AbandonTitle(state_);
        throw;
    }
    StartTitle(state_, title);
    tally_.TitleStarted();
    return state_.Layout;
}

LetterResult GameSession::PlayLetter(LetterIndex letter) {
    LetterResult result;
    const std::uint8_t missesBefore = state_.Misses;
    result.Outcome = Guess(state_, letter);
    result.GallowsStage = state_.Misses;
    if (state_.Misses != missesBefore) {
        tally_.Missed();
    }
    if (result.Outcome == GuessOutcome::Solved) {
        tally_.TitleSolved();
    }
    if (result.Outcome != GuessOutcome::NoGame && result.Outcome != GuessOutcome::AlreadyTried) {
        tally_.LetterPlayed();
    }
    if (daily_ && result.Outcome != GuessOutcome::NoGame &&
        result.Outcome != GuessOutcome::AlreadyTried) {
        dailyHits_.push_back(result.Outcome == GuessOutcome::Hit ||
                             result.Outcome == GuessOutcome::Solved);
    }
    if (result.Outcome == GuessOutcome::NoGame || result.Outcome == GuessOutcome::AlreadyTried) {
        return result;
    }
    // Every cell holding the letter shows it; after the tenth miss every cell of the title does.
    const bool wholeTitle = state_.Misses == MaxMisses;
    int n = 0;
    const int length = SLength(state_.CurrentTitle);
    for (int c = 1; c <= length; ++c) {
        const TLetterCell& cell = state_.CurrentTitle.Cell(c);
        if (cell == GapCell) {
            continue;
        }
        ++n;
        const LetterIndex index = SOrd(cell);
        if (index == letter || wholeTitle) {
            result.Revealed.push_back({state_.Layout.CellSlot[static_cast<std::size_t>(n)], index});
        }
    }
    if (result.Outcome == GuessOutcome::Solved) {
        result.ScoreNotice = ScoreText(state_.Score);
    }
    return result;
}

void GameSession::CountDroppedGame() {
    const bool played = gameToCount_ && tally_.AnyLetterPlayed();
    gameToCount_ = false;
    if (played) {
        CountGame(state_.Score, state_.Misses, tally_.CleanRun());
    }
}

void GameSession::CountGame(std::uint16_t solved, std::uint8_t misses, std::uint16_t cleanRun) {
    if (statisticsPath_.empty()) {
        return;
    }
    PlayedGame game;
    game.EndedAt = NowSeconds();
    game.Solved = solved;
    game.Misses = misses;
    game.CleanRun = cleanRun;
    // The statistics are the player's pleasure, not the game's: a file that cannot take the line
    // is said on stderr and the game goes on.
    try {
        if (!stateFolderBase_.empty()) {
            MakePlayerFolder(stateFolder_, stateFolderBase_);
        }
        LockControl control{StatisticsLockWait};
        AddPlayedGame(statisticsPath_, game, control);
    } catch (const FileError& error) {
        std::fprintf(stderr, "trivel: %s; igra nije upisana u statistiku\n", error.what());
    }
}

bool GameSession::DailyPlayed(const CalendarDay& today) const {
    if (dailyPath_.empty()) {
        return false;
    }
    try {
        return LastDailyDay(dailyPath_) == today;
    } catch (const FileError&) {
        return false;
    }
}

bool GameSession::StartDaily(const CalendarDay& today) {
    if (DailyPlayed(today)) {
        return false;
    }
    const TCellString title = DailyTitle(films_.value(), today, FilmListHash(*films_));
    CountDroppedGame();
    StartGameState();
    gameToCount_ = false;
    daily_ = true;
    dailyDay_ = today;
    StartTitle(state_, title);
    tally_.TitleStarted();
    if (!dailyPath_.empty()) {
        try {
            if (!stateFolderBase_.empty()) {
                MakePlayerFolder(stateFolder_, stateFolderBase_);
            }
            LockControl control{StatisticsLockWait};
            MarkDailyPlayed(dailyPath_, today, control);
        } catch (const FileError& error) {
            std::fprintf(stderr, "trivel: %s\n", error.what());
        }
    }
    return true;
}

std::string GameSession::EndDaily() {
    state_.GameActive = false;
    return ShareLine(dailyDay_, state_.LettersLeft == 0, state_.Misses, dailyHits_);
}

RevealResult GameSession::RevealLetter() {
    RevealResult reveal;
    const std::optional<LetterIndex> letter = HintLetter(state_);
    if (!letter) {
        reveal.Result.GallowsStage = state_.Misses;
        return reveal;
    }
    // The miss is paid before the letter is played, so the letter's own result is never a loss.
    ++state_.Misses;
    tally_.Missed();
    reveal.Letter = *letter;
    reveal.Result = PlayLetter(*letter);
    if (daily_ && !dailyHits_.empty()) {
        dailyHits_.back() = false; // paid for with a miss
    }
    return reveal;
}

GameEnd GameSession::EndGame() {
    state_.GameActive = false;
    state_.NewRank = 0;
    if (gameToCount_) {
        gameToCount_ = false;
        CountGame(state_.Score, state_.Misses, tally_.CleanRun());
    }
    return {state_.Score, scores_.value().RankOf(state_.Score) != 0};
}

std::uint8_t GameSession::Ubaci(const std::string& nameCp1250, std::uint16_t points) {
    ScoreKeeping& scores = scores_.value();
    const std::uint8_t rank = scores.Enter(points, nameCp1250);
    state_.NewRank = scores.WithWaitingRows().WaitingRank;
    return rank;
}

void GameSession::NameRow(const std::string& nameCp1250) {
    state_.NewRank = 0;
    scores_.value().NameWaiting(nameCp1250);
}

void GameSession::NameEveryWaitingRow(const std::string& nameCp1250) {
    state_.NewRank = 0;
    scores_.value().NameEveryWaiting(nameCp1250);
}

void GameSession::EndForSessionEnd(const std::string& nameCp1250) {
    if (!scores_) {
        return;
    }
    const GameKeep keep = LeaveRunningGame(nameCp1250);
    if (!keep.Kept && !keep.Error.empty()) {
        std::fprintf(stderr, "trivel: igra u toku nije sačuvana: %s%s\n", keep.Error.c_str(),
                     keep.PointsEntered ? "; njeni poeni ulaze u tabelu" : "");
    }
    NameEveryWaitingRow(nameCp1250);
}

ScoreKeeping::SaveResult GameSession::SaveScores(UpdateControl* control) {
    ScoreKeeping::SaveResult result = scores_.value().Save(control);
    state_.NewRank = scores_->WithWaitingRows().WaitingRank;
    return result;
}

ExitSave GameSession::SaveScoresAtExit(UpdateControl& control) {
    ExitSave exit;
    exit.WaitingPath = waitingPath_;
    if (!HasUnsavedScores()) {
        exit.Saved = true;
        return exit;
    }
    const ScoreKeeping::SaveResult result = SaveScores(&control);
    if (result.Saved) {
        exit.Saved = true;
        return exit;
    }
    exit.Why = NotSavedText(result);
    std::vector<WaitingRow> rows;
    for (const PendingScore& score : scores_->Pending()) {
        exit.Rows.push_back(score);
        rows.push_back(MakeWaitingRow(score.Named ? score.NameCp1250 : DefaultPlayerName,
                                      score.Points, score.Mark, score.EarnedAt, score.EqualAbove));
    }
    try {
        if (waitingPath_.empty()) {
            throw FileError("fascikla za rezultate koji čekaju ne može da se odredi");
        }
        if (!stateFolderBase_.empty()) {
            MakePlayerFolder(stateFolder_, stateFolderBase_);
        }
        LockControl waiting{control.LockWait};
        AddWaitingRows(waitingPath_, rows, waiting);
        exit.Kept = true;
        scores_->ForgetPending();
    } catch (const FileError& error) {
        exit.KeepError = error.what();
    }
    return exit;
}

void GameSession::ApplyScoreSave(const ScoreKeeping::SaveResult& result) {
    scores_.value().ApplySave(result);
    state_.NewRank = scores_->WithWaitingRows().WaitingRank;
}

} // namespace trivel
