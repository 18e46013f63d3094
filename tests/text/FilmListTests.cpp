// Tests of the film list file: record counting, the update record, the random draw and refusals.
#include "BoardLayout.h"
#include "FileError.h"
#include "FilmList.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>

namespace trivel {
namespace {

using test::Bytes;
using test::CellOf;
using test::MakeCell;
using test::RawBytes;
using test::Repeat;
using test::ScriptedRandom;
using test::SeededRandom;
using test::Title;

namespace fs = std::filesystem;

const char* const LetterNames[30] = {"A", "B", "C", "Č", "Ć", "D", "DŽ", "Đ", "E", "F",
                                     "G", "H", "I", "J", "K", "L", "LJ", "M", "N", "NJ",
                                     "O", "P", "R", "S", "Š", "T", "U",  "V", "Z", "Ž"};

// Title number t of a list of many distinct titles: two letters, 30 * (t / 30) + t % 30.
TCellString NumberedTitle(int t) {
    return Title(std::string(LetterNames[t / 30]) + " " + LetterNames[t % 30]);
}

// The number of a title made by NumberedTitle, or -1 when the bytes are no such title.
int NumberOf(const TCellString& title) {
    for (int t = 0; t < 30 * 30; ++t) {
        if (SameBytes(title, NumberedTitle(t))) {
            return t;
        }
    }
    return -1;
}

Bytes UpdateRecord(std::uint8_t number) {
    Bytes record(120, 0xEE); // bytes other than offset 1 are not examined
    record[1] = number;
    return record;
}

class FilmListFile : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/trivel-filmlist-XXXXXX";
        ASSERT_NE(::mkdtemp(pattern), nullptr);
        dir_ = pattern;
        path_ = (dir_ / "Filmovi.dat").string();
    }
    void TearDown() override { fs::remove_all(dir_); }

    void Write(const Bytes& bytes) {
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()),
                  static_cast<std::streamsize>(bytes.size()));
        ASSERT_TRUE(out.good());
    }

    // A file of the given records, then `tail` stray bytes.
    void WriteRecords(const std::vector<Bytes>& records, std::size_t tail = 0) {
        Bytes all;
        for (const Bytes& r : records) {
            all.insert(all.end(), r.begin(), r.end());
        }
        all.insert(all.end(), tail, 0x41);
        Write(all);
    }

    FilmList OpenGood() {
        auto opened = FilmList::Open(path_);
        if (auto* error = std::get_if<FilmListError>(&opened)) {
            throw std::runtime_error("refused: " + error->Message);
        }
        return std::move(std::get<FilmList>(opened));
    }

    fs::path dir_;
    std::string path_;
};

TEST_F(FilmListFile, RecordsAreCountedFromTheSizeAndAShortTailIsIgnored) {
    WriteRecords({RawBytes(Title("A"))}, 1);
    FilmList one = OpenGood();
    EXPECT_EQ(one.MovieCount(), 1);
    EXPECT_FALSE(one.HasUpdateRecord());
    EXPECT_EQ(one.CaptionSuffix(), " - 1 filmova");

    WriteRecords({RawBytes(Title("A")), RawBytes(Title("B"))}, 119);
    EXPECT_EQ(OpenGood().MovieCount(), 2);
}

TEST_F(FilmListFile, UpdateRecordThirtyOneShiftsTitlesByOneRecord) {
    WriteRecords({UpdateRecord(0x1F), RawBytes(Title("S T A R I _ G R A D")),
                  RawBytes(Title("D O B R O _ J U T R O"))});
    FilmList list = OpenGood();
    EXPECT_TRUE(list.HasUpdateRecord());
    EXPECT_EQ(list.UpdateNumber(), 31);
    EXPECT_EQ(list.MovieCount(), 2);
    EXPECT_EQ(list.CaptionSuffix(), " (Update 31) - 2 filmova");
    EXPECT_EQ(RawBytes(list.ReadTitle(0)), RawBytes(Title("S T A R I _ G R A D")));
    EXPECT_EQ(RawBytes(list.ReadTitle(1)), RawBytes(Title("D O B R O _ J U T R O")));
}

TEST_F(FilmListFile, FirstRecordStartingWithAGapIsATitleNotAnUpdateRecord) {
    WriteRecords({RawBytes(Title("_ A")), RawBytes(Title("B"))});
    FilmList list = OpenGood();
    EXPECT_FALSE(list.HasUpdateRecord());
    EXPECT_EQ(list.MovieCount(), 2);
    EXPECT_EQ(list.CaptionSuffix(), " - 2 filmova");
    EXPECT_EQ(RawBytes(list.ReadTitle(0)), RawBytes(Title("_ A")));
}

TEST_F(FilmListFile, FirstRecordStartingWithTheEndCellIsUpdateRecordZero) {
    WriteRecords({RawBytes(Title("")), RawBytes(Title("B"))});
    FilmList list = OpenGood();
    EXPECT_TRUE(list.HasUpdateRecord());
    EXPECT_EQ(list.UpdateNumber(), 0);
    EXPECT_EQ(list.MovieCount(), 1);
    EXPECT_EQ(list.CaptionSuffix(), " (Update 0) - 1 filmova");
    EXPECT_EQ(RawBytes(list.ReadTitle(0)), RawBytes(Title("B")));
}

TEST_F(FilmListFile, TheOnlyTitleIsDrawnEveryTimeWithOrWithoutAnUpdateRecord) {
    const Bytes only = RawBytes(Title("NJ E G O V A _ D O M O V I N A"));
    for (bool withUpdate : {false, true}) {
        SCOPED_TRACE(withUpdate ? "with update record" : "without update record");
        if (withUpdate) {
            WriteRecords({UpdateRecord(3), only});
        } else {
            WriteRecords({only});
        }
        FilmList list = OpenGood();
        EXPECT_EQ(list.MovieCount(), 1);
        SeededRandom random(7);
        for (int draw = 0; draw < 200; ++draw) {
            ASSERT_EQ(RawBytes(list.DrawTitle(random)), only);
        }
        // The walk down to 0 asks Random(100000), then Random of each answer in turn.
        ScriptedRandom scripted({99999, 50000, 1, 0});
        EXPECT_EQ(list.DrawTitleNumber(scripted), 0);
        EXPECT_EQ(scripted.asked, (std::vector<std::uint32_t>{100000, 99999, 50000, 1}));
    }
}

TEST_F(FilmListFile, AnswerAboveTheCountIsRedrawnBelowItself) {
    std::vector<Bytes> records;
    for (int t = 0; t < 10; ++t) {
        records.push_back(RawBytes(NumberedTitle(t)));
    }
    WriteRecords(records);
    FilmList list = OpenGood();

    ScriptedRandom scripted({99999, 70000, 5});
    EXPECT_EQ(list.DrawTitleNumber(scripted), 5);
    EXPECT_EQ(scripted.asked, (std::vector<std::uint32_t>{100000, 99999, 70000}));

    ScriptedRandom again({99999, 70000, 5});
    EXPECT_EQ(NumberOf(list.DrawTitle(again)), 5);

    ScriptedRandom direct({9});
    EXPECT_EQ(list.DrawTitleNumber(direct), 9);
    EXPECT_EQ(direct.asked, (std::vector<std::uint32_t>{100000}));
}

TEST_F(FilmListFile, ThreeHundredTitlesAreCountedAndEveryOneCanBeDrawn) {
    std::vector<Bytes> records;
    for (int t = 0; t < 300; ++t) {
        records.push_back(RawBytes(NumberedTitle(t)));
    }
    WriteRecords(records);
    FilmList list = OpenGood();
    EXPECT_EQ(list.MovieCount(), 300);
    EXPECT_EQ(list.CaptionSuffix(), " - 300 filmova");

    SeededRandom random(20240611);
    std::set<int> seen;
    for (int draw = 0; draw < 6000 && seen.size() < 300; ++draw) {
        const int t = NumberOf(list.DrawTitle(random));
        ASSERT_GE(t, 0);
        ASSERT_LT(t, 300);
        seen.insert(t);
    }
    EXPECT_EQ(seen.size(), 300u);
}

TEST_F(FilmListFile, ListsWithoutAPlayableTitleAreRefusedWithAMessageNamingTheFile) {
    TCellString badCell = Title("A B");
    badCell.Cells[0] = MakeCell(2, 0x61, 0x20);
    struct Case {
        const char* name;
        Bytes bytes;
        FilmListError::Kind kind;
    };
    const Case cases[] = {
        {"empty file", {}, FilmListError::Kind::NoTitle},
        {"119 bytes", Bytes(119, 0x41), FilmListError::Kind::NoTitle},
        {"only an update record", UpdateRecord(5), FilmListError::Kind::NoTitle},
        {"an update record and a short tail",
         [] {
             Bytes b = UpdateRecord(5);
             b.resize(239, 0x41);
             return b;
         }(),
         FilmListError::Kind::NoTitle},
        {"only unplayable titles",
         [&] {
             Bytes b = RawBytes(Repeat("A", 13));
             const Bytes bad = RawBytes(badCell);
             b.insert(b.end(), bad.begin(), bad.end());
             return b;
         }(),
         FilmListError::Kind::NoPlayableTitle},
    };
    for (const Case& c : cases) {
        Write(c.bytes);
        auto opened = FilmList::Open(path_);
        ASSERT_TRUE(std::holds_alternative<FilmListError>(opened)) << c.name;
        const FilmListError& error = std::get<FilmListError>(opened);
        EXPECT_EQ(error.What, c.kind) << c.name;
        EXPECT_NE(error.Message.find(path_), std::string::npos) << c.name << ": " << error.Message;
    }
}

TEST_F(FilmListFile, MissingFileCannotBeOpenedAndAFolderInItsPlaceIsRefusedByName) {
    auto missing = FilmList::Open(path_);
    ASSERT_TRUE(std::holds_alternative<FilmListError>(missing));
    EXPECT_EQ(std::get<FilmListError>(missing).What, FilmListError::Kind::CannotOpen);
    EXPECT_NE(std::get<FilmListError>(missing).Message.find(path_), std::string::npos);

    // A folder in its place is there, so it is not reported as missing but refused by name.
    fs::create_directory(path_);
    auto folder = FilmList::Open(path_);
    ASSERT_TRUE(std::holds_alternative<FilmListError>(folder));
    EXPECT_EQ(std::get<FilmListError>(folder).What, FilmListError::Kind::ReadFailed);
    EXPECT_NE(std::get<FilmListError>(folder).Message.find(path_), std::string::npos);
}

// Unplayable titles of every kind around one playable title: the draw may not loop forever on
// them, nor hand one to the board, even when the generator keeps naming the same bad title.
TEST_F(FilmListFile, DrawNeverReturnsAnUnplayableTitleEvenFromAStuckGenerator) {
    TCellString badCell = Title("A B C");
    badCell.Cells[1] = MakeCell(2, 0x01, 0x02);
    Bytes noEnd;
    for (int i = 0; i < 40; ++i) {
        noEnd.insert(noEnd.end(), {0x02, 0x41, 0x20});
    }
    const TCellString good = Title("S T A R I _ G R A D");
    WriteRecords({RawBytes(badCell), noEnd, RawBytes(Repeat("A", 13)), RawBytes(good),
                  RawBytes(Title("A A A A A A A _ B B B B B B B _ C C C C C C C _ D D D D D D D "
                                 "_ E E E E E"))});
    FilmList list = OpenGood();
    ASSERT_EQ(list.MovieCount(), 5);

    for (std::uint32_t stuck : {0u, 1u, 2u, 3u, 4u}) {
        ScriptedRandom random({stuck});
        EXPECT_EQ(RawBytes(list.DrawTitle(random)), RawBytes(good)) << "always " << stuck;
    }
    SeededRandom random(99);
    for (int draw = 0; draw < 300; ++draw) {
        ASSERT_EQ(RawBytes(list.DrawTitle(random)), RawBytes(good));
    }
}

TEST_F(FilmListFile, FileShrunkAfterOpeningRaisesFileErrorInsteadOfReadingGarbage) {
    WriteRecords(
        {RawBytes(NumberedTitle(0)), RawBytes(NumberedTitle(1)), RawBytes(NumberedTitle(2))});
    FilmList list = OpenGood();
    ASSERT_EQ(list.MovieCount(), 3);

    fs::resize_file(path_, 130); // record 1 now ends after 10 bytes
    EXPECT_EQ(NumberOf(list.ReadTitle(0)), 0);
    EXPECT_THROW(list.ReadTitle(1), FileError);
    EXPECT_THROW(list.ReadTitle(2), FileError);

    fs::resize_file(path_, 0);
    EXPECT_THROW(list.ReadTitle(0), FileError);
    SeededRandom random(1);
    EXPECT_THROW(list.DrawTitle(random), FileError);
    try {
        list.DrawTitle(random);
    } catch (const FileError& e) {
        EXPECT_NE(std::string(e.what()).find(path_), std::string::npos) << e.what();
    }
}

// The count is 16 bits: 65535 titles are the most a list may hold, one more must be refused
// rather than wrap around to 0. The files are sparse, so they cost no disk space.
TEST_F(FilmListFile, SixtyFiveThousandFiveHundredThirtyFiveTitlesAreTheLimit) {
    // Record 0 is update record 0 and record 1 the one playable title; the rest are zero bytes,
    // which cannot be played.
    auto makeFile = [&](std::uint64_t records) {
        WriteRecords({UpdateRecord(0), RawBytes(Title("A"))});
        fs::resize_file(path_, records * 120);
    };

    makeFile(65537);
    auto tooMany = FilmList::Open(path_);
    ASSERT_TRUE(std::holds_alternative<FilmListError>(tooMany));
    EXPECT_EQ(std::get<FilmListError>(tooMany).What, FilmListError::Kind::TooManyTitles);

    makeFile(65536);
    FilmList list = OpenGood();
    EXPECT_EQ(list.MovieCount(), 65535);
    EXPECT_EQ(list.CaptionSuffix(), " (Update 0) - 65535 filmova");
    // The last title is an unplayable zero record; the walk from it wraps round to title 0.
    ScriptedRandom last({65534});
    EXPECT_EQ(RawBytes(list.DrawTitle(last)), RawBytes(Title("A")));
}

} // namespace
} // namespace trivel
