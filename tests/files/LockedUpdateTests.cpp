// Tests of the one locked read-change-save: the wait for a lock another holder keeps, and the
// file a refused update leaves.
#include "DataFile.h"
#include "FileError.h"
#include "FileSetups.h"
#include "LockedUpdate.h"
#include "SaveFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <thread>
#include <unistd.h>

namespace trivel {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

LockedFileKind PlainKind() {
    LockedFileKind kind;
    kind.OpenOrCreate = [](const std::string& path) { return OpenDataFile(path); };
    kind.MaxBytes = 64;
    kind.TooLarge = "prevelika";
    kind.LockRefusalEnd = "; nije menjana";
    kind.ReplacedEnd = "; ni posle toga";
    return kind;
}

// Runs an update whose change only notes that it ran; returns the error it ended with.
FileError RefusedUpdate(const std::string& path, LockControl& control, bool& ran) {
    try {
        LockedUpdate(
            path, PlainKind(), [&ran](std::string&) { return ran = true; }, control);
    } catch (const FileError& error) {
        return error;
    }
    ADD_FAILURE() << "no error";
    return FileError("");
}

// Another holder keeps the lock: the update gives up after its wait, or at once when left, with
// the code the caller tells the two by; the change never runs and the file stays as it was.
TEST(LockedUpdate, LockKeptPastTheWaitOrLeftEndsWithTheFileAsItWas) {
    struct Case {
        const char* Name;
        bool Leave;
        int Code;
        const char* Reason;
    };
    const Case cases[] = {
        {"past the wait", false, EWOULDBLOCK,
         "datoteku drži zaključanu drugi program; nije menjana"},
        {"left", true, ECANCELED,
         "čekanje da drugi program pusti datoteku je prekinuto; nije menjana"},
    };
    TempFolder folder;
    const std::string path = folder / "data";
    WriteFile(path, "as it was\n");
    // flock belongs to the open file, so a second open of this process is another holder.
    const int held = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX), 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        LockControl control(c.Leave ? std::chrono::milliseconds(60'000)
                                    : std::chrono::milliseconds(50));
        std::thread leaver;
        if (c.Leave) {
            leaver = std::thread([&control] {
                while (!control.LockBusy) {
                    std::this_thread::yield();
                }
                control.Leave = true;
            });
        }
        bool ran = false;
        const FileError error = RefusedUpdate(path, control, ran);
        EXPECT_EQ(error.Code(), c.Code);
        EXPECT_EQ(error.Path(), path);
        EXPECT_EQ(error.Reason(), c.Reason);
        if (leaver.joinable()) {
            leaver.join();
        }
        EXPECT_TRUE(control.LockBusy);
        EXPECT_FALSE(ran);
        EXPECT_EQ(ReadFile(path), "as it was\n");
    }
    ::close(held);

    // Once the lock is free the next update takes it, and sees it was not busy.
    LockControl control(std::chrono::milliseconds(50));
    LockedUpdate(
        path, PlainKind(),
        [](std::string& bytes) {
            bytes += "changed\n";
            return true;
        },
        control);
    EXPECT_FALSE(control.LockBusy);
    EXPECT_EQ(ReadFile(path), "as it was\nchanged\n");
}

// A file larger than the kind allows is refused unread; a change that declines saves nothing.
TEST(LockedUpdate, TooLargeFileIsRefusedAndADeclinedChangeWritesNothing) {
    TempFolder folder;
    const std::string path = folder / "data";
    const std::string large(65, 'x');
    WriteFile(path, large);
    LockControl control(std::chrono::milliseconds(50));
    bool ran = false;
    EXPECT_EQ(std::string(RefusedUpdate(path, control, ran).what()), path + ": prevelika");
    EXPECT_FALSE(ran);
    EXPECT_EQ(ReadFile(path), large);

    WriteFile(path, "kept\n");
    int saveSteps = 0;
    const SaveHook previous = SetSaveHookForTests([&saveSteps](SaveStep, const std::string&) {
        ++saveSteps;
        return 0;
    });
    LockedUpdate(
        path, PlainKind(),
        [](std::string& bytes) {
            EXPECT_EQ(bytes, "kept\n");
            bytes = "never saved\n";
            return false;
        },
        control);
    SetSaveHookForTests(previous);
    EXPECT_EQ(saveSteps, 0);
    EXPECT_EQ(ReadFile(path), "kept\n");
}

} // namespace
} // namespace trivel
