// The board, the gallows and a tried letter put into words.
#include "BoardReading.h"

#include "GameRules.h"

namespace trivel {

// Each letter cell adds its caption or "_" to the text; a gap cell adds nothing and only marks
// that the next letter starts a new word.
std::string BoardText(const TCellString& title, const std::array<bool, 31>& triedLetters,
                      bool wholeTitle) {
    std::string text;
    // Set by a gap and cleared after the next letter, so a run of gaps still gives one two-space
    // separator; gaps before the first letter or after the last add nothing.
    bool wordEnded = false;
    const int length = SLength(title);
    for (int c = 1; c <= length; ++c) {
        const TLetterCell& cell = title.Cell(c);
        if (cell == GapCell) {
            wordEnded = true;
            continue;
        }
        if (!text.empty()) {
            // One space between letters, two between words, so a reader pauses between words.
            text += wordEnded ? "  " : " ";
        }
        wordEnded = false;
        const LetterIndex letter = SOrd(cell);
        // A cell whose index is 0 stays "_" even when the whole title is shown.
        text += letter != 0 && (wholeTitle || triedLetters[letter]) ? LetterCaption(letter) : "_";
    }
    return text;
}

std::string MissedLettersText(const TCellString& title, const std::array<bool, 31>& triedLetters) {
    // Indexed by letter, so a letter that appears several times in the title is listed once, and
    // the second loop lists them in alphabet order.
    std::array<bool, 31> missed{};
    const int length = SLength(title);
    for (int c = 1; c <= length; ++c) {
        const LetterIndex letter = SOrd(title.Cell(c));
        if (letter != 0 && !triedLetters[letter]) {
            missed[letter] = true;
        }
    }
    std::string text;
    for (int letter = 1; letter <= LetterCount; ++letter) {
        if (missed[static_cast<std::size_t>(letter)]) {
            text += (text.empty() ? "Nepronađena slova: " : ", ") +
                    LetterCaption(static_cast<LetterIndex>(letter));
        }
    }
    return text;
}

std::string MissesText(int misses) {
    return "Promašaji: " + std::to_string(misses) + " od " + std::to_string(MaxMisses);
}

std::string TriedLetterText(const TCellString& title, LetterIndex letter) {
    // SPos gives 0 when the letter is nowhere in the title, so any occurrence counts as a hit.
    return SPos(AlphabetLetter(letter), title) != 0 ? "pogodak" : "promašaj";
}

} // namespace trivel
