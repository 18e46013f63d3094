// Tests of the one save: what it does to each kind of file a name can stand for, and what a kill
// or a failure at each of its steps leaves behind.
#include "FileError.h"
#include "FileSetups.h"
#include "SaveFile.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace trivel {
namespace {

using test::ModeOf;
using test::OwnerOf;
using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

const std::string OldBytes = "old table: 20 rows of the player's scores";
const std::string NewBytes = "new table: 20 rows, one of them new......";

std::string LinkText(const std::string& path) {
    char buffer[4096];
    const ssize_t length = ::readlink(path.c_str(), buffer, sizeof buffer);
    return length < 0 ? std::string() : std::string(buffer, static_cast<std::size_t>(length));
}

bool IsTempName(const std::string& name) {
    return name.rfind(".trivel-", 0) == 0;
}

int CountTemps(const TempFolder& folder) {
    int temps = 0;
    for (const std::string& name : folder.Names()) {
        temps += IsTempName(name) ? 1 : 0;
    }
    return temps;
}

// The pid of a process that has ended and been reaped: no process has it now.
int DeadPid() {
    const pid_t child = ::fork();
    if (child == 0) {
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return static_cast<int>(child);
}

struct SaveCase {
    const char* Name;
    // Makes the set-up in the folder; false when this machine cannot (the case is skipped).
    std::function<bool(const TempFolder&)> Setup;
    bool Saved;              // the save returns; else it throws FileError
    const char* MessagePart; // when refused: part of the message, besides the file's name
    // Checks after the save, on top of "no temporary file is left".
    std::function<void(const TempFolder&)> Check;
};

void PrintTo(const SaveCase& c, std::ostream* out) {
    *out << c.Name;
}

class SaveOver : public ::testing::TestWithParam<SaveCase> {};

TEST_P(SaveOver, KeepsTheFileTheUserMade) {
    const SaveCase& c = GetParam();
    TempFolder folder;
    if (!c.Setup(folder)) {
        GTEST_SKIP() << "this machine cannot make the set-up";
    }
    const std::string path = folder / "Tabela.dat";
    try {
        SaveDataFile(path, NewBytes);
        EXPECT_TRUE(c.Saved) << "the save should have been refused";
    } catch (const FileError& error) {
        EXPECT_FALSE(c.Saved) << error.what();
        const std::string message = error.what();
        EXPECT_NE(message.find(path), std::string::npos) << message;
        EXPECT_NE(message.find(c.MessagePart), std::string::npos) << message;
    }
    for (const std::string& name : folder.Names()) {
        EXPECT_FALSE(IsTempName(name)) << name;
    }
    c.Check(folder);
}

bool WriteOld(const TempFolder& folder) {
    WriteFile(folder / "Tabela.dat", OldBytes);
    return true;
}

INSTANTIATE_TEST_SUITE_P(
    Setups, SaveOver,
    ::testing::Values(
        SaveCase{"MissingFileIsCreated", [](const TempFolder&) { return true; }, true, "",
                 [](const TempFolder& f) {
                     EXPECT_EQ(ReadFile(f / "Tabela.dat"), NewBytes);
                     EXPECT_EQ(f.Names(), std::vector<std::string>{"Tabela.dat"});
                 }},
        SaveCase{"RegularFileKeepsItsModeAndOwner",
                 [](const TempFolder& f) {
                     WriteOld(f);
                     if (::chmod((f / "Tabela.dat").c_str(), 0640) != 0) {
                         return false;
                     }
                     // As root the new file would be root's; the player's file stays the player's.
                     if (::geteuid() == 0) {
                         return ::chown((f / "Tabela.dat").c_str(), test::NobodyId,
                                        test::NobodyId) == 0;
                     }
                     return true;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_EQ(ReadFile(f / "Tabela.dat"), NewBytes);
                     EXPECT_EQ(ModeOf(f / "Tabela.dat"), S_IFREG | 0640u);
                     if (::geteuid() == 0) {
                         EXPECT_EQ(OwnerOf(f / "Tabela.dat"), test::NobodyId);
                     }
                 }},
        SaveCase{"RelativeSymlinkIsWrittenThrough",
                 [](const TempFolder& f) {
                     ::mkdir((f / "data").c_str(), 0755);
                     WriteFile(f / "data/real.dat", OldBytes);
                     return ::symlink("data/real.dat", (f / "Tabela.dat").c_str()) == 0;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_TRUE(S_ISLNK(ModeOf(f / "Tabela.dat")));
                     EXPECT_EQ(LinkText(f / "Tabela.dat"), "data/real.dat");
                     EXPECT_EQ(ReadFile(f / "data/real.dat"), NewBytes);
                     // The temporary file went beside the target and is gone from there too.
                     std::vector<std::string> inData;
                     for (const auto& e : std::filesystem::directory_iterator(f / "data")) {
                         inData.push_back(e.path().filename().string());
                     }
                     EXPECT_EQ(inData, std::vector<std::string>{"real.dat"});
                 }},
        SaveCase{"ChainOfAbsoluteSymlinksReachesTheLastTarget",
                 [](const TempFolder& f) {
                     WriteFile(f / "real.dat", OldBytes);
                     return ::symlink((f / "real.dat").c_str(), (f / "second").c_str()) == 0 &&
                            ::symlink((f / "second").c_str(), (f / "Tabela.dat").c_str()) == 0;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_TRUE(S_ISLNK(ModeOf(f / "Tabela.dat")));
                     EXPECT_TRUE(S_ISLNK(ModeOf(f / "second")));
                     EXPECT_EQ(ReadFile(f / "real.dat"), NewBytes);
                 }},
        SaveCase{"DanglingSymlinkGetsItsTargetMade",
                 [](const TempFolder& f) {
                     ::mkdir((f / "data").c_str(), 0755);
                     return ::symlink("data/new.dat", (f / "Tabela.dat").c_str()) == 0;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_TRUE(S_ISLNK(ModeOf(f / "Tabela.dat")));
                     EXPECT_EQ(ReadFile(f / "data/new.dat"), NewBytes);
                 }},
        SaveCase{"FifoIsRefusedAndStays",
                 [](const TempFolder& f) { return test::MakeFifo(f / "Tabela.dat"); }, false,
                 "imenovana cev",
                 [](const TempFolder& f) { EXPECT_TRUE(S_ISFIFO(ModeOf(f / "Tabela.dat"))); }},
        SaveCase{"DeviceIsRefusedAndStays",
                 [](const TempFolder& f) { return test::MakeCharDevice(f / "Tabela.dat"); }, false,
                 "uređaj",
                 [](const TempFolder& f) { EXPECT_TRUE(S_ISCHR(ModeOf(f / "Tabela.dat"))); }},
        SaveCase{"SocketIsRefusedAndStays",
                 [](const TempFolder& f) { return test::MakeSocket(f / "Tabela.dat"); }, false,
                 "utičnica",
                 [](const TempFolder& f) { EXPECT_TRUE(S_ISSOCK(ModeOf(f / "Tabela.dat"))); }},
        SaveCase{
            "DirectoryIsRefusedAndStays",
            [](const TempFolder& f) {
                return ::mkdir((f / "Tabela.dat").c_str(), 0755) == 0 &&
                       ::mkdir((f / "Tabela.dat/inside").c_str(), 0755) == 0;
            },
            false, "fascikla",
            [](const TempFolder& f) { EXPECT_TRUE(S_ISDIR(ModeOf(f / "Tabela.dat/inside"))); }},
        SaveCase{"SymlinkToAFifoIsRefusedAndBothStay",
                 [](const TempFolder& f) {
                     return test::MakeFifo(f / "pipe") &&
                            ::symlink("pipe", (f / "Tabela.dat").c_str()) == 0;
                 },
                 false, "imenovana cev",
                 [](const TempFolder& f) {
                     EXPECT_TRUE(S_ISLNK(ModeOf(f / "Tabela.dat")));
                     EXPECT_TRUE(S_ISFIFO(ModeOf(f / "pipe")));
                 }},
        SaveCase{"WriteProtectedFileIsRefusedSayingSo",
                 [](const TempFolder& f) {
                     WriteOld(f);
                     return ::chmod((f / "Tabela.dat").c_str(), 0444) == 0;
                 },
                 false, "zaštićena od pisanja",
                 [](const TempFolder& f) {
                     EXPECT_EQ(ReadFile(f / "Tabela.dat"), OldBytes);
                     EXPECT_EQ(ModeOf(f / "Tabela.dat"), S_IFREG | 0444u);
                 }},
        SaveCase{"FileWithASecondNameIsWrittenInPlaceForBoth",
                 [](const TempFolder& f) {
                     WriteOld(f);
                     return ::link((f / "Tabela.dat").c_str(), (f / "copy.dat").c_str()) == 0;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_EQ(ReadFile(f / "Tabela.dat"), NewBytes);
                     EXPECT_EQ(ReadFile(f / "copy.dat"), NewBytes);
                 }},
        SaveCase{"TemporaryFilesOfKilledSavesAreRemoved",
                 [](const TempFolder& f) {
                     WriteOld(f);
                     WriteFile(f / SaveTempName("Tabela.dat", DeadPid(), 1), "half a table");
                     // The fixed name earlier versions used.
                     WriteFile(f / (SaveTempName("Tabela.dat", 0, 0).substr(0, 16) + ".tmp"),
                               "half a table");
                     return true;
                 },
                 true, "",
                 [](const TempFolder& f) {
                     EXPECT_EQ(ReadFile(f / "Tabela.dat"), NewBytes);
                     EXPECT_EQ(f.Names(), std::vector<std::string>{"Tabela.dat"});
                 }}),
    [](const ::testing::TestParamInfo<SaveCase>& info) { return std::string(info.param.Name); });

// The longest name a folder takes: a temporary name made by adding to it would not fit.
TEST(SaveName, NameOfTwoHundredFiftyFiveBytesIsSaved) {
    TempFolder folder;
    const std::string name(255, 'n');
    WriteFile(folder / name, OldBytes);
    SaveDataFile(folder / name, NewBytes);
    EXPECT_EQ(ReadFile(folder / name), NewBytes);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{name});
}

TEST(SaveName, TemporaryNameIsShortOfFixedLengthAndDiffersBetweenFilesAndSaves) {
    EXPECT_EQ(SaveTempName("Tabela.dat", 7, 1), SaveTempName("Tabela.dat", 7, 1));
    EXPECT_NE(SaveTempName("Tabela.dat", 7, 1), SaveTempName("Filmovi.dat", 7, 1));
    EXPECT_NE(SaveTempName("Tabela.dat", 7, 1), SaveTempName("Tabela.dat", 8, 1));
    EXPECT_NE(SaveTempName("Tabela.dat", 7, 1), SaveTempName("Tabela.dat", 7, 2));
    EXPECT_EQ(SaveTempName(std::string(255, 'n'), 4194304, 0xffffffff).size(),
              SaveTempName("a", 1, 0).size());
    EXPECT_LE(SaveTempName("a", 1, 0).size(), 40u);
}

TEST(SaveFolder, FolderWhoseNameIsNotUtf8IsUsedByteForByte) {
    TempFolder folder;
    const std::string odd = folder / "Igre-\xC8\xE6\xFF";
    ASSERT_EQ(::mkdir(odd.c_str(), 0755), 0);
    SaveDataFile(odd + "/Tabela.dat", NewBytes);
    EXPECT_EQ(ReadFile(odd + "/Tabela.dat"), NewBytes);
}

// --- a kill or a failure at each step -------------------------------------------------------

class SaveHookReset : public ::testing::Test {
protected:
    ~SaveHookReset() override { SetSaveHookForTests(nullptr); }
};

struct KillCase {
    const char* Name;
    SaveStep Step;
    bool SecondName;      // a hard link beside the file, so the save writes in place
    std::string Expected; // what the file holds after the kill
};

void PrintTo(const KillCase& c, std::ostream* out) {
    *out << c.Name;
}

class SaveKilled : public ::testing::TestWithParam<KillCase> {};

// The bytes are of one length, as the score table's always are: in place the file is then whole
// too.
TEST_P(SaveKilled, LeavesTheOldOrTheNewFileWholeAndOneTemporaryFileAtMost) {
    const KillCase& c = GetParam();
    TempFolder folder;
    const std::string path = folder / "Tabela.dat";
    WriteFile(path, OldBytes);
    if (c.SecondName) {
        ASSERT_EQ(::link(path.c_str(), (folder / "copy.dat").c_str()), 0);
    }
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        SetSaveHookForTests([step = c.Step](SaveStep at, const std::string&) {
            if (at == step) {
                ::raise(SIGKILL);
            }
            return 0;
        });
        try {
            SaveDataFile(path, NewBytes);
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the save never reached the step";

    EXPECT_EQ(ReadFile(path), c.Expected);
    EXPECT_LE(CountTemps(folder), 1);

    // The next save finishes and clears what the killed one left.
    const std::string newer = "newest table, after the crash............";
    SaveDataFile(path, newer);
    EXPECT_EQ(ReadFile(path), newer);
    for (const std::string& name : folder.Names()) {
        EXPECT_FALSE(IsTempName(name)) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Steps, SaveKilled,
    ::testing::Values(KillCase{"TempCreated", SaveStep::TempCreated, false, OldBytes},
                      KillCase{"TempWritten", SaveStep::TempWritten, false, OldBytes},
                      KillCase{"Renamed", SaveStep::FolderSync, false, NewBytes},
                      KillCase{"InPlaceWritten", SaveStep::InPlaceWritten, true, NewBytes}),
    [](const ::testing::TestParamInfo<KillCase>& info) { return std::string(info.param.Name); });

// Every way out before the rename removes this save's temporary file and leaves the file as it
// was (or not there), and the error carries the errno of the step that failed, not of a call
// made after it.
TEST_F(SaveHookReset, FailureBeforeTheRenameKeepsTheOldFileAndReportsTheSystemText) {
    struct Case {
        const char* Name;
        SaveStep Step;
        int Error;
        bool OldFile;
    };
    const Case cases[] = {
        {"FullDiskAfterTheWrite", SaveStep::TempWritten, ENOSPC, true},
        {"QuotaOnCreate", SaveStep::TempCreated, EDQUOT, true},
        {"InputOutputErrorAfterTheWrite", SaveStep::TempWritten, EIO, true},
        {"FullDiskForANewFile", SaveStep::TempWritten, ENOSPC, false},
        {"ReadOnlyDiskForANewFile", SaveStep::TempCreated, EROFS, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder folder;
        const std::string path = folder / "Tabela.dat";
        if (c.OldFile) {
            WriteFile(path, OldBytes);
        }
        SetSaveHookForTests(
            [&c](SaveStep step, const std::string&) { return step == c.Step ? c.Error : 0; });
        try {
            SaveDataFile(path, NewBytes);
            ADD_FAILURE() << "the failure was not reported";
        } catch (const FileError& error) {
            EXPECT_EQ(error.Code(), c.Error);
            EXPECT_EQ(error.Path(), path);
            EXPECT_NE(std::string(error.what()).find(std::strerror(c.Error)), std::string::npos);
        }
        SetSaveHookForTests({});
        if (c.OldFile) {
            EXPECT_EQ(ReadFile(path), OldBytes);
            EXPECT_EQ(folder.Names(), std::vector<std::string>{"Tabela.dat"});
        } else {
            EXPECT_EQ(folder.Names(), std::vector<std::string>{});
        }
    }
}

// Once the new file has its name, the caller must not take the save back: the file holds it.
TEST_F(SaveHookReset, FailingFolderFlushAfterTheRenameIsNotAFailedSave) {
    TempFolder folder;
    const std::string path = folder / "Tabela.dat";
    WriteFile(path, OldBytes);
    SetSaveHookForTests(
        [](SaveStep step, const std::string&) { return step == SaveStep::FolderSync ? EIO : 0; });
    EXPECT_NO_THROW(SaveDataFile(path, NewBytes));
    EXPECT_EQ(ReadFile(path), NewBytes);
}

// --- saves of several processes at once --------------------------------------------------------

// A temporary file beside the table is removed by a save only when it is a dead save's: a live
// save holds its lock, and one that has just made its file (not yet locked) is still alive.
TEST(SaveLeftOvers, OnlyTemporaryFilesOfDeadSavesAreRemoved) {
    struct Case {
        const char* name;
        bool deadPid; // the name carries the pid of a process that has ended; else the test's
        bool locked;  // somebody holds the file's lock
        bool removed;
    };
    const Case cases[] = {
        {"killed save", true, false, true},
        {"live save, locked", false, true, false},
        {"live save, not yet locked", false, false, false},
        {"ended process, yet locked (the pid was reused)", true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        const std::string path = folder / "Tabela.dat";
        WriteFile(path, OldBytes);
        const std::string temp =
            folder / SaveTempName("Tabela.dat", c.deadPid ? DeadPid() : ::getpid(), 42);
        WriteFile(temp, "half a table");
        // Another file's temporary file is never this save's business.
        const std::string other = folder / SaveTempName("Muzika.dir", DeadPid(), 42);
        WriteFile(other, "half a setting");
        // flock belongs to an open file: a second open in this process is another holder.
        const int holder = ::open(temp.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(holder, 0);
        if (c.locked) {
            ASSERT_EQ(::flock(holder, LOCK_EX | LOCK_NB), 0);
        }
        SaveDataFile(path, NewBytes);
        ::close(holder);
        EXPECT_EQ(ReadFile(path), NewBytes);
        EXPECT_EQ(test::FileExists(temp), !c.removed);
        EXPECT_TRUE(test::FileExists(other));
    }
}

// Save A is paused with its temporary file written, save B of another process is killed right
// after making its own. Earlier, B removed A's file and made its own under the same name, and A
// then renamed B's empty file over the table: Tabela.dat stayed at 0 bytes for good.
TEST(SaveTwoProcesses, SaveKilledWhileAnotherIsPausedLeavesAWholeTable) {
    TempFolder folder;
    const std::string path = folder / "Tabela.dat";
    const std::string oldTable(280, 'o');
    const std::string tableOfA(280, 'a');
    WriteFile(path, oldTable);

    int ready[2];
    int go[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(go), 0);
    const pid_t saveA = ::fork();
    ASSERT_GE(saveA, 0);
    if (saveA == 0) {
        SetSaveHookForTests([&](SaveStep step, const std::string&) {
            if (step == SaveStep::TempWritten) {
                char byte = 0;
                (void)!::write(ready[1], "r", 1);
                (void)!::read(go[0], &byte, 1);
            }
            return 0;
        });
        try {
            SaveDataFile(path, tableOfA);
        } catch (...) {
            ::_exit(1);
        }
        ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1) << "save A never wrote its temporary file";

    const pid_t saveB = ::fork();
    ASSERT_GE(saveB, 0);
    if (saveB == 0) {
        SetSaveHookForTests([](SaveStep step, const std::string&) {
            if (step == SaveStep::TempCreated) {
                ::raise(SIGKILL);
            }
            return 0;
        });
        try {
            SaveDataFile(path, std::string(280, 'b'));
        } catch (...) {
        }
        ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(saveB, &status, 0), saveB);
    ASSERT_TRUE(WIFSIGNALED(status)) << "save B never made its temporary file";
    EXPECT_EQ(ReadFile(path), oldTable);
    EXPECT_EQ(CountTemps(folder), 2) << "B removed the temporary file of A, which is alive";

    ASSERT_EQ(::write(go[1], "g", 1), 1);
    ASSERT_EQ(::waitpid(saveA, &status, 0), saveA);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "save A failed";
    for (const int fd : {ready[0], ready[1], go[0], go[1]}) {
        ::close(fd);
    }
    EXPECT_EQ(ReadFile(path), tableOfA);

    // The next save clears what the killed B left.
    SaveDataFile(path, oldTable);
    EXPECT_EQ(folder.Names(), std::vector<std::string>{"Tabela.dat"});
}

} // namespace
} // namespace trivel
