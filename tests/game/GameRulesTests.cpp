// The game's rules without a window: one letter's outcome, and the score table kept equal on disk.
#include "FileError.h"
#include "GameRules.h"
#include "SaveFile.h"
#include "ScoreKeeping.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

struct Step {
    const char* letter;
    GuessOutcome expected;
};

struct Title {
    std::vector<std::string> letters;
    std::vector<Step> steps;
};

struct OutcomeCase {
    const char* name;
    std::uint8_t misses; // carried in from earlier titles of the game
    std::uint16_t score;
    std::vector<Title> titles;
    std::uint8_t endMisses;
    std::uint8_t endLettersLeft;
    std::uint16_t endScore;
    bool endActive;
};

using O = GuessOutcome;
const std::vector<std::string> Njega = {"NJ", "E", "G", "A"};

TEST(Guess, OutcomesOfOneLetter) {
    const std::vector<OutcomeCase> cases = {
        {"hit", 0, 0, {{Njega, {{"E", O::Hit}}}}, 0, 3, 0, true},
        {"repeated letter",
         0,
         0,
         {{Njega, {{"E", O::Hit}, {"E", O::AlreadyTried}, {"B", O::Miss}, {"B", O::AlreadyTried}}}},
         1,
         3,
         0,
         true},
        {"miss", 2, 0, {{Njega, {{"B", O::Miss}}}}, 3, 4, 0, true},
        {"N is not NJ",
         0,
         0,
         {{Njega, {{"N", O::Miss}, {"J", O::Miss}, {"NJ", O::Hit}}}},
         2,
         3,
         0,
         true},
        {"last letter solves",
         0,
         4,
         {{Njega, {{"NJ", O::Hit}, {"E", O::Hit}, {"G", O::Hit}, {"A", O::Solved}}}},
         0,
         0,
         5,
         true},
        {"a repeated letter counts once",
         0,
         0,
         {{{"A", "N", "A", "|", "A"}, {{"A", O::Hit}, {"N", O::Solved}}}},
         0,
         0,
         1,
         true},
        {"tenth miss across two titles",
         0,
         0,
         {{{"A"},
           {{"B", O::Miss},
            {"C", O::Miss},
            {"D", O::Miss},
            {"E", O::Miss},
            {"F", O::Miss},
            {"G", O::Miss},
            {"H", O::Miss},
            {"I", O::Miss},
            {"J", O::Miss},
            {"A", O::Solved}}},
          {Njega, {{"E", O::Hit}, {"B", O::Lost}, {"C", O::NoGame}, {"A", O::NoGame}}}},
         10,
         3,
         1,
         false},
        {"title without letters: a miss, then solved",
         3,
         0,
         {{{}, {{"K", O::Solved}}}},
         4,
         0,
         1,
         true},
        {"tenth miss on a title without letters loses",
         9,
         2,
         {{{}, {{"K", O::Lost}}}},
         10,
         0,
         2,
         false},
        {"score stops at the top", 0, 65535, {{{"A"}, {{"A", O::Solved}}}}, 0, 0, 65535, true},
    };
    for (const OutcomeCase& c : cases) {
        SCOPED_TRACE(c.name);
        GameState state;
        NewGame(state);
        state.Misses = c.misses;
        state.Score = c.score;
        for (const Title& title : c.titles) {
            StartTitle(state, TitleOfCaptions(title.letters));
            for (const Step& step : title.steps) {
                SCOPED_TRACE(step.letter);
                EXPECT_EQ(Guess(state, L(step.letter)), step.expected);
            }
        }
        EXPECT_EQ(state.Misses, c.endMisses);
        EXPECT_EQ(state.LettersLeft, c.endLettersLeft);
        EXPECT_EQ(state.Score, c.endScore);
        EXPECT_EQ(state.GameActive, c.endActive);
    }
}

TEST(Guess, NothingHappensWithoutAGame) {
    GameState state;
    EXPECT_EQ(Guess(state, L("A")), GuessOutcome::NoGame);
    EXPECT_FALSE(state.UsedLetters[L("A")]);
    EXPECT_EQ(state.Misses, 0);
}

TEST(Guess, NewTitleClearsTriedLettersButKeepsMissesAndScore) {
    GameState state;
    NewGame(state);
    StartTitle(state, TitleOfCaptions({"A"}));
    EXPECT_EQ(Guess(state, L("B")), GuessOutcome::Miss);
    EXPECT_EQ(Guess(state, L("A")), GuessOutcome::Solved);
    StartTitle(state, TitleOfCaptions({"B", "A"}));
    EXPECT_EQ(Guess(state, L("B")), GuessOutcome::Hit);
    EXPECT_EQ(state.Misses, 1);
    EXPECT_EQ(state.Score, 1);

    AbandonTitle(state);
    EXPECT_FALSE(state.GameActive);
    EXPECT_EQ(state.Layout.LetterTotal, 0);
    EXPECT_EQ(state.Score, 1);
}

// A save that fails at a chosen call: the hook runs after the new file is written, before it
// replaces the old one.
class ScoreKeepingFile : public ::testing::Test {
protected:
    void SetUp() override {
        SaveScoreTable(path_, DefaultScoreTable());
        previous_ = SetSaveHookForTests([this](SaveStep step, const std::string&) {
            return step == SaveStep::TempWritten && ++saves_ == failAt_ ? ENOSPC : 0;
        });
    }
    void TearDown() override { SetSaveHookForTests(previous_); }

    static std::string Bytes(const ScoreTable& table) {
        return std::string(reinterpret_cast<const char*>(&table), sizeof table);
    }

    TempFolder dir_;
    std::string path_ = dir_ / "Tabela.dat";
    int saves_ = 0;
    int failAt_ = 0;
    SaveHook previous_;
};

TEST_F(ScoreKeepingFile, EnteredAndNamedRowIsOnDisk) {
    ScoreKeeping scores(path_, DefaultScoreTable());
    ASSERT_EQ(scores.RankOf(5), 1);
    ASSERT_EQ(scores.Insert("", 5), 1);
    scores.Name("Mila");
    EXPECT_EQ(EntryNameCp1250(scores.Table()[0]), "Mila");
    EXPECT_EQ(ReadFile(path_), Bytes(scores.Table()));
}

// Both saves of a lost game fail alike: whatever the file holds afterwards, memory holds too.
TEST_F(ScoreKeepingFile, FailedSaveLeavesMemoryEqualToTheFile) {
    for (int failAt : {1, 2}) {
        SCOPED_TRACE(failAt);
        SaveScoreTable(path_, DefaultScoreTable());
        saves_ = 0;
        failAt_ = failAt;
        ScoreKeeping scores(path_, DefaultScoreTable());
        try {
            scores.Insert("", 5);
            scores.Name("Mila");
            ADD_FAILURE() << "the save did not fail";
        } catch (const FileError& error) {
            // The player learns in Serbian what was not kept, with the file and the reason.
            const std::string said = std::string(failAt == 1 ? "Rezultat nije sačuvan: "
                                                             : "Ime nije sačuvano u tabeli: ") +
                                     path_ + ": na disku nema mesta";
            EXPECT_EQ(std::string(error.what()), said);
        }
        EXPECT_EQ(ReadFile(path_), Bytes(scores.Table()));
        EXPECT_EQ(scores.Table()[0].Points(), failAt == 1 ? 0 : 5);
        EXPECT_EQ(EntryNameCp1250(scores.Table()[0]), failAt == 1 ? "Bezimenko" : "");
    }
}

std::vector<std::pair<std::string, int>> Rows(const ScoreTable& table) {
    std::vector<std::pair<std::string, int>> rows;
    for (const TScoreEntry& row : table) {
        rows.emplace_back(EntryNameCp1250(row), row.Points());
    }
    return rows;
}

ScoreTable TableOnDisk(const std::string& path) {
    ScoreTable table{};
    EXPECT_EQ(LoadOrCreateScoreTable(path, table), ScoreLoadResult::Loaded);
    return table;
}

// Two games started from the same table: each enters its score into the table the file holds at
// that moment, not into the copy it read at its start. Earlier, B's save of its own copy lost
// Ana, and A's next score lost Bob in turn.
TEST_F(ScoreKeepingFile, TwoGamesStartedTogetherKeepEachOthersRows) {
    ScoreKeeping gameA(path_, DefaultScoreTable());
    ScoreKeeping gameB(path_, DefaultScoreTable());
    ASSERT_EQ(gameA.Insert("", 1), 1);
    gameA.Name("Ana");
    ASSERT_EQ(gameB.Insert("", 2), 1);
    // The window shows the table as it is after the insert: Ana's row is there, below.
    EXPECT_EQ(Rows(gameB.Table())[1], (std::pair<std::string, int>{"Ana", 1}));
    gameB.Name("Bob");
    ASSERT_EQ(gameA.Insert("", 1), 3) << "a tie goes below Ana's 1";
    gameA.Name("Ana2");

    const auto rows = Rows(TableOnDisk(path_));
    EXPECT_EQ(rows[0], (std::pair<std::string, int>{"Bob", 2}));
    EXPECT_EQ(rows[1], (std::pair<std::string, int>{"Ana", 1}));
    EXPECT_EQ(rows[2], (std::pair<std::string, int>{"Ana2", 1}));
    EXPECT_EQ(rows[3], (std::pair<std::string, int>{"Bezimenko", 0}));
    EXPECT_EQ(Rows(gameA.Table()), rows);
}

// While one game's player types a name, the other game moves the new row: the name still goes
// to it, and not to another row of the same points; a row pushed out of the table takes no name.
TEST_F(ScoreKeepingFile, NameFindsItsRowWhereverAnotherGameMovedIt) {
    struct Case {
        const char* name;
        std::vector<int> before;    // points entered (and named "x") by the other game first
        int points;                 // this game's score
        std::vector<int> meanwhile; // entered by the other game while the name is typed
        int namedRank;              // where the name lands, 0: pushed out, not saved
    };
    const Case cases[] = {
        {"nothing moved", {}, 5, {}, 1},
        {"moved down by a better score", {}, 5, {9}, 2},
        {"moved down three rows", {7}, 5, {9, 8, 6}, 5},
        {"a tie entered meanwhile stays below, unnamed", {}, 5, {5}, 1},
        {"pushed out by twenty better scores", {}, 1, std::vector<int>(20, 3), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SaveScoreTable(path_, DefaultScoreTable());
        ScoreKeeping other(path_, DefaultScoreTable());
        ScoreKeeping game(path_, DefaultScoreTable());
        for (const int points : c.before) {
            other.Insert("x", static_cast<std::uint16_t>(points));
        }
        ASSERT_NE(game.Insert("", static_cast<std::uint16_t>(c.points)), 0);
        for (const int points : c.meanwhile) {
            other.Insert("", static_cast<std::uint16_t>(points));
        }
        const ScoreTable beforeName = TableOnDisk(path_);
        game.Name("Mila");
        const ScoreTable after = TableOnDisk(path_);
        if (c.namedRank == 0) {
            EXPECT_EQ(Bytes(after), Bytes(beforeName));
            continue;
        }
        ScoreTable expected = beforeName;
        expected[static_cast<std::size_t>(c.namedRank - 1)].SetName("Mila");
        EXPECT_EQ(Rows(after), Rows(expected));
        EXPECT_EQ(after[static_cast<std::size_t>(c.namedRank - 1)].Points(), c.points);
    }
}

// Two games in two processes entering and naming scores at the same time on one real file:
// every row of both is there, named, in rank order.
TEST_F(ScoreKeepingFile, TwoProcessesEnteringAtOnceLoseNoRow) {
    constexpr int PerGame = 8;
    const auto play = [this](int first) {
        ScoreKeeping game(path_, DefaultScoreTable());
        for (int i = 0; i < PerGame; ++i) {
            const int points = first + 2 * i;
            if (game.Insert("", static_cast<std::uint16_t>(points)) == 0) {
                return false;
            }
            game.Name("p" + std::to_string(points));
        }
        return true;
    };
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool played = false;
        try {
            played = play(1);
        } catch (...) {
        }
        ::_exit(played ? 0 : 1);
    }
    const bool played = play(2);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(played);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const auto rows = Rows(TableOnDisk(path_));
    for (int rank = 1; rank <= 2 * PerGame; ++rank) {
        const int points = 2 * PerGame + 1 - rank;
        EXPECT_EQ(rows[static_cast<std::size_t>(rank - 1)],
                  (std::pair<std::string, int>{"p" + std::to_string(points), points}))
            << "rank " << rank;
    }
    EXPECT_EQ(rows[2 * PerGame], (std::pair<std::string, int>{"Bezimenko", 0}));
}

// The table shown from the menu is the file's, with the other game's rows; a file that cannot be
// read leaves the last table read.
TEST_F(ScoreKeepingFile, RereadShowsTheOtherGamesRowsAndKeepsTheLastTableWhenTheFileIsBad) {
    ScoreKeeping game(path_, DefaultScoreTable());
    ScoreKeeping other(path_, DefaultScoreTable());
    other.Insert("Bob", 4);
    EXPECT_EQ(Rows(game.Reread())[0], (std::pair<std::string, int>{"Bob", 4}));
    WriteFile(path_, std::string(100, 'z'));
    EXPECT_EQ(Rows(game.Reread())[0], (std::pair<std::string, int>{"Bob", 4}));
    ::unlink(path_.c_str());
    EXPECT_EQ(Rows(game.Reread())[0], (std::pair<std::string, int>{"Bob", 4}));
    EXPECT_FALSE(FileExists(path_)) << "showing the table writes nothing";
}

// A table file that is damaged when the score is entered is refused by name, never overwritten.
TEST_F(ScoreKeepingFile, DamagedTableMetWhenEnteringIsRefusedAndLeftAsItIs) {
    ScoreKeeping game(path_, DefaultScoreTable());
    for (const std::size_t size : {0u, 279u, 294u}) {
        SCOPED_TRACE(size);
        const std::string damaged(size, 'z');
        WriteFile(path_, damaged);
        try {
            game.Insert("", 5);
            ADD_FAILURE() << "a damaged table was written over";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
        }
        EXPECT_EQ(ReadFile(path_), damaged);
        game.Name("Mila");
        EXPECT_EQ(ReadFile(path_), damaged);
    }
}

} // namespace
