// Tests of the film list file: record counting, the update record, the random draw, refusals, the
// one playability rule and the writer.
#include "BoardLayout.h"
#include "FileError.h"
#include "FilmList.h"
#include "TextTestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace trivel {
namespace {

using test::Bytes;
using test::FromBytes;
using test::LetterNames;
using test::MakeCell;
using test::RawBytes;
using test::Repeat;
using test::ScriptedRandom;
using test::SeededRandom;
using test::Title;

namespace fs = std::filesystem;

// Title number t of a list of many distinct titles: two letters, 30 * (t / 30) + t % 30.
TCellString NumberedTitle(int t) {
    return Title(std::string(LetterNames[static_cast<std::size_t>(t / 30)]) + " " +
                 std::string(LetterNames[static_cast<std::size_t>(t % 30)]));
}

// The number of a title made by NumberedTitle, or -1 when the bytes are no such title.
int NumberOf(const TCellString& title) {
    // Made once: the draw tests name thousands of drawn titles.
    static const std::vector<Bytes> numbered = [] {
        std::vector<Bytes> all;
        for (int t = 0; t < 30 * 30; ++t) {
            all.push_back(RawBytes(NumberedTitle(t)));
        }
        return all;
    }();
    const Bytes bytes = RawBytes(title);
    for (std::size_t t = 0; t < numbered.size(); ++t) {
        if (numbered[t] == bytes) {
            return static_cast<int>(t);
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
    void Write(const Bytes& bytes) { test::WriteFile(path_, bytes); }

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

    const test::TempFolder folder_;
    const std::string path_ = folder_ / "Filmovi.dat";
};

// Record 0 is an update record exactly when its byte at offset 1 is below 20 (hex); the titles
// then start at record 1. A piece shorter than a record at the end is not a record.
TEST_F(FilmListFile, OpeningCountsTheRecordsAndRecognisesTheUpdateRecord) {
    struct Case {
        const char* name;
        std::vector<Bytes> records;
        std::size_t tail;
        bool hasUpdateRecord;
        int updateNumber;
        const char* caption;
        std::vector<TCellString> titles; // every title of the list, in order
    };
    const Case cases[] = {
        {"one record and a 1-byte tail",
         {RawBytes(Title("A"))},
         1,
         false,
         0,
         " - 1 filmova",
         {Title("A")}},
        {"two records and a 119-byte tail",
         {RawBytes(Title("A")), RawBytes(Title("B"))},
         119,
         false,
         0,
         " - 2 filmova",
         {Title("A"), Title("B")}},
        {"update record 31 shifts the titles by one record",
         {UpdateRecord(0x1F), RawBytes(Title("S T A R I _ G R A D")),
          RawBytes(Title("D O B R O _ J U T R O"))},
         0,
         true,
         31,
         " (Update 31) - 2 filmova",
         {Title("S T A R I _ G R A D"), Title("D O B R O _ J U T R O")}},
        {"a first record starting with a gap is a title",
         {RawBytes(Title("_ A")), RawBytes(Title("B"))},
         0,
         false,
         0,
         " - 2 filmova",
         {Title("_ A"), Title("B")}},
        {"a first record starting with the end cell is update record 0",
         {RawBytes(Title("")), RawBytes(Title("B"))},
         0,
         true,
         0,
         " (Update 0) - 1 filmova",
         {Title("B")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteRecords(c.records, c.tail);
        FilmList list = OpenGood();
        EXPECT_EQ(list.HasUpdateRecord(), c.hasUpdateRecord);
        EXPECT_EQ(list.UpdateNumber(), c.updateNumber);
        EXPECT_EQ(list.MovieCount(), c.titles.size());
        EXPECT_EQ(list.CaptionSuffix(), c.caption);
        for (std::size_t t = 0; t < c.titles.size(); ++t) {
            EXPECT_EQ(RawBytes(list.ReadTitle(static_cast<std::uint16_t>(t))),
                      RawBytes(c.titles[t]))
                << "title " << t;
        }
    }
}

// The draw asks Random(100000), then Random of each answer in turn until one is below the count;
// with an update record the title is read one record further on.
TEST_F(FilmListFile, TheDrawWalksDownUntilAnAnswerIsBelowTheCount) {
    struct Case {
        const char* name;
        int titles;
        bool withUpdateRecord;
        std::vector<std::uint32_t> script;
        int drawn;
        std::vector<std::uint32_t> asked;
    };
    const Case cases[] = {
        {"one title", 1, false, {99999, 50000, 1, 0}, 0, {100000, 99999, 50000, 1}},
        {"one title after an update record",
         1,
         true,
         {99999, 50000, 1, 0},
         0,
         {100000, 99999, 50000, 1}},
        {"ten titles", 10, false, {99999, 70000, 5}, 5, {100000, 99999, 70000}},
        {"ten titles after an update record",
         10,
         true,
         {99999, 70000, 5},
         5,
         {100000, 99999, 70000}},
        {"a first answer below the count is taken at once", 10, false, {9}, 9, {100000}},
        {"the last title after an update record", 10, true, {9}, 9, {100000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<Bytes> records;
        if (c.withUpdateRecord) {
            records.push_back(UpdateRecord(3));
        }
        for (int t = 0; t < c.titles; ++t) {
            records.push_back(RawBytes(NumberedTitle(t)));
        }
        WriteRecords(records);
        FilmList list = OpenGood();

        ScriptedRandom numbered(c.script);
        EXPECT_EQ(list.DrawTitleNumber(numbered), c.drawn);
        EXPECT_EQ(numbered.asked, c.asked);
        ScriptedRandom read(c.script);
        EXPECT_EQ(NumberOf(list.DrawTitle(read)), c.drawn);
    }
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
    }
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
        // The game could only lose such a list: its titles count as solved before a guess.
        {"only titles without a letter",
         [] {
             Bytes b = RawBytes(Title(""));
             const Bytes gaps = RawBytes(Title("_ _"));
             b.insert(b.end(), gaps.begin(), gaps.end());
             return b;
         }(),
         FilmListError::Kind::NoPlayableTitle},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Write(c.bytes);
        auto opened = FilmList::Open(path_);
        ASSERT_TRUE(std::holds_alternative<FilmListError>(opened));
        const FilmListError& error = std::get<FilmListError>(opened);
        EXPECT_EQ(error.What, c.kind);
        EXPECT_NE(error.Message.find(path_), std::string::npos) << error.Message;
    }
}

// A folder in its place is there, so it is not reported as missing but refused by name.
TEST_F(FilmListFile, MissingFileCannotBeOpenedAndAFolderInItsPlaceIsRefusedByName) {
    for (bool folder : {false, true}) {
        SCOPED_TRACE(folder ? "a folder" : "no file");
        if (folder) {
            fs::create_directory(path_);
        }
        auto opened = FilmList::Open(path_);
        ASSERT_TRUE(std::holds_alternative<FilmListError>(opened));
        const FilmListError& error = std::get<FilmListError>(opened);
        EXPECT_EQ(error.What,
                  folder ? FilmListError::Kind::ReadFailed : FilmListError::Kind::Missing);
        EXPECT_NE(error.Message.find(path_), std::string::npos) << error.Message;
    }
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
                                 "_ E E E E E")),
                  RawBytes(Title("")), RawBytes(Title("_"))});
    FilmList list = OpenGood();
    ASSERT_EQ(list.MovieCount(), 7);

    for (std::uint32_t stuck : {0u, 1u, 2u, 3u, 4u, 5u, 6u}) {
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

// The one rule of the game and the film-list tool: the board's test, and at least one letter.
TEST(FindRecordProblem, RefusesWhatTheBoardCannotShowAndTitlesWithoutALetter) {
    TCellString badCell = Title("A B");
    badCell.Cells[1] = MakeCell(2, 0x01, 0x02);
    struct Case {
        const char* name;
        TCellString record;
        const char* problem; // a piece of the reason, or nullptr when playable
    };
    const Case cases[] = {
        {"one letter", Title("A"), nullptr},
        {"two words", Title("S T A R I _ G R A D"), nullptr},
        {"empty", Title(""), "no letter"},
        {"gaps only", Title("_ _"), "no letter"},
        {"a cell that is no letter", badCell, "cell 2"},
        {"a word over 12 letters", Repeat("A", 13), "13 letters"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<std::string> problem = FindRecordProblem(c.record);
        if (c.problem == nullptr) {
            EXPECT_EQ(problem, std::nullopt);
        } else {
            ASSERT_TRUE(problem.has_value());
            EXPECT_NE(problem->find(c.problem), std::string::npos) << *problem;
        }
    }
}

TEST(UpdateNumberOf, OnlyARecordWhoseSecondByteIsBelowASpace) {
    Bytes update(120, 0);
    update[0] = 0x02;
    update[1] = 0x1F;
    EXPECT_EQ(UpdateNumberOf(FromBytes(update)), std::optional<std::uint8_t>(31));
    update[1] = 0x00;
    EXPECT_EQ(UpdateNumberOf(FromBytes(update)), std::optional<std::uint8_t>(0));
    EXPECT_EQ(UpdateNumberOf(Title("A")), std::nullopt);
    EXPECT_EQ(UpdateNumberOf(Title("_ A")), std::nullopt);
}

// The bytes written out by hand: the update record (02, its number, zeros), then each title's
// 120 bytes as they are.
TEST(FilmFileBytes, WritesTheUpdateRecordFirstThenEachRecordWhole) {
    const std::vector<TCellString> titles = {Title("A"), Title("DŽ _ LJ")};
    Bytes expected(120, 0);
    expected[0] = 0x02;
    expected[1] = 0x03;
    const Bytes a = {0x02, 0x41, 0x20, 0x02, 0x00, 0x00};
    const Bytes dzLj = {0x02, 0x44, 0x8E, 0x02, 0x20, 0x20, 0x02, 0x4C, 0x4A, 0x02, 0x00, 0x00};
    for (const Bytes* title : {&a, &dzLj}) {
        Bytes record = *title;
        record.resize(120, 0);
        expected.insert(expected.end(), record.begin(), record.end());
    }
    const auto asBytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    EXPECT_EQ(asBytes(FilmFileBytes(titles, 3)), expected);
    EXPECT_EQ(asBytes(FilmFileBytes(titles, std::nullopt)),
              Bytes(expected.begin() + 120, expected.end()));
    // Update 0 is 02 00 00: the end cell, which record 0 reads as update record 0.
    EXPECT_EQ(asBytes(FilmFileBytes(titles, 0).substr(0, 3)), (Bytes{0x02, 0x00, 0x00}));
    EXPECT_EQ(asBytes(FilmFileBytes({}, 31)).size(), 120u);
}

} // namespace
} // namespace trivel
