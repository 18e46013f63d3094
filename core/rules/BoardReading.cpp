// The board, the gallows and a tried letter put into words.
#include "BoardReading.h"

#include <string_view>

namespace trivel {

namespace {

// The title's cells in order: `letterText` gives each letter cell's text (a cell that is no letter
// reads "_"), the letters of a word joined by `letterGap`, the words by `wordGap`.
template <typename LetterText>
std::string SpellTitle(const TCellString& title, std::string_view letterGap,
                       std::string_view wordGap, LetterText letterText) {
    std::string text;
    // Set by any run of gap cells. Gaps before the first letter add nothing because text is still
    // empty, and gaps after the last letter add nothing because no letter follows. So "_ _  _"
    // never starts or ends with spaces.
    bool wordEnded = false;
    const int length = SLength(title);
    // Cells are numbered from 1 to SLength inclusive.
    for (int c = 1; c <= length; ++c) {
        const TLetterCell& cell = title.Cell(c);
        if (cell == GapCell) {
            wordEnded = true;
            continue;
        }
        if (!text.empty()) {
            text += wordEnded ? wordGap : letterGap;
        }
        wordEnded = false;
        const LetterIndex letter = SOrd(cell);
        // A cell whose SOrd is 0 (not a gap and not a letter) reads "_" whatever letterText would
        // give.
        text += letter != 0 ? letterText(letter) : std::string("_");
    }
    return text;
}

} // namespace

// An index of 0 never reaches this lambda, because SpellTitle writes "_" for such cells itself.
// When wholeTitle is set, every letter shows; otherwise only letters marked in triedLetters show.
std::string BoardText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                      bool wholeTitle) {
    // One space between letters, two between words, so a reader pauses between words.
    return SpellTitle(title, " ", "  ", [&](LetterIndex letter) {
        return wholeTitle || triedLetters[letter] ? std::string(LetterCaption(letter)) : "_";
    });
}

std::string MissedLettersText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                              Script script) {
    // Marking by letter index collapses repeats. A title holding R three times lists R once.
    std::array<bool, 31> missed{};
    const int length = SLength(title);
    for (int c = 1; c <= length; ++c) {
        const LetterIndex letter = SOrd(title.Cell(c));
        if (letter != 0 && !triedLetters[letter]) {
            missed[letter] = true;
        }
    }
    std::string text;
    // In the order of the script shown: the alphabet's in Latin, the azbuka's in Cyrillic.
    for (int place = 1; place <= LetterCount; ++place) {
        const LetterIndex letter = LetterAtBarPlace(place, script);
        if (missed[letter]) {
            // The first missed letter brings the prefix, and each later one is joined by ", ".
            // Missed D, G and R give "Nepronađena slova: D, G, R". With no missed letter the text
            // stays "".
            text += (text.empty() ? "Nepronađena slova: " : ", ") + LetterCaption(letter);
        }
    }
    return text;
}

std::string MissesText(int misses) {
    return "Promašaji: " + std::to_string(misses) + " od " + std::to_string(MaxMisses);
}

std::string TriedLetterText(const TCellString& title, LetterIndex letter) {
    // SPos gives 0 when the letter's cell is not in the title, and otherwise its position.
    return SPos(AlphabetLetter(letter), title) != 0 ? "pogodak" : "promašaj";
}

std::string PlayedLetterText(LetterIndex letter, PlayedLetter played, const std::string& board,
                             int misses) {
    const std::string caption = LetterCaption(letter) + ": ";
    switch (played) {
    case PlayedLetter::Hit:
        return caption + "pogodak. " + board;
    case PlayedLetter::Miss:
        return caption + "promašaj. " + MissesText(misses);
    case PlayedLetter::AlreadyTried:
        break;
    }
    // Reached by AlreadyTried, which breaks out of the switch, and by any value the switch does
    // not list.
    return caption + "već birano";
}

std::string LetterPlayedSpeech(const GameState& state, LetterIndex letter, GuessOutcome outcome) {
    // Read from the state after the letter, so a letter that made the tenth miss counts.
    const bool lost = state.Misses >= MaxMisses;
    switch (outcome) {
    case GuessOutcome::NoGame:
        return NoGameText();
    case GuessOutcome::AlreadyTried:
        // The already-tried phrase ignores the board, so an empty one is passed.
        return PlayedLetterText(letter, PlayedLetter::AlreadyTried, {}, state.Misses);
    case GuessOutcome::Hit:
    case GuessOutcome::Solved:
        return PlayedLetterText(letter, PlayedLetter::Hit,
                                BoardText(state.CurrentTitle, state.UsedLetters, lost),
                                state.Misses);
    case GuessOutcome::Miss:
        return PlayedLetterText(letter, PlayedLetter::Miss, {}, state.Misses);
    case GuessOutcome::Lost:
        break;
    }
    // Lost breaks out of the switch to here: the miss phrase with its count, then the title
    // spelled in full.
    return PlayedLetterText(letter, PlayedLetter::Miss, {}, state.Misses) + ". " +
           GameEndText(state.CurrentTitle);
}

std::string NoGameText() {
    return "Nema igre u toku";
}

std::string NewTitleText(const std::string& board) {
    return "Novi naslov: " + board;
}

std::string TitleWords(const TCellString& title) {
    // No gap between letters and one space between words; non-letter cells still read "_".
    return SpellTitle(title, "", " ",
                      [](LetterIndex letter) { return std::string(LetterCaption(letter)); });
}

std::string GameEndText(const TCellString& title) {
    return "Kraj igre. Naslov je bio: " + TitleWords(title);
}

} // namespace trivel
