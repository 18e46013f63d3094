// Otkrij slovo: the letter it chooses, its price of one miss, and that it never costs the game nor
// shows a letter twice.
#include "GameSession.h"
#include "LetterHint.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

// A game guessing `captions`, with `tried` played and `misses` carried in.
GameState Guessing(const std::vector<std::string>& captions, const std::vector<std::string>& tried,
                   std::uint8_t misses) {
    // Misses are set after the guesses, overwriting any they counted, so each case has exactly the
    // misses it names.
    GameState state;
    StartTitle(state, TitleOfCaptions(captions));
    for (const std::string& letter : tried) {
        Guess(state, L(letter));
    }
    state.Misses = misses;
    return state;
}

TEST(LetterHint, ChoosesTheHiddenLetterOfMostCellsTiesByAlphabet) {
    struct Case {
        const char* name;
        std::vector<std::string> title;
        std::vector<std::string> tried;
        std::uint8_t misses;
        // The cases cover the most cells, letters already tried, alphabet ties, digraphs and gaps,
        // and the ninth and tenth miss.
        const char* chosen; // nullptr: no hint
    };
    const std::vector<Case> cases = {
        {"most cells", {"B", "A", "N", "A", "N", "A"}, {}, 0, "A"},
        {"a letter tried is never chosen again", {"B", "A", "N", "A", "N", "A"}, {"A"}, 0, "N"},
        {"a tie goes to the alphabet's first", {"Ž", "E", "C"}, {}, 0, "C"},
        {"digraphs are letters of their own", {"NJ", "NJ", "N"}, {}, 0, "NJ"},
        {"gaps count for nothing", {"O", "|", "|", "|", "Ć"}, {"O"}, 0, "Ć"},
        {"eight misses: the ninth may be paid", {"D", "A"}, {}, 8, "A"},
        {"nine misses: the tenth would lose the game", {"D", "A"}, {}, 9, nullptr},
        {"nothing hidden", {"D", "A"}, {"D", "A"}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const GameState state = Guessing(c.title, c.tried, c.misses);
        const auto letter = HintLetter(state);
        // HintAllowed must agree with HintLetter having a value.
        EXPECT_EQ(HintAllowed(state), c.chosen != nullptr);
        if (c.chosen == nullptr) {
            EXPECT_FALSE(letter.has_value());
        } else {
            ASSERT_TRUE(letter.has_value());
            EXPECT_EQ(*letter, L(c.chosen));
        }
    }
    // A state with no title started never allows a hint.
    GameState idle;
    EXPECT_FALSE(HintAllowed(idle));
}

class Reveal : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(dir_ / "Muzika.dir", "\r\n");
        const TCellString title =
            TitleOfCaptions({"B", "E", "L", "I", "|", "B", "I", "M", "B", "O"});
        // The film file holds the title's first 120 bytes as its only record.
        WriteFile(dir_ / FilmFileName, std::string(reinterpret_cast<const char*>(&title), 120));
        DataFolders folders;
        // Film and player folders are the same temporary folder.
        folders.FilmFolder = folders.PlayerFolder = dir_.Path() + "/";
        ASSERT_TRUE(session_.Open(folders).Ready());
        session_.NewGame();
        session_.NextTitle();
    }

    TempFolder dir_;
    GameSession session_{std::make_shared<FixedRandom>(0)};
};

TEST_F(Reveal, CostsAMissShowsEachLetterOnceAndNeverTheLastPiece) {
    // B fills three cells, I two, then the alphabet: E, L, M, O.
    const std::vector<std::string> order = {"B", "I", "E", "L", "M", "O"};
    std::set<LetterIndex> shown;
    for (std::size_t i = 0; i < order.size(); ++i) {
        SCOPED_TRACE(order[i]);
        const RevealResult reveal = session_.RevealLetter();
        EXPECT_EQ(reveal.Letter, L(order[i]));
        EXPECT_TRUE(shown.insert(reveal.Letter).second);
        // Each reveal costs one miss, so the gallows stage after the i-th reveal is i+1; the sixth
        // reveal shows O and solves the title.
        EXPECT_EQ(reveal.Result.GallowsStage, static_cast<int>(i) + 1);
        EXPECT_FALSE(reveal.Result.Revealed.empty());
        EXPECT_EQ(reveal.Result.Outcome,
                  i + 1 == order.size() ? GuessOutcome::Solved : GuessOutcome::Hit);
    }
    // Solving the title by reveals still scores its point.
    EXPECT_EQ(session_.State().Score, 1);

    // Next title, nine misses: the hint is refused and the game goes on as it was.
    session_.NextTitle();
    // Nine misses are forced, so a paid tenth would lose the game.
    session_.StateForTests().Misses = 9;
    const RevealResult refused = session_.RevealLetter();
    // A refused hint gives letter 0 and NoGame; misses, the running game and the tried letters
    // stay as they were.
    EXPECT_EQ(refused.Letter, 0);
    EXPECT_EQ(refused.Result.Outcome, GuessOutcome::NoGame);
    EXPECT_EQ(session_.State().Misses, 9);
    EXPECT_TRUE(session_.State().GameActive);
    EXPECT_FALSE(session_.State().UsedLetters[L("B")]);
}

} // namespace
