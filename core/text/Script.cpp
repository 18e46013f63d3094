// The two scripts' letters and bar orders, the locale rule and the transliteration into Cyrillic.
#include "Script.h"

#include "CodePage1250.h"
#include "PrefixPairs.h"
#include "SerbianLetters.h"
#include "SettingKeys.h"

#include <algorithm>
#include <optional>
#include <vector>

namespace trivel {

namespace {

// The letter indices of the bar's places in each script, made once from the Cyrillic table.
struct BarOrders {
    std::array<LetterIndex, LetterCount + 1> AzbukaLetter{}; // by azbuka place 1..30
    std::array<int, LetterCount + 1> AzbukaPlace{};          // by letter index 1..30
    std::array<char32_t, LetterCount + 1> CyrillicCapital{}; // by letter index 1..30
};

const BarOrders& Orders() {
    static const BarOrders orders = [] {
        BarOrders made;
        for (int place = 1; place <= LetterCount; ++place) {
            const char32_t capital = AzbukaCapital(place);
            const LetterIndex letter = SerbianLetterIndex(capital);
            made.AzbukaLetter[static_cast<std::size_t>(place)] = letter;
            made.AzbukaPlace[letter] = place;
            made.CyrillicCapital[letter] = capital;
        }
        return made;
    }();
    return orders;
}

bool Equal(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        const auto lower = [](char c) {
            return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 32) : c;
        };
        return lower(x) == lower(y);
    });
}

// A Latin letter of the Serbian alphabet: its capital and whether it was small.
struct LatinLetter {
    char32_t Capital;
    bool Small;
};

std::optional<LatinLetter> SerbianLatin(char32_t ch) {
    if (ch >= U'A' && ch <= U'Z') {
        if (ch == U'Q' || ch == U'W' || ch == U'X' || ch == U'Y') {
            return std::nullopt;
        }
        return LatinLetter{ch, false};
    }
    if (ch >= U'a' && ch <= U'z') {
        if (ch == U'q' || ch == U'w' || ch == U'x' || ch == U'y') {
            return std::nullopt;
        }
        return LatinLetter{ch - 0x20, true};
    }
    switch (ch) {
    case U'Č':
    case U'Ć':
    case U'Đ':
    case U'Š':
    case U'Ž':
        return LatinLetter{ch, false};
    case U'č':
    case U'ć':
    case U'đ':
    case U'š':
    case U'ž':
        return LatinLetter{ch - 1, true}; // Latin Extended-A pairs: capital, then small
    default:
        return std::nullopt;
    }
}

bool IsDigraphChar(char32_t ch) {
    return ch >= 0x1C4 && ch <= 0x1CC;
}

// A letter of some Latin alphabet: what makes a word foreign when it is not Serbian.
bool IsLatinLetter(char32_t ch) {
    return (ch >= U'A' && ch <= U'Z') || (ch >= U'a' && ch <= U'z') ||
           (ch >= 0xC0 && ch <= 0x24F && ch != 0xD7 && ch != 0xF7) ||
           (ch >= 0x1E00 && ch <= 0x1EFF);
}

bool IsSpace(char32_t ch) {
    return ch == U' ' || ch == U'\t' || ch == U'\n' || ch == U'\r' || ch == 0xA0;
}

bool IsAlnum(char32_t ch) {
    return IsLatinLetter(ch) || (ch >= U'0' && ch <= U'9') || (ch >= 0x400 && ch <= 0x4FF);
}

// A token that is a file, a path, a key or a foreign word: written as it is in either script.
bool StaysAsWritten(const std::u32string_view token) {
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char32_t ch = token[i];
        if ((ch >= U'0' && ch <= U'9') || ch == U'/' || ch == U'\\' || ch == U'_' || ch == U'@' ||
            ch == U'+' || ch == U'~' || ch == U'$' || ch == U'=') {
            return true;
        }
        if (IsLatinLetter(ch) && !SerbianLatin(ch) && !IsDigraphChar(ch)) {
            return true;
        }
        // "Tabela.dat", "rs.solvaro": a dot inside a word, not at a sentence's end.
        if ((ch == U'.' || ch == U':') && i > 0 && i + 1 < token.size() && IsAlnum(token[i - 1]) &&
            IsAlnum(token[i + 1])) {
            return true;
        }
    }
    return false;
}

// The length of the character entity `text` starts with ("&amp;", "&#160;"), or 0: a '&' before a
// letter without the ';' is a menu's mnemonic, not an entity.
std::size_t EntityLength(std::u32string_view text) {
    if (text.size() < 3 || text[0] != U'&') {
        return 0;
    }
    std::size_t i = 1;
    if (text[i] == U'#') {
        ++i;
    }
    const std::size_t first = i;
    while (i < text.size() && i < 12 &&
           ((text[i] >= U'a' && text[i] <= U'z') || (text[i] >= U'A' && text[i] <= U'Z') ||
            (text[i] >= U'0' && text[i] <= U'9'))) {
        ++i;
    }
    return i > first && i < text.size() && text[i] == U';' ? i + 1 : 0;
}

char32_t CyrillicOfLetter(LetterIndex letter, bool small) {
    const char32_t capital = Orders().CyrillicCapital[letter];
    if (!small) {
        return capital;
    }
    return capital >= 0x410 ? capital + 0x20 : capital + 0x50;
}

LetterIndex LetterOfLatinCapitals(char32_t first, char32_t second) {
    const std::uint8_t one = UnicodeToCp1250(first).value_or(0);
    const std::uint8_t two = second == 0 ? 0x20 : UnicodeToCp1250(second).value_or(0);
    return SOrd(TLetterCell{2, {one, two}});
}

bool HasForeignLetter(const std::u32string_view word) {
    return std::any_of(word.begin(), word.end(), [](char32_t ch) {
        return IsLatinLetter(ch) && !SerbianLatin(ch) && !IsDigraphChar(ch);
    });
}

// The index in `token` of the root's first letter when the token's word begins with a prefix
// that meets a root starting with J or Ž, or 0.
std::size_t PrefixSplitInToken(std::u32string_view token) {
    std::size_t first = 0;
    while (first < token.size() && !SerbianLatin(token[first])) {
        ++first;
    }
    // The word's first letters in capitals; a '&' mnemonic inside is passed by, as a reader would.
    std::string capitals;
    std::vector<std::size_t> indexOfByte;
    for (std::size_t i = first; i < token.size() && capitals.size() < 16; ++i) {
        if (token[i] == U'&') {
            continue;
        }
        const std::optional<LatinLetter> letter = SerbianLatin(token[i]);
        if (!letter) {
            break;
        }
        const std::string bytes = EncodeUtf8(letter->Capital);
        for (std::size_t b = 0; b < bytes.size(); ++b) {
            indexOfByte.push_back(i);
        }
        capitals += bytes;
    }
    const std::size_t split = PrefixPairSplit(capitals);
    return split == 0 ? 0 : indexOfByte[split];
}

void TransliterateToken(std::u32string_view token, bool asWritten, std::string& out) {
    if (asWritten) {
        for (const char32_t ch : token) {
            out += EncodeUtf8(ch);
        }
        return;
    }
    // Where a prefix meets a root (NAD|ŽIVETI, IN|JEKCIJA), the two letters stay two.
    const std::size_t split = PrefixSplitInToken(token);
    for (std::size_t i = 0; i < token.size(); ++i) {
        const char32_t ch = token[i];
        // The single-character digraphs: all capitals, capital first, small.
        if (IsDigraphChar(ch)) {
            const char32_t latin[3][2] = {{U'D', U'Ž'}, {U'L', U'J'}, {U'N', U'J'}};
            const auto* pair = latin[(ch - 0x1C4) / 3];
            out += EncodeUtf8(
                CyrillicOfLetter(LetterOfLatinCapitals(pair[0], pair[1]), (ch - 0x1C4) % 3 == 2));
            continue;
        }
        const std::optional<LatinLetter> letter = SerbianLatin(ch);
        if (!letter) {
            out += EncodeUtf8(ch);
            continue;
        }
        // LJ, NJ and DŽ are one letter each in whatever case the second half is written.
        if (i + 1 < token.size() && i + 1 != split) {
            const std::optional<LatinLetter> next = SerbianLatin(token[i + 1]);
            const bool digraph = next && ((letter->Capital == U'L' && next->Capital == U'J') ||
                                          (letter->Capital == U'N' && next->Capital == U'J') ||
                                          (letter->Capital == U'D' && next->Capital == U'Ž'));
            if (digraph) {
                out += EncodeUtf8(CyrillicOfLetter(
                    LetterOfLatinCapitals(letter->Capital, next->Capital), letter->Small));
                ++i;
                continue;
            }
        }
        out +=
            EncodeUtf8(CyrillicOfLetter(LetterOfLatinCapitals(letter->Capital, 0), letter->Small));
    }
}

// The characters of a text to be written in `script`, or nothing when the text stays as it is: in
// Latin, and when it is not UTF-8.
std::optional<std::vector<char32_t>> CharsToWriteIn(std::string_view latinUtf8, Script script) {
    if (script == Script::Latin) {
        return std::nullopt;
    }
    Utf8Decoded decoded = DecodeUtf8(latinUtf8);
    if (decoded.ErrorOffset) {
        return std::nullopt;
    }
    return std::move(decoded.Chars);
}

} // namespace

std::string_view ScriptSettingValue(Script script) {
    return script == Script::Cyrillic ? ScriptCyrillicValue : ScriptLatinValue;
}

std::optional<Script> ScriptOfSettingValue(std::string_view value) {
    if (value == ScriptLatinValue) {
        return Script::Latin;
    }
    if (value == ScriptCyrillicValue) {
        return Script::Cyrillic;
    }
    return std::nullopt;
}

// language[_territory][.codeset][@modifier]
Script ScriptOfLocale(std::string_view locale) {
    std::string_view modifier;
    if (const std::size_t at = locale.find('@'); at != std::string_view::npos) {
        modifier = locale.substr(at + 1);
        locale = locale.substr(0, at);
    }
    locale = locale.substr(0, locale.find('.'));
    const std::size_t underscore = locale.find('_');
    const std::string_view language = locale.substr(0, underscore);
    const std::string_view territory =
        underscore == std::string_view::npos ? std::string_view() : locale.substr(underscore + 1);
    if (!Equal(language, "sr")) {
        return Script::Latin;
    }
    // "@latin" as glibc names it; "@Latn" as the script's code does.
    if (Equal(modifier, "latin") || Equal(modifier, "latn")) {
        return Script::Latin;
    }
    if (Equal(modifier, "cyrillic") || Equal(modifier, "cyrl")) {
        return Script::Cyrillic;
    }
    // Serbian in Montenegro is written in Latin first, as its locale's own texts are.
    if (!territory.empty() && !Equal(territory, "RS")) {
        return Script::Latin;
    }
    return Script::Cyrillic;
}

std::optional<Script> ScriptOfLanguageList(std::string_view languages) {
    while (!languages.empty()) {
        const std::size_t colon = languages.find(':');
        const std::string_view entry = languages.substr(0, colon);
        const std::string_view language = entry.substr(0, entry.find_first_of("_.@"));
        if (Equal(language, "sr")) {
            return ScriptOfLocale(entry);
        }
        if (colon == std::string_view::npos) {
            break;
        }
        languages = languages.substr(colon + 1);
    }
    return std::nullopt;
}

Script ScriptOfEnvironment(const std::function<const char*(const char*)>& getenv) {
    if (const char* languages = getenv("LANGUAGE"); languages != nullptr) {
        if (const std::optional<Script> script = ScriptOfLanguageList(languages)) {
            return *script;
        }
    }
    return ScriptOfLocale(MessagesLocale(getenv));
}

std::string MessagesLocale(const std::function<const char*(const char*)>& getenv) {
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = getenv(name);
        if (value != nullptr && *value != '\0') {
            return value;
        }
    }
    return {};
}

std::string LetterCaption(LetterIndex letter, Script script) {
    if (script == Script::Latin) {
        return LetterCaption(letter);
    }
    if (letter < 1 || letter > LetterCount) {
        return {};
    }
    return EncodeUtf8(Orders().CyrillicCapital[letter]);
}

LetterIndex LetterAtBarPlace(int position, Script script) {
    if (position < 1 || position > LetterCount) {
        return 0;
    }
    if (script == Script::Latin) {
        return static_cast<LetterIndex>(position);
    }
    return Orders().AzbukaLetter[static_cast<std::size_t>(position)];
}

int BarPlaceOfLetter(LetterIndex letter, Script script) {
    if (letter < 1 || letter > LetterCount) {
        return 0;
    }
    return script == Script::Latin ? letter : Orders().AzbukaPlace[letter];
}

std::string InScript(std::string_view latinUtf8, Script script) {
    const std::optional<std::vector<char32_t>> decoded = CharsToWriteIn(latinUtf8, script);
    if (!decoded) {
        return std::string(latinUtf8);
    }
    const std::u32string_view chars(decoded->data(), decoded->size());
    std::string out;
    out.reserve(latinUtf8.size() * 2);
    std::size_t i = 0;
    auto copy = [&](std::size_t end) {
        for (; i < end; ++i) {
            out += EncodeUtf8(chars[i]);
        }
    };
    while (i < chars.size()) {
        if (IsSpace(chars[i])) {
            copy(i + 1);
            continue;
        }
        // A span between the isolate marks U+2068 and U+2069 is written as it is.
        if (chars[i] == 0x2068) {
            const std::size_t close = chars.find(char32_t{0x2069}, i);
            if (close != std::u32string_view::npos) {
                copy(close + 1);
                continue;
            }
        }
        // Rich text: a tag, up to its '>', and a character entity ("&gt;", "&#160;") stay.
        if (chars[i] == U'<') {
            const std::size_t close = chars.find(U'>', i);
            if (close != std::u32string_view::npos) {
                copy(close + 1);
                continue;
            }
        }
        if (const std::size_t entity = EntityLength(chars.substr(i)); entity != 0) {
            copy(i + entity);
            continue;
        }
        // At least one character: a '<' that opens no tag, or a lone mark, is part of a word.
        std::size_t end = i + 1;
        while (end < chars.size() && !IsSpace(chars[end]) && chars[end] != U'<' &&
               chars[end] != 0x2068 && EntityLength(chars.substr(end)) == 0) {
            ++end;
        }
        const std::u32string_view token = chars.substr(i, end - i);
        TransliterateToken(token, StaysAsWritten(token), out);
        i = end;
    }
    return out;
}

bool IsForeignName(std::string_view latinUtf8) {
    const Utf8Decoded decoded = DecodeUtf8(latinUtf8);
    if (decoded.ErrorOffset) {
        return true;
    }
    std::u32string lower;
    for (const char32_t ch : decoded.Chars) {
        if (IsLatinLetter(ch) && !SerbianLatin(ch) && !IsDigraphChar(ch)) {
            return true; // q w x y, ä, é ...
        }
        lower += ch >= U'A' && ch <= U'Z' ? ch + 0x20 : ch;
    }
    // Pairs Serbian spelling never writes: "th", "ph", "ck", "sh", "ch", "gh", "oo", "ee"; and
    // "dj", which in a name typed without diacritics is Đ as often as D J ("Djordje").
    for (const std::u32string_view pair :
         {U"th", U"ph", U"ck", U"sh", U"ch", U"gh", U"oo", U"ee", U"dj"}) {
        if (lower.find(pair) != std::u32string::npos) {
            return true;
        }
    }
    return false;
}

std::string NameInScript(std::string_view latinUtf8, Script script) {
    const std::optional<std::vector<char32_t>> decoded = CharsToWriteIn(latinUtf8, script);
    if (!decoded || IsForeignName(latinUtf8)) {
        return std::string(latinUtf8);
    }
    const std::u32string_view chars(decoded->data(), decoded->size());
    std::string out;
    std::size_t i = 0;
    while (i < chars.size()) {
        const bool letter = IsLatinLetter(chars[i]);
        std::size_t end = i;
        while (end < chars.size() && IsLatinLetter(chars[end]) == letter) {
            ++end;
        }
        const std::u32string_view run = chars.substr(i, end - i);
        TransliterateToken(run, !letter || HasForeignLetter(run), out);
        i = end;
    }
    return out;
}

} // namespace trivel
