// Reading and writing title lines, compiling a text list and the record tests of the film-list
// tool.
#include "FilmText.h"

#include "BoardLayout.h"
#include "CodePage1250.h"
#include "FilmList.h"
#include "LetterCell.h"
#include "SerbianLetters.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>
#include <utility>

namespace trivel::films {

namespace {

// The letter index of a letter as the letter bar writes it ("A", "DŽ", ...).
LetterIndex IndexOfCaption(std::string_view caption) {
    for (int i = 1; i <= LetterCount; ++i) {
        if (LetterCaption(static_cast<LetterIndex>(i)) == caption) {
            return static_cast<LetterIndex>(i);
        }
    }
    return 0;
}

// The letters the digraph rules name, looked up once in the alphabet.
struct DigraphLetters {
    LetterIndex D = IndexOfCaption("D");
    LetterIndex DZh = IndexOfCaption("DŽ");
    LetterIndex Zh = IndexOfCaption("Ž");
    LetterIndex L = IndexOfCaption("L");
    LetterIndex LJ = IndexOfCaption("LJ");
    LetterIndex N = IndexOfCaption("N");
    LetterIndex NJ = IndexOfCaption("NJ");
    LetterIndex J = IndexOfCaption("J");
};

const DigraphLetters& Digraphs() {
    static const DigraphLetters letters;
    return letters;
}

// The Latin capital of a Latin letter of the alphabet's script, or 0.
char32_t LatinCapital(char32_t ch) {
    if (ch >= U'a' && ch <= U'z') {
        ch -= 0x20;
    }
    switch (ch) {
    case U'č':
        return U'Č';
    case U'ć':
        return U'Ć';
    case U'đ':
        return U'Đ';
    case U'š':
        return U'Š';
    case U'ž':
        return U'Ž';
    case U'Č':
    case U'Ć':
    case U'Đ':
    case U'Š':
    case U'Ž':
        return ch;
    default:
        return ch >= U'A' && ch <= U'Z' ? ch : 0;
    }
}

// The letter of one Latin capital, through its code page 1250 cell (Q, W, X, Y have none).
LetterIndex LatinLetterIndex(char32_t capital) {
    const std::optional<std::uint8_t> byte = UnicodeToCp1250(capital);
    if (!byte) {
        return 0;
    }
    return SOrd(TLetterCell{2, {*byte, 0x20}});
}

std::string Describe(char32_t ch) {
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(ch));
    const bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
    if (control) {
        return std::string("character ") + code;
    }
    std::string text = "\"" + EncodeUtf8(ch) + "\"";
    if (ch >= 0x80) {
        text += std::string(" (") + code + ")";
    }
    return text;
}

std::string NotALetter(char32_t ch) {
    std::string reason = Describe(ch) + " is not a letter of the alphabet";
    const char32_t upper = ch >= U'a' && ch <= U'z' ? ch - 0x20 : ch;
    if (upper == U'Q' || upper == U'W' || upper == U'X' || upper == U'Y') {
        reason += " (it has no Q, W, X or Y)";
    } else if (ch >= U'0' && ch <= U'9') {
        reason += " (write numbers in words)";
    }
    return reason;
}

bool IsBlank(char32_t ch) {
    return ch == U' ' || ch == U'\t';
}

// One piece of a line on its way to cells.
struct Token {
    enum class Kind { Letter, Gap, Bar };
    Kind What = Kind::Letter;
    int Column = 0;
    LetterIndex Letter = 0;
    char32_t Latin =
        0; // the Latin capital it was written as; 0 for Cyrillic and digraph characters
};

// The letter a Latin pair makes, when the first is D, L or N and the second Ž or J to match.
LetterIndex PairLetter(const Token& first, const Token& second) {
    if (first.What != Token::Kind::Letter || second.What != Token::Kind::Letter) {
        return 0;
    }
    if (first.Latin == U'D' && second.Latin == U'Ž') {
        return Digraphs().DZh;
    }
    if (first.Latin == U'L' && second.Latin == U'J') {
        return Digraphs().LJ;
    }
    if (first.Latin == U'N' && second.Latin == U'J') {
        return Digraphs().NJ;
    }
    return 0;
}

struct PlacedCell {
    TLetterCell Cell;
    int Column = 0;
};

// The word as the message quotes it: its first letters only, so that a message stays a line.
std::string WordText(const std::vector<PlacedCell>& cells, std::size_t from, std::size_t to) {
    constexpr std::size_t Quoted = 16;
    std::string text;
    for (std::size_t i = from; i < to && i < from + Quoted; ++i) {
        text += LetterCaption(SOrd(cells[i].Cell));
    }
    if (to - from > Quoted) {
        text += "…";
    }
    return text;
}

std::string RecordKey(const TCellString& title) {
    return std::string(reinterpret_cast<const char*>(&title), sizeof(TCellString));
}

// The characters of a UTF-8 line one by one; stops at the first malformed sequence.
class Utf8Reader {
public:
    explicit Utf8Reader(std::string_view text) : rest_(text) {}

    bool Next(char32_t& ch) {
        if (rest_.empty() || failed_) {
            return false;
        }
        const auto lead = static_cast<std::uint8_t>(rest_.front());
        const std::size_t length = lead < 0x80             ? 1
                                   : (lead & 0xE0) == 0xC0 ? 2
                                   : (lead & 0xF0) == 0xE0 ? 3
                                                           : 4;
        const Utf8Decoded one = DecodeUtf8(rest_.substr(0, std::min(length, rest_.size())));
        if (one.ErrorOffset || one.Chars.size() != 1) {
            failed_ = true;
            return false;
        }
        ch = one.Chars.front();
        rest_.remove_prefix(length);
        return true;
    }
    bool Failed() const { return failed_; }

private:
    std::string_view rest_;
    bool failed_ = false;
};

constexpr std::size_t MaxProblemsPerLine = 5;

// The problems of one line, at most MaxProblemsPerLine of them; the rest are only counted, so a
// line of ten million digits costs a number rather than ten million messages. Every problem goes
// through Add, which alone decides whether there is room: the reason is only made when there is.
class LineProblems {
public:
    bool Empty() const { return kept_.empty() && more_ == 0; }
    template <class MakeReason> void Add(int column, MakeReason&& makeReason) {
        if (kept_.size() < MaxProblemsPerLine) {
            kept_.push_back({column, std::string(makeReason())});
        } else if (more_++ == 0) {
            firstMoreColumn_ = column;
        }
    }
    std::vector<LineProblem> Take() {
        if (more_ != 0) {
            kept_.push_back(
                {firstMoreColumn_, "… and " + std::to_string(more_) + " more errors on this line"});
        }
        return std::move(kept_);
    }

private:
    std::vector<LineProblem> kept_;
    std::size_t more_ = 0;
    int firstMoreColumn_ = 0;
};

// The pair of a prefix written as one letter at the start of each word of `tokens`.
std::vector<PairWarning> FindPrefixPairs(const std::vector<Token>& tokens) {
    std::vector<PairWarning> found;
    std::size_t i = 0;
    while (i < tokens.size()) {
        if (tokens[i].What == Token::Kind::Gap) {
            ++i;
            continue;
        }
        const int column = tokens[i].Column;
        std::string written; // with its bars
        std::string plain;   // without them
        for (; i < tokens.size() && tokens[i].What != Token::Kind::Gap; ++i) {
            if (tokens[i].What == Token::Kind::Bar) {
                written += '|';
                continue;
            }
            // Cyrillic and the single digraph characters say which letter they are.
            const std::string letter = tokens[i].Latin != 0 ? EncodeUtf8(tokens[i].Latin) : "?";
            written += letter;
            plain += letter;
        }
        for (const std::string_view pair : PrefixPairs) {
            const std::size_t bar = pair.find('|');
            const std::string joined =
                std::string(pair.substr(0, bar)) + std::string(pair.substr(bar + 1));
            if (!plain.starts_with(joined) || written.starts_with(pair)) {
                continue;
            }
            const bool oneLetter =
                std::any_of(OneLetterWordBeginnings.begin(), OneLetterWordBeginnings.end(),
                            [&plain](std::string_view word) { return plain.starts_with(word); });
            if (!oneLetter) {
                // The pair: the prefix's last letter (one byte, N or D) and the root's first.
                const std::size_t second = plain.compare(bar, 2, "Ž") == 0 ? 2 : 1;
                found.push_back({column, plain, plain.substr(0, bar),
                                 plain.substr(bar - 1, 1 + second),
                                 plain.substr(0, bar) + "|" + plain.substr(bar)});
            }
            break;
        }
    }
    return found;
}

// A word as the "# as written:" line lists it, in Latin capitals.
std::string LatinCapitals(std::string_view word) {
    std::string capitals;
    for (const char32_t ch : DecodeUtf8(word).Chars) {
        const char32_t capital = LatinCapital(ch);
        capitals += capital != 0 ? EncodeUtf8(capital) : "?";
    }
    return capitals;
}

// The words after '#' split at blanks.
std::vector<std::string_view> Words(std::string_view text) {
    std::vector<std::string_view> words;
    for (;;) {
        const std::size_t start = text.find_first_not_of(" \t");
        if (start == std::string_view::npos) {
            return words;
        }
        text.remove_prefix(start);
        const std::size_t end = std::min(text.find_first_of(" \t"), text.size());
        words.push_back(text.substr(0, end));
        text.remove_prefix(end);
    }
}

// A comment line that says something to CompileList.
struct Directive {
    enum class Kind { None, Update, AsWritten };
    Kind What = Kind::None;
    std::string Number;                  // Update: the digits as written
    std::vector<std::string_view> Words; // AsWritten
};

Directive ReadDirective(std::string_view line) {
    Directive directive;
    const std::size_t hash = line.find_first_not_of(" \t");
    if (hash == std::string_view::npos || line[hash] != '#') {
        return directive;
    }
    std::vector<std::string_view> words = Words(line.substr(hash + 1));
    if (words.size() == 2 && words[0] == "update" &&
        words[1].find_first_not_of("0123456789") == std::string_view::npos) {
        directive.What = Directive::Kind::Update;
        directive.Number = words[1];
    } else if (words.size() >= 2 && words[0] == "as" && words[1] == "written:") {
        directive.What = Directive::Kind::AsWritten;
        directive.Words.assign(words.begin() + 2, words.end());
    }
    return directive;
}

// The stages of reading a title line. Each adds what it finds wrong to the line's problems and
// gives its result, or nothing when the line is refused there; ParseTitleLine alone turns a
// refusal into its answer.

// The line without a trailing CR, or nothing when it is blank or a comment.
std::optional<std::string_view> TitleText(std::string_view line) {
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || line[first] == '#') {
        return std::nullopt;
    }
    return line;
}

// The line's letters, bars and gaps, without a trailing gap; characters that are no letter are
// problems, and the line is refused here only when it is too long to be a title whatever its
// characters.
std::optional<std::vector<Token>> ReadTokens(std::string_view line, LineProblems& problems) {
    // Decoded one character at a time, so that a line of any length costs no more memory than
    // the line itself.
    Utf8Reader reader(line);
    std::vector<Token> tokens;
    // A title has at most 39 cells and a cell takes at most three pieces (D, |, Ž), so a line
    // with more pieces than this is too long whatever they are; the rest is only checked for
    // characters, and memory stays small for any line.
    constexpr std::size_t MaxTokens = 3 * CellStringCapacity;
    bool overlong = false;
    int overlongColumn = 0;
    int column = 0;
    for (char32_t ch = 0; reader.Next(ch);) {
        ++column;
        Token token;
        token.Column = column;
        if (tokens.size() >= MaxTokens && !overlong && !IsBlank(ch)) {
            overlong = true;
            overlongColumn = column;
        }
        if (IsBlank(ch)) {
            // Leading blanks and runs of blanks make no extra gap.
            if (!overlong && !tokens.empty() && tokens.back().What != Token::Kind::Gap) {
                token.What = Token::Kind::Gap;
                tokens.push_back(token);
            }
            continue;
        }
        if (ch == U'|') {
            if (!overlong) {
                token.What = Token::Kind::Bar;
                tokens.push_back(token);
            }
            continue;
        }
        if (const char32_t capital = LatinCapital(ch); capital != 0) {
            token.Letter = LatinLetterIndex(capital);
            token.Latin = capital;
        } else {
            token.Letter = SerbianLetterIndex(ch); // Cyrillic, or a digraph character
        }
        if (token.Letter == 0) {
            problems.Add(column, [ch] { return NotALetter(ch); });
            continue;
        }
        if (!overlong) {
            tokens.push_back(token);
        }
    }
    if (reader.Failed()) {
        problems.Add(column + 1, [] { return "invalid UTF-8"; });
    }
    if (overlong) {
        problems.Add(overlongColumn, [] {
            return "the title is longer than " + std::to_string(CellStringCapacity - 1) +
                   " cells (letters and gaps) can hold";
        });
        return std::nullopt;
    }
    if (!tokens.empty() && tokens.back().What == Token::Kind::Gap) {
        tokens.pop_back();
    }
    return tokens;
}

// The cells of the tokens: Latin DŽ, LJ and NJ are one letter; a bar between them keeps two.
// The line is refused here on any problem so far, since without every character read, words and
// lengths would be guesses.
std::optional<std::vector<PlacedCell>> JoinPairs(const std::vector<Token>& tokens,
                                                 LineProblems& problems) {
    std::vector<PlacedCell> cells;
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.What == Token::Kind::Bar) {
            const bool splitsPair =
                i > 0 && i + 1 < tokens.size() && PairLetter(tokens[i - 1], tokens[i + 1]) != 0;
            if (!splitsPair) {
                problems.Add(token.Column, [] {
                    return "\"|\" may only stand between D and Ž, L and J, or N and J";
                });
            }
            continue;
        }
        if (token.What == Token::Kind::Gap) {
            cells.push_back({GapCell, token.Column});
            continue;
        }
        LetterIndex letter = token.Letter;
        if (i + 1 < tokens.size()) {
            if (const LetterIndex pair = PairLetter(token, tokens[i + 1]); pair != 0) {
                letter = pair;
                ++i;
            }
        }
        cells.push_back({AlphabetLetter(letter), token.Column});
    }
    if (!problems.Empty()) {
        return std::nullopt;
    }
    return cells;
}

// The title record of cells whose every word fits a board row and that fit the record.
std::optional<TCellString> FitRecord(const std::vector<PlacedCell>& cells, LineProblems& problems) {
    std::size_t wordStart = 0;
    for (std::size_t i = 0; i <= cells.size(); ++i) {
        if (i < cells.size() && !(cells[i].Cell == GapCell)) {
            continue;
        }
        const std::size_t letters = i - wordStart;
        if (letters > static_cast<std::size_t>(BoardColumns)) {
            problems.Add(cells[wordStart].Column, [&] {
                return "word \"" + WordText(cells, wordStart, i) + "\" has " +
                       std::to_string(letters) + " letters; a board row holds " +
                       std::to_string(BoardColumns);
            });
        }
        wordStart = i + 1;
    }
    constexpr std::size_t MaxCells = CellStringCapacity - 1;
    if (cells.size() > MaxCells) {
        problems.Add(cells[MaxCells].Column, [&] {
            return "the title has " + std::to_string(cells.size()) +
                   " cells (letters and gaps); a title holds at most " + std::to_string(MaxCells);
        });
    }
    if (!problems.Empty()) {
        return std::nullopt;
    }
    TCellString title{}; // zero after the end cell, as every record we write
    for (std::size_t i = 0; i < cells.size(); ++i) {
        title.Cells[i] = cells[i].Cell;
    }
    title.Cells[cells.size()] = EndCell;
    return title;
}

// The column of the first letter a layout that ran out of rows could not place.
int OverflowColumn(const BoardLayout& layout, const std::vector<PlacedCell>& cells) {
    // The wrap stops at the word that would open a fifth row; the letters before it are placed.
    std::size_t placed = 0;
    while (placed + 1 < layout.CellSlot.size() && layout.CellSlot[placed + 1] != 0) {
        ++placed;
    }
    std::size_t letter = 0;
    for (const PlacedCell& cell : cells) {
        if (cell.Cell == GapCell) {
            continue;
        }
        if (letter++ == placed) {
            return cell.Column;
        }
    }
    return cells.front().Column;
}

// Whether the title fits the board and makes a record the game accepts.
bool FitsBoard(const TCellString& title, const std::vector<PlacedCell>& cells,
               LineProblems& problems) {
    const BoardLayout layout = WrapTitle(title);
    if (layout.Problem == LayoutProblem::TooManyRows) {
        problems.Add(OverflowColumn(layout, cells), [] {
            return "the title needs more than " + std::to_string(BoardRows) +
                   " rows on the board; this word starts the fifth";
        });
    } else if (std::optional<std::string> problem = FindRecordProblem(title)) {
        problems.Add(1, [&] { return *problem; });
    }
    return problems.Empty();
}

// The title of a line that is no comment, or nothing when a stage refuses it.
std::optional<ParsedLine> ReadTitle(std::string_view text, LineProblems& problems) {
    const std::optional<std::vector<Token>> tokens = ReadTokens(text, problems);
    if (!tokens) {
        return std::nullopt;
    }
    const std::optional<std::vector<PlacedCell>> cells = JoinPairs(*tokens, problems);
    if (!cells) {
        return std::nullopt;
    }
    const std::optional<TCellString> title = FitRecord(*cells, problems);
    if (!title || !FitsBoard(*title, *cells, problems)) {
        return std::nullopt;
    }
    ParsedLine result;
    result.What = ParsedLine::Kind::Title;
    result.Title = *title;
    result.Pairs = FindPrefixPairs(*tokens);
    return result;
}

} // namespace

ParsedLine ParseTitleLine(std::string_view line) {
    const std::optional<std::string_view> text = TitleText(line);
    if (!text) {
        return {};
    }
    LineProblems problems;
    if (std::optional<ParsedLine> title = ReadTitle(*text, problems)) {
        return std::move(*title);
    }
    ParsedLine refused;
    refused.What = ParsedLine::Kind::Refused;
    refused.Problems = problems.Take();
    return refused;
}

TitleLine FormatTitleLine(const TCellString& title) {
    TitleLine result;
    char text[96];
    int length = -1;
    for (int n = 1; n <= CellStringCapacity; ++n) {
        const TLetterCell& cell = title.Cell(n);
        if (!IsTitleCell(cell)) {
            std::snprintf(text, sizeof text,
                          "cell %d is not a letter, a gap or the end cell (bytes %02X %02X %02X)",
                          n, cell.Length, cell.Chars[0], cell.Chars[1]);
            result.Problem = text;
            return result;
        }
        if (cell == EndCell) {
            length = n - 1;
            break;
        }
    }
    if (length < 0) {
        result.Problem = "no end cell within the 40 cells";
        return result;
    }
    if (length == 0) {
        result.Problem = "the title is empty";
        return result;
    }
    if (title.Cell(1) == GapCell) {
        result.Problem = "the title starts with a gap";
        return result;
    }
    if (title.Cell(length) == GapCell) {
        result.Problem = "the title ends with a gap";
        return result;
    }
    std::string line;
    for (int n = 1; n <= length; ++n) {
        const TLetterCell& cell = title.Cell(n);
        if (cell == GapCell) {
            if (title.Cell(n - 1) == GapCell) {
                result.Problem = "two gaps in a row at cells " + std::to_string(n - 1) + " and " +
                                 std::to_string(n);
                return result;
            }
            line += ' ';
            continue;
        }
        const LetterIndex letter = SOrd(cell);
        if (n > 1) {
            const LetterIndex before = SOrd(title.Cell(n - 1));
            const DigraphLetters& d = Digraphs();
            const bool wouldJoin = (before == d.D && letter == d.Zh) ||
                                   (before == d.L && letter == d.J) ||
                                   (before == d.N && letter == d.J);
            if (wouldJoin) {
                line += '|';
            }
        }
        line += LetterCaption(letter);
    }
    result.Text = std::move(line);
    return result;
}

CompiledList CompileList(std::string_view text) {
    CompiledList list;
    // Messages past the bound are only counted: a list with millions of bad lines gets a
    // readable report in bounded memory.
    auto addError = [&list](ListMessage message) {
        if (list.Errors.size() < MaxListMessages) {
            list.Errors.push_back(std::move(message));
        } else {
            ++list.MoreErrors;
        }
    };
    // Warnings wait for the end of the list, where every "# as written:" line has been read; the
    // word of a prefix-pair warning is kept with it, empty for the others. Titles are bounded, so
    // this is too.
    std::vector<std::pair<ListMessage, std::string>> warnings;
    std::set<std::string> asWritten;
    if (text.substr(0, 3) == "\xEF\xBB\xBF") {
        text.remove_prefix(3); // a byte order mark some editors write
    }
    std::map<std::string, int> lineOfTitle;
    bool tooMany = false;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }

        const Directive directive = ReadDirective(line);
        if (directive.What == Directive::Kind::AsWritten) {
            for (const std::string_view word : directive.Words) {
                asWritten.insert(LatinCapitals(word));
            }
            continue;
        }
        if (directive.What == Directive::Kind::Update) {
            const std::size_t column = line.find('#') + 1;
            const int at = static_cast<int>(column);
            if (directive.Number.size() > 2 || std::stoi(directive.Number) > 31) {
                // Quoted by its first digits, so that a message stays a line.
                const std::string number = directive.Number.size() > 8
                                               ? directive.Number.substr(0, 8) + "…"
                                               : directive.Number;
                addError({lineNumber, at, "update " + number + ": the update number is 0 to 31"});
            } else if (list.Update) {
                addError(
                    {lineNumber, at,
                     "a second update line; the first is line " + std::to_string(list.UpdateLine)});
            } else if (!list.Titles.empty()) {
                addError({lineNumber, at, "the update line must come before the first title"});
            } else {
                list.Update = static_cast<std::uint8_t>(std::stoi(directive.Number));
                list.UpdateLine = lineNumber;
            }
            continue;
        }

        ParsedLine parsed = ParseTitleLine(line);
        if (parsed.What == ParsedLine::Kind::Refused) {
            for (LineProblem& problem : parsed.Problems) {
                addError({lineNumber, problem.Column, std::move(problem.Reason)});
            }
            continue;
        }
        if (parsed.What != ParsedLine::Kind::Title) {
            continue;
        }
        if (list.Titles.size() >= static_cast<std::size_t>(MaxMovieCount)) {
            if (!tooMany) {
                addError({lineNumber, 1,
                          "one title too many: a film list holds at most " +
                              std::to_string(MaxMovieCount) + " titles"});
                tooMany = true;
            }
            continue;
        }
        for (const PairWarning& pair : parsed.Pairs) {
            warnings.push_back({{lineNumber, pair.Column,
                                 "\"" + pair.Word + "\" is read with " + pair.Pair +
                                     " as one letter, but after the prefix " + pair.Prefix +
                                     " it is usually two: write " + pair.Split +
                                     ", or list the word on a line \"# as written: " + pair.Word +
                                     "\" if one letter is meant"},
                                pair.Word});
        }
        const auto [seen, fresh] = lineOfTitle.emplace(RecordKey(parsed.Title), lineNumber);
        if (!fresh) {
            warnings.push_back(
                {{lineNumber, 1, "the same title as line " + std::to_string(seen->second)}, {}});
        }
        list.Titles.push_back(parsed.Title);
    }
    for (auto& [warning, word] : warnings) {
        if (!word.empty() && asWritten.count(word) != 0) {
            continue;
        }
        if (list.Warnings.size() < MaxListMessages) {
            list.Warnings.push_back(std::move(warning));
        } else {
            ++list.MoreWarnings;
        }
    }
    if (list.Titles.empty() && list.Errors.empty()) {
        list.Errors.push_back({0, 0, "the list holds no title"});
    }
    return list;
}

} // namespace trivel::films
