// Naslov dana: the same title all day for one list and another for another list or day, the
// share line, and the session's game of it: once a day, its own misses, never counted.
#include "DailyTitle.h"
#include "GameSession.h"
#include "TestSupport.h"
#include "TitleBag.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

TEST(DailyTitle, StableForADayAndAListOtherwiseSpread) {
    const std::uint64_t listA = 0x0123456789abcdefull, listB = 0xfedcba9876543210ull;
    std::set<std::uint16_t> overTheYear;
    int sameForBothLists = 0;
    for (int month = 1; month <= 12; ++month) {
        for (int day = 1; day <= 28; ++day) {
            const CalendarDay date{2026, month, day};
            const std::uint16_t a = DailyTitleNumber(date, listA, 681);
            EXPECT_LT(a, 681);
            EXPECT_EQ(a, DailyTitleNumber(date, listA, 681)) << "the same all day";
            overTheYear.insert(a);
            sameForBothLists += a == DailyTitleNumber(date, listB, 681) ? 1 : 0;
        }
    }
    // 336 days: most days a title of their own, and another list another title.
    EXPECT_GT(overTheYear.size(), 200u);
    EXPECT_LT(sameForBothLists, 10);
    EXPECT_EQ(DailyTitleNumber({2026, 12, 14}, listA, 1), 0);
    EXPECT_EQ(DailyTitleNumber({2026, 12, 14}, listA, 0), 0);
    // Pinned: a change here changes every player's title of the day.
    EXPECT_EQ(DailyTitleNumber({2026, 12, 14}, listA, 681), 341);
    EXPECT_EQ(DailyTitleNumber({2027, 1, 1}, listA, 681), 384);
    EXPECT_EQ(DailyTitleNumber({2026, 12, 14}, listB, 65535), 50158);
}

TEST(DailyTitle, ShareLineSaysTheResultAndEachLetter) {
    struct Case {
        bool solved;
        int misses;
        std::vector<bool> hits;
        const char* line;
    };
    const std::vector<Case> cases = {
        {true,
         3,
         {true, false, true, false, false, true},
         "Trivel 14.12.2026: naslov pogođen, 3/10 promašaja\n🟩🟥🟩🟥🟥🟩"},
        {false, 10, {false}, "Trivel 14.12.2026: naslov nije pogođen, 10/10 promašaja\n🟥"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ShareLine({2026, 12, 14}, c.solved, c.misses, c.hits), c.line);
    }
}

class DailyGame : public ::testing::Test {
protected:
    void SetUp() override {
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        std::string bytes;
        for (const auto& title : {TitleOfCaptions({"D", "A"}), TitleOfCaptions({"N", "E"}),
                                  TitleOfCaptions({"O", "K"})}) {
            bytes.append(reinterpret_cast<const char*>(&title), sizeof title);
        }
        WriteFile(folder_ + FilmFileName, bytes);
        DataFolders folders;
        folders.FilmFolder = folders.PlayerFolder = folders.StateFolder = folder_;
        ASSERT_TRUE(session_.Open(folders).Ready());
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    GameSession session_{std::make_shared<FixedRandom>(0)};
};

TEST_F(DailyGame, OnceADayWithItsOwnMissesAndNeverCounted) {
    const CalendarDay today{2026, 12, 14}, tomorrow{2026, 12, 15};
    const auto films = std::get<FilmList>(FilmList::Open(folder_ + FilmFileName));
    const TCellString expected = DailyTitle(films, today, FilmListHash(films));

    // A game with misses and points runs; the title of the day starts from none.
    session_.NewGame();
    session_.NextTitle();
    session_.StateForTests().Misses = 6;
    session_.FlushTitleBag(std::chrono::seconds(10));
    const std::string bag = ReadFile(folder_ + TitleBagFileName);
    EXPECT_FALSE(session_.DailyPlayed(today));
    ASSERT_TRUE(session_.StartDaily(today));
    EXPECT_TRUE(session_.Daily());
    EXPECT_EQ(session_.State().Misses, 0);
    EXPECT_EQ(std::memcmp(&session_.State().CurrentTitle, &expected, sizeof expected), 0);
    EXPECT_TRUE(session_.DailyPlayed(today));
    EXPECT_FALSE(session_.StartDaily(today)) << "twice the same day";

    // Every letter but the title's: misses only, the tenth loses.
    int played = 0;
    GuessOutcome last = GuessOutcome::NoGame;
    for (LetterIndex letter = 1; letter <= LetterCount && last != GuessOutcome::Lost; ++letter) {
        if (SPos(AlphabetLetter(letter), session_.State().CurrentTitle) == 0) {
            last = session_.PlayLetter(letter).Outcome;
            ++played;
        }
    }
    EXPECT_EQ(last, GuessOutcome::Lost);
    EXPECT_EQ(played, 10);
    EXPECT_EQ(
        session_.EndDaily(), "Trivel 14.12.2026: naslov nije pogođen, 10/10 promašaja\n" + [] {
            std::string row;
            for (int m = 0; m < 10; ++m) {
                row += "\U0001F7E5";
            }
            return row;
        }());
    EXPECT_TRUE(ReadStatistics(session_.StatisticsFilePath()).Games.empty());
    EXPECT_EQ(ReadFile(folder_ + TitleBagFileName), bag) << "the bag is the games' own";

    // The next day it comes again, another start of the game the same.
    EXPECT_FALSE(session_.DailyPlayed(tomorrow));
    EXPECT_TRUE(session_.StartDaily(tomorrow));
}

} // namespace
