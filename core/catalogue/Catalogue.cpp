// Looking a shown Latin text up in the catalogue and filling in its Cyrillic.
#include "Catalogue.h"

#include "CatalogueTable.h"
#include "Plural.h"

#include <unordered_map>

namespace trivel {

namespace {

// One piece of a key: words to match as they are, a number, a counted noun or any text.
struct Piece {
    enum class Kind { Words, Number, Noun, Any } What = Kind::Words;
    std::string Text;               // Words
    std::vector<std::string> Forms; // Noun: one, few, many
};

std::vector<Piece> Pieces(std::string_view pattern) {
    std::vector<Piece> pieces;
    std::size_t i = 0;
    while (i < pattern.size()) {
        const std::size_t open = pattern.find('{', i);
        const std::size_t close = open == std::string_view::npos ? open : pattern.find('}', open);
        if (open != i || close == std::string_view::npos) {
            const std::size_t end = close == std::string_view::npos ? pattern.size() : open;
            pieces.push_back({Piece::Kind::Words, std::string(pattern.substr(i, end - i)), {}});
            i = end;
            continue;
        }
        const std::string_view inside = pattern.substr(open + 1, close - open - 1);
        if (inside == "n") {
            pieces.push_back({Piece::Kind::Number, {}, {}});
        } else if (inside == "*") {
            pieces.push_back({Piece::Kind::Any, {}, {}});
        } else {
            Piece noun{Piece::Kind::Noun, {}, {}};
            std::size_t from = 0;
            for (std::size_t bar = inside.find('|'); from <= inside.size();
                 bar = inside.find('|', from)) {
                noun.Forms.emplace_back(inside.substr(from, bar - from));
                if (bar == std::string_view::npos) {
                    break;
                }
                from = bar + 1;
            }
            pieces.push_back(std::move(noun));
        }
        i = close + 1;
    }
    return pieces;
}

struct Parsed {
    std::vector<Piece> Latin;
    std::vector<Piece> Cyrillic;
};

// What a match took from the text: its numbers and its other parts, in order.
struct Taken {
    std::vector<std::string> Numbers;
    std::vector<std::string> Anys;
};

bool Match(const std::vector<Piece>& pieces, std::size_t p, std::string_view text, Taken& taken) {
    if (p == pieces.size()) {
        return text.empty();
    }
    const Piece& piece = pieces[p];
    switch (piece.What) {
    case Piece::Kind::Words:
        return text.starts_with(piece.Text) &&
               Match(pieces, p + 1, text.substr(piece.Text.size()), taken);
    case Piece::Kind::Number: {
        std::size_t digits = 0;
        while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') {
            ++digits;
        }
        if (digits == 0) {
            return false;
        }
        taken.Numbers.emplace_back(text.substr(0, digits));
        if (Match(pieces, p + 1, text.substr(digits), taken)) {
            return true;
        }
        taken.Numbers.pop_back();
        return false;
    }
    case Piece::Kind::Noun:
        for (const std::string& form : piece.Forms) {
            if (text.starts_with(form) && Match(pieces, p + 1, text.substr(form.size()), taken)) {
                return true;
            }
        }
        return false;
    case Piece::Kind::Any:
        for (std::size_t length = 0; length <= text.size(); ++length) {
            taken.Anys.emplace_back(text.substr(0, length));
            if (Match(pieces, p + 1, text.substr(length), taken)) {
                return true;
            }
            taken.Anys.pop_back();
        }
        return false;
    }
    return false;
}

std::string Filled(const std::vector<Piece>& pieces, const Taken& taken) {
    std::string out;
    std::size_t number = 0;
    std::size_t any = 0;
    unsigned long long lastNumber = 0;
    for (const Piece& piece : pieces) {
        switch (piece.What) {
        case Piece::Kind::Words:
            out += piece.Text;
            break;
        case Piece::Kind::Number: {
            const std::string& digits = taken.Numbers.at(number++);
            // A number too long to count is counted by its last digits, as a reader would.
            lastNumber =
                std::stoull(digits.size() > 18 ? digits.substr(digits.size() - 18) : digits);
            out += digits;
            break;
        }
        case Piece::Kind::Noun: {
            const auto form = static_cast<std::size_t>(CountedFormIndex(lastNumber));
            out += piece.Forms.at(std::min(form, piece.Forms.size() - 1));
            break;
        }
        case Piece::Kind::Any:
            // A part may be a text of the catalogue itself (the reason after "Muzika ne svira: ");
            // it is shorter than the whole, so this ends.
            out += TextInScript(taken.Anys.at(any++), Script::Cyrillic);
            break;
        }
    }
    return out;
}

const std::string_view Open = "\u2068";
const std::string_view Close = "\u2069";

bool IsBlankByte(char c) {
    return c == ' ' || c == '\n' || c == '\t' || c == '\r';
}

// The word correction for a word as it stands in a sentence, after an opening bracket or quote
// and before closing ones and punctuation ("(FIFO)", "64 KiB,"); none for a word that is part
// of something else (a path "/x/MIDI/", a file "MIDI.dat", "Enter2").
const CatalogueText* WordCorrection(std::string_view token, std::size_t& from, std::size_t& to) {
    from = 0;
    to = token.size();
    while (from < to && std::string_view("([\"'").find(token[from]) != std::string_view::npos) {
        ++from;
    }
    while (to > from &&
           std::string_view(")]\"',.:;!?").find(token[to - 1]) != std::string_view::npos) {
        --to;
    }
    const std::string_view word = token.substr(from, to - from);
    for (const CatalogueText& correction : catalogue::Words) {
        if (correction.Latin == word) {
            return &correction;
        }
    }
    return nullptr;
}

// A text that is no text of the catalogue (a message composed at run time, a name, the system's
// words) letter for letter, but with the corrections' words put in as the catalogue's texts have
// them: FIFO, KiB or HOME in a file's message stay Latin. A span the caller marked stays whole.
std::string LetterForLetter(std::string_view text) {
    std::string marked;
    std::vector<std::string> put;
    bool isolated = false;
    std::size_t i = 0;
    while (i < text.size()) {
        if (IsBlankByte(text[i])) {
            marked += text[i++];
            continue;
        }
        std::size_t end = i;
        while (end < text.size() && !IsBlankByte(text[end])) {
            ++end;
        }
        const std::string_view token = text.substr(i, end - i);
        const bool hasMark = token.find(Open) != std::string_view::npos ||
                             token.find(Close) != std::string_view::npos;
        std::size_t from = 0;
        std::size_t to = 0;
        const CatalogueText* correction =
            isolated || hasMark ? nullptr : WordCorrection(token, from, to);
        if (correction != nullptr) {
            marked.append(token.substr(0, from));
            marked.append(Open).append(correction->Cyrillic).append(Close);
            marked.append(token.substr(to));
            put.emplace_back(correction->Cyrillic);
        } else {
            marked.append(token);
        }
        // Whether the token leaves a marked span open, for the tokens after it.
        for (std::size_t at = 0; at < token.size(); ++at) {
            if (token.compare(at, Open.size(), Open) == 0) {
                isolated = true;
            } else if (token.compare(at, Close.size(), Close) == 0) {
                isolated = false;
            }
        }
        i = end;
    }
    std::string out = InScript(marked, Script::Cyrillic);
    // Only the marks put in here go: the caller's stay for it to take away.
    for (const std::string& word : put) {
        const std::string span = std::string(Open) + word + std::string(Close);
        const std::size_t at = out.find(span);
        if (at != std::string::npos) {
            out.replace(at, span.size(), word);
        }
    }
    return out;
}

struct Index {
    std::unordered_map<std::string_view, std::string_view> Whole; // keys without a part
    std::vector<Parsed> Patterns;                                 // in the catalogue's order
};

const Index& TheIndex() {
    static const Index index = [] {
        Index made;
        for (const CatalogueText& text : CatalogueTexts()) {
            if (text.Latin.find('{') == std::string_view::npos) {
                made.Whole.emplace(text.Latin, text.Cyrillic);
            } else {
                made.Patterns.push_back({Pieces(text.Latin), Pieces(text.Cyrillic)});
            }
        }
        return made;
    }();
    return index;
}

} // namespace

const std::vector<CatalogueText>& CatalogueTexts() {
    static const std::vector<CatalogueText> texts(std::begin(catalogue::Table),
                                                  std::end(catalogue::Table));
    return texts;
}

std::optional<std::string> CatalogueCyrillic(std::string_view latinUtf8) {
    const Index& index = TheIndex();
    if (const auto found = index.Whole.find(latinUtf8); found != index.Whole.end()) {
        return std::string(found->second);
    }
    for (const Parsed& pattern : index.Patterns) {
        Taken taken;
        if (Match(pattern.Latin, 0, latinUtf8, taken)) {
            return Filled(pattern.Cyrillic, taken);
        }
    }
    return std::nullopt;
}

std::string TextInScript(std::string_view latinUtf8, Script script) {
    if (script == Script::Latin) {
        return std::string(latinUtf8);
    }
    if (std::optional<std::string> cyrillic = CatalogueCyrillic(latinUtf8)) {
        return *std::move(cyrillic);
    }
    return LetterForLetter(latinUtf8);
}

} // namespace trivel
