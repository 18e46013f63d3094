// Tests of the settings file: its text kept line for line, the round trip, damaged and unreadable
// files, the folder made on demand, a read-only file as nobody, two games saving at once, changes
// made while another program holds the lock, the end of the settings and the size limit.
#include "DataFolders.h"
#include "FileSetups.h"
#include "SaveFile.h"
#include "Settings.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace trivel {
namespace {

using test::ReadFile;
using test::TempFolder;
using test::WriteFile;

// Far longer than a save waits for the lock: a Flush given this much has seen its save end.
constexpr std::chrono::seconds SaveEnded{60};

// A change and the wait for the writer to save it: whether it was saved.
bool SetAndFlush(Settings& settings, std::string_view key, std::string_view value) {
    settings.Set(key, value);
    return settings.Flush(SaveEnded);
}

bool SetManyAndFlush(Settings& settings, const std::vector<SettingChange>& changes) {
    settings.SetMany(changes);
    return settings.Flush(SaveEnded);
}

// Settings of `folder` whose reports are collected in `reports`.
Settings SettingsIn(const std::string& folder, std::vector<std::string>& reports,
                    const std::string& base = "") {
    return Settings(SettingsPlace{folder + "/", base},
                    [&reports](const std::string& line) { reports.push_back(line); });
}

struct ParseCase {
    const char* Name;
    std::string Bytes;
    const char* Key;
    std::optional<std::string> Value;
    std::size_t Damaged;
};

TEST(SettingsText, ReadsKeyValueLinesAndSetsDamagedOnesAside) {
    const std::optional<std::string> none;
    const ParseCase cases[] = {
        {"plain", "script=cirilica\n", "script", "cirilica", 0},
        {"no final newline", "script=cirilica", "script", "cirilica", 0},
        {"spaces and tabs around", "  script \t=  cirilica \n", "script", "cirilica", 0},
        {"CRLF from another system", "script=cirilica\r\nmusic=off\r\n", "music", "off", 0},
        {"the last of two lines wins", "script=latinica\nscript=cirilica\n", "script", "cirilica",
         0},
        {"empty value is a value", "script=\n", "script", "", 0},
        {"'=' in the value", "a=b=c\n", "a", "b=c", 0},
        {"UTF-8 value", "name=Ђорђе\n", "name", "Ђорђе", 0},
        {"comment is not a setting", "#script=cirilica\n", "script", none, 0},
        {"keys are case-sensitive", "Script=cirilica\n", "script", none, 0},
        {"missing '='", "script cirilica\nmusic=on\n", "music", "on", 1},
        {"empty key", "=cirilica\n", "script", none, 1},
        {"key with a space", "my script=cirilica\n", "script", none, 1},
        {"Latin-1 byte", "script=\xe9\n", "script", none, 1},
        {"overlong UTF-8 slash", "script=\xc0\xaf\n", "script", none, 1},
        {"UTF-8 surrogate", "script=\xed\xa0\x80\n", "script", none, 1},
        {"NUL in a line", std::string("script=ci\0rilica\n", 17), "script", none, 1},
        {"binary garbage around a good line", "\x89PNG\x1a\nscript=cirilica\n\xff\xfe\n", "script",
         "cirilica", 2},
    };
    for (const ParseCase& c : cases) {
        const SettingsText text = SettingsText::Parse(c.Bytes);
        EXPECT_EQ(text.Get(c.Key), c.Value) << c.Name;
        EXPECT_EQ(text.DamagedLineCount(), c.Damaged) << c.Name;
    }
}

// Whatever a player or another version wrote comes back byte for byte, damage included, so a
// change of one key never costs anything else in the file.
TEST(SettingsText, RendersEveryLineAsItWasRead) {
    const std::string files[] = {
        "",
        "script=cirilica\n",
        "# my settings\n\n  script = cirilica  \r\nfuture.key=42\n",
        "\xff\xfe garbage\n=\nscript=latinica\n",
        std::string("a=1\0\n", 5),
    };
    for (const std::string& bytes : files) {
        EXPECT_EQ(SettingsText::Parse(bytes).Render(), bytes);
    }
}

struct SetCase {
    const char* Name;
    std::string Before;
    std::string After; // after Set("script", "cirilica")
};

TEST(SettingsText, SetChangesOneLineAndKeepsTheRest) {
    const SetCase cases[] = {
        {"empty file", "", "script=cirilica\n"},
        {"added after the others", "# mine\nmusic=off\n", "# mine\nmusic=off\nscript=cirilica\n"},
        {"rewritten in place", "a=1\n  script = latinica\r\nb=2\n", "a=1\nscript=cirilica\nb=2\n"},
        {"later duplicates go", "script=x\na=1\nscript=y\n", "script=cirilica\na=1\n"},
        {"damaged lines stay", "\xff\nscript=latinica\nbroken\n",
         "\xff\nscript=cirilica\nbroken\n"},
        {"a comment naming the key stays", "#script=latinica\n",
         "#script=latinica\nscript=cirilica\n"},
        {"a file without a final newline", "a=1", "a=1\nscript=cirilica\n"},
    };
    for (const SetCase& c : cases) {
        SettingsText text = SettingsText::Parse(c.Before);
        text.Set("script", "cirilica");
        EXPECT_EQ(text.Render(), c.After) << c.Name;
        EXPECT_EQ(SettingsText::Parse(text.Render()).Get("script"), "cirilica") << c.Name;
    }
}

TEST(SettingsText, RefusesKeysAndValuesThatWouldNotReadBack) {
    SettingsText text;
    for (const char* key : {"", "a b", "a=b", "ključ", "#a"}) {
        EXPECT_THROW(text.Set(key, "x"), std::invalid_argument) << key;
    }
    for (const char* value : {"a\nb", " padded", "padded ", "\xff", "a\rb"}) {
        EXPECT_THROW(text.Set("key", value), std::invalid_argument) << value;
    }
    EXPECT_EQ(text.Render(), "");
}

TEST(Settings, SavedValueIsReadByTheNextStartWithUnknownKeysKept) {
    TempFolder folder;
    WriteFile(folder / SettingsFileName, "# written by a newer game\nwindow.size=800x600\n");
    std::vector<std::string> reports;
    {
        Settings settings = SettingsIn(folder.Path(), reports);
        settings.Load();
        EXPECT_EQ(settings.Get("script"), std::nullopt);
        EXPECT_TRUE(SetAndFlush(settings, "script", "cirilica"));
        EXPECT_EQ(settings.Get("script"), "cirilica");
    }
    Settings next = SettingsIn(folder.Path(), reports);
    next.Load();
    EXPECT_EQ(next.Get("script"), "cirilica");
    EXPECT_EQ(next.Get("window.size"), "800x600");
    EXPECT_EQ(ReadFile(folder / SettingsFileName),
              "# written by a newer game\nwindow.size=800x600\nscript=cirilica\n");
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{SettingsFileName});
}

// A key another game saved after this one started is not undone by this game's save.
TEST(Settings, SaveKeepsWhatAnotherGameSavedMeanwhile) {
    TempFolder folder;
    std::vector<std::string> reports;
    Settings first = SettingsIn(folder.Path(), reports);
    Settings second = SettingsIn(folder.Path(), reports);
    first.Load();
    second.Load();
    ASSERT_TRUE(SetAndFlush(first, "music", "off"));
    ASSERT_TRUE(SetAndFlush(second, "script", "cirilica"));
    ASSERT_TRUE(SetAndFlush(first, "fullscreen", "on"));
    EXPECT_EQ(ReadFile(folder / SettingsFileName), "music=off\nscript=cirilica\nfullscreen=on\n");
}

TEST(Settings, MissingFileMeansDefaultsSilently) {
    TempFolder folder;
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    settings.Load();
    EXPECT_EQ(settings.Get("script"), std::nullopt);
    EXPECT_TRUE(reports.empty());
    EXPECT_TRUE(folder.Names().empty()); // reading makes nothing
}

TEST(Settings, DamagedFileGivesDefaultsForWhatItDoesNotSayWithOneLineAndIsKept) {
    TempFolder folder;
    const std::string damaged = "\x89PNG\r\n\x1a\nscript=cirilica\n\x01\x02\n";
    WriteFile(folder / SettingsFileName, damaged);
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    settings.Load();
    EXPECT_EQ(settings.Get("script"), "cirilica");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(folder / SettingsFileName), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("red 1"), std::string::npos) << reports[0];
    EXPECT_TRUE(SetAndFlush(settings, "music", "off"));
    EXPECT_EQ(ReadFile(folder / SettingsFileName), damaged + "music=off\n");
}

struct UnreadableCase {
    const char* Name;
    std::function<bool(const std::string& path)> Make; // false: cannot be made here
    const char* ReportPart;
};

// Whatever stands at the name, the game starts with the defaults, says so once, and a later
// change is kept for the run without harming what is there.
TEST(Settings, UnreadableFileGivesDefaultsWithOneLine) {
    const UnreadableCase cases[] = {
        {"folder", [](const std::string& p) { return ::mkdir(p.c_str(), 0755) == 0; }, "fascikla"},
        {"FIFO", [](const std::string& p) { return test::MakeFifo(p); }, "FIFO"},
        {"over 64 KiB",
         [](const std::string& p) {
             WriteFile(p, std::string(MaxSettingsFileSize + 1, '#'));
             return true;
         },
         "64 KiB"},
    };
    for (const UnreadableCase& c : cases) {
        TempFolder folder;
        const std::string path = folder / SettingsFileName;
        if (!c.Make(path)) {
            continue;
        }
        std::vector<std::string> reports;
        Settings settings = SettingsIn(folder.Path(), reports);
        settings.Load();
        EXPECT_EQ(settings.Get("script"), std::nullopt) << c.Name;
        ASSERT_EQ(reports.size(), 1u) << c.Name;
        EXPECT_NE(reports[0].find(c.ReportPart), std::string::npos) << c.Name << ": " << reports[0];

        EXPECT_FALSE(SetAndFlush(settings, "script", "cirilica")) << c.Name;
        EXPECT_FALSE(SetAndFlush(settings, "music", "off")) << c.Name;
        EXPECT_EQ(settings.Get("script"), "cirilica") << c.Name; // for the rest of the run
        EXPECT_EQ(reports.size(), 2u) << c.Name;                 // the failing save said once
        EXPECT_EQ(folder.Names(), std::vector<std::string>{SettingsFileName}) << c.Name;
    }
}

TEST(Settings, FolderIsMadeOnTheFirstSaveBelowABaseThatExists) {
    TempFolder home;
    std::vector<std::string> reports;
    Settings settings = SettingsIn(home / ".config/trivel", reports, home.Path() + "/");
    settings.Load();
    EXPECT_TRUE(home.Names().empty());
    ASSERT_TRUE(SetAndFlush(settings, "script", "cirilica"));
    EXPECT_EQ(ReadFile(home / ".config/trivel/trivel.conf"), "script=cirilica\n");
    EXPECT_EQ(test::ModeOf(home / ".config/trivel"), S_IFDIR | 0700u);
    EXPECT_TRUE(reports.empty());
}

TEST(Settings, MissingHomeIsReportedAndNothingIsMade) {
    TempFolder root;
    std::vector<std::string> reports;
    Settings settings = SettingsIn(root / "gone/.config/trivel", reports, root / "gone/");
    settings.Load();
    EXPECT_FALSE(SetAndFlush(settings, "script", "cirilica"));
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("ne postoji"), std::string::npos) << reports[0];
    EXPECT_TRUE(root.Names().empty());
}

// Keys changed together (the window's mode and size) are one save holding all of them; when it
// fails, that is said once and every key still holds for the run.
TEST(Settings, SeveralKeysAreSavedTogetherInOneLockedWrite) {
    TempFolder folder;
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    ASSERT_TRUE(SetAndFlush(settings, "window", "uvecan"));
    int saves = 0;
    const SaveHook previous = SetSaveHookForTests([&saves](SaveStep step, const std::string&) {
        saves += step == SaveStep::FolderSync ? 1 : 0;
        return 0;
    });
    const bool saved = SetManyAndFlush(
        settings, {{"window", "normalan"}, {"window-width", "900"}, {"window-height", "700"}});
    SetSaveHookForTests(previous);
    EXPECT_TRUE(saved);
    EXPECT_EQ(saves, 1);
    EXPECT_EQ(ReadFile(folder / SettingsFileName),
              "window=normalan\nwindow-width=900\nwindow-height=700\n");
    EXPECT_TRUE(reports.empty());

    TempFolder root;
    Settings homeless = SettingsIn(root / "gone/.config/trivel", reports, root / "gone/");
    homeless.Load();
    EXPECT_FALSE(SetManyAndFlush(homeless, {{"window", "ceo-ekran"}, {"window-width", "1024"}}));
    EXPECT_EQ(reports.size(), 1u);
    EXPECT_EQ(homeless.Get("window"), "ceo-ekran");
    EXPECT_EQ(homeless.Get("window-width"), "1024");
    EXPECT_TRUE(root.Names().empty());
}

// A key that would not read back refuses the whole change: nothing of it is kept or saved.
TEST(Settings, SeveralKeysWithOneBadAreRefusedWhole) {
    TempFolder folder;
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    settings.Load();
    EXPECT_THROW(settings.SetMany({{"window", "uvecan"}, {"bad key", "1"}}), std::invalid_argument);
    EXPECT_EQ(settings.Get("window"), std::nullopt);
    EXPECT_TRUE(folder.Names().empty());
}

TEST(SettingsFolder, PortableBesideTheProgramInstalledUnderXdgConfigHome) {
    TempFolder root;
    const std::string bin = root / "prefix/bin/";
    std::filesystem::create_directories(bin);
    std::filesystem::create_directories(root / "prefix/share/trivel");
    WriteFile(root / "prefix/share/trivel/Filmovi.dat", "x");
    struct Case {
        std::optional<std::string> ConfigHome;
        std::optional<std::string> Home;
        std::string Folder, Base;
    };
    const Case cases[] = {
        {"/c", "/h", "/c/trivel/", "/"},
        {"/x/conf//", "/h", "/x/conf/trivel/", "/x/"},
        {std::nullopt, "/h", "/h/.config/trivel/", "/h/"},
        {"relative", "/h/", "/h/.config/trivel/", "/h/"},
        {"", std::nullopt, "", ""},
    };
    for (const Case& c : cases) {
        UserEnvironment env;
        env.XdgConfigHome = c.ConfigHome;
        env.Home = c.Home;
        env.XdgDataHome = "/d";
        const DataFolders folders = DecideDataFolders(bin, env);
        EXPECT_EQ(folders.ConfigFolder, c.Folder) << c.ConfigHome.value_or("(unset)");
        EXPECT_EQ(folders.ConfigFolderBase, c.Base) << c.ConfigHome.value_or("(unset)");
    }
    WriteFile(bin + "Filmovi.dat", "x");
    UserEnvironment env;
    env.XdgConfigHome = "/c";
    const DataFolders portable = DecideDataFolders(bin, env);
    EXPECT_EQ(portable.ConfigFolder, bin);
    EXPECT_EQ(portable.ConfigFolderBase, "");
}

// Root ignores modes: these run the probe as nobody, on a settings file of root's in a folder
// nobody cannot write.
class SettingsAsNobody : public ::testing::Test {
protected:
    void SetUp() override {
        if (!test::CanRunAsNobody()) {
            GTEST_SKIP() << "needs root and setpriv to act as nobody";
        }
        ASSERT_EQ(::chmod(root_.Path().c_str(), 0755), 0);
        WriteFile(path_, "script=cirilica\n");
    }

    test::ProbeRun Probe(const std::vector<std::string>& args) const {
        std::vector<std::string> all{args.front(), root_.Path() + "/"};
        all.insert(all.end(), args.begin() + 1, args.end());
        return test::RunProbeUnprivileged(all);
    }

    TempFolder root_;
    const std::string path_ = root_ / SettingsFileName;
};

TEST_F(SettingsAsNobody, ReadOnlyFileIsReadAndLeftAsItIs) {
    ASSERT_EQ(::chmod(path_.c_str(), 0644), 0);

    const test::ProbeRun get = Probe({"get", "script"});
    EXPECT_EQ(get.Code, 0) << get.Output;
    EXPECT_EQ(get.Output, "cirilica\n");

    const test::ProbeRun set = Probe({"set", "script", "latinica"});
    EXPECT_EQ(set.Code, 1) << set.Output;
    EXPECT_NE(set.Output.find("report: " + path_), std::string::npos) << set.Output;
    EXPECT_NE(set.Output.find("nije sačuvano"), std::string::npos) << set.Output;
    EXPECT_EQ(ReadFile(path_), "script=cirilica\n");
    EXPECT_EQ(root_.Names(), std::vector<std::string>{SettingsFileName});
}

TEST_F(SettingsAsNobody, UnreadableFileGivesDefaultsWithOneLine) {
    ASSERT_EQ(::chmod(path_.c_str(), 0600), 0);

    const test::ProbeRun get = Probe({"get", "script"});
    EXPECT_EQ(get.Code, 0) << get.Output;
    EXPECT_NE(get.Output.find("report: " + path_), std::string::npos) << get.Output;
    EXPECT_NE(get.Output.find("podrazumevana"), std::string::npos) << get.Output;
    EXPECT_EQ(get.Output.substr(get.Output.rfind('\n', get.Output.size() - 2) + 1), "(none)\n");
}

// Two games each saving their own key many times, at once: with the read-change-save under one
// lock, neither ever undoes the other's newer value with its older copy, so each game sees the
// other's counter only go up, and both last values stay.
TEST(Settings, TwoGamesSavingDifferentKeysAtOnceNeverUndoEachOther) {
    TempFolder folder;
    const int times = 150;
    const SettingsPlace place{folder.Path() + "/", ""};
    std::vector<pid_t> games;
    for (const auto& [key, other] : {std::pair{"music", "script"}, std::pair{"script", "music"}}) {
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            Settings settings(place, [](const std::string&) {});
            settings.Load();
            int seen = -1;
            for (int i = 0; i < times; ++i) {
                if (!SetAndFlush(settings, key, std::to_string(i))) {
                    ::_exit(1);
                }
                Settings now(place, [](const std::string&) {});
                now.Load();
                const int value = std::stoi(now.Get(other).value_or("-1"));
                if (value < seen || now.Get(key) != std::to_string(i)) {
                    ::_exit(2); // a save put back an older copy
                }
                seen = value;
            }
            ::_exit(0);
        }
        games.push_back(child);
    }
    for (const pid_t game : games) {
        int status = 0;
        ASSERT_EQ(::waitpid(game, &status, 0), game);
        EXPECT_TRUE(WIFEXITED(status)) << status;
        EXPECT_EQ(WEXITSTATUS(status), 0) << "1: not saved, 2: undone by the other game";
    }
    std::vector<std::string> reports;
    Settings after = SettingsIn(folder.Path(), reports);
    after.Load();
    EXPECT_EQ(after.Get("music"), std::to_string(times - 1));
    EXPECT_EQ(after.Get("script"), std::to_string(times - 1));
    EXPECT_TRUE(reports.empty());
    EXPECT_EQ(folder.Names(), std::vector<std::string>{SettingsFileName}); // no temporary left
}

// Another program's flock on the settings file, held from construction to Release.
class HeldLock {
public:
    explicit HeldLock(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        EXPECT_GE(fd_, 0) << path;
        EXPECT_EQ(::flock(fd_, LOCK_EX), 0) << path;
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
    ~HeldLock() { Release(); }
    void Release() {
        if (fd_ >= 0) {
            ::close(fd_);
            fd_ = -1;
        }
    }

private:
    int fd_;
};

// A change made while another program holds the lock returns before the lock is let go (were it
// to wait, the file would be changed here or the change lost), holds in memory at once, and
// reaches the file once the lock is free: the changes that waited together in one save, each key
// with its last value.
TEST(Settings, ChangesWhileTheLockIsHeldReturnAtOnceAndAreSavedTogetherAfter) {
    TempFolder folder;
    const std::string path = folder / SettingsFileName;
    WriteFile(path, "script=latinica\n");
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    settings.Load();
    int saves = 0;
    const SaveHook previous = SetSaveHookForTests([&saves](SaveStep step, const std::string&) {
        saves += step == SaveStep::FolderSync ? 1 : 0;
        return 0;
    });

    HeldLock lock(path);
    settings.Set("script", "cirilica");
    settings.Set("music", "ne");
    settings.SetMany({{"window", "uvecan"}, {"window-width", "900"}});
    settings.Set("music", "da");
    EXPECT_EQ(settings.Get("script"), "cirilica");
    EXPECT_EQ(settings.Get("music"), "da");
    EXPECT_EQ(settings.Get("window-width"), "900");
    EXPECT_EQ(ReadFile(path), "script=latinica\n"); // still locked: nothing written yet
    lock.Release();

    EXPECT_TRUE(settings.Flush(SaveEnded));
    SetSaveHookForTests(previous);
    EXPECT_EQ(ReadFile(path), "script=cirilica\nmusic=da\nwindow=uvecan\nwindow-width=900\n");
    // The first change may have been taken before the others came; those wait as one save.
    EXPECT_GE(saves, 1);
    EXPECT_LE(saves, 2);
    EXPECT_TRUE(reports.empty());
}

struct EndCase {
    const char* Name;
    bool LockHeld;
    std::string File;
    std::size_t Reports;
};

// The settings' end writes the change still waiting; when another program keeps the lock, it
// gives up after one wait for it, says so once, and leaves the file as it was.
TEST(Settings, TheEndWritesTheWaitingChangeOrGivesUpOnAHeldLock) {
    const EndCase cases[] = {
        {"lock free", false, "script=cirilica\nmusic=ne\n", 0},
        {"lock held throughout", true, "script=latinica\n", 1},
    };
    for (const EndCase& c : cases) {
        TempFolder folder;
        const std::string path = folder / SettingsFileName;
        WriteFile(path, "script=latinica\n");
        std::vector<std::string> reports;
        {
            std::optional<HeldLock> lock;
            if (c.LockHeld) {
                lock.emplace(path);
            }
            Settings settings = SettingsIn(folder.Path(), reports);
            settings.Load();
            settings.Set("script", "cirilica");
            settings.Set("music", "ne");
        }
        EXPECT_EQ(ReadFile(path), c.File) << c.Name;
        ASSERT_EQ(reports.size(), c.Reports) << c.Name;
        if (c.Reports != 0) {
            EXPECT_NE(reports[0].find("nije sačuvano"), std::string::npos) << reports[0];
        }
    }
}

// The game writes no file it would refuse at its next start. A file of exactly the limit is read;
// a change that would grow it past the limit holds for the run only, said once; a change that
// keeps it within the limit is saved.
TEST(Settings, FileAtTheSizeLimitIsReadAndNeverGrownPastIt) {
    TempFolder folder;
    const std::string path = folder / SettingsFileName;
    const std::string first = "script=latinica\n";
    std::string full =
        first + "#" + std::string(MaxSettingsFileSize - first.size() - 2, 'x') + "\n";
    ASSERT_EQ(full.size(), MaxSettingsFileSize);
    WriteFile(path, full);
    std::vector<std::string> reports;
    Settings settings = SettingsIn(folder.Path(), reports);
    settings.Load();
    EXPECT_EQ(settings.Get("script"), "latinica");
    EXPECT_TRUE(reports.empty());

    EXPECT_FALSE(SetAndFlush(settings, "music", "ne"));
    EXPECT_FALSE(SetManyAndFlush(settings, {{"window", "uvecan"}, {"script", "cirilica"}}));
    EXPECT_EQ(ReadFile(path), full);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find(path), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("64 KiB"), std::string::npos) << reports[0];
    EXPECT_NE(reports[0].find("nije sačuvano"), std::string::npos) << reports[0];
    EXPECT_EQ(settings.Get("music"), "ne");
    EXPECT_EQ(settings.Get("window"), "uvecan");

    // A value of the same length keeps the file at the limit.
    EXPECT_TRUE(SetAndFlush(settings, "script", "cirilica"));
    full.replace(0, first.size(), "script=cirilica\n");
    EXPECT_EQ(ReadFile(path), full);
    Settings next = SettingsIn(folder.Path(), reports);
    next.Load();
    EXPECT_EQ(next.Get("script"), "cirilica");
    EXPECT_EQ(next.Get("music"), std::nullopt);
    EXPECT_EQ(reports.size(), 1u);
}

} // namespace
} // namespace trivel
