// Film titles as text: one UTF-8 line to a title record and back, and the whole list compiled or
// checked.
#pragma once

#include "CellString.h"
#include "PrefixPairs.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel::films {

// Something wrong with one line of a text list. Column counts characters from 1.
struct LineProblem {
    int Column = 1;
    std::string Reason;
};

// A word that starts with a prefix meeting a root, written so that the two letters where they
// meet read as one (NADŽIVETI as NA-DŽ-IVETI): a player guessing D or Ž would never find them.
struct PairWarning {
    int Column = 1;     // the word's first character
    std::string Word;   // the word in Latin capitals, as it was read
    std::string Prefix; // the prefix: "NAD"
    std::string Pair;   // the letter read where the prefix meets the root: "DŽ"
    std::string Split;  // the word written with the bar: "NAD|ŽIVETI"
};

// One line of a text list: a title, a line to skip (blank or a # comment), or a refusal with
// every problem found in it.
struct ParsedLine {
    enum class Kind { Title, Skipped, Refused };
    Kind What = Kind::Skipped;
    TCellString Title = TCellString::Empty(); // when Title: the record, zero after the end cell
    std::vector<LineProblem> Problems;        // when Refused
    std::vector<PairWarning> Pairs;           // when Title: words that PrefixPairs warns of
};

// The prefix pairs live with the letters, where the transliteration of the game's texts reads
// them too.
using trivel::OneLetterWordBeginnings;
using trivel::PrefixPairs;

// Reads one line (without its line break; a trailing CR is ignored). Latin letters in either
// case, Serbian Cyrillic and the single digraph characters are accepted; Latin DŽ, LJ, NJ are one
// letter unless a | stands between the two characters. Runs of spaces and tabs make one gap.
// A title is refused when it holds anything else, is not valid UTF-8, has more than 39 cells, a
// word of more than 12 letters, or needs more than 4 board rows. At most five problems of a line
// are given, then one saying how many more there are; a word is quoted by its first letters.
// A title whose word begins as one of PrefixPairs, written without the bar and not one of
// OneLetterWordBeginnings, is read as written and named in Pairs.
ParsedLine ParseTitleLine(std::string_view line);

// A title record written as a line that ParseTitleLine reads back to the same 120 bytes
// (Latin capitals; D|Ž, L|J, N|J where two letters would otherwise read as one), or why it
// cannot be: a cell that is no letter, gap or end cell, no end cell, an empty title, or gaps
// that a line cannot hold (leading, trailing or doubled). Bytes after the end cell are not
// looked at; a line always reads back with zeros there.
struct TitleLine {
    std::optional<std::string> Text;
    std::string Problem; // when there is no text
};
TitleLine FormatTitleLine(const TCellString& title);

// A whole text list compiled. Problems and warnings carry the line number (from 1); line 0
// means the list as a whole.
struct ListMessage {
    int Line = 0;
    int Column = 0;
    std::string Text;
};
// At most this many errors and as many warnings are kept; the rest are counted.
inline constexpr std::size_t MaxListMessages = 100;
struct CompiledList {
    std::vector<TCellString> Titles;
    std::vector<ListMessage> Errors;   // any error refuses the whole list
    std::vector<ListMessage> Warnings; // duplicate titles, prefix pairs; not fatal
    std::size_t MoreErrors = 0;        // errors past MaxListMessages
    std::size_t MoreWarnings = 0;
    // The update number of a "# update N" line before the first title, and that line.
    std::optional<std::uint8_t> Update;
    int UpdateLine = 0;
    bool Ok() const { return Errors.empty(); }
};

// Compiles a text list. Besides titles, blank lines and comments it reads two kinds of comment
// line:
// - "# update N" (N from 0 to 31), as list writes it: the film list gets update record N. It
//   must come before the first title, once.
// - "# as written: WORD ...": these words are meant as written, wherever they stand in the list,
//   and get no prefix-pair warning (NADŽAK is a hammer, not NAD|ŽAK).
CompiledList CompileList(std::string_view text);

} // namespace trivel::films
