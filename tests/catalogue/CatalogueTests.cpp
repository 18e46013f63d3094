// The catalogue of the game's texts: numbers counted as Serbian counts in both scripts, the
// corrections of the letter-for-letter Cyrillic, and no text of the sources left outside it.
#include "BoardReading.h"
#include "Catalogue.h"
#include "DailyTitle.h"
#include "GameRules.h"
#include "GameSession.h"
#include "Plural.h"
#include "ScoreKeeping.h"
#include "ScoreTableReading.h"
#include "Settings.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace trivel {
namespace {

std::string Cyrillic(const std::string& latin) {
    const std::optional<std::string> text = CatalogueCyrillic(latin);
    EXPECT_TRUE(text.has_value()) << "not in the catalogue: " << latin;
    return text.value_or("");
}

TEST(Plural, SerbianCountingHasThreeForms) {
    const NounForms film{"film", "filma", "filmova"};
    const std::pair<unsigned long long, const char*> cases[] = {
        {0, "0 filmova"},     {1, "1 film"},        {2, "2 filma"},       {4, "4 filma"},
        {5, "5 filmova"},     {11, "11 filmova"},   {12, "12 filmova"},   {14, "14 filmova"},
        {21, "21 film"},      {22, "22 filma"},     {25, "25 filmova"},   {101, "101 film"},
        {111, "111 filmova"}, {112, "112 filmova"}, {1004, "1004 filma"}, {65535, "65535 filmova"},
    };
    for (const auto& [count, expected] : cases) {
        EXPECT_EQ(Counted(count, film), expected) << count;
    }
}

// Every text that counts something, at the numbers where Serbian counting turns, in both scripts.
// The score line's Latin is the game's own and says "poena" after every number but 1; everything
// else counts as Serbian does in both scripts.
TEST(Catalogue, EveryCountingTextInBothScripts) {
    struct Row {
        unsigned long long Count;
        const char* ScoreLatin;  // Trenutni skor: N ...
        const char* Point;       // poen, as the project's texts count
        const char* PointCyr;    // поен
        const char* FilmCyr;     // филм
        const char* SecondLatin; // sekundu
        const char* SecondCyr;   // секунду
    };
    const Row rows[] = {
        {0, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {1, "poen", "poen", "поен", "филм", "sekundu", "секунду"},
        {2, "poena", "poena", "поена", "филма", "sekunde", "секунде"},
        {4, "poena", "poena", "поена", "филма", "sekunde", "секунде"},
        {5, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {11, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {12, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {14, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {21, "poena", "poen", "поен", "филм", "sekundu", "секунду"},
        {22, "poena", "poena", "поена", "филма", "sekunde", "секунде"},
        {25, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {101, "poena", "poen", "поен", "филм", "sekundu", "секунду"},
        {111, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
        {65535, "poena", "poena", "поена", "филмова", "sekundi", "секунди"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Count);
        const std::string n = std::to_string(row.Count);

        const std::string score = ScoreText(static_cast<std::uint16_t>(row.Count));
        EXPECT_EQ(score, "Trenutni skor: " + n + " " + row.ScoreLatin);
        EXPECT_EQ(Cyrillic(score), "Тренутни скор: " + n + " " + row.PointCyr);

        const std::string prompt = NamePromptText(3, static_cast<std::uint16_t>(row.Count));
        EXPECT_EQ(prompt, "Upišite ime: 3. mesto, " + n + " " + row.Point);
        EXPECT_EQ(Cyrillic(prompt), "Упишите име: 3. место, " + n + " " + row.PointCyr);

        EXPECT_EQ(Cyrillic("Igra je u toku i njen rezultat (" + n +
                           ") neće ući u tabelu.\n\nPočeti novu igru?"),
                  "Игра је у току и њен резултат (" + n +
                      ") неће ући у табелу.\n\nПочети нову игру?");

        // The caption: the film list writes "filmova" after every number, as the game did.
        EXPECT_EQ(Cyrillic("Solvaro Trivel (Update 3) - " + n + " filmova"),
                  "Солваро Тривел (Допуна 3) - " + n + " " + row.FilmCyr);
        EXPECT_EQ(Cyrillic("Solvaro Trivel - " + n + " filmova"),
                  "Солваро Тривел - " + n + " " + row.FilmCyr);

        const NounForms seconds{"sekundu", "sekunde", "sekundi"};
        EXPECT_EQ(CountedForm(row.Count, seconds), row.SecondLatin);
        const std::string wait =
            "Datoteku /t/Tabela.dat drži zaključanu drugi program, pa rezultat "
            "još nije sačuvan. Igra čeka da je pusti, najduže " +
            Counted(row.Count, seconds) +
            ".\nAko ne želite da čekate, rezultat čeka u igri i biće "
            "sačuvan pri sledećoj promeni tabele ili na kraju igre.";
        EXPECT_NE(Cyrillic(wait).find("најдуже " + n + " " + row.SecondCyr + ".\n"),
                  std::string::npos);
        EXPECT_NE(Cyrillic(wait).find("/t/Tabela.dat"), std::string::npos);
    }
}

// Words the letter-for-letter Cyrillic got wrong: none may be back in any catalogue text.
TEST(Catalogue, NoCyrillicTextHoldsAKnownWrongWord) {
    const std::vector<std::string> wrong = {
        "лоса", "Лоса", "абецеда", "Абецеда", "Ентер",        "ОК",     "наџ",  "Наџ",
        "ињек", "Ињек", "Упдате",  "Update",  "Директоријум", "фолдер", "МИДИ",
    };
    for (const CatalogueText& text : CatalogueTexts()) {
        const std::string cyrillic(text.Cyrillic);
        for (const std::string& word : wrong) {
            // "ОК" alone; as part of a word ("ОКО") it may be right.
            std::size_t at = cyrillic.find(word);
            for (; at != std::string::npos; at = cyrillic.find(word, at + 1)) {
                const auto isLetter = [&](std::size_t i) {
                    return static_cast<unsigned char>(cyrillic[i]) >= 0x80 ||
                           std::isalpha(static_cast<unsigned char>(cyrillic[i]));
                };
                const bool inWord =
                    word == "ОК" &&
                    ((at > 0 && isLetter(at - 1)) ||
                     (at + word.size() < cyrillic.size() && isLetter(at + word.size())));
                EXPECT_TRUE(inWord) << word << " in " << cyrillic;
            }
        }
    }
    EXPECT_EQ(Cyrillic("Datoteka Tabela.dat je losa!"), "Датотека Tabela.dat је лоша!");
    EXPECT_EQ(Cyrillic("OK"), "У реду");
    EXPECT_EQ(Cyrillic("Direktorijum sa muzikom ne postoji!"), "Фасцикла са музиком не постоји!");
    EXPECT_EQ(Cyrillic("Poena"), "Поени");
    // Where a prefix meets a root, the letters stay two, in any text.
    EXPECT_EQ(InScript("nadživeti injekcija Odžak KONJUNKTURA konj", Script::Cyrillic),
              "надживети инјекција Оџак КОНЈУНКТУРА коњ");
}

// Parts that are no words of the game's are transliterated into a catalogue text as they come;
// a path stays as it is.
TEST(Catalogue, FillsNumbersAndOtherPartsIn) {
    EXPECT_EQ(Cyrillic("Novi naslov: _ _ A"), "Нови наслов: _ _ А");
    EXPECT_EQ(Cyrillic("NJ: promašaj. Promašaji: 3 od 10"), "Њ: промашај. Промашаји: 3 од 10");
    EXPECT_EQ(Cyrillic("Rezultat nije sačuvan: /home/ana/Tabela.dat"),
              "Резултат није сачуван: /home/ana/Tabela.dat");
    // A part that is a text of the catalogue gets the catalogue's Cyrillic.
    EXPECT_EQ(
        Cyrillic("Muzika ne svira: nijedna MIDI datoteka iz fascikle muzike ne može da se pusti"),
        "Музика не свира: ниједна MIDI датотека из фасцикле музике не може да се пусти");
    EXPECT_EQ(CatalogueCyrillic("Marko"), std::nullopt);
    EXPECT_EQ(TextInScript("Marko", Script::Cyrillic), "Марко");
    EXPECT_EQ(TextInScript("&Nova", Script::Latin), "&Nova");
}

// The board's texts for a screen reader, as the game makes them, are texts of the catalogue.
TEST(Catalogue, HoldsTheTextsTheRulesMake) {
    const TCellString title = TCellString::Empty();
    for (const std::string& text :
         {MissesText(3), PlayedLetterText(1, PlayedLetter::Hit, "A _", 0),
          PlayedLetterText(2, PlayedLetter::Miss, {}, 4),
          PlayedLetterText(2, PlayedLetter::AlreadyTried, {}, 4), NoGameText(), NewTitleText("_ _"),
          GameEndText(title) + "STARI GRAD", NameSavedText(), std::string(ScoreNotSavedText) + "x",
          std::string(NameNotSavedText) + "x",
          std::string("A: promašaj. ") + MissesText(10) + ". " + GameEndText(title) + "X",
          std::string("pogodak"), std::string("promašaj"),
          std::string("Nepronađena slova: D, G")}) {
        EXPECT_TRUE(CatalogueCyrillic(text).has_value()) << text;
    }
}

// The share line of the title of the day in either script: the day and the squares as they are,
// the words in the script shown. "N/10 promašaja" counts by the 10 ("od deset promašaja"), so
// the noun is the same after 1, 2 and 5.
TEST(Catalogue, ShareLineOfTheDayInBothScripts) {
    const CalendarDay day{2026, 12, 14};
    const struct Case {
        bool solved;
        int misses;
        std::vector<bool> hits;
        const char* latin;
        const char* cyrillic;
    } cases[] = {
        {true,
         1,
         {true, false, true},
         "Trivel 14.12.2026: naslov pogođen, 1/10 promašaja\n🟩🟥🟩",
         "Тривел 14.12.2026: наслов погођен, 1/10 "
         "промашаја\n🟩🟥🟩"},
        {true,
         2,
         {false, true, false},
         "Trivel 14.12.2026: naslov pogođen, 2/10 promašaja\n🟥🟩🟥",
         "Тривел 14.12.2026: наслов погођен, 2/10 "
         "промашаја\n🟥🟩🟥"},
        {false,
         5,
         {false, false, false, false, true},
         "Trivel 14.12.2026: naslov nije pogođen, 5/10 promašaja\n🟥🟥🟥🟥🟩",
         "Тривел 14.12.2026: наслов није погођен, 5/10 "
         "промашаја\n🟥🟥🟥🟥🟩"},
    };
    for (const Case& c : cases) {
        const std::string line = ShareLine(day, c.solved, c.misses, c.hits);
        EXPECT_EQ(TextInScript(line, Script::Latin), c.latin);
        EXPECT_EQ(TextInScript(line, Script::Cyrillic), c.cyrillic);
    }
}

// `text` with each "{f}" replaced by `folder`.
std::string Expanded(std::string text, const std::string& folder) {
    for (std::size_t at = text.find("{f}"); at != std::string::npos; at = text.find("{f}", at)) {
        text.replace(at, 3, folder);
        at += folder.size();
    }
    return text;
}

// The messages the files compose at run time, as the player reads them in Cyrillic: the reason is
// transliterated there, not by the build, and a format's, a unit's or a variable's name in it
// stays Latin as the catalogue's own texts keep it, while the same word in a path stays too.
TEST(Catalogue, ComposedFileMessagesKeepTheirLatinWords) {
    const auto start = [](const std::string& folder, const std::function<void(DataFolders&)>& set) {
        DataFolders folders;
        folders.FilmFolder = folder;
        folders.PlayerFolder = folder;
        folders.DefaultMusicFolder = folder + "Muzika/";
        set(folders);
        GameSession session;
        return session.Open(folders).Message;
    };
    const auto filmList = [](const std::string& folder) {
        const TCellString title = test::TitleOfCaptions({"S", "T", "A", "R", "I"});
        test::WriteFile(folder + FilmFileName,
                        std::string(reinterpret_cast<const char*>(&title), sizeof title));
    };
    const struct Case {
        const char* name;
        std::function<std::string(const std::string& folder)> message;
        const char* cyrillic;
    } cases[] = {
        {"the film list is a FIFO, in a folder named like a correction",
         [&](const std::string& f) {
             std::filesystem::create_directory(f + "Update");
             EXPECT_EQ(::mkfifo((f + "Update/" + FilmFileName).c_str(), 0600), 0);
             return start(f + "Update/", [](DataFolders&) {});
         },
         "Датотека Filmovi.dat не може да се прочита: није обична датотека него именована цев "
         "(FIFO) ({f}Update/Filmovi.dat)."},
        {"the film list is a socket",
         [&](const std::string& f) {
             const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             const std::string path = f + FilmFileName;
             path.copy(address.sun_path, sizeof address.sun_path - 1);
             EXPECT_EQ(::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
             const std::string message = start(f, [](DataFolders&) {});
             ::close(fd);
             return message;
         },
         "Датотека Filmovi.dat не може да се прочита: није обична датотека него утичница "
         "(socket) ({f}Filmovi.dat)."},
        {"no home for the player's folder",
         [&](const std::string& f) {
             filmList(f);
             return start(f, [&](DataFolders& folders) {
                 folders.How = DataFolders::Layout::Installed;
                 folders.PlayerFolderBase = f + "kuca/";
                 folders.PlayerFolder = f + "kuca/.local/share/trivel/";
             });
         },
         "Фасцикла {f}kuca/ не постоји, па фасцикла за табелу резултата "
         "{f}kuca/.local/share/trivel/ не може да се направи (проверите HOME и XDG_DATA_HOME)."},
        {"no variable names the player's folder",
         [&](const std::string& f) {
             filmList(f);
             return start(f, [](DataFolders& folders) {
                 folders.How = DataFolders::Layout::Installed;
                 folders.PlayerFolderBase.clear();
                 folders.PlayerFolder.clear();
             });
         },
         "Фасцикла за табелу резултата не може да се одреди: ни XDG_DATA_HOME ни HOME не "
         "именују фасциклу."},
        {"a settings file larger than 64 KiB (a line for the standard error)",
         [](const std::string& f) {
             test::WriteFile(f + SettingsFileName, std::string(65 * 1024, '#'));
             std::string said;
             Settings settings(SettingsPlace{f, {}}, [&](const std::string& line) { said = line; });
             settings.Load();
             return said;
         },
         "{f}trivel.conf: датотека је већа од 64 KiB, па није датотека подешавања; подешавања су "
         "подразумевана"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder dir;
        const std::string folder = dir.Path() + "/";
        EXPECT_EQ(TextInScript(c.message(folder), Script::Cyrillic), Expanded(c.cyrillic, folder));
    }
}

// The string literals of a call's argument, adjacent ones joined, escapes read.
std::vector<std::string> LiteralsOf(const std::string& argument) {
    std::vector<std::string> literals;
    std::string current;
    bool joined = false;
    for (std::size_t i = 0; i < argument.size(); ++i) {
        if (argument[i] == '"') {
            std::string literal;
            for (++i; i < argument.size() && argument[i] != '"'; ++i) {
                if (argument[i] == '\\' && i + 1 < argument.size()) {
                    ++i;
                    literal += argument[i] == 'n' ? '\n' : argument[i];
                } else {
                    literal += argument[i];
                }
            }
            current += literal;
            joined = true;
            continue;
        }
        if (joined && !std::isspace(static_cast<unsigned char>(argument[i]))) {
            literals.push_back(current);
            current.clear();
            joined = false;
        }
    }
    if (joined) {
        literals.push_back(current);
    }
    return literals;
}

// Every literal the windows pass to Shown() or draw with Word() is a text of the catalogue: none
// falls back to letter-for-letter Cyrillic unseen.
TEST(Catalogue, HoldsEveryTextTheSourcesShow) {
    const std::filesystem::path gui = std::filesystem::path(TRIVEL_SOURCE_DIR) / "gui";
    const std::regex call(R"((?:\bShown|\bWord|InLegendScript)\()");
    int found = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(gui)) {
        if (entry.path().extension() != ".cpp" || entry.path().filename() == "ScriptText.cpp") {
            continue;
        }
        std::ifstream in(entry.path());
        std::stringstream buffer;
        buffer << in.rdbuf();
        const std::string source = buffer.str();
        for (auto it = std::sregex_iterator(source.begin(), source.end(), call);
             it != std::sregex_iterator(); ++it) {
            // The argument, to its closing parenthesis (none of the texts holds one unbalanced).
            std::size_t at = static_cast<std::size_t>(it->position() + it->length());
            int depth = 1;
            bool inString = false;
            const std::size_t from = at;
            for (; at < source.size() && depth > 0; ++at) {
                const char ch = source[at];
                if (inString) {
                    if (ch == '\\') {
                        ++at;
                    } else if (ch == '"') {
                        inString = false;
                    }
                } else if (ch == '"') {
                    inString = true;
                } else if (ch == '(') {
                    ++depth;
                } else if (ch == ')') {
                    --depth;
                }
            }
            for (const std::string& literal : LiteralsOf(source.substr(from, at - from))) {
                ++found;
                EXPECT_TRUE(CatalogueCyrillic(literal).has_value())
                    << entry.path().filename() << ": \"" << literal << "\"";
            }
        }
    }
    EXPECT_GT(found, 40); // the scan itself found the windows' texts
}

} // namespace
} // namespace trivel
