// Tests of the typing of a score table row's name: keys in, the stored bytes, the cursor and what
// is told about characters the table cannot hold.
#include "NameEntry.h"

#include <gtest/gtest.h>

#include <string>

using trivel::NameEntry;

namespace {

// One letter a key: a Added, e Erased, r Refused, n NoRoom, c Confirmed, i Ignored.
char Letter(NameEntry::Outcome outcome) {
    switch (outcome) {
    case NameEntry::Outcome::Added:
        return 'a';
    case NameEntry::Outcome::Erased:
        return 'e';
    case NameEntry::Outcome::Refused:
        return 'r';
    case NameEntry::Outcome::NoRoom:
        return 'n';
    case NameEntry::Outcome::Confirmed:
        return 'c';
    case NameEntry::Outcome::Ignored:
        break;
    }
    return 'i';
}

std::string Press(NameEntry& entry, const std::u32string& keys) {
    std::string outcomes;
    for (const char32_t key : keys) {
        outcomes += Letter(entry.Press(key));
    }
    return outcomes;
}

const std::string NothingTold;

std::string LeftOut(const std::string& chars) {
    return "Znakovi „" + chars +
           "” ne mogu da se upišu u tabelu: tabela čuva samo slova kodne strane 1250 "
           "(latinica), pa su izostavljeni.";
}

std::string NothingHeld(const std::string& chars) {
    return "Ime „" + chars +
           "” ne može da se upiše u tabelu: tabela čuva samo slova kodne strane 1250 "
           "(latinica). Red dobija ime Bezimenko.";
}

// Keys pressed into a fresh entry (\b Backspace, \r Enter, \x1b Esc), one outcome a key.
TEST(NameEntry, KeysMakeTheStoredNameAndSayWhatEachDid) {
    struct Case {
        const char* what;
        std::u32string keys;
        std::string outcomes;
        std::string nameCp1250;
        bool typing;
        std::string told = NothingTold;
    };
    const Case cases[] = {
        {"letters go in as typed", U"Ana", "aaa", "Ana", true},
        {"the eleventh character has no room", U"ABCDEFGHIJK", "aaaaaaaaaan", "ABCDEFGHIJ", true},
        {"Backspace at the start does nothing", U"\b", "i", "", true},
        {"Backspace erases the last character only", U"Xy\b\b\bZ", "aaeeia", "Z", true},
        {"Backspace makes room again", U"ABCDEFGHIJ\bKL", "aaaaaaaaaaean", "ABCDEFGHIK", true},
        {"Serbian Latin letters are their code page bytes", U"ČćŠšŽžĐđ", "aaaaaaaa",
         "\xC8\xE6\x8A\x9A\x8E\x9E\xD0\xF0", true},
        {"Cyrillic is stored in Latin, Љ Њ Џ as two characters", U"ЉЊЏњџ", "aaaaa",
         "LjNjD\x9Enjd\x9E", true},
        {"one-character Latin digraphs keep their case", U"ǅǉǊ", "aaa",
         "D\x9Elj"
         "NJ",
         true},
        {"a Cyrillic name up to the limit", U"Љиља Ђурић", "aaaaaaaann", "Ljilja \xD0ur", true},
        {"a two-character letter without room for both is refused whole", U"Милан ПетЉа",
         "aaaaaaaaana", "Milan Peta", true},
        {"a two-character letter fills the last two places", U"Милан ПеЏа", "aaaaaaaaan",
         "Milan PeD\x9E", true},
        {"control characters and Esc type nothing", U"a\tb\x7F\x01\x1b", "aiaiii", "ab", true},
        {"characters code page 1250 cannot hold are left out and told", U"Aы€\U0001F600ёb\r",
         "ararrac",
         "A\x80"
         "b",
         false, LeftOut("ы\U0001F600ё")},
        {"left out even with no room, and still told", U"ABCDEFGHIJы\r", "aaaaaaaaaarc",
         "ABCDEFGHIJ", false, LeftOut("ы")},
        {"Enter at once stores an empty name", U"\r", "c", "", false},
        {"only characters it cannot hold: the default name", U"ы€\b\r", "raec", "Bezimenko", false,
         NothingHeld("ы")},
        {"keys after Enter change nothing", U"Ab\rc\b\r", "aaciii", "Ab", false},
        {"what no keyboard sends is told as a replacement character",
         std::u32string{U'x', char32_t{0xD800}, char32_t{0x110000}, U'\r'}, "arrc", "x", false,
         LeftOut("\uFFFD\uFFFD")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameEntry entry;
        entry.Start();
        EXPECT_EQ(Press(entry, c.keys), c.outcomes);
        EXPECT_EQ(entry.NameCp1250(), c.nameCp1250);
        EXPECT_EQ(entry.Typing(), c.typing);
        EXPECT_EQ(entry.Warning(), c.told);
        // Drawn with the cursor after the last character while typed, without it once final.
        EXPECT_EQ(entry.ShownCp1250(), c.typing ? c.nameCp1250 + "_" : c.nameCp1250);
        if (c.typing) {
            EXPECT_EQ(entry.CursorPosition(), c.nameCp1250.size());
        }
    }
}

// The session ending while a name is typed enters it as Enter would, without telling anybody and
// never leaving the row empty.
TEST(NameEntry, TheSessionsEndEntersTheNameWithoutTelling) {
    struct Case {
        const char* what;
        std::u32string keys;
        std::string nameCp1250;
    };
    const Case cases[] = {
        {"a name typed", U"Мар", "Mar"},
        {"nothing typed", U"", "Bezimenko"},
        {"everything erased", U"A\b", "Bezimenko"},
        {"only characters the table cannot hold", U"ы", "Bezimenko"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        NameEntry entry;
        entry.Start();
        Press(entry, c.keys);
        entry.Confirm(NameEntry::Confirmation::SessionEnd);
        EXPECT_FALSE(entry.Typing());
        EXPECT_EQ(entry.NameCp1250(), c.nameCp1250);
        EXPECT_EQ(entry.Warning(), NothingTold);
    }
}

// Before Start and after a name is final, nothing types and nothing confirms again; Start begins
// afresh, forgetting what an earlier name left out.
TEST(NameEntry, OnlyAStartedEntryTakesKeys) {
    NameEntry entry;
    EXPECT_FALSE(entry.Typing());
    EXPECT_EQ(Press(entry, U"Ab\b\rы"), "iiiii");
    entry.Confirm(NameEntry::Confirmation::SessionEnd);
    EXPECT_EQ(entry.NameCp1250(), "");

    entry.Start();
    EXPECT_EQ(Press(entry, U"ыAna\r"), "raaac");
    EXPECT_EQ(entry.RefusedUtf8(), "ы");
    entry.Confirm(NameEntry::Confirmation::SessionEnd);
    EXPECT_EQ(entry.NameCp1250(), "Ana");
    EXPECT_EQ(entry.Warning(), LeftOut("ы"));

    entry.Start();
    EXPECT_EQ(entry.ShownCp1250(), "_");
    EXPECT_EQ(entry.RefusedUtf8(), "");
    EXPECT_EQ(entry.Warning(), NothingTold);
    EXPECT_EQ(Press(entry, U"Đ\r"), "ac");
    EXPECT_EQ(entry.NameUtf8(), "Đ");
}

} // namespace
