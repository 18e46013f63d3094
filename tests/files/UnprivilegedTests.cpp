// Tests of the save and the score table's load where file modes decide, made by files-probe as
// the user nobody (root ignores modes); the set-ups and the checks are made here as root.
#include "FileSetups.h"
#include "ScoreTable.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace trivel {
namespace {

using test::ModeOf;
using test::NobodyId;
using test::OwnerOf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

constexpr uid_t Root = 0;
const std::string OldTable(280, '\x11');

std::string DefaultTableBytes() {
    const ScoreTable table = DefaultScoreTable();
    return std::string(reinterpret_cast<const char*>(table.data()), sizeof table);
}

gid_t GroupOf(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 ? info.st_gid : static_cast<gid_t>(-1);
}

// A folder `name` in `root`, of `owner`, with `mode`.
void Folder(const TempFolder& root, const std::string& name, uid_t owner, mode_t mode) {
    const std::string path = root / name;
    ASSERT_EQ(::mkdir(path.c_str(), mode), 0);
    ASSERT_EQ(::chown(path.c_str(), owner, owner == Root ? Root : NobodyId), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

void File(const std::string& path, const std::string& bytes, uid_t owner, gid_t group,
          mode_t mode) {
    WriteFile(path, bytes);
    ASSERT_EQ(::chown(path.c_str(), owner, group), 0);
    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
}

struct NobodyCase {
    const char* Name;
    std::function<void(const TempFolder&)> Setup; // as root; "d" is the folder of the file
    std::vector<std::string> Args;                // for files-probe; "{d}" is root / "d"
    int Code;
    const char* OutputPart;
    std::function<void(const TempFolder&)> Check; // as root
};

void PrintTo(const NobodyCase& c, std::ostream* out) {
    *out << c.Name;
}

class AsNobody : public ::testing::TestWithParam<NobodyCase> {};

TEST_P(AsNobody, FileModesDecide) {
    if (!test::CanRunAsNobody()) {
        GTEST_SKIP() << "needs root and setpriv to act as nobody";
    }
    const NobodyCase& c = GetParam();
    TempFolder root;
    ASSERT_EQ(::chmod(root.Path().c_str(), 0755), 0); // nobody must reach the folders inside
    c.Setup(root);
    if (HasFatalFailure()) {
        return;
    }
    std::vector<std::string> args;
    for (std::string arg : c.Args) {
        if (const auto at = arg.find("{d}"); at != std::string::npos) {
            arg.replace(at, 3, root / "d");
        }
        args.push_back(arg);
    }
    const test::ProbeRun run = test::RunProbeUnprivileged(args);
    EXPECT_EQ(run.Code, c.Code) << run.Output;
    EXPECT_NE(run.Output.find(c.OutputPart), std::string::npos) << run.Output;
    c.Check(root);
}

INSTANTIATE_TEST_SUITE_P(
    Setups, AsNobody,
    ::testing::Values(
        // The player may write the table but not the folder (a shared install): saving in
        // place is the only way a score is kept.
        NobodyCase{"ReadOnlyFolderWithAWritableFileIsWrittenInPlace",
                   [](const TempFolder& r) {
                       Folder(r, "d", Root, 0755);
                       File(r / "d/Tabela.dat", OldTable, NobodyId, NobodyId, 0644);
                   },
                   {"save", "{d}/Tabela.dat", "the new table"},
                   0,
                   "saved",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat"), "the new table");
                       EXPECT_EQ(OwnerOf(r / "d/Tabela.dat"), NobodyId);
                       EXPECT_EQ(ModeOf(r / "d/Tabela.dat"), S_IFREG | 0644u);
                   }},
        // The same shared install when a score is entered: the lock is taken on the table file
        // itself, since no lock file can be made beside it.
        NobodyCase{"ScoreEnteredUnderTheLockInAReadOnlyFolder",
                   [](const TempFolder& r) {
                       Folder(r, "d", Root, 0755);
                       File(r / "d/Tabela.dat", DefaultTableBytes(), NobodyId, NobodyId, 0644);
                   },
                   {"enter", "{d}/Tabela.dat", "7"},
                   0,
                   "entered at 1",
                   [](const TempFolder& r) {
                       ScoreTable table{};
                       ASSERT_EQ(LoadOrCreateScoreTable(r / "d/Tabela.dat", table),
                                 ScoreLoadResult::Loaded);
                       EXPECT_EQ(EntryNameCp1250(table[0]), "probe");
                       EXPECT_EQ(table[0].Points(), 7);
                       EXPECT_EQ(r.Names(), std::vector<std::string>{"d"});
                   }},
        NobodyCase{"WriteProtectedFileIsRefusedSayingSo",
                   [](const TempFolder& r) {
                       Folder(r, "d", NobodyId, 0755);
                       File(r / "d/Tabela.dat", OldTable, NobodyId, NobodyId, 0444);
                   },
                   {"save", "{d}/Tabela.dat", "the new table"},
                   1,
                   "zaštićena od pisanja",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat"), OldTable);
                       EXPECT_EQ(ModeOf(r / "d/Tabela.dat"), S_IFREG | 0444u);
                   }},
        // The folder is the player's, the file is not: a rename would replace it all the same.
        NobodyCase{"FileTheUserMayNotWriteInTheirOwnFolderIsRefused",
                   [](const TempFolder& r) {
                       Folder(r, "d", NobodyId, 0755);
                       File(r / "d/Tabela.dat", OldTable, Root, Root, 0644);
                   },
                   {"save", "{d}/Tabela.dat", "the new table"},
                   1,
                   "zaštićena od pisanja",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat"), OldTable);
                       EXPECT_EQ(OwnerOf(r / "d/Tabela.dat"), Root);
                   }},
        // Writable through its group: a new file could not be given to its owner, so the file
        // is written in place and keeps owner and group.
        NobodyCase{"GroupWritableFileOfAnotherOwnerKeepsItsOwner",
                   [](const TempFolder& r) {
                       Folder(r, "d", NobodyId, 0755);
                       File(r / "d/Tabela.dat", OldTable, Root, NobodyId, 0664);
                   },
                   {"save", "{d}/Tabela.dat", "the new table"},
                   0,
                   "saved",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat"), "the new table");
                       EXPECT_EQ(OwnerOf(r / "d/Tabela.dat"), Root);
                       EXPECT_EQ(GroupOf(r / "d/Tabela.dat"), NobodyId);
                       EXPECT_EQ(r.Names(), std::vector<std::string>{"d"});
                   }},
        // An existing table the player cannot read may hold years of scores: reported with the
        // system's text, never replaced by the default table.
        NobodyCase{"UnreadableExistingTableIsReportedAndLeftAsItIs",
                   [](const TempFolder& r) {
                       Folder(r, "d", NobodyId, 0755);
                       File(r / "d/Tabela.dat", OldTable, NobodyId, NobodyId, 0200);
                   },
                   {"scores", "{d}/Tabela.dat"},
                   1,
                   "Permission denied",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat"), OldTable);
                       EXPECT_EQ(ModeOf(r / "d/Tabela.dat"), S_IFREG | 0200u);
                   }},
        NobodyCase{"MissingTableIsCreatedAsThePlayers",
                   [](const TempFolder& r) { Folder(r, "d", NobodyId, 0755); },
                   {"scores", "{d}/Tabela.dat"},
                   0,
                   "Created",
                   [](const TempFolder& r) {
                       EXPECT_EQ(ReadFile(r / "d/Tabela.dat").size(), 280u);
                       EXPECT_EQ(OwnerOf(r / "d/Tabela.dat"), NobodyId);
                   }}),
    [](const ::testing::TestParamInfo<NobodyCase>& info) { return std::string(info.param.Name); });

} // namespace
} // namespace trivel
