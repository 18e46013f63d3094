// Tests of the file of scores that wait for the table: its bytes, a damaged file, two games adding
// at once, and the merge into the table exactly once.
#include "WaitingRowsFile.h"

#include "FileError.h"
#include "ScoreTableUpdate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

namespace trivel {
namespace {

using test::TempFolder;

RowMark Mark(std::uint8_t first) {
    RowMark mark;
    for (std::size_t i = 0; i < mark.Bytes.size(); ++i) {
        mark.Bytes[i] = static_cast<std::uint8_t>(first + i);
    }
    return mark;
}

class WaitingFile : public ::testing::Test {
protected:
    TempFolder temp;
    std::string table = temp / "Tabela.dat";
    std::string waiting = temp / WaitingRowsFileName;
    LockControl control{std::chrono::milliseconds(2000)};

    ScoreTable Table() {
        ScoreTable rows{};
        EXPECT_NE(LoadOrCreateScoreTable(table, rows), ScoreLoadResult::WrongSize);
        return rows;
    }
    int RowsNamed(const std::string& name) {
        int n = 0;
        for (const TScoreEntry& row : Table()) {
            n += EntryNameCp1250(row) == name ? 1 : 0;
        }
        return n;
    }
};

TEST_F(WaitingFile, BytesAreTheHeaderThenRowMarkAndTimeLittleEndian) {
    const WaitingRow row = MakeWaitingRow("Ana", 0x0102, Mark(0x10), 0x1122334455667788);
    const std::string bytes = WaitingRowsBytes({row});
    ASSERT_EQ(bytes.size(), 8u + 30u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("TCEK\x01\0\0\0", 8));
    // The row as it enters Tabela.dat: length, name, the mark's bytes beyond the name, points.
    EXPECT_EQ(bytes.substr(8, 4), "\x03"
                                  "Ana");
    EXPECT_EQ(static_cast<unsigned char>(bytes[8 + 4]), 0x10u); // the mark beyond the name
    EXPECT_EQ(bytes.substr(8 + 12, 2), "\x02\x01");
    EXPECT_EQ(static_cast<unsigned char>(bytes[8 + 14]), 0x10u);
    EXPECT_EQ(bytes.substr(8 + 22, 8), "\x88\x77\x66\x55\x44\x33\x22\x11");
    const std::vector<WaitingRow> back = ParseWaitingRows(bytes, waiting);
    ASSERT_EQ(back.size(), 1u);
    EXPECT_EQ(back[0].Mark, row.Mark);
    EXPECT_EQ(back[0].EarnedAt, row.EarnedAt);
    EXPECT_EQ(back[0].Row.Points(), 0x0102);
    EXPECT_EQ(EntryNameCp1250(back[0].Row), "Ana");
    EXPECT_EQ(WaitingRowsBytes({}), "");
    EXPECT_TRUE(ParseWaitingRows("", waiting).empty());
}

TEST_F(WaitingFile, DamagedFileIsRefusedByNameAndLeftAsItIs) {
    const std::string good = WaitingRowsBytes({MakeWaitingRow("A", 5, Mark(1), 1)});
    const std::string cases[] = {"x",
                                 good.substr(0, 7),
                                 good.substr(0, good.size() - 1),
                                 "TCEK\x02" + good.substr(5),
                                 "XCEK" + good.substr(4),
                                 std::string(8 + 30 * (WaitingRowsMax + 1), 'x')};
    for (const std::string& bytes : cases) {
        SCOPED_TRACE(bytes.size());
        test::WriteFile(waiting, bytes);
        try {
            ReadWaitingRows(waiting);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Path(), waiting);
        }
        EXPECT_THROW(AddWaitingRows(waiting, {MakeWaitingRow("B", 6, Mark(9), 2)}, control),
                     FileError);
        EXPECT_THROW(MergeWaitingRows(table, waiting, control), FileError);
        EXPECT_EQ(test::ReadFile(waiting), bytes);
    }
}

TEST_F(WaitingFile, TwoGamesAddingAtOnceKeepEachOthersRowsAndAMarkOnce) {
    std::thread other([&] {
        LockControl own{std::chrono::milliseconds(5000)};
        for (std::uint8_t i = 0; i < 20; ++i) {
            AddWaitingRows(waiting, {MakeWaitingRow("B", i, Mark(100 + i), i)}, own);
        }
    });
    for (std::uint8_t i = 0; i < 20; ++i) {
        AddWaitingRows(waiting, {MakeWaitingRow("A", i, Mark(i), i)}, control);
    }
    other.join();
    AddWaitingRows(waiting, {MakeWaitingRow("A", 0, Mark(0), 0)}, control);
    EXPECT_EQ(ReadWaitingRows(waiting).size(), 40u);
}

TEST_F(WaitingFile, MergeEntersEachRowOnceAndEmptiesTheFile) {
    Table();
    AddWaitingRows(waiting, {MakeWaitingRow("Ana", 50, Mark(1), 1)}, control);
    AddWaitingRows(waiting, {MakeWaitingRow("Ana", 0, Mark(3), 1)}, control); // not taken
    const WaitingRowsMerge merged = MergeWaitingRows(table, waiting, control);
    EXPECT_EQ(merged.Entered, 1u);
    EXPECT_EQ(merged.Dropped, 1u);
    EXPECT_EQ(RowsNamed("Ana"), 1);
    EXPECT_EQ(Table()[0].Points(), 50);
    EXPECT_TRUE(ReadWaitingRows(waiting).empty());
    // Again: nothing left to merge.
    EXPECT_EQ(MergeWaitingRows(table, waiting, control).Entered, 0u);
    EXPECT_EQ(RowsNamed("Ana"), 1);
}

// A merge stopped after saving the table, before emptying the waiting file, leaves the row in
// both: the next merge finds it in the table and does not put it in twice.
TEST_F(WaitingFile, MergeStoppedBetweenTheTwoSavesPutsTheRowInOnce) {
    Table();
    const WaitingRow row = MakeWaitingRow("Ana", 50, Mark(1), 1);
    AddWaitingRows(waiting, {row}, control);
    const std::string left = test::ReadFile(waiting);
    MergeWaitingRows(table, waiting, control);
    test::WriteFile(waiting, left);
    MergeWaitingRows(table, waiting, control);
    EXPECT_EQ(RowsNamed("Ana"), 1);
    EXPECT_TRUE(ReadWaitingRows(waiting).empty());
}

// Another game's row of the same ten-letter name and points, whose filler happens to equal the
// waiting row's (the only byte of the mark such a name leaves in sight), is not taken for it: the
// waiting score is entered, not dropped.
TEST_F(WaitingFile, MergeTakesNoOtherRowOfTheSameLongNameForItsOwn) {
    const WaitingRow row = MakeWaitingRow("Aleksandar", 2, Mark(1), 1);
    UpdateScoreTable(table, [&](ScoreTable& rows) {
        rows[0] = row.Row;
        return true;
    });
    AddWaitingRows(waiting, {row}, control);
    EXPECT_EQ(MergeWaitingRows(table, waiting, control).Entered, 1u);
    EXPECT_EQ(RowsNamed("Aleksandar"), 2);
}

// A score the game saved with an empty name, then wrote to the waiting file named, is named in
// its row, found by its whole mark, not put in a second time.
TEST_F(WaitingFile, MergeNamesTheRowSavedWithoutItsName) {
    UpdateScoreTable(table, [](ScoreTable& rows) {
        InsertScore(rows, "", 40, 1);
        SetRowMark(rows[0], Mark(7));
        return true;
    });
    AddWaitingRows(waiting, {MakeWaitingRow("Milena", 40, Mark(7), 1)}, control);
    MergeWaitingRows(table, waiting, control);
    EXPECT_EQ(EntryNameCp1250(Table()[0]), "Milena");
    EXPECT_EQ(Table()[1].Points(), 0);
    EXPECT_EQ(RowsNamed("Milena"), 1);
}

TEST_F(WaitingFile, MergeWithTheTableLockedLeavesBothFilesAsTheyWere) {
    Table();
    AddWaitingRows(waiting, {MakeWaitingRow("Ana", 50, Mark(1), 1)}, control);
    const std::string before = test::ReadFile(waiting);
    const int fd = ::open(table.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::flock(fd, LOCK_EX), 0);
    LockControl brief{std::chrono::milliseconds(50)};
    EXPECT_THROW(MergeWaitingRows(table, waiting, brief), FileError);
    ::close(fd);
    EXPECT_EQ(test::ReadFile(waiting), before);
    EXPECT_EQ(RowsNamed("Ana"), 0);
    // Without a waiting file the table is not even locked.
    EXPECT_EQ(MergeWaitingRows(table, temp / "none", brief).Entered, 0u);
}

} // namespace
} // namespace trivel

namespace trivel {
namespace {

// A row put back late goes above the rows of equal points the table took after it was earned,
// below those it had then; a row of a version 1 file, whose place is not known, below them all.
TEST_F(WaitingFile, ARowPutBackLateKeepsItsPlaceAmongEqualPoints) {
    struct Case {
        const char* name;
        std::uint8_t equalAbove;
        std::vector<std::uint16_t> points; // the table's rows from rank 1, the rest 0
        int rank;                          // where the row of 7 goes, 0: not in
    };
    const std::vector<std::uint16_t> full(ScoreRows, 7);
    const std::vector<Case> cases = {
        {"no equal row then", 0, {9, 7, 7, 5}, 2},
        {"one equal row then", 1, {9, 7, 7, 5}, 3},
        {"both equal rows then", 2, {9, 7, 7, 5}, 4},
        {"more equal rows then than now", 5, {9, 7, 7, 5}, 4},
        {"not known (version 1)", UnknownEqualAbove, {9, 7, 7, 5}, 4},
        {"a table filled since with equal rows", 0, full, 1},
        {"a table full of equal rows it had then", ScoreRows, full, 0},
        {"a table filled since with better rows", 0, std::vector<std::uint16_t>(ScoreRows, 8), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScoreTable start = DefaultScoreTable();
        for (std::size_t i = 0; i < c.points.size(); ++i) {
            start[i].SetName("R" + std::to_string(i + 1));
            start[i].SetPoints(c.points[i]);
        }
        SaveScoreTable(table, start);
        std::remove(waiting.c_str());
        const WaitingRow late = MakeWaitingRow("Late", 7, Mark(40), 1, c.equalAbove);
        AddWaitingRows(waiting, {late}, control);
        // The place goes with the row through the file.
        ASSERT_EQ(ReadWaitingRows(waiting).at(0).EqualAbove, c.equalAbove);
        MergeWaitingRows(table, waiting, control);
        const ScoreTable after = Table();
        int rank = 0;
        for (std::size_t i = 0; i < after.size(); ++i) {
            if (EntryNameCp1250(after[i]) == "Late") {
                rank = static_cast<int>(i) + 1;
            }
        }
        EXPECT_EQ(rank, c.rank);
        // The rows keep their order around it.
        std::size_t from = 0;
        for (std::size_t i = 0; i < after.size() && from < c.points.size(); ++i) {
            if (EntryNameCp1250(after[i]) != "Late") {
                EXPECT_EQ(EntryNameCp1250(after[i]), "R" + std::to_string(from + 1));
                ++from;
            }
        }
    }
}

// A file with places is version 2, 31 bytes a row; one without stays version 1 for older games.
TEST_F(WaitingFile, RowsWithPlacesAreVersionTwo) {
    const std::string bytes = WaitingRowsBytes(
        {MakeWaitingRow("A", 5, Mark(1), 1, 3), MakeWaitingRow("B", 6, Mark(2), 2)});
    ASSERT_EQ(bytes.size(), 8u + 2 * 31u);
    EXPECT_EQ(bytes.substr(0, 8), std::string("TCEK\x02\0\0\0", 8));
    const std::vector<WaitingRow> back = ParseWaitingRows(bytes, waiting);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].EqualAbove, 3);
    EXPECT_EQ(back[1].EqualAbove, UnknownEqualAbove);
    EXPECT_EQ(back[1].EarnedAt, 2);
    EXPECT_THROW(ParseWaitingRows(bytes.substr(0, bytes.size() - 1), waiting), FileError);
    EXPECT_EQ(WaitingRowsBytes({MakeWaitingRow("B", 6, Mark(2), 2)}).substr(0, 5), "TCEK\x01");
}

// Two games starting at once merge the same waiting file: each row enters once.
TEST_F(WaitingFile, TwoGamesMergingAtOnceEnterEachRowOnce) {
    Table();
    for (std::uint8_t i = 0; i < 10; ++i) {
        AddWaitingRows(waiting, {MakeWaitingRow("W" + std::to_string(i), 10 + i, Mark(i * 10), i)},
                       control);
    }
    std::size_t enteredThere = 0;
    std::thread other([&] {
        LockControl own{std::chrono::milliseconds(5000)};
        enteredThere = MergeWaitingRows(table, waiting, own).Entered;
    });
    const std::size_t enteredHere = MergeWaitingRows(table, waiting, control).Entered;
    other.join();
    EXPECT_EQ(enteredHere + enteredThere, 10u);
    for (std::uint8_t i = 0; i < 10; ++i) {
        EXPECT_EQ(RowsNamed("W" + std::to_string(i)), 1) << int(i);
    }
    EXPECT_TRUE(ReadWaitingRows(waiting).empty());
}

} // namespace
} // namespace trivel
