// The game session without a window: the start from the data files, letters played to what the
// board and the gallows show, the end of a game in the score table, and a draw that fails.
#include "GameSession.h"
#include "MusicSetting.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include "SaveFile.h"
#include "WaitingRowsFile.h"

#include <fcntl.h>
#include <sys/file.h>

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

// STARI GRAD lies on slots 1..5 and 7..10 of the board's first row.
const TCellString StariGrad = TitleOfCaptions({"S", "T", "A", "R", "I", "|", "G", "R", "A", "D"});

std::string RecordsOf(const std::vector<TCellString>& titles) {
    std::string bytes;
    for (const TCellString& title : titles) {
        bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
    }
    return bytes;
}

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        // An empty first line turns the music off.
        WriteFile(folder_ + MusicSettingFileName, "\r\n");
    }

    SessionStart Open(const std::vector<TCellString>& titles) {
        WriteFile(folder_ + FilmFileName, RecordsOf(titles));
        return session_.Open(Folders());
    }

    DataFolders Folders() const {
        DataFolders folders;
        folders.FilmFolder = folder_;
        folders.PlayerFolder = folder_;
        folders.DefaultMusicFolder = folder_ + "Muzika/";
        return folders;
    }

    // A new game with its first title.
    void Start() {
        session_.NewGame();
        session_.NextTitle();
    }

    CurrentDirectoryGuard cwd_;
    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    GameSession session_{std::make_shared<FixedRandom>(0)};
};

using O = GuessOutcome;
using Slots = std::vector<RevealedSlot>;

struct Play {
    const char* letter;
    O outcome;
    Slots revealed; // {slot, letter index}
    int stage;
};

TEST_F(Session, LettersRevealTheirSlotsAndRaiseTheGallows) {
    const LetterIndex a = L("A"), r = L("R"), s = L("S"), t = L("T"), i = L("I"), g = L("G"),
                      d = L("D");
    struct Case {
        const char* name;
        std::uint8_t misses; // carried in from earlier titles
        std::vector<Play> plays;
    };
    const std::vector<Case> cases = {
        {"hit shows every place of its letter, a miss one more piece",
         0,
         {{"A", O::Hit, {{3, a}, {9, a}}, 0},
          {"B", O::Miss, {}, 1},
          {"A", O::AlreadyTried, {}, 1},
          {"B", O::AlreadyTried, {}, 1}}},
        {"the last hidden letter solves the title with the score notice",
         2,
         {{"S", O::Hit, {{1, s}}, 2},
          {"T", O::Hit, {{2, t}}, 2},
          {"A", O::Hit, {{3, a}, {9, a}}, 2},
          {"R", O::Hit, {{4, r}, {8, r}}, 2},
          {"I", O::Hit, {{5, i}}, 2},
          {"G", O::Hit, {{7, g}}, 2},
          {"D", O::Solved, {{10, d}}, 2}}},
        {"the tenth miss of the game shows the whole title and ends it",
         8,
         {{"A", O::Hit, {{3, a}, {9, a}}, 8},
          {"B", O::Miss, {}, 9},
          {"C",
           O::Lost,
           {{1, s}, {2, t}, {3, a}, {4, r}, {5, i}, {7, g}, {8, r}, {9, a}, {10, d}},
           10},
          {"S", O::NoGame, {}, 10}}},
    };
    ASSERT_TRUE(Open({StariGrad}).Ready());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Start();
        session_.StateForTests().Misses = c.misses;
        for (const Play& play : c.plays) {
            SCOPED_TRACE(play.letter);
            const LetterResult result = session_.PlayLetter(L(play.letter));
            EXPECT_EQ(result.Outcome, play.outcome);
            EXPECT_EQ(result.Revealed, play.revealed);
            EXPECT_EQ(result.GallowsStage, play.stage);
            EXPECT_EQ(result.ScoreNotice,
                      play.outcome == O::Solved ? "Trenutni skor: 1 poen" : std::string());
        }
    }
}

TEST_F(Session, LetterBetweenGamesChangesNothing) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    const LetterResult result = session_.PlayLetter(L("A"));
    EXPECT_EQ(result.Outcome, O::NoGame);
    EXPECT_TRUE(result.Revealed.empty());
    EXPECT_EQ(session_.State().Misses, 0);
    EXPECT_FALSE(session_.State().UsedLetters[L("A")]);
}

TEST_F(Session, NextTitleUnderlinesItsLettersAndKeepsTheGallows) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    Start();
    session_.PlayLetter(L("B"));
    const BoardLayout& layout = session_.NextTitle();
    ASSERT_EQ(layout.LetterTotal, 9);
    const std::vector<int> slots(layout.CellSlot.begin() + 1, layout.CellSlot.begin() + 10);
    EXPECT_EQ(slots, (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(session_.State().Misses, 1);
    EXPECT_FALSE(session_.State().UsedLetters[L("B")]);
    EXPECT_TRUE(session_.State().GameActive);
}

// The row waits for a name from its insertion until the name is saved; the file holds the
// empty-named row in between, an ordinary row to any reader.
TEST_F(Session, LostGameWithAGoodScoreWaitsForANameThenSavesIt) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    Start();
    session_.StateForTests().Score = 7;
    session_.StateForTests().Misses = 9;
    ASSERT_EQ(session_.PlayLetter(L("B")).Outcome, O::Lost);

    const GameEnd end = session_.EndGame();
    EXPECT_TRUE(end.MayEnterTable);
    EXPECT_EQ(end.Points, 7);
    EXPECT_EQ(session_.State().NewRank, 0);
    EXPECT_FALSE(session_.State().GameActive);

    EXPECT_EQ(session_.Ubaci("", end.Points), 1);
    EXPECT_EQ(session_.State().NewRank, 1);
    ASSERT_TRUE(session_.SaveScores().Saved);
    std::string row = ReadFile(folder_ + ScoreFileName).substr(0, 14);
    EXPECT_EQ(row[0], '\0');
    EXPECT_EQ(row.substr(12), std::string("\x07\0", 2));
    EXPECT_EQ(session_.State().NewRank, 1);

    session_.NameRow("Mila");
    EXPECT_EQ(session_.State().NewRank, 0);
    ASSERT_TRUE(session_.SaveScores().Saved);
    row = ReadFile(folder_ + ScoreFileName).substr(0, 14);
    EXPECT_EQ(row.substr(0, 5), "\x04Mila");
    EXPECT_EQ(row.substr(12), std::string("\x07\0", 2));
    EXPECT_FALSE(session_.HasUnsavedScores());
}

TEST_F(Session, ScoreThatDoesNotBeatTheLastRowWaitsForNoName) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    for (std::uint16_t score : {0, 1}) {
        Start();
        session_.StateForTests().Score = score;
        if (score == 1) {
            // Every row now holds 1 point: a tie does not enter.
            for (int row = 1; row <= ScoreRows; ++row) {
                EXPECT_EQ(session_.Ubaci("X", 1), row);
                EXPECT_TRUE(session_.SaveScores().Saved);
            }
            EXPECT_EQ(session_.Ubaci("X", 1), 0);
        }
        const GameEnd end = session_.EndGame();
        EXPECT_FALSE(end.MayEnterTable) << score;
        EXPECT_EQ(session_.State().NewRank, 0) << score;
        EXPECT_FALSE(session_.State().GameActive) << score;
        EXPECT_FALSE(session_.HasUnsavedScores()) << score;
    }
}

// The folder goes away under the game: the row cannot be saved, so it waits in the game, shown
// where it would stand, the file untouched; the next save, once the folder is back, takes it.
TEST_F(Session, FailedSaveOfTheNewRowKeepsItWaitingForTheNextSave) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    const std::string before = ReadFile(folder_ + ScoreFileName);
    Start();
    session_.StateForTests().Score = 3;
    const GameEnd end = session_.EndGame();
    ASSERT_TRUE(end.MayEnterTable);
    ASSERT_EQ(session_.Ubaci("", end.Points), 1);

    const std::string moved = dir_.Path() + "-moved";
    ASSERT_EQ(std::rename(dir_.Path().c_str(), moved.c_str()), 0);
    const ScoreKeeping::SaveResult failed = session_.SaveScores();
    session_.NameRow("Ana");
    EXPECT_FALSE(session_.SaveScores().Saved);
    ASSERT_EQ(std::rename(moved.c_str(), dir_.Path().c_str()), 0);

    EXPECT_FALSE(failed.Saved);
    EXPECT_EQ(NotSavedText(failed),
              "Rezultat nije sačuvan: " + folder_ + ScoreFileName + ": ne postoji");
    EXPECT_TRUE(session_.HasUnsavedScores());
    EXPECT_EQ(session_.Scores()[0].Points(), 0);
    EXPECT_EQ(session_.WithWaitingRows().Table[0].Points(), 3);
    EXPECT_TRUE(session_.WithWaitingRows().Pending[0]);
    EXPECT_EQ(ReadFile(folder_ + ScoreFileName), before);

    ASSERT_TRUE(session_.SaveScores().Saved);
    EXPECT_FALSE(session_.HasUnsavedScores());
    EXPECT_EQ(ReadFile(folder_ + ScoreFileName).substr(0, 4), "\x03"
                                                              "Ana");
}

// A session's end takes a running game's points above 0, with the default name, and gives a row
// waiting for its name the default name too.
TEST_F(Session, SessionEndEntersThePointsOfTheGameInProgress) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    Start();
    session_.StateForTests().Score = 4;
    session_.EndForSessionEnd(DefaultPlayerName);
    ASSERT_TRUE(session_.SaveScores().Saved);
    EXPECT_FALSE(session_.State().GameActive);
    const std::string bytes = ReadFile(folder_ + ScoreFileName);
    EXPECT_EQ(bytes.substr(0, 10), "\x09"
                                   "Bezimenko");
    EXPECT_EQ(bytes.substr(12, 2), std::string("\x04\0", 2));

    // No points, no row; a row waiting for its name is named.
    Start();
    session_.EndForSessionEnd(DefaultPlayerName);
    EXPECT_FALSE(session_.HasUnsavedScores());
    session_.Ubaci("", 2);
    session_.EndForSessionEnd(DefaultPlayerName);
    ASSERT_TRUE(session_.SaveScores().Saved);
    EXPECT_EQ(ReadFile(folder_ + ScoreFileName).substr(14, 10), "\x09"
                                                                "Bezimenko");
    EXPECT_EQ(ReadFile(folder_ + ScoreFileName).substr(26, 2), std::string("\x02\0", 2));
}

// The end of the program with the table locked by another program: one short try, then the
// scores wait in the state folder's Tabela.cekanje, and the next start puts them in the table
// once: the row saved without its name is named where it stands, the other entered.
TEST_F(Session, ExitWithTheTableLockedKeepsTheScoresForTheNextStartOnce) {
    DataFolders folders = Folders();
    folders.StateFolder = folder_;
    WriteFile(folder_ + FilmFileName, RecordsOf({StariGrad}));
    ASSERT_TRUE(session_.Open(folders).Ready());
    Start();
    session_.StateForTests().Score = 5;
    ASSERT_EQ(session_.Ubaci("", session_.EndGame().Points), 1);
    ASSERT_TRUE(session_.SaveScores().Saved); // in the file, its name still to come
    session_.NameRow("Ana");
    Start();
    session_.StateForTests().Score = 3;
    ASSERT_EQ(session_.Ubaci("Bora", session_.EndGame().Points), 2);

    const std::string table = folder_ + ScoreFileName;
    const std::string waiting = folder_ + WaitingRowsFileName;
    {
        const UniqueFd held(::open(table.c_str(), O_RDONLY | O_CLOEXEC));
        ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
        UpdateControl control;
        control.LockWait = std::chrono::milliseconds(50);
        const ExitSave exit = session_.SaveScoresAtExit(control);
        EXPECT_FALSE(exit.Saved);
        EXPECT_TRUE(exit.Kept) << exit.KeepError;
        EXPECT_EQ(exit.WaitingPath, waiting);
        EXPECT_EQ(exit.Rows.size(), 2u);
        EXPECT_FALSE(session_.HasUnsavedScores());
    }
    ASSERT_EQ(ReadWaitingRows(waiting).size(), 2u);
    EXPECT_EQ(ReadFile(table).substr(0, 1), std::string(1, '\0')); // the row still unnamed

    for (int start = 0; start < 2; ++start) {
        SCOPED_TRACE(start);
        GameSession next{std::make_shared<FixedRandom>(0)};
        ASSERT_TRUE(next.Open(folders).Ready());
        EXPECT_EQ(EntryNameCp1250(next.Scores()[0]), "Ana");
        EXPECT_EQ(next.Scores()[0].Points(), 5);
        EXPECT_EQ(EntryNameCp1250(next.Scores()[1]), "Bora");
        EXPECT_EQ(next.Scores()[1].Points(), 3);
        EXPECT_EQ(EntryNameCp1250(next.Scores()[2]), DefaultPlayerName);
        EXPECT_TRUE(ReadWaitingRows(waiting).empty());
    }
}

// Rows another game left waiting while this one runs go in with this game's next save, once.
TEST_F(Session, NextSaveMergesTheRowsAnotherGameLeftWaiting) {
    DataFolders folders = Folders();
    folders.StateFolder = folder_;
    WriteFile(folder_ + FilmFileName, RecordsOf({StariGrad}));
    ASSERT_TRUE(session_.Open(folders).Ready());
    const std::string waiting = folder_ + WaitingRowsFileName;
    LockControl control{std::chrono::milliseconds(1000)};
    AddWaitingRows(waiting, {MakeWaitingRow("Vesna", 7, NewRowMark(), 1)}, control);
    for (int save = 0; save < 2; ++save) {
        Start();
        session_.StateForTests().Score = 2;
        ASSERT_NE(session_.Ubaci("Ana", session_.EndGame().Points), 0);
        ASSERT_TRUE(session_.SaveScores().Saved);
    }
    EXPECT_EQ(EntryNameCp1250(session_.Scores()[0]), "Vesna");
    EXPECT_EQ(EntryNameCp1250(session_.Scores()[1]), "Ana");
    EXPECT_EQ(EntryNameCp1250(session_.Scores()[2]), "Ana");
    EXPECT_EQ(EntryNameCp1250(session_.Scores()[3]), DefaultPlayerName);
    EXPECT_TRUE(ReadWaitingRows(waiting).empty());
}

// Not even the waiting file can take the scores: they stay in the game, told lost at the end.
TEST_F(Session, ExitWithNeitherFileWritableKeepsTheScoresInTheGame) {
    DataFolders folders = Folders();
    folders.StateFolder = folder_ + "gone/";
    WriteFile(folder_ + FilmFileName, RecordsOf({StariGrad}));
    ASSERT_TRUE(session_.Open(folders).Ready());
    Start();
    session_.StateForTests().Score = 5;
    ASSERT_EQ(session_.Ubaci("Ana", session_.EndGame().Points), 1);
    const std::string table = folder_ + ScoreFileName;
    const UniqueFd held(::open(table.c_str(), O_RDONLY | O_CLOEXEC));
    ASSERT_EQ(::flock(held.Get(), LOCK_EX), 0);
    UpdateControl control;
    control.LockWait = std::chrono::milliseconds(50);
    const ExitSave exit = session_.SaveScoresAtExit(control);
    EXPECT_FALSE(exit.Saved);
    EXPECT_FALSE(exit.Kept);
    EXPECT_NE(exit.KeepError.find(folder_ + "gone/"), std::string::npos) << exit.KeepError;
    EXPECT_TRUE(session_.HasUnsavedScores());
}

TEST_F(Session, FailedDrawLeavesNoTitleOnTheBoardAndTheGameOver) {
    ASSERT_TRUE(Open({StariGrad}).Ready());
    Start();
    session_.PlayLetter(L("A"));
    ASSERT_EQ(::truncate((folder_ + FilmFileName).c_str(), 0), 0);

    EXPECT_THROW(session_.NextTitle(), std::exception);
    EXPECT_FALSE(session_.State().GameActive);
    EXPECT_EQ(session_.State().Layout.LetterTotal, 0);
    EXPECT_EQ(SLength(session_.State().CurrentTitle), 0);
    EXPECT_EQ(session_.PlayLetter(L("B")).Outcome, O::NoGame);
}

// Each failed start names its message and exit code, and touches none of the later files.
TEST_F(Session, StartOutcomesWithTheirMessagesAndExitCodes) {
    using Outcome = SessionStart::Outcome;
    const std::string nineteenRows(279, '\x01');
    {
        SCOPED_TRACE("no film list");
        ::unlink((folder_ + MusicSettingFileName).c_str());
        const SessionStart start = session_.Open(Folders());
        EXPECT_EQ(start.What, Outcome::FilmListMissing);
        EXPECT_EQ(start.Message, "Datoteka Filmovi.dat ne postoji!");
        EXPECT_TRUE(start.IsWarning());
        EXPECT_EQ(start.ExitCode(), 0);
        EXPECT_EQ(dir_.Names(), std::vector<std::string>{});
    }
    {
        SCOPED_TRACE("film list without a title");
        const SessionStart start = Open({});
        EXPECT_EQ(start.What, Outcome::FilmListRefused);
        EXPECT_EQ(start.Message, "Datoteka Filmovi.dat ne sadrži nijedan naslov!");
        EXPECT_FALSE(start.IsWarning());
        EXPECT_EQ(start.ExitCode(), 1);
        EXPECT_FALSE(FileExists(folder_ + ScoreFileName));
    }
    {
        SCOPED_TRACE("score table of 19 rows");
        WriteFile(folder_ + ScoreFileName, nineteenRows);
        const SessionStart start = Open({StariGrad});
        EXPECT_EQ(start.What, Outcome::ScoreTableDamaged);
        EXPECT_EQ(start.Message, "Datoteka Tabela.dat je losa!");
        EXPECT_EQ(start.ExitCode(), 0);
        EXPECT_EQ(ReadFile(folder_ + ScoreFileName), nineteenRows);
        EXPECT_FALSE(FileExists(folder_ + MusicSettingFileName));
    }
    {
        // The music is optional: the game runs without it, after a warning.
        SCOPED_TRACE("music setting that is a folder");
        ::unlink((folder_ + ScoreFileName).c_str());
        ASSERT_EQ(::mkdir((folder_ + MusicSettingFileName).c_str(), 0755), 0);
        const SessionStart start = Open({StariGrad});
        EXPECT_TRUE(start.Ready());
        EXPECT_EQ(start.MusicWarning, "Datoteka Muzika.dir ne može da se otvori: nije obična "
                                      "datoteka nego fascikla (" +
                                          folder_ + MusicSettingFileName +
                                          "). Igra ide bez muzike.");
        EXPECT_EQ(start.ExitCode(), 0);
        EXPECT_EQ(session_.MusicFolder(), "");
        ::rmdir((folder_ + MusicSettingFileName).c_str());
    }
    {
        SCOPED_TRACE("missing music folder");
        WriteFile(folder_ + MusicSettingFileName, folder_ + "no-such-folder\r\n");
        const SessionStart start = Open({StariGrad, StariGrad});
        EXPECT_TRUE(start.Ready());
        EXPECT_TRUE(start.MusicFolderMissing);
        EXPECT_EQ(start.ExitCode(), 0);
        EXPECT_EQ(session_.MusicFolder(), "");
        EXPECT_EQ(session_.Caption(), "Solvaro Trivel - 2 filmova");
        EXPECT_FALSE(session_.State().GameActive);
    }
}

// What a start says when a data file cannot be used, run in a child process, as the user nobody
// where rights matter (root ignores them), or with a full disk made by the save's test hook.
struct StartCase {
    const char* Name;
    // Makes the folder's files; `folder` ends in "/". False when this machine cannot.
    std::function<bool(const std::string& folder)> SetUp;
    bool AsNobody;
    int FullDiskErrno; // the save of a new file fails with this errno; 0 for none
    SessionStart::Outcome What;
    int ExitCode;
    const char* Message;      // "{f}" stands for the folder; the whole text, or empty
    const char* MusicWarning; // likewise
};

void PrintTo(const StartCase& c, std::ostream* out) {
    *out << c.Name;
}

std::string Expanded(std::string text, const std::string& folder) {
    for (auto at = text.find("{f}"); at != std::string::npos; at = text.find("{f}")) {
        text.replace(at, 3, folder);
    }
    return text;
}

class SessionStartCase : public ::testing::TestWithParam<StartCase> {};

// What a start in a child process reports: the outcome, the exit code, the message and the music
// warning. The child acts as nobody when `asNobody`, and the save of a new file fails with
// `fullDiskErrno` when it is not 0.
std::vector<std::string> StartInChild(const DataFolders& folders, bool asNobody,
                                      int fullDiskErrno) {
    int fds[2];
    if (::pipe(fds) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        if (asNobody && (::setgroups(0, nullptr) != 0 || ::setresgid(65534, 65534, 65534) != 0 ||
                         ::setresuid(65534, 65534, 65534) != 0)) {
            ::_exit(100);
        }
        if (fullDiskErrno != 0) {
            SetSaveHookForTests([fullDiskErrno](SaveStep step, const std::string&) {
                return step == SaveStep::TempWritten ? fullDiskErrno : 0;
            });
        }
        GameSession session;
        const SessionStart start = session.Open(folders);
        const std::string report = std::to_string(static_cast<int>(start.What)) + "\x1f" +
                                   std::to_string(start.ExitCode()) + "\x1f" + start.Message +
                                   "\x1f" + start.MusicWarning;
        const bool sent =
            ::write(fds[1], report.data(), report.size()) == static_cast<ssize_t>(report.size());
        ::_exit(sent ? 0 : 101);
    }
    ::close(fds[1]);
    std::string report;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fds[0], buffer, sizeof buffer)) > 0;) {
        report.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
        return {"the child failed: " + std::to_string(status)};
    }
    std::vector<std::string> parts;
    for (std::size_t from = 0;;) {
        const std::size_t at = report.find('\x1f', from);
        parts.push_back(report.substr(from, at - from));
        if (at == std::string::npos) {
            return parts;
        }
        from = at + 1;
    }
}

TEST_P(SessionStartCase, TellsWhatIsWrongWithTheFileInASerbianSentence) {
    const StartCase& c = GetParam();
    if (c.AsNobody && ::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as nobody";
    }
    TempFolder dir;
    const std::string folder = dir.Path() + "/";
    ::chmod(dir.Path().c_str(), 0777);
    if (!c.SetUp(folder)) {
        GTEST_SKIP() << "this machine cannot make the set-up";
    }
    DataFolders folders;
    folders.FilmFolder = folder;
    folders.PlayerFolder = folder;
    folders.DefaultMusicFolder = folder + "Muzika/";

    const std::vector<std::string> said = StartInChild(folders, c.AsNobody, c.FullDiskErrno);

    ASSERT_EQ(said.size(), 4u) << (said.empty() ? "" : said[0]);
    EXPECT_EQ(said[0], std::to_string(static_cast<int>(c.What)));
    EXPECT_EQ(said[1], std::to_string(c.ExitCode));
    EXPECT_EQ(said[2], Expanded(c.Message, folder));
    EXPECT_EQ(said[3], Expanded(c.MusicWarning, folder));
}

bool WriteTitles(const std::string& folder) {
    WriteFile(folder + FilmFileName, RecordsOf({StariGrad}));
    return true;
}

bool WriteTitlesAndTable(const std::string& folder) {
    WriteTitles(folder);
    WriteFile(folder + ScoreFileName, std::string(280, 'a'));
    return ::chmod((folder + ScoreFileName).c_str(), 0666) == 0;
}

bool WriteAll(const std::string& folder) {
    WriteTitlesAndTable(folder);
    WriteFile(folder + MusicSettingFileName, "\r\n");
    return true;
}

using Outcome = SessionStart::Outcome;

INSTANTIATE_TEST_SUITE_P(
    Files, SessionStartCase,
    ::testing::Values(
        StartCase{"FilmListMissing", [](const std::string&) { return true; }, false, 0,
                  Outcome::FilmListMissing, 0, "Datoteka Filmovi.dat ne postoji!", ""},
        // A link to nothing names no file: as missing as a missing one.
        StartCase{"FilmListALinkToNothing",
                  [](const std::string& f) {
                      return ::symlink("nema.dat", (f + FilmFileName).c_str()) == 0;
                  },
                  false, 0, Outcome::FilmListMissing, 0, "Datoteka Filmovi.dat ne postoji!", ""},
        StartCase{"FilmListNotReadable",
                  [](const std::string& f) {
                      WriteTitles(f);
                      return ::chmod((f + FilmFileName).c_str(), 0200) == 0;
                  },
                  true, 0, Outcome::FilmListRefused, 1,
                  "Datoteka Filmovi.dat ne može da se otvori: nema dozvole za pristup "
                  "({f}Filmovi.dat).",
                  ""},
        StartCase{"FilmListALoopOfLinks",
                  [](const std::string& f) {
                      return ::symlink("Filmovi.dat", (f + FilmFileName).c_str()) == 0;
                  },
                  false, 0, Outcome::FilmListRefused, 1,
                  "Datoteka Filmovi.dat ne može da se otvori: simboličke veze vode u krug (ili "
                  "ih je previše) ({f}Filmovi.dat).",
                  ""},
        StartCase{
            "FilmListAFolder",
            [](const std::string& f) { return ::mkdir((f + FilmFileName).c_str(), 0755) == 0; },
            false, 0, Outcome::FilmListRefused, 1,
            "Datoteka Filmovi.dat ne može da se pročita: nije obična datoteka nego "
            "fascikla ({f}Filmovi.dat).",
            ""},
        StartCase{"ScoreTableNotReadable",
                  [](const std::string& f) {
                      WriteTitlesAndTable(f);
                      return ::chmod((f + ScoreFileName).c_str(), 0200) == 0;
                  },
                  true, 0, Outcome::FileFailed, 1,
                  "Datoteka Tabela.dat ne može da se otvori: nema dozvole za pristup "
                  "({f}Tabela.dat).",
                  ""},
        StartCase{"ScoreTableCannotBeMadeInAFolderOfSomeoneElse",
                  [](const std::string& f) {
                      WriteTitles(f);
                      return ::chmod(f.c_str(), 0755) == 0;
                  },
                  true, 0, Outcome::FileFailed, 1,
                  "Datoteka Tabela.dat ne može da se napravi: nema dozvole za pristup "
                  "({f}Tabela.dat).",
                  ""},
        StartCase{"ScoreTableOnAFullDisk", WriteTitles, false, ENOSPC, Outcome::FileFailed, 1,
                  "Datoteka Tabela.dat ne može da se napravi: na disku nema mesta ({f}Tabela.dat).",
                  ""},
        // The music is optional: every one of these starts the game, without music.
        StartCase{"MusicSettingOnAFullDisk", WriteTitlesAndTable, false, ENOSPC, Outcome::Ready, 0,
                  "",
                  "Datoteka Muzika.dir ne može da se napravi: na disku nema mesta "
                  "({f}Muzika.dir). Igra ide bez muzike."},
        StartCase{"MusicSettingCannotBeMadeInAFolderOfSomeoneElse",
                  [](const std::string& f) {
                      WriteTitlesAndTable(f);
                      return ::chmod(f.c_str(), 0755) == 0;
                  },
                  true, 0, Outcome::Ready, 0, "",
                  "Datoteka Muzika.dir ne može da se napravi: nema dozvole za pristup "
                  "({f}Muzika.dir). Igra ide bez muzike."},
        StartCase{"MusicSettingNotReadable",
                  [](const std::string& f) {
                      WriteAll(f);
                      return ::chmod((f + MusicSettingFileName).c_str(), 0200) == 0;
                  },
                  true, 0, Outcome::Ready, 0, "",
                  "Datoteka Muzika.dir ne može da se otvori: nema dozvole za pristup "
                  "({f}Muzika.dir). Igra ide bez muzike."},
        StartCase{"EverythingInPlace", WriteAll, true, 0, Outcome::Ready, 0, "", ""}),
    [](const auto& info) { return std::string(info.param.Name); });

// The installed game's player folder below a home that is a file, or one the player may not
// write (run as nobody: root writes anywhere): a sentence that names the folder and says why,
// where once it was a bare "path: English system text".
TEST(SessionStartPlayerFolder, HomeThatIsAFileOrUnwritableIsToldInASerbianSentence) {
    struct Case {
        const char* Name;
        bool HomeIsAFile; // else a folder the player may not write
        const char* Message;
    };
    const Case cases[] = {
        {"HomeIsAFile", true,
         "Fascikla za tabelu rezultata {f}kuca/.local/share/trivel/ ne može da se napravi: nije "
         "fascikla ({f}kuca/)."},
        {"HomeIsNotWritable", false,
         "Fascikla za tabelu rezultata {f}kuca/.local/share/trivel/ ne može da se napravi: nema "
         "dozvole za pristup ({f}kuca/.local)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder dir;
        const std::string folder = dir.Path() + "/";
        ::chmod(dir.Path().c_str(), 0755);
        WriteFile(folder + FilmFileName, RecordsOf({StariGrad}));
        if (c.HomeIsAFile) {
            WriteFile(folder + "kuca", "a file, not a folder");
        } else {
            // Nobody may write it: root acts as nobody, anyone else finds it read-only.
            ASSERT_EQ(::mkdir((folder + "kuca").c_str(), 0555), 0);
        }
        DataFolders folders;
        folders.How = DataFolders::Layout::Installed;
        folders.FilmFolder = folder;
        folders.DefaultMusicFolder = folder + "Muzika/";
        folders.PlayerFolderBase = folder + "kuca/";
        folders.PlayerFolder = folder + "kuca/.local/share/trivel/";

        const std::vector<std::string> said = StartInChild(folders, ::geteuid() == 0, 0);

        ASSERT_EQ(said.size(), 4u) << (said.empty() ? "" : said[0]);
        EXPECT_EQ(said[0], std::to_string(static_cast<int>(SessionStart::Outcome::FileFailed)));
        EXPECT_EQ(said[1], "1");
        EXPECT_EQ(said[2], Expanded(c.Message, folder));
    }
}

} // namespace
