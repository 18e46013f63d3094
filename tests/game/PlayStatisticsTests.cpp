// The statistics: a game's run of titles without a miss, the figures and sentences of a table of
// games, a damaged file read around its bad lines, the line a session adds at a game's end, and
// the reset.
#include "DailyTitle.h"
#include "GameSession.h"
#include "KeptGame.h"
#include "PlayStatistics.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

PlayedGame Game(std::uint16_t solved, std::uint16_t run) {
    return {1000, solved, MaxMisses, run};
}

TEST(Statistics, FiguresAndSentencesOfATableOfGames) {
    struct Case {
        const char* name;
        std::vector<PlayedGame> games;
        std::uint64_t solved;
        std::uint16_t best;
        std::uint16_t run;
        const char* sentences;
    };
    const std::vector<Case> cases = {
        {"no game yet", {}, 0, 0, 0, "Još nijedna igra nije odigrana do kraja."},
        {"one game of one title",
         {Game(1, 1)},
         1,
         1,
         1,
         "Odigrano igara: 1. Pogođeno naslova: 1. Najbolja igra: 1 poen. Prosek: 1 poen po igri. "
         "Najduži niz naslova bez promašaja: 1."},
        {"an average with a decimal",
         {Game(0, 0), Game(9, 4), Game(3, 3), Game(2, 0)},
         14,
         9,
         4,
         "Odigrano igara: 4. Pogođeno naslova: 14. Najbolja igra: 9 poena. Prosek: 3,5 poena po "
         "igri. Najduži niz naslova bez promašaja: 4."},
        // A whole average of 21 is counted as 21 is: "21 poen", not "21 poena".
        {"a whole average of twenty-one",
         {Game(21, 21)},
         21,
         21,
         21,
         "Odigrano igara: 1. Pogođeno naslova: 21. Najbolja igra: 21 poen. Prosek: 21 poen po "
         "igri. Najduži niz naslova bez promašaja: 21."},
        {"a whole average of eleven",
         {Game(10, 2), Game(12, 3)},
         22,
         12,
         3,
         "Odigrano igara: 2. Pogođeno naslova: 22. Najbolja igra: 12 poena. Prosek: 11 poena po "
         "igri. Najduži niz naslova bez promašaja: 3."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const StatisticsFigures figures = FiguresOf(c.games);
        EXPECT_EQ(figures.Games, c.games.size());
        EXPECT_EQ(figures.Solved, c.solved);
        EXPECT_EQ(figures.Best, c.best);
        EXPECT_EQ(figures.LongestCleanRun, c.run);
        EXPECT_EQ(StatisticsSentences(figures), c.sentences);
    }
    // The chart: the last twenty games, oldest first.
    std::vector<PlayedGame> many;
    for (std::uint16_t g = 0; g < 25; ++g) {
        many.push_back(Game(g, 0));
    }
    const StatisticsFigures figures = FiguresOf(many);
    ASSERT_EQ(figures.Recent.size(), RecentGames);
    EXPECT_EQ(figures.Recent.front(), 5);
    EXPECT_EQ(figures.Recent.back(), 24);
}

TEST(Statistics, RunOfTitlesSolvedWithoutAMiss) {
    // s: a title solved, m: a miss (or a letter paid for with one), n: a new title.
    // The title in which a miss falls is not solved cleanly: the run starts again after it.
    const std::vector<std::pair<const char*, std::uint16_t>> cases = {
        {"", 0}, {"sss", 3}, {"ssmsss", 2}, {"ssmssss", 3}, {"msms", 0}, {"msss", 2}, {"ssm", 2},
    };
    for (const auto& [plays, run] : cases) {
        SCOPED_TRACE(plays);
        GameTally tally;
        tally.TitleStarted();
        for (const char* p = plays; *p != '\0'; ++p) {
            if (*p == 'm') {
                tally.Missed();
            } else {
                tally.TitleSolved();
                tally.TitleStarted();
            }
        }
        EXPECT_EQ(tally.CleanRun(), run);
    }
}

TEST(Statistics, DamagedLinesAreSkippedAndCounted) {
    const std::string bytes = std::string(StatisticsHeader) +
                              "\n"
                              "igra 100 3 10 2\n"
                              "igra 101 x 10 2\n" // not a number
                              "\n"
                              "igra 102 2 11 0\n"   // more misses than a game has
                              "igra 103 1 10 2\n"   // a run longer than the game
                              "igra 104 4 10 1 7\n" // a field more
                              "kraj 105 4 10 1\n"
                              "igra 106 5 10 5\r\n"
                              "igra 107 6 1"; // cut
    const StatisticsRead read = ParseStatistics(bytes);
    EXPECT_EQ(read.Games, (std::vector<PlayedGame>{{100, 3, 10, 2}, {106, 5, 10, 5}}));
    EXPECT_EQ(read.DamagedLines, 6u);
    EXPECT_EQ(read.FirstDamagedLine, 3u);
    for (const PlayedGame& game : read.Games) {
        EXPECT_EQ(ParseStatistics(StatisticsLine(game)).Games, std::vector<PlayedGame>{game});
    }
}

TEST(Statistics, TheSessionCountsEachGameOnceAndTheResetEmptiesTheFile) {
    TempFolder dir;
    const std::string folder = dir.Path() + "/";
    WriteFile(folder + "Muzika.dir", "\r\n");
    const TCellString title = TitleOfCaptions({"D", "A"});
    WriteFile(folder + FilmFileName, std::string(reinterpret_cast<const char*>(&title), 120));
    DataFolders folders;
    folders.FilmFolder = folders.PlayerFolder = folders.StateFolder = folder;
    GameSession session{std::make_shared<FixedRandom>(0)};
    ASSERT_TRUE(session.Open(folders).Ready());
    const std::string path = session.StatisticsFilePath();
    ASSERT_EQ(path, folder + StatisticsFileName);
    // A damaged line an older file holds stays skipped; the new line goes after it.
    WriteFile(path, std::string(StatisticsHeader) + "\nigra 1 2\nigra 5 2 10 1");

    session.NewGame();
    session.NextTitle();
    session.PlayLetter(LetterOfCaption("D"));
    session.PlayLetter(LetterOfCaption("A")); // solved without a miss
    session.NextTitle();
    session.PlayLetter(LetterOfCaption("B"));
    session.PlayLetter(LetterOfCaption("D"));
    session.PlayLetter(LetterOfCaption("A")); // solved after a miss
    session.NextTitle();
    session.StateForTests().Misses = 9;
    EXPECT_EQ(session.PlayLetter(LetterOfCaption("C")).Outcome, GuessOutcome::Lost);
    session.EndGame();
    session.EndGame(); // the same game ends once

    const StatisticsRead read = ReadStatistics(path);
    ASSERT_EQ(read.Games.size(), 2u);
    EXPECT_EQ(read.DamagedLines, 1u);
    EXPECT_EQ(read.Games[1].Solved, 2);
    EXPECT_EQ(read.Games[1].Misses, 10);
    EXPECT_EQ(read.Games[1].CleanRun, 1);

    LockControl control{std::chrono::milliseconds(1000)};
    ResetStatistics(path, control);
    const StatisticsRead reset = ReadStatistics(path);
    EXPECT_TRUE(reset.Games.empty());
    EXPECT_EQ(reset.DamagedLines, 0u);
    EXPECT_TRUE(ReadStatistics(folder + "none").Games.empty());
}

// One player's folder with the one title D A, and the runs of the game on it.
class Player {
public:
    Player() {
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        const TCellString title = TitleOfCaptions({"D", "A"});
        WriteFile(folder_ + FilmFileName, std::string(reinterpret_cast<const char*>(&title), 120));
    }
    // A run of the game: opened, no game running yet.
    std::unique_ptr<GameSession> Start() const {
        DataFolders folders;
        folders.FilmFolder = folders.PlayerFolder = folders.StateFolder = folder_;
        auto session = std::make_unique<GameSession>(std::make_shared<FixedRandom>(0));
        EXPECT_TRUE(session->Open(folders).Ready());
        return session;
    }
    std::string Path(const std::string& name) const { return folder_ + name; }
    // The games counted, their time left out.
    std::vector<PlayedGame> Counted() const {
        std::vector<PlayedGame> games = ReadStatistics(folder_ + StatisticsFileName).Games;
        for (PlayedGame& game : games) {
            game.EndedAt = 0;
        }
        return games;
    }

private:
    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
};

// A game dropped before its end (Nova, the title of the day, the program's end when the game
// cannot be kept) counts with its points once a letter of it was played, and not otherwise; a game
// kept at the end counts once: when it ends after Nastavi, or when Nova drops it.
TEST(Statistics, AGameDroppedCountsWithItsPointsOnceALetterWasPlayed) {
    const CalendarDay day{2026, 12, 14};
    const auto play = [](GameSession& s, std::initializer_list<const char*> letters) {
        for (const char* letter : letters) {
            s.PlayLetter(LetterOfCaption(letter));
        }
    };
    const auto begin = [](GameSession& s) {
        s.NewGame();
        s.NextTitle();
    };
    // A game of one title solved, a miss in the next, left at the program's end: kept.
    const auto keepSolvedAndMissed = [&](const Player& p) {
        const auto s = p.Start();
        begin(*s);
        play(*s, {"D", "A"});
        s->NextTitle();
        play(*s, {"B"});
        EXPECT_TRUE(s->LeaveRunningGame("Ana").Kept);
    };
    const struct Case {
        const char* name;
        std::function<void(const Player&)> run;
        std::vector<PlayedGame> counted; // {0, solved, misses, clean run}
    } cases[] = {
        {"Nova before any letter",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             s->NewGame();
         },
         {}},
        {"Nova after a hit",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             play(*s, {"D"});
             s->NewGame();
         },
         {{0, 0, 0, 0}}},
        {"Nova after a miss",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             play(*s, {"B"});
             s->NewGame();
         },
         {{0, 0, 1, 0}}},
        {"Nova after a title solved (the question answered Da)",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             play(*s, {"D", "A"});
             s->NextTitle();
             play(*s, {"B"});
             s->NewGame();
         },
         {{0, 1, 1, 1}}},
        {"a lost game, then Nova: counted once",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             s->StateForTests().Misses = 9;
             play(*s, {"B"});
             s->EndGame();
             s->NewGame();
         },
         {{0, 0, 10, 0}}},
        {"the title of the day dropped by Nova: never counted",
         [&](const Player& p) {
             const auto s = p.Start();
             EXPECT_TRUE(s->StartDaily(day));
             play(*s, {"D", "B"});
             s->NewGame();
         },
         {}},
        {"a game dropped for the title of the day",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             play(*s, {"D"});
             EXPECT_TRUE(s->StartDaily(day));
         },
         {{0, 0, 0, 0}}},
        {"kept at the end, then dropped by Nova in the next run, its run not kept",
         [&](const Player& p) {
             keepSolvedAndMissed(p);
             EXPECT_TRUE(p.Counted().empty());
             const auto next = p.Start();
             EXPECT_TRUE(next->HasKeptGame());
             next->NewGame();
         },
         {{0, 1, 1, 0}}},
        {"kept, resumed, then dropped by Nova: once",
         [&](const Player& p) {
             keepSolvedAndMissed(p);
             const auto next = p.Start();
             EXPECT_TRUE(next->ResumeKeptGame().Resumed);
             next->NewGame();
         },
         {{0, 1, 1, 0}}},
        {"kept before any letter, then dropped by Nova",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             EXPECT_TRUE(s->LeaveRunningGame("Ana").Kept);
             p.Start()->NewGame();
         },
         {}},
        {"not kept at the end, without points",
         [&](const Player& p) {
             const auto s = p.Start();
             begin(*s);
             play(*s, {"B"});
             // A folder where the kept game's file should be.
             EXPECT_EQ(::mkdir(p.Path(KeptGameFileName).c_str(), 0700), 0);
             EXPECT_FALSE(s->LeaveRunningGame("Ana").Kept);
         },
         {{0, 0, 1, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Player player;
        c.run(player);
        EXPECT_EQ(player.Counted(), c.counted);
    }
}

} // namespace
