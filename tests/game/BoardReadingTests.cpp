// What a screen reader gets for the board and the gallows: the words written out by hand.
#include "BoardReading.h"
#include "ScoreTableReading.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

// Builds the used-letters array that the board functions take: every slot starts false, and each
// caption's letter index is set true, so a repeated caption changes nothing.
std::array<bool, 31> Tried(const std::vector<std::string>& captions) {
    std::array<bool, 31> tried{};
    for (const std::string& caption : captions) {
        tried[LetterOfCaption(caption)] = true;
    }
    return tried;
}

// "|" is the gap between words: the board texts below show it as two spaces, and the end-of-game
// text shows it as one space.
const std::vector<std::string> StariGrad = {"S", "T", "A", "R", "I", "|", "G", "R", "A", "D"};

// What a lost game's board says of the letters drawn in the second colour: each never-found letter
// once, in alphabet order (so DŽ after D, NJ after N), whatever the misses were.
TEST(MissedLettersText, EachLetterNeverFoundOnceInAlphabetOrder) {
    struct Case {
        const char* name;
        std::vector<std::string> title;
        std::vector<std::string> tried;
        std::string expected;
    };
    // Worked example for "some found": the title's letters are S T A R I G R A D. Of these, S and
    // A were tried, which leaves D, G, I, R and T, with R listed once although it appears twice. B
    // and Ž were tried but are not in the title, so they never show up. When every title letter
    // was tried, or there is no title, the text is empty rather than a bare heading.
    const std::vector<Case> cases = {
        {"some found", StariGrad, {"S", "A", "B", "Ž"}, "Nepronađena slova: D, G, I, R, T"},
        {"none found", {"A", "|", "B"}, {"C"}, "Nepronađena slova: A, B"},
        {"all found", StariGrad, {"S", "T", "A", "R", "I", "G", "D"}, ""},
        {"two-character letters in their places",
         {"NJ", "E", "G", "A", "|", "N", "O", "DŽ", "D"},
         {"E"},
         "Nepronađena slova: A, D, DŽ, G, N, NJ, O"},
        {"no title", {}, {}, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(MissedLettersText(TitleOfCaptions(c.title), Tried(c.tried)), c.expected)
            << c.name;
    }
}

// In Cyrillic the list follows the azbuka (Г before Д, Ђ after Д, Ћ after Т, Ч Џ Ш at the end),
// as the bar does; the Cyrillic is written by the catalogue from this Latin.
TEST(MissedLettersText, InCyrillicTheAzbukasOrder) {
    // With only A tried, StariGrad leaves the same letters as in the Latin test. Here G comes
    // before D because the azbuka puts Г before Д. The expected strings are still Latin.
    const std::pair<std::vector<std::string>, std::string> cases[] = {
        {StariGrad, "Nepronađena slova: G, D, I, R, S, T"},
        {{"Š", "C", "Č", "|", "Ć", "T", "DŽ", "Đ", "D"},
         "Nepronađena slova: D, Đ, T, Ć, C, Č, DŽ, Š"},
    };
    for (const auto& [title, expected] : cases) {
        EXPECT_EQ(MissedLettersText(TitleOfCaptions(title), Tried({"A"}), Script::Cyrillic),
                  expected);
    }
}

TEST(BoardText, PlaceholdersFoundLettersAndWordGaps) {
    struct Case {
        const char* name;
        std::vector<std::string> title;
        std::vector<std::string> tried;
        bool wholeTitle;
        std::string expected;
    };
    // Letters are separated by one space and a word gap by two. In "letters with marks", trying DŽ
    // does not uncover the separate D and Ž captions, because the two-character letter is a letter
    // of its own. With wholeTitle set, every letter shows whatever was tried. Leading and trailing
    // gaps are dropped, and doubled gaps collapse to one.
    const std::vector<Case> cases = {
        {"nothing tried", StariGrad, {}, false, "_ _ _ _ _  _ _ _ _"},
        {"a hit in both words", StariGrad, {"A"}, false, "_ _ A _ _  _ _ A _"},
        {"misses change nothing", StariGrad, {"A", "B", "Ž"}, false, "_ _ A _ _  _ _ A _"},
        {"solved", StariGrad, {"S", "T", "A", "R", "I", "G", "D"}, false, "S T A R I  G R A D"},
        {"a lost game shows the whole title", StariGrad, {"A"}, true, "S T A R I  G R A D"},
        // NJ, LJ and DŽ are one letter each: one placeholder, two characters once found; N is
        // not NJ.
        {"two-character letters",
         {"NJ", "E", "G", "A", "|", "N", "O", "Ž"},
         {"NJ", "Ž"},
         false,
         "NJ _ _ _  _ _ Ž"},
        {"letters with marks",
         {"Đ", "A", "Č", "K", "I", "|", "D", "Ž", "E", "P"},
         {"Č", "DŽ"},
         false,
         "_ _ Č _ _  _ _ _ _"},
        {"one-letter words", {"A", "|", "B", "|", "C"}, {"B"}, false, "_  B  _"},
        {"gaps at the ends and doubled", {"|", "A", "|", "|", "B", "|"}, {}, true, "A  B"},
        {"no title", {}, {}, true, ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(BoardText(TitleOfCaptions(c.title), Tried(c.tried), c.wholeTitle), c.expected)
            << c.name;
    }
}

// The "od 10" is part of the text itself: the count is only inserted, and 10 itself is accepted.
TEST(MissesText, CountsOutOfTen) {
    EXPECT_EQ(MissesText(0), "Promašaji: 0 od 10");
    EXPECT_EQ(MissesText(3), "Promašaji: 3 od 10");
    EXPECT_EQ(MissesText(10), "Promašaji: 10 od 10");
}

// Only answers whether the title holds the letter; it does not look at whether the letter was
// already tried.
TEST(TriedLetterText, HitWhenTheTitleHoldsTheLetter) {
    const TCellString title = TitleOfCaptions({"NJ", "E", "G", "A"});
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("NJ")), "pogodak");
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("A")), "pogodak");
    // N is a letter of its own, not half of NJ.
    EXPECT_EQ(TriedLetterText(title, LetterOfCaption("N")), "promašaj");
}

} // namespace

// The phrases a reader speaks on its own, written out as the player hears them.
TEST(SpokenPhrases, EachStepOfPlayInWords) {
    const TCellString stariGrad = TitleOfCaptions(StariGrad);
    const TCellString withDigraphs = TitleOfCaptions({"NJ", "E", "G", "A", "|", "Đ", "A", "Ž"});
    // Passed unchanged as the board. Only the hit phrase repeats it; the miss phrases show the
    // count instead.
    const std::string board = "_ _ A _ _  _ _ A _";
    struct Case {
        const char* name;
        std::string spoken;
        std::string expected;
    };
    // A hit adds the board after "pogodak", and a miss adds the misses count. AlreadyTried adds
    // neither. In the name prompt, 1 takes "poen", while 3, 0 and 11 all take "poena".
    const std::vector<Case> cases = {
        {"a hit and the board after it",
         PlayedLetterText(LetterOfCaption("A"), PlayedLetter::Hit, board, 0),
         "A: pogodak. _ _ A _ _  _ _ A _"},
        {"a miss and the count",
         PlayedLetterText(LetterOfCaption("B"), PlayedLetter::Miss, board, 3),
         "B: promašaj. Promašaji: 3 od 10"},
        {"the tenth miss", PlayedLetterText(LetterOfCaption("Ž"), PlayedLetter::Miss, board, 10),
         "Ž: promašaj. Promašaji: 10 od 10"},
        {"a two-character letter",
         PlayedLetterText(LetterOfCaption("DŽ"), PlayedLetter::Miss, board, 1),
         "DŽ: promašaj. Promašaji: 1 od 10"},
        {"tried again, whatever it did",
         PlayedLetterText(LetterOfCaption("B"), PlayedLetter::AlreadyTried, board, 3),
         "B: već birano"},
        {"no game", NoGameText(), "Nema igre u toku"},
        {"a new title", NewTitleText("_ _ _ _ _  _ _ _ _"), "Novi naslov: _ _ _ _ _  _ _ _ _"},
        {"the end, letters together", GameEndText(stariGrad),
         "Kraj igre. Naslov je bio: STARI GRAD"},
        {"the end, one letter of two characters each", GameEndText(withDigraphs),
         "Kraj igre. Naslov je bio: NJEGA ĐAŽ"},
        {"the end with gaps at the ends and doubled",
         GameEndText(TitleOfCaptions({"|", "A", "|", "|", "B", "|"})),
         "Kraj igre. Naslov je bio: A B"},
        {"the end without a title", GameEndText(TCellString::Empty()),
         "Kraj igre. Naslov je bio: "},
        {"one point", NamePromptText(1, 1), "Upišite ime: 1. mesto, 1 poen"},
        {"three points", NamePromptText(1, 3), "Upišite ime: 1. mesto, 3 poena"},
        {"no points, last row", NamePromptText(20, 0), "Upišite ime: 20. mesto, 0 poena"},
        {"eleven points", NamePromptText(2, 11), "Upišite ime: 2. mesto, 11 poena"},
        {"the name saved", NameSavedText(), "Ime sačuvano"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.spoken, c.expected) << c.name;
    }
}

// What is said the moment a letter is played, from the game as it stands after it.
TEST(SpokenPhrases, ALetterPlayedSaysWhatItDidToTheGame) {
    // One started StariGrad game is the base for the other states: A found and 3 misses. The lost
    // copy raises misses to 10, and the solved copy marks every other title letter as used. The
    // default-constructed idle state has no title.
    GameState state;
    StartTitle(state, TitleOfCaptions(StariGrad));
    state.UsedLetters[LetterOfCaption("A")] = true;
    state.Misses = 3;
    GameState lost = state;
    lost.Misses = 10;
    const GameState idle{};
    GameState solved = state;
    for (const char* letter : {"S", "T", "R", "I", "G", "D"}) {
        solved.UsedLetters[LetterOfCaption(letter)] = true;
    }
    struct Case {
        const char* name;
        // Held by reference. This is only valid because the states are locals that outlive the
        // cases vector.
        const GameState& state;
        const char* letter;
        GuessOutcome outcome;
        std::string expected;
    };
    // The outcome is passed separately from the state. A Lost result joins the miss phrase and the
    // end-of-game phrase with ". ". A Solved result shows the whole board from the solved state.
    const std::vector<Case> cases = {
        {"a hit", state, "A", GuessOutcome::Hit, "A: pogodak. _ _ A _ _  _ _ A _"},
        {"a solved title shows whole", solved, "D", GuessOutcome::Solved,
         "D: pogodak. S T A R I  G R A D"},
        {"a miss", state, "B", GuessOutcome::Miss, "B: promašaj. Promašaji: 3 od 10"},
        {"tried again", state, "A", GuessOutcome::AlreadyTried, "A: već birano"},
        {"the tenth miss ends the game with its title", lost, "Ž", GuessOutcome::Lost,
         "Ž: promašaj. Promašaji: 10 od 10. Kraj igre. Naslov je bio: STARI GRAD"},
        {"between games", idle, "A", GuessOutcome::NoGame, "Nema igre u toku"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LetterPlayedSpeech(c.state, LetterOfCaption(c.letter), c.outcome), c.expected)
            << c.name;
    }
}
