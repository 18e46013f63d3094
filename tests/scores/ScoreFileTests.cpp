// Tests of Tabela.dat: its bytes, the size check, ranking, insertion and saves that never lose it.
#include "FileError.h"
#include "SaveFile.h"
#include "ScoreTable.h"
#include "ScoreTableUpdate.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <csignal>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;
using trivel::ScoreTable;
using trivel::test::Bytes;

namespace {

// The default row, byte for byte: length 9, "Bezimenko", filler 0, points 0.
const Bytes BezimenkoRow = {0x09, 0x42, 0x65, 0x7A, 0x69, 0x6D, 0x65,
                            0x6E, 0x6B, 0x6F, 0x00, 0x00, 0x00, 0x00};

// Appends `times` whole copies of `row`. Twenty copies of a 14-byte row give the 280 bytes of a
// full table, and a count of zero or less gives an empty vector.
Bytes Repeat(const Bytes& row, int times) {
    Bytes out;
    for (int i = 0; i < times; ++i) {
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

// Reads the table's storage as raw bytes so it can be compared with file contents. The comparisons
// with Repeat(BezimenkoRow, 20) hold only if sizeof(ScoreTable) is 20 packed rows of 14 bytes, so
// they check that too.
Bytes TableBytes(const ScoreTable& table) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(table.data());
    return Bytes(p, p + sizeof(ScoreTable));
}

// A row with a given name, points and distinctive leftovers in the unused name bytes and filler.
Bytes Row(const std::string& name, std::uint16_t points, std::uint8_t leftover = 0xEE,
          std::uint8_t filler = 0xAB) {
    // The layout is: byte 0 is the length, bytes 1 to 10 the name, byte 11 the filler, and bytes
    // 12 and 13 the points. Name bytes the name does not reach keep `leftover`. For example,
    // Row("Mika", 7) has leftover bytes at 5 to 10, and bytes 12 and 13 are 0x07 and 0x00.
    Bytes row(14, leftover);
    row[0] = static_cast<std::uint8_t>(name.size());
    std::memcpy(row.data() + 1, name.data(), name.size());
    row[11] = filler;
    // The points are written low byte first: 300 = 0x012C is stored as 0x2C, 0x01.
    row[12] = static_cast<std::uint8_t>(points & 0xFF);
    row[13] = static_cast<std::uint8_t>(points >> 8);
    return row;
}

// Only the points of the first points.size() ranks are set. Names stay the default ones, and every
// later rank keeps 0 points, which the ranking cases depend on.
ScoreTable TableWithPoints(const std::vector<std::uint16_t>& points) {
    ScoreTable table = trivel::DefaultScoreTable();
    for (std::size_t i = 0; i < points.size(); ++i) {
        table[i].SetPoints(points[i]);
    }
    return table;
}

// Each test gets a fresh temporary folder, with path_ naming the table file inside it.
class ScoreFile : public ::testing::Test {
protected:
    // The hook is cleared in the destructor, which runs even when an assertion ends a test early,
    // so a hook left by one test cannot reach the next.
    ~ScoreFile() override { trivel::SetSaveHookForTests(nullptr); }

    void Write(const Bytes& bytes) const { trivel::test::WriteFile(path_, bytes); }
    Bytes Read() const {
        const std::string bytes = trivel::test::ReadFile(path_);
        return Bytes(bytes.begin(), bytes.end());
    }

    trivel::test::TempFolder folder_;
    // This is declared after folder_ because members are initialised in declaration order, and the
    // path needs folder_ to exist first.
    std::string path_ = folder_ / trivel::ScoreFileName;
};

TEST_F(ScoreFile, MissingFileIsCreatedWithTwentyBezimenkoRowsByteForByte) {
    // The 99 points set beforehand show that creating the file also resets the caller's table, not
    // only the file.
    ScoreTable table = TableWithPoints({99});
    EXPECT_EQ(trivel::LoadOrCreateScoreTable(path_, table), trivel::ScoreLoadResult::Created);
    EXPECT_EQ(Read(), Repeat(BezimenkoRow, 20));
    EXPECT_EQ(TableBytes(table), Repeat(BezimenkoRow, 20));
    // The only name left is the table file itself, so nothing else written during the save stays
    // behind.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Tabela.dat"});
}

// Only 20 whole rows are accepted; a refused file must not be touched, since it may still hold
// the player's scores.
TEST_F(ScoreFile, SizeCheckCountsWholeRowsAndLeavesRefusedFilesUntouched) {
    struct Case {
        std::size_t size;
        trivel::ScoreLoadResult expected;
    };
    // The cut-offs follow whole 14-byte rows. 280 bytes is exactly 20 rows, and 293 is 20 rows
    // plus 13 bytes, so both are accepted. 294 holds 21 whole rows and is refused, as is 560,
    // which holds 40.
    const Case cases[] = {
        {0, trivel::ScoreLoadResult::WrongSize},   {279, trivel::ScoreLoadResult::WrongSize},
        {280, trivel::ScoreLoadResult::Loaded},    {293, trivel::ScoreLoadResult::Loaded},
        {294, trivel::ScoreLoadResult::WrongSize}, {560, trivel::ScoreLoadResult::WrongSize},
    };
    Bytes rows;
    for (int i = 0; i < 20; ++i) {
        const Bytes row = Row("Igrac" + std::to_string(i), static_cast<std::uint16_t>(300 - i));
        rows.insert(rows.end(), row.begin(), row.end());
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Forty rows are cut or padded to the case's size, so any accepted file starts with the 20
        // distinct rows, and padding bytes differ from them.
        Bytes file = Repeat(rows, 2);
        file.resize(c.size, 0x5A);
        Write(file);
        ScoreTable table = trivel::DefaultScoreTable();
        EXPECT_EQ(trivel::LoadOrCreateScoreTable(path_, table), c.expected);
        // The file must be byte-identical after the call in every case, accepted or refused.
        EXPECT_EQ(Read(), file);
        if (c.expected == trivel::ScoreLoadResult::Loaded) {
            EXPECT_EQ(TableBytes(table), rows);
        } else {
            // The table already held the default rows before the call, so this shows only that a
            // refused file puts none of its rows into it.
            EXPECT_EQ(TableBytes(table), Repeat(BezimenkoRow, 20));
        }
    }
}

TEST_F(ScoreFile, SaveAfterLoadingALongFileLeavesExactlyTheTwentyRowsAsRead) {
    // Leftover name bytes and fillers are not ours to clean: they go back as read.
    Bytes rows;
    for (int i = 0; i < 20; ++i) {
        // Rows alternate between an empty name and "Ana". The points 0x0102 * i vary in both
        // bytes, up to 0x1326 for i = 19. Leftovers and fillers differ per row, so any cleaning on
        // save would show up.
        const Bytes row = Row(i % 2 ? "Ana" : "", static_cast<std::uint16_t>(0x0102 * i),
                              static_cast<std::uint8_t>(0xC0 + i), static_cast<std::uint8_t>(i));
        rows.insert(rows.end(), row.begin(), row.end());
    }
    Bytes file = rows;
    // Thirteen extra bytes make a 293-byte file, the longest size accepted. The save must drop
    // those bytes.
    file.insert(file.end(), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13});
    Write(file);
    // The table is zero-initialised, so after loading its rows hold only what the load put there.
    ScoreTable table{};
    ASSERT_EQ(trivel::LoadOrCreateScoreTable(path_, table), trivel::ScoreLoadResult::Loaded);
    trivel::SaveScoreTable(path_, table);
    EXPECT_EQ(Read(), rows);
}

TEST_F(ScoreFile, LoadingNeverWritesAnExistingTable) {
    const Bytes rows = Repeat(Row("Mika", 7), 20);
    Write(rows);
    // Rewriting the same bytes would leave the contents unchanged, so only the modification time
    // can show that the file was written.
    const auto before = fs::last_write_time(path_);
    ScoreTable table{};
    ASSERT_EQ(trivel::LoadOrCreateScoreTable(path_, table), trivel::ScoreLoadResult::Loaded);
    EXPECT_EQ(Read(), rows);
    EXPECT_EQ(fs::last_write_time(path_), before);
    // The last row is checked to confirm all 20 rows were read.
    EXPECT_EQ(table[19].Points(), 7);
}

// Rank 1's 0x1234 lands at bytes 12 and 13 as 0x34, 0x12. Rank 20 starts at 19 * 14 = 266, so its
// points sit at 278 and 279.
TEST_F(ScoreFile, PointsAreLittleEndianOnDisk) {
    ScoreTable table = trivel::DefaultScoreTable();
    table[0].SetPoints(0x1234);
    table[19].SetPoints(65535);
    trivel::SaveScoreTable(path_, table);
    const Bytes bytes = Read();
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(bytes[12], 0x34);
    EXPECT_EQ(bytes[13], 0x12);
    EXPECT_EQ(bytes[278], 0xFF);
    EXPECT_EQ(bytes[279], 0xFF);
}

TEST(ScoreName, LengthByteAboveTenShowsTenCharactersAndNothingBeyondTheRow) {
    struct Case {
        std::uint8_t length;
        std::string expected;
    };
    // The length byte is capped at 10, and characters come only from NameChars. The 'X' filler
    // right after them therefore never shows, even with length 255.
    const Case cases[] = {
        {0, ""}, {3, "ABC"}, {10, "ABCDEFGHIJ"}, {11, "ABCDEFGHIJ"}, {255, "ABCDEFGHIJ"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(int{c.length});
        trivel::TScoreEntry entry{};
        entry.NameLength = c.length;
        std::memcpy(entry.NameChars, "ABCDEFGHIJ", 10);
        entry.Filler = 'X';
        EXPECT_EQ(trivel::EntryNameCp1250(entry), c.expected);
    }
}

TEST(ScoreRanking, SearchScansUpFromRankTwentyAndPlacesTiesBelow) {
    struct Case {
        const char* what;
        std::vector<std::uint16_t> points; // ranks 1.. ; the rest stay 0
        std::uint16_t score;
        int expected;
    };
    // Expected is the rank the score would take, with 0 meaning it does not enter. Tracing {10, 8,
    // 8, 5} with 8: scanning up from rank 20, the first row holding at least 8 is rank 3, so the
    // answer is 4. With 9 the first such row is rank 1, giving 2. With 11 there is none, giving 1.
    const Case cases[] = {
        {"tie goes below both 8s", {10, 8, 8, 5}, 8, 4},
        {"one more than the 8s", {10, 8, 8, 5}, 9, 2},
        {"above rank 1", {10, 8, 8, 5}, 11, 1},
        {"equal to rank 1", {10, 8, 8, 5}, 10, 2},
        {"zero never enters the default table", {}, 0, 0},
        {"one point enters an empty table at rank 1", {}, 1, 1},
        {"equal to rank 20 does not enter",
         {40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21},
         21,
         0},
        {"one more than rank 20 replaces rank 20",
         {40, 39, 38, 37, 36, 35, 34, 33, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21},
         22,
         20},
        {"unsorted: stops at the lowest row holding at least the score",
         {1, 9, 2, 7, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         5,
         5},
        {"unsorted: a higher rank with fewer points is not reached",
         {2, 50, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         3,
         3},
        {"the largest score in a full table", {65534}, 65535, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Tracing the unsorted {1, 9, 2, 7, 3} with 5: ranks 20 to 5 all hold less than 5, rank 4
        // holds 7, so the answer is 5. The scan stops there and never sees rank 2's 9.
        EXPECT_EQ(int{trivel::RankOfScore(TableWithPoints(c.points), c.score)}, c.expected);
    }
}

TEST(ScoreInsert, ShiftsRowsDownWholeAndDropsRowTwenty) {
    struct Case {
        int rank;
        std::vector<int> order; // the old rank now at each rank 1..20; 0 for the new row
    };
    const Case cases[] = {
        {1, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {4, {1, 2, 3, 0, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}},
        {19, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 0, 19}},
        {20, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        ScoreTable table{};
        // The vector is indexed by rank 1 to 20, and index 0 is left unused, so old[r] is rank r's
        // original bytes.
        std::vector<Bytes> old(21);
        for (int r = 1; r <= 20; ++r) {
            // Each row's leftover and filler differ (r and 0x80 + r), so a row that moved whole
            // can be told apart from one rebuilt by a setter.
            old[static_cast<std::size_t>(r)] =
                Row("R" + std::to_string(r), static_cast<std::uint16_t>(1000 - r),
                    static_cast<std::uint8_t>(r), static_cast<std::uint8_t>(0x80 + r));
            // All 14 bytes are copied raw, past any setter, so each row holds exactly the bytes
            // built above.
            std::memcpy(&table[static_cast<std::size_t>(r - 1)],
                        old[static_cast<std::size_t>(r)].data(), 14);
        }
        // The new row is expected to be the row that stood at c.rank, with only its length and
        // points rewritten. At rank 20 that is the old rank 20 itself, which thereby drops out.
        trivel::InsertScore(table, "", 777, static_cast<std::uint8_t>(c.rank));
        for (int r = 1; r <= 20; ++r) {
            SCOPED_TRACE(r);
            const int from = c.order[static_cast<std::size_t>(r - 1)];
            Bytes expected;
            if (from != 0) {
                expected = old[static_cast<std::size_t>(from)];
            } else {
                // The row that was at this rank, with length 0 and the new points: its name
                // bytes and filler stay.
                expected = old[static_cast<std::size_t>(c.rank)];
                expected[0] = 0;
                expected[12] = 0x09; // 777 = 0x0309
                expected[13] = 0x03;
            }
            const auto* p =
                reinterpret_cast<const std::uint8_t*>(&table[static_cast<std::size_t>(r - 1)]);
            EXPECT_EQ(Bytes(p, p + 14), expected);
        }
    }
}

TEST(ScoreInsert, NameIsCutToTenAndAShortNameKeepsTheLongerNamesTrailingBytes) {
    ScoreTable table = trivel::DefaultScoreTable();
    // Inserted over a default row at rank 20, the 12-character name is cut to 10 with length 0x0A.
    // The default filler 0 stays, and the points become 5.
    trivel::InsertScore(table, "Dragoslavica", 5, 20); // 12 characters
    const Bytes cut = {0x0A, 'D', 'r', 'a', 'g', 'o', 's', 'l', 'a', 'v', 'i', 0x00, 0x05, 0x00};
    const auto* p = reinterpret_cast<const std::uint8_t*>(&table[19]);
    EXPECT_EQ(Bytes(p, p + 14), cut);

    // "Šana" over "Dragoslavi": "oslavi" stays behind the new name.
    table[19].SetName("\x8A"
                      "ana"); // Šana in code page 1250
    const Bytes over = {0x04, 0x8A, 'a', 'n', 'a', 'o', 's', 'l', 'a', 'v', 'i', 0x00, 0x05, 0x00};
    EXPECT_EQ(Bytes(p, p + 14), over);
    EXPECT_EQ(trivel::EntryNameCp1250(table[19]), "\x8A"
                                                  "ana");
}

TEST(ScoreInsert, RankOutsideOneToTwentyIsRefusedWithoutTouchingTheTable) {
    // Ranks 0, 21 and 255 lie on both sides of 1 to 20, including the largest uint8_t value.
    for (int rank : {0, 21, 255}) {
        SCOPED_TRACE(rank);
        ScoreTable table = TableWithPoints({5, 4, 3});
        const Bytes before = TableBytes(table);
        EXPECT_THROW(trivel::InsertScore(table, "X", 9, static_cast<std::uint8_t>(rank)),
                     std::out_of_range);
        EXPECT_EQ(TableBytes(table), before);
    }
}

// A save that fails must say why in the system's words and leave the old table and no debris.
TEST_F(ScoreFile, FailedSaveReportsTheSystemTextAndKeepsTheOldTable) {
    const Bytes old = Repeat(Row("Stari", 3), 20);
    Write(old);
    const ScoreTable fresh = TableWithPoints({100});

    struct Case {
        const char* what;
        std::string path;
        int err;
        bool hook;
    };
    // A regular file named "file" used as a folder makes the path fail with ENOTDIR.
    const std::string fileAsFolder = folder_ / "file";
    trivel::test::WriteFile(fileAsFolder, "not a folder");
    // The first two cases fail on real paths. The last two install a hook that returns the error
    // number once the new table is written, and 0 at every other step.
    const Case cases[] = {
        {"folder missing", folder_ / "nowhere/Tabela.dat", ENOENT, false},
        {"folder is a file", fileAsFolder + "/Tabela.dat", ENOTDIR, false},
        {"disk full before the rename", path_, ENOSPC, true},
        {"read-only folder before the rename", path_, EROFS, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.hook) {
            trivel::SetSaveHookForTests([err = c.err](trivel::SaveStep step, const std::string&) {
                return step == trivel::SaveStep::TempWritten ? err : 0;
            });
        }
        try {
            trivel::SaveScoreTable(c.path, fresh);
            ADD_FAILURE() << "the save reported success";
        } catch (const trivel::FileError& error) {
            // The message must carry the system's text for the error as well as the file name.
            EXPECT_NE(std::string(error.what()).find(std::strerror(c.err)), std::string::npos)
                << error.what();
            EXPECT_NE(std::string(error.what()).find("Tabela.dat"), std::string::npos);
        }
        // The hook is cleared inside the loop, so a later case without a hook runs the plain save.
        trivel::SetSaveHookForTests(nullptr);
        EXPECT_EQ(Read(), old);
        // Tabela.dat is unchanged, and beside it there is only "file": the failed save left
        // nothing of its own.
        EXPECT_EQ(folder_.Names(), (std::vector<std::string>{"Tabela.dat", "file"}));
    }
}

// A real write failure, no seam: the file size limit makes write() fail with EFBIG in a child.
TEST_F(ScoreFile, WriteFailureOfTheSystemLeavesTheOldTableAndNoDebris) {
    const Bytes old = Repeat(Row("Stari", 3), 20);
    Write(old);
    // The size limit lives only in the forked child, and the parent checks the file afterwards.
    // The child's exit codes are 7 for the expected error text, 8 for other text, and 9 for no
    // error at all.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of ending the
        // process.
        std::signal(SIGXFSZ, SIG_IGN);
        // The 100-byte limit is below the 280 bytes of a table, so writing the new table fails
        // partway.
        const rlimit limit{100, 100};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        try {
            trivel::SaveScoreTable(path_, TableWithPoints({100}));
        } catch (const trivel::FileError& error) {
            ::_exit(std::string(error.what()).find(std::strerror(EFBIG)) != std::string::npos ? 7
                                                                                              : 8);
        }
        ::_exit(9);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 7) << "8: wrong text, 9: the failure was not reported";
    EXPECT_EQ(Read(), old);
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Tabela.dat"});
}

// Killed after the new table is written but before it replaces the old one: the next start
// must find a whole table, not a short file it refuses.
TEST_F(ScoreFile, CrashBetweenWriteAndRenameLeavesAWholeTable) {
    const Bytes old = Repeat(Row("Stari", 3), 20);
    Write(old);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The process is killed once the new table is written and before it replaces the old one.
        // WIFSIGNALED below confirms the child died there rather than reaching _exit(0).
        trivel::SetSaveHookForTests([](trivel::SaveStep step, const std::string&) {
            if (step == trivel::SaveStep::TempWritten) {
                ::raise(SIGKILL);
            }
            return 0;
        });
        trivel::SaveScoreTable(path_, TableWithPoints({100}));
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));

    ScoreTable table{};
    ASSERT_EQ(trivel::LoadOrCreateScoreTable(path_, table), trivel::ScoreLoadResult::Loaded);
    EXPECT_EQ(TableBytes(table), old);

    // The next save still works beside the left-over new file.
    const ScoreTable fresh = TableWithPoints({100});
    // The save must succeed even though the killed child may have left its written file beside the
    // table.
    trivel::SaveScoreTable(path_, fresh);
    EXPECT_EQ(Read(), TableBytes(fresh));
}

// --- the locked change of the file ---------------------------------------------------------------

TEST_F(ScoreFile, UpdateChangesTheTableTheFileHoldsNow) {
    const Bytes onDisk = Repeat(Row("Disk", 7), 20);
    Write(onDisk);
    // Declined: nothing is written, and the answer is the file's table.
    const ScoreTable seen = trivel::UpdateScoreTable(path_, [&](ScoreTable& table) {
        EXPECT_EQ(TableBytes(table), onDisk);
        return false;
    });
    EXPECT_EQ(TableBytes(seen), onDisk);
    EXPECT_EQ(Read(), onDisk);

    // Returning true saves the changed table, and the same table is returned. "Nova" at rank 1
    // pushes "Disk" down to rank 2.
    const ScoreTable changed = trivel::UpdateScoreTable(path_, [](ScoreTable& table) {
        trivel::InsertScore(table, "Nova", 9, 1);
        return true;
    });
    EXPECT_EQ(Read(), TableBytes(changed));
    EXPECT_EQ(trivel::EntryNameCp1250(changed[0]), "Nova");
    EXPECT_EQ(trivel::EntryNameCp1250(changed[1]), "Disk");
}

TEST_F(ScoreFile, UpdateOfADeletedTableStartsFromTheDefaultRows) {
    // With no file present, the callback starts from the default rows, and the save creates the
    // file.
    const ScoreTable changed = trivel::UpdateScoreTable(path_, [](ScoreTable& table) {
        EXPECT_EQ(TableBytes(table), TableBytes(trivel::DefaultScoreTable()));
        table[0].SetPoints(4);
        return true;
    });
    EXPECT_EQ(Read(), TableBytes(changed));
}

// The whole table file's length decides, as at the start; the file stays as it is.
TEST_F(ScoreFile, UpdateRefusesADamagedTableByNameAndLeavesIt) {
    // Each of these sizes is refused; 14 is one whole row, still far short of twenty.
    for (const std::size_t size : {0u, 14u, 279u, 294u}) {
        SCOPED_TRACE(size);
        const Bytes damaged(size, 0x5A);
        Write(damaged);
        bool ran = false;
        try {
            // The assignment both sets the flag and returns true. If the callback ran wrongly, a
            // save would follow and the file comparison would catch it.
            trivel::UpdateScoreTable(path_, [&](ScoreTable&) { return ran = true; });
            ADD_FAILURE() << "no error";
        } catch (const trivel::FileError& error) {
            EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
        }
        EXPECT_FALSE(ran);
        EXPECT_EQ(Read(), damaged);
    }
}

// Another game holds the lock and replaces the file with its own save before letting go: the
// change waits, notices the new file and changes that one, so the other game's row stays.
TEST_F(ScoreFile, UpdateWaitsForTheLockAndChangesTheFileThatReplacedTheLockedOne) {
    Write(Repeat(BezimenkoRow, 20));
    int locked[2];
    ASSERT_EQ(::pipe(locked), 0);
    const pid_t other = ::fork();
    ASSERT_GE(other, 0);
    if (other == 0) {
        // The child takes the exclusive lock and then writes one byte to the pipe. Reading that
        // byte tells the parent the lock is held before it starts its update.
        const int fd = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        ::flock(fd, LOCK_EX);
        (void)!::write(locked[1], "l", 1);
        // Long enough for the change below to be waiting; the test holds either way.
        ::usleep(200'000);
        ScoreTable table = trivel::DefaultScoreTable();
        trivel::InsertScore(table, "Drugi", 8, 1);
        // This save replaces the locked file. The lock goes when the child exits and its
        // descriptor closes.
        trivel::SaveScoreTable(path_, table);
        ::_exit(0);
    }
    char byte = 0;
    // This read blocks until the child holds the lock.
    ASSERT_EQ(::read(locked[0], &byte, 1), 1);
    const ScoreTable after = trivel::UpdateScoreTable(path_, [](ScoreTable& table) {
        // Against the file the child saved, "Drugi" holds 8 points at rank 1, so RankOfScore gives
        // 2 for 5 points and "Prvi" lands at rank 2.
        trivel::InsertScore(table, "Prvi", 5, trivel::RankOfScore(table, 5));
        return true;
    });
    int status = 0;
    ASSERT_EQ(::waitpid(other, &status, 0), other);
    ::close(locked[0]);
    ::close(locked[1]);
    EXPECT_EQ(trivel::EntryNameCp1250(after[0]), "Drugi");
    EXPECT_EQ(trivel::EntryNameCp1250(after[1]), "Prvi");
    EXPECT_EQ(Read(), TableBytes(after));
}

TEST_F(ScoreFile, SaveKeepsTheRightsOfTheExistingFile) {
    Write(Repeat(BezimenkoRow, 20));
    // Rights of 0640 are set so that a save giving the file any other rights would show. The mask
    // 07777 drops the file-type bits from st_mode.
    ASSERT_EQ(::chmod(path_.c_str(), 0640), 0);
    trivel::SaveScoreTable(path_, TableWithPoints({3}));
    struct stat info {};
    ASSERT_EQ(::stat(path_.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST_F(ScoreFile, ADirectoryInTheFilesPlaceIsReportedNotReplaced) {
    fs::create_directory(path_);
    // A folder with something inside cannot be removed as an empty one, so it surviving shows it
    // was left in place.
    fs::create_directory(fs::path(path_) / "inside");
    ScoreTable table{};
    try {
        trivel::LoadOrCreateScoreTable(path_, table);
        ADD_FAILURE() << "a folder was taken for a score table";
    } catch (const trivel::FileError& error) {
        EXPECT_NE(std::string(error.what()).find(path_), std::string::npos) << error.what();
    }
    EXPECT_TRUE(fs::is_directory(fs::path(path_) / "inside"));
    // The folder alone keeps the name, and no table was created beside it.
    EXPECT_EQ(folder_.Names(), std::vector<std::string>{"Tabela.dat"});
}

} // namespace
