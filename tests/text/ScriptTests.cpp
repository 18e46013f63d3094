// Tests of the two scripts: the 30 letters and both bar orders, the locale rule, and the
// transliteration of the game's texts and of the names in the score table.
#include "Script.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace trivel {
namespace {

struct LetterRow {
    int Index;         // the letter's place in the Latin alphabet
    const char* Latin; // its caption in Latin
    const char* Cyrillic;
    int AzbukaPlace; // its place on the Cyrillic bar
};

// Written out by hand from the two alphabets: A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S
// Š T U V Z Ž and А Б В Г Д Ђ Е Ж З И Ј К Л Љ М Н Њ О П Р С Т Ћ У Ф Х Ц Ч Џ Ш.
constexpr LetterRow Letters[] = {
    {1, "A", "А", 1},    {2, "B", "Б", 2},   {3, "C", "Ц", 27},  {4, "Č", "Ч", 28},
    {5, "Ć", "Ћ", 23},   {6, "D", "Д", 5},   {7, "DŽ", "Џ", 29}, {8, "Đ", "Ђ", 6},
    {9, "E", "Е", 7},    {10, "F", "Ф", 25}, {11, "G", "Г", 4},  {12, "H", "Х", 26},
    {13, "I", "И", 10},  {14, "J", "Ј", 11}, {15, "K", "К", 12}, {16, "L", "Л", 13},
    {17, "LJ", "Љ", 14}, {18, "M", "М", 15}, {19, "N", "Н", 16}, {20, "NJ", "Њ", 17},
    {21, "O", "О", 18},  {22, "P", "П", 19}, {23, "R", "Р", 20}, {24, "S", "С", 21},
    {25, "Š", "Ш", 30},  {26, "T", "Т", 22}, {27, "U", "У", 24}, {28, "V", "В", 3},
    {29, "Z", "З", 9},   {30, "Ž", "Ж", 8},
};

TEST(Script, TheThirtyLettersInBothScriptsAndBothBarOrders) {
    for (const LetterRow& row : Letters) {
        const auto letter = static_cast<LetterIndex>(row.Index);
        EXPECT_EQ(LetterCaption(letter, Script::Latin), row.Latin) << row.Index;
        EXPECT_EQ(LetterCaption(letter, Script::Cyrillic), row.Cyrillic) << row.Index;
        EXPECT_EQ(BarPlaceOfLetter(letter, Script::Latin), row.Index);
        EXPECT_EQ(BarPlaceOfLetter(letter, Script::Cyrillic), row.AzbukaPlace) << row.Cyrillic;
        EXPECT_EQ(LetterAtBarPlace(row.Index, Script::Latin), letter);
        EXPECT_EQ(LetterAtBarPlace(row.AzbukaPlace, Script::Cyrillic), letter) << row.Cyrillic;
        // The caption and the transliteration agree, so a title reads the same on the bar and
        // on the board.
        EXPECT_EQ(InScript(row.Latin, Script::Cyrillic), row.Cyrillic) << row.Latin;
    }
    std::string azbuka;
    for (int place = 1; place <= LetterCount; ++place) {
        azbuka += LetterCaption(LetterAtBarPlace(place, Script::Cyrillic), Script::Cyrillic);
    }
    EXPECT_EQ(azbuka, "АБВГДЂЕЖЗИЈКЛЉМНЊОПРСТЋУФХЦЧЏШ");
    for (const int outside : {0, 31, -1}) {
        EXPECT_EQ(LetterAtBarPlace(outside, Script::Cyrillic), 0);
        EXPECT_EQ(BarPlaceOfLetter(static_cast<LetterIndex>(outside), Script::Cyrillic), 0);
    }
}

TEST(Script, LocaleDecidesWithoutARememberedChoice) {
    const std::map<std::string, Script> cases = {
        {"sr_RS.UTF-8", Script::Cyrillic},
        {"sr_RS", Script::Cyrillic},
        {"sr_ME.UTF-8", Script::Latin},
        {"sr_ME", Script::Latin},
        {"sr_ME@cyrillic", Script::Cyrillic},
        {"sr", Script::Cyrillic},
        {"sr.UTF-8", Script::Cyrillic},
        {"sr_rs.utf8", Script::Cyrillic},
        {"sr_RS.UTF-8@latin", Script::Latin},
        {"sr_RS@latin", Script::Latin},
        {"sr_ME@latin", Script::Latin},
        {"sr@latin", Script::Latin},
        {"sr_RS@Latn", Script::Latin},
        {"sr_BA.UTF-8", Script::Latin},
        {"sr_CS", Script::Latin},
        {"srp_RS", Script::Latin},
        {"hr_HR.UTF-8", Script::Latin},
        {"bs_BA", Script::Latin},
        {"ru_RU.UTF-8", Script::Latin},
        {"en_US.UTF-8", Script::Latin},
        {"C.UTF-8", Script::Latin},
        {"C", Script::Latin},
        {"POSIX", Script::Latin},
        {"", Script::Latin},
    };
    for (const auto& [locale, script] : cases) {
        EXPECT_EQ(ScriptOfLocale(locale), script) << locale;
    }
}

TEST(Script, MessagesLocaleIsTheFirstOfLcAllLcMessagesAndLangThatIsSet) {
    struct Case {
        std::map<std::string, std::string> Env;
        const char* Expected;
    };
    const Case cases[] = {
        {{{"LC_ALL", "en_US"}, {"LC_MESSAGES", "sr_RS"}, {"LANG", "sr_RS"}}, "en_US"},
        {{{"LC_ALL", ""}, {"LC_MESSAGES", "sr_RS"}, {"LANG", "en_US"}}, "sr_RS"},
        {{{"LANG", "sr_ME.UTF-8"}}, "sr_ME.UTF-8"},
        {{{"LC_CTYPE", "sr_RS"}}, ""},
        {{}, ""},
    };
    for (const Case& c : cases) {
        const std::string got = MessagesLocale([&c](const char* name) -> const char* {
            const auto found = c.Env.find(name);
            return found == c.Env.end() ? nullptr : found->second.c_str();
        });
        EXPECT_EQ(got, c.Expected);
    }
}

// GNU programs read LANGUAGE before the locale: its first Serbian entry decides the script; a
// LANGUAGE without one leaves it to LC_ALL, LC_MESSAGES and LANG.
TEST(Script, LanguageComesBeforeTheLocale) {
    struct Case {
        std::map<std::string, std::string> Env;
        Script Expected;
    };
    const Case cases[] = {
        {{{"LANGUAGE", "sr@latin"}, {"LANG", "sr_RS.UTF-8"}}, Script::Latin},
        {{{"LANGUAGE", "sr_RS@latin:sr"}, {"LANG", "sr_RS.UTF-8"}}, Script::Latin},
        {{{"LANGUAGE", "en:sr@latin:sr"}, {"LANG", "sr_RS.UTF-8"}}, Script::Latin},
        {{{"LANGUAGE", "sr:sr@latin"}, {"LANG", "en_US.UTF-8"}}, Script::Cyrillic},
        {{{"LANGUAGE", "sr_ME"}, {"LANG", "sr_RS.UTF-8"}}, Script::Latin},
        {{{"LANGUAGE", "en:de"}, {"LANG", "sr_RS.UTF-8"}}, Script::Cyrillic},
        {{{"LANGUAGE", ""}, {"LC_ALL", "sr_RS@latin"}, {"LANG", "sr_RS"}}, Script::Latin},
        {{{"LC_MESSAGES", "sr_RS"}, {"LANG", "en_US"}}, Script::Cyrillic},
        {{{"LC_ALL", "en_US"}, {"LC_MESSAGES", "sr_RS"}}, Script::Latin},
        {{{"LANG", "sr_ME.UTF-8"}}, Script::Latin},
        {{{"LANG", "sr_RS.UTF-8"}}, Script::Cyrillic},
        {{}, Script::Latin},
    };
    for (const Case& c : cases) {
        const Script got = ScriptOfEnvironment([&c](const char* name) -> const char* {
            const auto found = c.Env.find(name);
            return found == c.Env.end() ? nullptr : found->second.c_str();
        });
        std::string env;
        for (const auto& [name, value] : c.Env) {
            env += name + "=" + value + " ";
        }
        EXPECT_EQ(got, c.Expected) << env;
    }
}

TEST(Script, SettingValuesNameTheScripts) {
    EXPECT_EQ(ScriptOfSettingValue("latinica"), Script::Latin);
    EXPECT_EQ(ScriptOfSettingValue("cirilica"), Script::Cyrillic);
    for (const char* unknown : {"", "Cirilica", "ćirilica", "cyrillic", "latinica "}) {
        EXPECT_EQ(ScriptOfSettingValue(unknown), std::nullopt) << unknown;
    }
    EXPECT_EQ(ScriptOfSettingValue(ScriptSettingValue(Script::Cyrillic)), Script::Cyrillic);
    EXPECT_EQ(ScriptOfSettingValue(ScriptSettingValue(Script::Latin)), Script::Latin);
}

struct TextCase {
    const char* Latin;
    const char* Cyrillic;
};

TEST(Script, GameTextsInCyrillic) {
    const TextCase cases[] = {
        {"&Igra", "&Игра"},
        {"&Podešavanja", "&Подешавања"},
        {"P&ravila igre", "П&равила игре"},
        {"Ć&irilica", "Ћ&ирилица"},
        {"Ljubav, ljubav i LJUBAV", "Љубав, љубав и ЉУБАВ"},
        {"Njegoš NJEGOŠ njegoš", "Његош ЊЕГОШ његош"},
        {"Džep DŽEP džep", "Џеп ЏЕП џеп"},
        {"Đak Ćup Čaša Šuma Žaba", "Ђак Ћуп Чаша Шума Жаба"},
        {"Dz nije Dž", "Дз није Џ"}, // only Ž makes DŽ
        // Where a prefix meets a root the letters stay two; words that only begin alike do not.
        {"nadživeti „Injekcija” PODŽANR", "надживети „Инјекција” ПОДЖАНР"},
        {"konjunktura konj odžak Nadžak", "конјунктура коњ оџак Наџак"},
        {"Promašaji: 3 od 10", "Промашаји: 3 од 10"}, // numbers stay
        {"S T A R I  G R A D", "С Т А Р И  Г Р А Д"}, // the board, spaces kept
        {"_ LJ _  NJ DŽ", "_ Љ _  Њ Џ"},
        {"Pritisnite F1 ili Ctrl+C.", "Притисните F1 или Ctrl+C."},
        {"Tabela je u Tabela.dat", "Табела је у Tabela.dat"},
        {"~/.config/trivel/trivel.conf.", "~/.config/trivel/trivel.conf."},
        {"XDG_CONFIG_HOME nije zadat", "XDG_CONFIG_HOME није задат"},
        {"Muzika: FluidSynth, Qt, Wayland", "Музика: FluidSynth, Qt, Wayland"},
        {"već Ћирилица", "већ Ћирилица"}, // Cyrillic stays Cyrillic
        {"Verzija %1", "Верзија %1"},
        {"Ǉubav ǈubav ǉubav Ǆ ǌ", "Љубав Љубав љубав Џ њ"},
        {"<h3>Pravila igre</h3><p><b>Igra &gt; Nova</b> ili&nbsp;Kraj",
         "<h3>Правила игре</h3><p><b>Игра &gt; Нова</b> или&nbsp;Крај"},
        {"<tr><td>Š</td><td>[ ili {</td></tr>", "<tr><td>Ш</td><td>[ или {</td></tr>"},
        {"<a href=\"x\">Kraj</a> &Nova & Kraj", "<a href=\"x\">Крај</a> &Нова & Крај"},
        {"Manje < veće", "Мање < веће"}, // a "<" that opens no tag
        {"Greška: \u2068No such file\u2069, kraj", "Грешка: \u2068No such file\u2069, крај"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(InScript(c.Latin, Script::Cyrillic), c.Cyrillic) << c.Latin;
        EXPECT_EQ(InScript(c.Latin, Script::Latin), c.Latin) << c.Latin;
    }
    const std::string notUtf8 = "Kraj \xff";
    EXPECT_EQ(InScript(notUtf8, Script::Cyrillic), notUtf8);
}

// Names are stored in Latin (typed in Cyrillic, Љиља is kept as Ljilja) and shown in the
// script: a Cyrillic name comes back as it was typed.
TEST(Script, StoredNamesInCyrillic) {
    const TextCase cases[] = {
        {"Ljilja", "Љиља"},
        {"LJILJA", "ЉИЉА"},
        {"LJilja", "Љиља"},
        {"Lj", "Љ"},
        {"Nj", "Њ"},
        {"Dž", "Џ"},
        {"Njegoš", "Његош"},
        {"Džoni", "Џони"},
        {"Đorđe", "Ђорђе"},
        {"ĆIRIĆ", "ЋИРИЋ"},
        {"mArKo", "мАрКо"},
        {"Marko2", "Марко2"},
        {"Ana-Marija", "Ана-Марија"},
        {"Wayne", "Wayne"}, // not a Serbian word: as written
        {"Max Payne", "Max Payne"},
        // Letters or pairs Serbian spelling does not use: the whole name as written.
        {"Joe Black", "Joe Black"},
        {"Müller Ana", "Müller Ana"},
        {"X Ana", "X Ana"},
        {"John Smith", "John Smith"},
        {"Mr. Smith", "Mr. Smith"},
        {"Djordje", "Djordje"},
        {"Philip", "Philip"},
        {"Sasha", "Sasha"},
        {"Cooper", "Cooper"},
        {"Lee", "Lee"},
        {"Hugh", "Hugh"},
        {"Charlie", "Charlie"},
        // Serbian names: transliterated.
        {"Nikola Tesla", "Никола Тесла"},
        {"Dušan Vujošević", "Душан Вујошевић"},
        {"Mr. Petar", "Мр. Петар"},
        {"_", "_"},
        {"", ""},
    };
    for (const TextCase& c : cases) {
        EXPECT_EQ(NameInScript(c.Latin, Script::Cyrillic), c.Cyrillic) << c.Latin;
        EXPECT_EQ(NameInScript(c.Latin, Script::Latin), c.Latin) << c.Latin;
    }
}

} // namespace
} // namespace trivel
