// The bag of titles drawn: no title twice before the list is played through, across runs of the
// game; a changed list and a damaged file start a new bag; the file's bytes.
#include "TestSupport.h"
#include "TitleBag.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <variant>
#include <vector>

using namespace trivel;
using namespace trivel::test;

namespace {

// Title n of a list: three letters, so that every title of a list up to 10648 differs.
TCellString NumberedTitle(int n) {
    static const char* const letters[] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K",
                                          "L", "M", "N", "O", "P", "R", "S", "T", "U", "V", "Z"};
    return TitleOfCaptions({letters[n % 22], letters[n / 22 % 22], letters[n / 484 % 22]});
}

std::string Key(const TCellString& title) {
    return std::string(reinterpret_cast<const char*>(&title), sizeof title);
}

class Bag : public ::testing::Test {
protected:
    // A list of `count` titles (each in `unplayable` an empty record), open for drawing.
    FilmList WriteList(int count, const std::set<int>& unplayable = {}, int firstNumber = 0) {
        std::string bytes;
        numbers_.clear();
        for (int n = 0; n < count; ++n) {
            const TCellString title =
                unplayable.count(n) ? TCellString::Empty() : NumberedTitle(firstNumber + n);
            numbers_[Key(title)] = n;
            bytes += Key(title);
        }
        WriteFile(dir_ / FilmFileName, bytes);
        return std::get<FilmList>(FilmList::Open(dir_ / FilmFileName));
    }

    TitleBagFile File() const { return TitleBagFile(dir_ / TitleBagFileName, "", ""); }

    int NumberOf(const TCellString& title) const { return numbers_.at(Key(title)); }

    TempFolder dir_;
    std::map<std::string, int> numbers_;
};

TEST_F(Bag, EveryTitleComesOnceBeforeAnyComesAgain) {
    struct Case {
        const char* name;
        int count;
        std::set<int> unplayable;
    };
    const std::vector<Case> cases = {
        {"one title", 1, {}},
        {"a short list", 7, {}},
        {"a list of the game's size", 681, {}},
        {"unplayable records are never drawn", 12, {0, 5, 11}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const FilmList films = WriteList(c.count, c.unplayable);
        SeededRandom random(7);
        TitleBag bag = TitleBag::Fresh(1, films.MovieCount());
        const int playable = c.count - static_cast<int>(c.unplayable.size());
        for (int round = 0; round < 2; ++round) {
            std::set<int> seen;
            for (int d = 0; d < playable; ++d) {
                const int n = NumberOf(DrawFromBag(films, random, bag));
                EXPECT_FALSE(c.unplayable.count(n)) << n;
                EXPECT_TRUE(seen.insert(n).second) << "title " << n << " came twice";
            }
        }
    }
}

TEST_F(Bag, ATitleNotDrawnYetComesAsTheGameAlwaysDrewIt) {
    const FilmList films = WriteList(50);
    SeededRandom plain(3), bagged(3);
    TitleBag bag = TitleBag::Fresh(1, films.MovieCount());
    EXPECT_EQ(NumberOf(DrawFromBag(films, bagged, bag)), NumberOf(films.DrawTitle(plain)));
}

TEST_F(Bag, KeptAcrossRunsUntilTheListChanges) {
    {
        const FilmList films = WriteList(6);
        SeededRandom random(11);
        std::set<int> seen;
        // Three runs of the game, two titles each: six titles, none twice.
        for (int run = 0; run < 3; ++run) {
            TitleBagFile file = File();
            for (int d = 0; d < 2; ++d) {
                EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
            }
            EXPECT_TRUE(file.Told().empty());
        }
        EXPECT_EQ(seen.size(), 6u);
        // The bag is full: the next run starts it again rather than finding no title.
        TitleBagFile file = File();
        file.Draw(films, random);
        EXPECT_EQ(file.Bag().Left(), 5u);
    }
    const FilmList films = WriteList(6);
    {
        SeededRandom random(11);
        TitleBagFile file = File();
        file.Draw(films, random);
        ASSERT_EQ(file.Bag().Left(), 4u);
    }
    struct Case {
        const char* name;
        int count;
        int firstNumber;
    };
    for (const Case& c : {Case{"one title changed", 6, 1}, Case{"one title more", 7, 0}}) {
        SCOPED_TRACE(c.name);
        const FilmList changed = WriteList(c.count, {}, c.firstNumber);
        SeededRandom random(11);
        TitleBagFile file = File();
        file.Draw(changed, random);
        EXPECT_EQ(file.Bag().Left(), static_cast<std::size_t>(c.count) - 1);
        EXPECT_TRUE(file.Told().empty());
    }
}

TEST_F(Bag, AGameOverTheEndOfARoundMeetsNoneOfItsTitlesAgain) {
    struct Case {
        const char* name;
        int count;
        std::set<int> unplayable;
        int firstGame; // titles drawn before the game under test
        int game;
    };
    const std::vector<Case> cases = {
        {"the round ends after the game's first title", 6, {}, 5, 6},
        {"the round ends in the middle", 9, {}, 5, 8},
        {"only one title can be played: it comes again", 4, {1, 2, 3}, 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::uint32_t seed = 1; seed <= 20; ++seed) {
            std::remove((dir_ / TitleBagFileName).c_str());
            const FilmList films = WriteList(c.count, c.unplayable);
            SeededRandom random(seed);
            TitleBagFile file = File();
            for (int d = 0; d < c.firstGame; ++d) {
                file.Draw(films, random);
            }
            file.NewGame();
            std::multiset<int> seen;
            for (int d = 0; d < c.game; ++d) {
                seen.insert(NumberOf(file.Draw(films, random)));
            }
            const int playable = c.count - static_cast<int>(c.unplayable.size());
            if (playable >= c.game) {
                EXPECT_EQ(std::set<int>(seen.begin(), seen.end()).size(), seen.size())
                    << "seed " << seed;
            } else {
                EXPECT_EQ(seen.count(0), static_cast<std::size_t>(c.game));
            }
        }
    }
}

TEST_F(Bag, DamagedFileIsToldOnceAndANewBagStarted) {
    const FilmList films = WriteList(5);
    WriteFile(dir_ / TitleBagFileName, "trivel-naslovi 1\nlista zz\n");
    SeededRandom random(5);
    TitleBagFile file = File();
    std::set<int> seen;
    for (int d = 0; d < 5; ++d) {
        EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
    }
    file.Flush(std::chrono::seconds(10));
    ASSERT_EQ(file.Told().size(), 1u);
    EXPECT_NE(file.Told()[0].find(dir_ / TitleBagFileName), std::string::npos);
    // The file holds a whole bag again.
    const auto kept = ParseTitleBag(ReadFile(dir_ / TitleBagFileName));
    ASSERT_TRUE(kept.has_value());
    EXPECT_EQ(kept->Left(), 0u);
}

TEST_F(Bag, WithoutItsFileTheRunKeepsItsOwnBag) {
    const FilmList films = WriteList(4);
    SeededRandom random(9);
    // A folder that is a file: the bag cannot be saved there.
    WriteFile(dir_ / "plain", "x");
    for (const std::string& path : {std::string(), dir_ / "plain/Naslovi.odigrani"}) {
        SCOPED_TRACE(path);
        TitleBagFile file(path, "", "");
        std::set<int> seen;
        for (int d = 0; d < 4; ++d) {
            EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
        }
        file.Flush(std::chrono::seconds(10));
        EXPECT_EQ(file.Told().size(), path.empty() ? 0u : 1u);
    }
}

// Another running game holds the file's lock: the draws go on at once from the bag as the file
// holds it, their saves wait, and the first save after the lock is free puts them all in the
// file, so the next run meets none of them. None is lost.
TEST_F(Bag, DrawsGoOnWhileAnotherGameHoldsTheLockAndNoneIsLost) {
    const FilmList films = WriteList(6);
    const std::string path = dir_ / TitleBagFileName;
    const auto left = [&] { return ParseTitleBag(ReadFile(path)).value_or(TitleBag{}).Left(); };
    SeededRandom random(4);
    std::set<int> seen;
    {
        TitleBagFile file = File();
        EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
        ASSERT_TRUE(file.Flush(std::chrono::seconds(10)));
        ASSERT_EQ(left(), 5u);

        const int holder = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(holder, LOCK_EX), 0);
        for (int d = 0; d < 2; ++d) {
            EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
        }
        EXPECT_FALSE(file.Flush(std::chrono::seconds(10))) << "saved under another's lock";
        EXPECT_EQ(left(), 5u);
        ::close(holder);

        EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, random))).second);
        EXPECT_TRUE(file.Flush(std::chrono::seconds(10)));
        EXPECT_EQ(left(), 2u);
        EXPECT_EQ(file.Told().size(), 1u);
    }
    TitleBagFile next = File();
    for (int d = 0; d < 2; ++d) {
        EXPECT_TRUE(seen.insert(NumberOf(next.Draw(films, random))).second);
    }
}

// Two games running at once, drawing in turn with the same generator: each meets the titles the
// other has drawn (its save done), so no title comes twice in the round.
TEST_F(Bag, TwoGamesRunningAtOnceShareOneBag) {
    const FilmList films = WriteList(12);
    SeededRandom randomA(1), randomB(1);
    TitleBagFile a = File();
    TitleBagFile b = File();
    std::set<int> seen;
    for (int d = 0; d < 12; ++d) {
        TitleBagFile& file = d % 2 == 0 ? a : b;
        EXPECT_TRUE(seen.insert(NumberOf(file.Draw(films, d % 2 == 0 ? randomA : randomB))).second)
            << "draw " << d;
        ASSERT_TRUE(file.Flush(std::chrono::seconds(10)));
    }
    EXPECT_EQ(ParseTitleBag(ReadFile(dir_ / TitleBagFileName)).value_or(TitleBag{}).Left(), 0u);
}

TEST(BagBytes, ReadBackOrRefused) {
    TitleBag bag = TitleBag::Fresh(0x0123456789abcdefull, 6);
    bag.Drawn[0] = bag.Drawn[5] = true;
    const std::string bytes = TitleBagBytes(bag);
    EXPECT_EQ(bytes, "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 6\nizvuceni 84\n");
    EXPECT_EQ(ParseTitleBag(bytes), bag);
    const std::vector<std::pair<const char*, std::string>> damaged = {
        {"another version", "trivel-naslovi 2\nlista 0123456789abcdef\nnaslova 6\nizvuceni 84\n"},
        {"a short hash", "trivel-naslovi 1\nlista 123456789abcdef\nnaslova 6\nizvuceni 84\n"},
        {"digits for more titles", "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 6\n"
                                   "izvuceni 840\n"},
        {"a title past the last", "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 6\n"
                                  "izvuceni 86\n"},
        {"not hex", "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 6\nizvuceni 8G\n"},
        {"no titles", "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 0\nizvuceni \n"},
        {"cut", "trivel-naslovi 1\nlista 0123456789abcdef\nnaslova 6\nizvuceni 84"},
        {"more after it", bytes + "x\n"},
    };
    for (const auto& [name, text] : damaged) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(ParseTitleBag(text).has_value());
    }
}

} // namespace
