// Tests of the music folder setting: trimming, the default file, relative and missing folders.
#include "FileError.h"
#include "MidiFixtures.h"
#include "MusicSetting.h"
#include "Playlist.h"

#include <gtest/gtest.h>

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace trivel {
namespace {

using test::ReadFile;
using test::WriteFile;

std::string CurrentDirectory() {
    return std::filesystem::current_path().string();
}

// Runs `body` in a child process as the user nobody (root ignores file modes); its exit status.
int ExitStatusAsNobody(const std::function<int()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        const gid_t nobody = 65534;
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0) {
            ::_exit(100);
        }
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class MusicSettingTest : public ::testing::Test {
protected:
    MusicSettingTest() {
        std::filesystem::create_directory(root / "Trivel");
        std::filesystem::create_directory(root / "Muzika");
        std::filesystem::create_directory(root / "Sa razmakom");
    }

    // "{root}" in a line stands for the temporary folder.
    std::string Expand(std::string text) const {
        const std::string mark = "{root}";
        for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark)) {
            text.replace(at, mark.size(), root.Path());
        }
        return text;
    }

    test::CurrentDirectoryGuard keepCurrentDirectory;
    test::TempFolder root;
    std::string programFolder = root / "Trivel/";
    std::string settingFile = programFolder + "Muzika.dir";
};

struct TrimCase {
    const char* name;
    const char* fileBytes;
    const char* musicFolder; // expected; empty for no music
    bool folderMissing;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const TrimCase& c, std::ostream* out) {
    *out << c.name;
}

class MusicSettingTrimTest : public MusicSettingTest,
                             public ::testing::WithParamInterface<TrimCase> {};

TEST_P(MusicSettingTrimTest, OnlyTrailingSpacesGoAndOneSeparatorEndsTheFolder) {
    const TrimCase& c = GetParam();
    WriteFile(settingFile, Expand(c.fileBytes));
    const std::string before = CurrentDirectory();

    const MusicSetting setting = ReadMusicSetting(programFolder);

    EXPECT_EQ(setting.MusicFolder, Expand(c.musicFolder));
    EXPECT_EQ(setting.FolderMissing, c.folderMissing);
    EXPECT_EQ(CurrentDirectory(), before) << "testing the folder must not move the process";
    EXPECT_EQ(ReadFile(settingFile), Expand(c.fileBytes)) << "an existing file is only read";
}

INSTANTIATE_TEST_SUITE_P(
    Lines, MusicSettingTrimTest,
    ::testing::Values(
        TrimCase{"SpacesThenCrLf", "{root}/Muzika   \r\n", "{root}/Muzika/", false},
        TrimCase{"SeparatorAlreadyThere", "{root}/Muzika/\r\n", "{root}/Muzika/", false},
        TrimCase{"SpacesAfterSeparatorNoLineEnd", "{root}/Muzika/   ", "{root}/Muzika/", false},
        TrimCase{"LfOnlyAndSecondLineIgnored", "{root}/Muzika\n{root}/Sa razmakom\n",
                 "{root}/Muzika/", false},
        TrimCase{"InnerSpaceKept", "{root}/Sa razmakom \r\n", "{root}/Sa razmakom/", false},
        TrimCase{"TabIsNotTrimmed", "{root}/Muzika\t\r\n", "", true},
        TrimCase{"LeadingSpaceIsKept", " {root}/Muzika\r\n", "", true},
        TrimCase{"FolderDoesNotExist", "{root}/Nema\r\n", "", true},
        TrimCase{"OnlySpacesMeansNoMusic", "   \r\n{root}/Muzika\r\n", "", false},
        TrimCase{"EmptyLineMeansNoMusic", "\r\n", "", false},
        TrimCase{"EmptyFileMeansNoMusic", "", "", false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MusicSettingTest, MissingFileIsCreatedWithTheDefaultLineAndTested) {
    const MusicSetting setting = ReadMusicSetting(programFolder);

    EXPECT_EQ(ReadFile(settingFile), root.Path() + "/Trivel/Muzika/\r\n");
    // The default folder does not exist yet: reported like any other missing folder.
    EXPECT_TRUE(setting.FolderMissing);
    EXPECT_EQ(setting.MusicFolder, "");

    std::filesystem::create_directory(root / "Trivel/Muzika");
    const MusicSetting later = ReadMusicSetting(programFolder);
    EXPECT_FALSE(later.FolderMissing);
    EXPECT_EQ(later.MusicFolder, root.Path() + "/Trivel/Muzika/");
}

// A relative folder is taken from the folder that holds Muzika.dir, never from the directory the
// game was started in (a decoy of the same name stands there), and resolved at once: kept
// relative, it would point elsewhere after any change of directory.
TEST_F(MusicSettingTest, RelativeFolderIsTakenFromTheSettingsFolderWhereverTheGameStarts) {
    std::filesystem::create_directories(root / "Trivel/pesme");
    WriteFile(root / "Trivel/pesme/tema.mid", test::NoteMidi);
    std::filesystem::create_directories(root / "start/pesme");
    std::filesystem::create_directories(root / "start/Muzika");
    struct Case {
        const char* line;
        std::string folder; // expected, absolute
    };
    const Case cases[] = {
        {"pesme\r\n", root / "Trivel/pesme/"},
        {"./pesme/\r\n", root / "Trivel/pesme/"},
        {"../Muzika\r\n", root / "Muzika/"},
    };
    std::filesystem::current_path(root / "start");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile(settingFile, c.line);

        const MusicSetting setting = ReadMusicSetting(programFolder);

        ASSERT_FALSE(setting.FolderMissing);
        EXPECT_EQ(setting.MusicFolder, c.folder);
        EXPECT_EQ(CurrentDirectory(), root / "start");
    }
    WriteFile(settingFile, "pesme\r\n");
    const Playlist playlist = FindMidiFiles(ReadMusicSetting(programFolder).MusicFolder);
    ASSERT_EQ(playlist.MidiCount, 1);
    EXPECT_EQ(playlist.MidiList[0], root / "Trivel/pesme/tema.mid");
}

// The folder is tested as a change of directory would test it, with the player's own rights: a
// file of that name, or a folder the player may not search, is as good as missing.
TEST_F(MusicSettingTest, FileOrUnsearchableFolderIsMissingForThePlayer) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "needs root to act as nobody";
    }
    test::WriteFile(root / "datoteka", "x");
    std::filesystem::create_directory(root / "Zakljucan");
    std::filesystem::permissions(root / "Zakljucan", std::filesystem::perms::owner_read);
    std::filesystem::permissions(root.Path(), std::filesystem::perms::all);
    std::filesystem::permissions(programFolder, std::filesystem::perms::all);
    struct Case {
        std::string line;
        bool missing;
    };
    const std::vector<Case> cases = {
        {root / "datoteka", true},
        {root / "Zakljucan", true},
        {root / "Muzika", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        WriteFile(settingFile, c.line + "\r\n");
        std::filesystem::permissions(settingFile, std::filesystem::perms::all);
        const int status = ExitStatusAsNobody([this] {
            const MusicSetting setting = ReadMusicSetting(programFolder);
            return setting.FolderMissing ? 1 : 0;
        });
        EXPECT_EQ(status, c.missing ? 1 : 0);
    }
}

TEST_F(MusicSettingTest, LineLongerThanAnyPathIsAMissingFolderNotATruncatedOne) {
    // Cut short, this line would name the existing folder {root}/Muzika.
    WriteFile(settingFile, root.Path() + "/Muzika/" + std::string(70000, ' ') + "x\r\n");
    const MusicSetting setting = ReadMusicSetting(programFolder);
    EXPECT_TRUE(setting.FolderMissing);
    EXPECT_EQ(setting.MusicFolder, "");
}

TEST_F(MusicSettingTest, UnreadableOrUncreatableSettingIsAFileErrorNamingIt) {
    std::filesystem::create_directory(settingFile);
    try {
        ReadMusicSetting(programFolder);
        ADD_FAILURE() << "a folder named Muzika.dir was read as the setting";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(settingFile), std::string::npos) << error.what();
    }

    const std::string nowhere = root / "nema/";
    try {
        ReadMusicSetting(nowhere);
        ADD_FAILURE() << "a setting in a missing folder was reported as created";
    } catch (const FileError& error) {
        EXPECT_NE(std::string(error.what()).find(nowhere + "Muzika.dir"), std::string::npos)
            << error.what();
    }
}

// Podešavanja > Muzika as the settings file holds it: only "ne" turns the music off, and a value
// nobody wrote by the menu keeps the music on and is named once.
TEST(MusicSwitchSetting, OnlyNeTurnsTheMusicOffAndAStrangeValueIsNamed) {
    struct Case {
        std::optional<std::string> value;
        bool on;
        bool named;
    };
    const std::vector<Case> cases = {
        {std::nullopt, true, false}, {"da", true, false}, {"ne", false, false},
        {"NE", true, true},          {"off", true, true}, {"", true, true},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines;
        const bool on =
            MusicOnBySetting(c.value, [&lines](const std::string& line) { lines.push_back(line); });
        const std::string name = c.value.value_or("(none)");
        EXPECT_EQ(on, c.on) << name;
        ASSERT_EQ(lines.size(), c.named ? 1U : 0U) << name;
        if (c.named) {
            EXPECT_NE(lines[0].find("music=" + *c.value + " "), std::string::npos) << lines[0];
        }
    }
}

} // namespace
} // namespace trivel
