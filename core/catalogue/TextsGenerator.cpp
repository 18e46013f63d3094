// Makes the catalogue's table at build time: each Latin text of Texts.txt with its Cyrillic, made
// by the one transliteration of core/text and corrected by CyrillicCorrections.txt.
//   trivel-texts Texts.txt CyrillicCorrections.txt CatalogueTable.h
// A word correction that no text uses, a text correction for a text the catalogue lacks, a text
// listed twice or a Cyrillic text whose parts ({n}, {*}, counted nouns) differ from its key's
// fails the build, so the corrections file cannot go stale unseen. A word kept Latin ("keep")
// may be in no text: it is there for the messages composed at run time, which the build never
// sees. The word corrections go into the table too, for those messages.
#include "Script.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

using trivel::InScript;
using trivel::Script;

const std::string Open = "\u2068";
const std::string Close = "\u2069";

struct Line {
    int Number = 0;
    std::string Text;
};

bool ReadLines(const char* path, std::vector<Line>& lines) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::cerr << path << ": cannot be read\n";
        return false;
    }
    std::string text;
    int number = 0;
    while (std::getline(in, text)) {
        ++number;
        if (!text.empty() && text.back() == '\r') {
            text.pop_back();
        }
        if (text.empty() || text[0] == '#') {
            continue;
        }
        lines.push_back({number, text});
    }
    return true;
}

// "\n" is a line break and "\\" a backslash; nothing else is escaped.
std::string Unescaped(const std::string& text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\\' && i + 1 < text.size()) {
            ++i;
            out += text[i] == 'n' ? '\n' : text[i];
            continue;
        }
        out += text[i];
    }
    return out;
}

std::string Literal(const std::string& text) {
    std::string out = "\"";
    for (const char ch : text) {
        if (ch == '"' || ch == '\\') {
            out += '\\';
            out += ch;
        } else if (ch == '\n') {
            out += "\\n";
        } else {
            out += ch;
        }
    }
    return out + "\"";
}

bool IsWordByte(char ch) {
    const auto byte = static_cast<unsigned char>(ch);
    return byte >= 0x80 || (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') ||
           (ch >= '0' && ch <= '9');
}

// The key's parts that are no words ({n}, {*}) in isolate marks, which the transliteration
// passes by; a counted noun's forms are words and are transliterated.
std::string MarkParts(const std::string& key) {
    std::string out;
    for (std::size_t i = 0; i < key.size(); ++i) {
        if (key.compare(i, 3, "{n}") == 0 || key.compare(i, 3, "{*}") == 0) {
            out += Open + key.substr(i, 3) + Close;
            i += 2;
            continue;
        }
        out += key[i];
    }
    return out;
}

// Each whole word `latin` of `text` put in as its Cyrillic, marked so that it stays; how many.
int PutWord(std::string& text, const std::string& latin, const std::string& cyrillic) {
    int count = 0;
    const std::string marked = Open + cyrillic + Close;
    for (std::size_t at = text.find(latin); at != std::string::npos;
         at = text.find(latin, at + 1)) {
        const bool before = at > 0 && IsWordByte(text[at - 1]) &&
                            text.compare(at - Close.size(), Close.size(), Close) != 0;
        const bool after = at + latin.size() < text.size() && IsWordByte(text[at + latin.size()]);
        if (before || after) {
            continue;
        }
        text.replace(at, latin.size(), marked);
        at += marked.size() - 1;
        ++count;
    }
    return count;
}

std::string WithoutMarks(std::string text) {
    for (const std::string& mark : {Open, Close}) {
        for (std::size_t at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.erase(at, mark.size());
        }
    }
    return text;
}

// The parts a text holds, in order: "n", "*" and one "|" per counted noun.
std::string PartsOf(const std::string& text) {
    std::string parts;
    for (std::size_t open = text.find('{'); open != std::string::npos;
         open = text.find('{', open + 1)) {
        const std::size_t close = text.find('}', open);
        if (close == std::string::npos) {
            break;
        }
        const std::string inside = text.substr(open + 1, close - open - 1);
        parts += inside == "n" || inside == "*" ? inside : std::string("|");
    }
    return parts;
}

struct Correction {
    int Line = 0;
    std::string Latin;
    std::string Cyrillic;
    int Used = 0;
    bool Kept = false; // "keep": Latin in every text, used or not
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::cerr << "usage: trivel-texts Texts.txt CyrillicCorrections.txt CatalogueTable.h\n";
        return 2;
    }
    std::vector<Line> texts;
    std::vector<Line> corrections;
    if (!ReadLines(argv[1], texts) || !ReadLines(argv[2], corrections)) {
        return 1;
    }
    bool failed = false;
    auto fail = [&](const char* file, int line, const std::string& why) {
        std::cerr << file << ":" << line << ": " << why << "\n";
        failed = true;
    };
    std::vector<Correction> words;
    std::map<std::string, Correction> wholeTexts;
    for (const Line& line : corrections) {
        if (line.Text.starts_with("keep ")) {
            const std::string word = line.Text.substr(5);
            if (word.empty() || word.find(' ') != std::string::npos) {
                fail(argv[2], line.Number, "not \"keep WORD\"");
                continue;
            }
            words.push_back({line.Number, word, word, 0, true});
            continue;
        }
        const std::size_t space = line.Text.find(' ');
        const std::size_t equals = line.Text.find(" = ");
        if (space == std::string::npos || equals == std::string::npos || equals < space) {
            fail(argv[2], line.Number,
                 "not \"word LATIN = ĆIRILICA\", \"text LATIN = ...\" or \"keep WORD\"");
            continue;
        }
        const std::string kind = line.Text.substr(0, space);
        Correction correction{line.Number,
                              Unescaped(line.Text.substr(space + 1, equals - space - 1)),
                              Unescaped(line.Text.substr(equals + 3)), 0};
        if (kind == "word") {
            words.push_back(correction);
        } else if (kind == "text") {
            wholeTexts[correction.Latin] = correction;
        } else {
            fail(argv[2], line.Number,
                 "a correction is \"word\" or \"text\", not \"" + kind + "\"");
        }
    }
    // The longest words first, so that none is found inside a longer one put in before it.
    std::stable_sort(words.begin(), words.end(), [](const Correction& a, const Correction& b) {
        return a.Latin.size() > b.Latin.size();
    });

    std::ostringstream table;
    std::set<std::string> seen;
    for (const Line& line : texts) {
        const std::string key = Unescaped(line.Text);
        if (!seen.insert(key).second) {
            fail(argv[1], line.Number, "listed before");
            continue;
        }
        std::string cyrillic;
        if (auto whole = wholeTexts.find(key); whole != wholeTexts.end()) {
            cyrillic = whole->second.Cyrillic;
            ++whole->second.Used;
        } else {
            std::string marked = MarkParts(key);
            for (Correction& word : words) {
                word.Used += PutWord(marked, word.Latin, word.Cyrillic);
            }
            cyrillic = WithoutMarks(InScript(marked, Script::Cyrillic));
        }
        if (PartsOf(cyrillic) != PartsOf(key)) {
            fail(argv[1], line.Number, "its Cyrillic holds other parts: " + cyrillic);
        }
        table << "    {" << Literal(key) << ",\n     " << Literal(cyrillic) << "},\n";
    }
    for (const Correction& word : words) {
        if (word.Used == 0 && !word.Kept) {
            fail(argv[2], word.Line, "no text holds the word \"" + word.Latin + "\"");
        }
    }
    for (const auto& [latin, whole] : wholeTexts) {
        if (whole.Used == 0) {
            fail(argv[2], whole.Line, "the catalogue has no text \"" + latin + "\"");
        }
    }
    if (failed) {
        return 1;
    }
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out << "// The catalogue's table, made by trivel-texts from Texts.txt and "
           "CyrillicCorrections.txt.\n"
           "#pragma once\n\n#include \"Catalogue.h\"\n\nnamespace trivel::catalogue {\n\n"
           "inline const CatalogueText Table[] = {\n"
        << table.str() << "};\n\n"
        << "// The word corrections, longest first, for the messages composed at run time.\n"
           "inline const CatalogueText Words[] = {\n";
    for (const Correction& word : words) {
        out << "    {" << Literal(word.Latin) << ", " << Literal(word.Cyrillic) << "},\n";
    }
    out << "};\n\n} // namespace trivel::catalogue\n";
    if (!out.flush()) {
        std::cerr << argv[3] << ": cannot be written\n";
        return 1;
    }
    return 0;
}
