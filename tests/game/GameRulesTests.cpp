// The game's rules without a window: one letter's outcome, and the score table kept equal on disk.
#include "GameRules.h"
#include "SaveFile.h"
#include "ScoreKeeping.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>
#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

// A title from words of letter captions separated by " ": "NJ E G A" is one word, "|" a gap.
TCellString TitleOf(const std::vector<std::string>& letters) {
    TCellString title = TCellString::Empty();
    for (const std::string& letter : letters) {
        Dodaj(letter == "|" ? GapCell : AlphabetLetter(L(letter)), title);
    }
    return title;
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
            StartTitle(state, TitleOf(title.letters));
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
    StartTitle(state, TitleOf({"A"}));
    EXPECT_EQ(Guess(state, L("B")), GuessOutcome::Miss);
    EXPECT_EQ(Guess(state, L("A")), GuessOutcome::Solved);
    StartTitle(state, TitleOf({"B", "A"}));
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
    scores.Insert("", 5, 1);
    scores.Name(1, "Mila");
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
            scores.Insert("", 5, 1);
            scores.Name(1, "Mila");
            ADD_FAILURE() << "the save did not fail";
        } catch (const std::runtime_error&) {
        }
        EXPECT_EQ(ReadFile(path_), Bytes(scores.Table()));
        EXPECT_EQ(scores.Table()[0].Points(), failAt == 1 ? 0 : 5);
        EXPECT_EQ(EntryNameCp1250(scores.Table()[0]), failAt == 1 ? "Bezimenko" : "");
    }
}

} // namespace
