// Tests of the rule that picks the portable or the installed folders, and of the player's folder.
#include "DataFolders.h"

#include "FileError.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <optional>
#include <string>

namespace trivel {
namespace {

using test::TempFolder;
using Layout = DataFolders::Layout;

// A prefix in a temporary folder: `<root>/<prefix>/bin/` holds the executable and
// `<root>/<prefix>/share/trivel/` the installed data, each with or without its Filmovi.dat.
class PrefixFixture {
public:
    explicit PrefixFixture(const std::string& prefixName = "prefix")
        : prefix_(temp_.Path() + "/" + prefixName) {
        std::filesystem::create_directories(prefix_ + "/bin");
        std::filesystem::create_directories(prefix_ + "/share/trivel");
    }
    std::string Bin() const { return prefix_ + "/bin/"; }
    std::string Share() const { return prefix_ + "/share/trivel/"; }
    void FilmsBeside() const { test::WriteFile(Bin() + "Filmovi.dat", "x"); }
    void FilmsInstalled() const { test::WriteFile(Share() + "Filmovi.dat", "x"); }

private:
    TempFolder temp_;
    std::string prefix_;
};

struct FolderCase {
    const char* name;
    bool beside;
    bool installed;
    std::optional<std::string> xdgDataHome;
    std::optional<std::string> home;
    Layout how;
    // The folders, with "BIN/" and "SHARE/" standing for the fixture's two folders.
    std::string films, player, music;
};

std::string Expand(const std::string& text, const PrefixFixture& prefix) {
    if (text.rfind("BIN/", 0) == 0) {
        return prefix.Bin() + text.substr(4);
    }
    if (text.rfind("SHARE/", 0) == 0) {
        return prefix.Share() + text.substr(6);
    }
    return text;
}

TEST(DataFolders, PicksPortableOrInstalledFoldersFromWhereFilmoviDatStands) {
    const std::optional<std::string> none;
    const FolderCase cases[] = {
        {"films beside", true, false, "/x/data", "/h", Layout::Portable, "BIN/", "BIN/",
         "BIN/Muzika/"},
        {"films beside win over installed ones", true, true, "/x/data", "/h", Layout::Portable,
         "BIN/", "BIN/", "BIN/Muzika/"},
        {"no films anywhere: reported beside", false, false, "/x/data", "/h", Layout::Portable,
         "BIN/", "BIN/", "BIN/Muzika/"},
        {"installed, XDG_DATA_HOME", false, true, "/x/data", "/h", Layout::Installed, "SHARE/",
         "/x/data/trivel/", "SHARE/Muzika/"},
        {"installed, trailing slashes", false, true, "/x/data//", "/h/", Layout::Installed,
         "SHARE/", "/x/data/trivel/", "SHARE/Muzika/"},
        {"installed, no XDG_DATA_HOME", false, true, none, "/h", Layout::Installed, "SHARE/",
         "/h/.local/share/trivel/", "SHARE/Muzika/"},
        {"installed, empty XDG_DATA_HOME", false, true, "", "/h/", Layout::Installed, "SHARE/",
         "/h/.local/share/trivel/", "SHARE/Muzika/"},
        {"installed, relative XDG_DATA_HOME is ignored", false, true, "data", "/h",
         Layout::Installed, "SHARE/", "/h/.local/share/trivel/", "SHARE/Muzika/"},
        {"installed, XDG_DATA_HOME is the root", false, true, "/", "/h", Layout::Installed,
         "SHARE/", "/trivel/", "SHARE/Muzika/"},
        {"installed, HOME is the root", false, true, none, "/", Layout::Installed, "SHARE/",
         "/.local/share/trivel/", "SHARE/Muzika/"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        PrefixFixture prefix;
        if (c.beside) {
            prefix.FilmsBeside();
        }
        if (c.installed) {
            prefix.FilmsInstalled();
        }
        const DataFolders folders = DecideDataFolders(prefix.Bin(), {c.xdgDataHome, c.home});
        EXPECT_EQ(folders.How, c.how);
        EXPECT_EQ(folders.FilmFolder, Expand(c.films, prefix));
        EXPECT_EQ(folders.PlayerFolder, Expand(c.player, prefix));
        EXPECT_EQ(folders.DefaultMusicFolder, Expand(c.music, prefix));
    }
}

// Without a home the installed game has nowhere to keep scores: it says so instead of writing
// into the current directory or the prefix.
TEST(DataFolders, InstalledGameWithoutAnyHomeIsRefusedWithAMessage) {
    PrefixFixture prefix;
    prefix.FilmsInstalled();
    for (const UserEnvironment& env : {UserEnvironment{std::nullopt, std::nullopt},
                                       UserEnvironment{"", ""}, UserEnvironment{"rel", "rel"}}) {
        const DataFolders folders = DecideDataFolders(prefix.Bin(), env);
        EXPECT_EQ(folders.How, Layout::Installed);
        EXPECT_EQ(folders.PlayerFolder, "");
        try {
            MakePlayerFolder(folders.PlayerFolder, folders.PlayerFolderBase);
            ADD_FAILURE() << "no error";
        } catch (const FileError& error) {
            EXPECT_NE(std::string(error.what()).find("HOME"), std::string::npos) << error.what();
        }
    }
}

// Folder names are the system's bytes: a space and bytes that are not UTF-8 pass unchanged.
TEST(DataFolders, FolderNamesThatAreNotUtf8PassUnchanged) {
    PrefixFixture prefix("Igre \xff\xfe");
    prefix.FilmsInstalled();
    const DataFolders folders = DecideDataFolders(prefix.Bin(), {"/d\xe8", std::nullopt});
    EXPECT_EQ(folders.How, Layout::Installed);
    EXPECT_EQ(folders.FilmFolder, prefix.Share());
    EXPECT_NE(folders.FilmFolder.find("Igre \xff\xfe/share/trivel/"), std::string::npos);
    EXPECT_EQ(folders.PlayerFolder, "/d\xe8/trivel/");
}

// A Filmovi.dat beside the game that is a dangling link still means the portable folder, so the
// game says the film list is missing instead of quietly using another one.
TEST(DataFolders, DanglingFilmListBesideTheGameKeepsThePortableFolder) {
    PrefixFixture prefix;
    prefix.FilmsInstalled();
    ASSERT_EQ(::symlink("nowhere", (prefix.Bin() + "Filmovi.dat").c_str()), 0);
    EXPECT_EQ(DecideDataFolders(prefix.Bin(), {"/x", "/h"}).How, Layout::Portable);
}

TEST(DataFolders, ExecutableFolderIsTheFolderOfTheRunningProgram) {
    EXPECT_EQ(ExecutableFolder(), std::string(TRIVEL_TEST_BINARY_DIR) + "/");
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    EXPECT_EQ(::stat(path.c_str(), &info), 0) << path;
    return info.st_mode & 07777;
}

class UmaskGuard {
public:
    explicit UmaskGuard(mode_t mask) : saved_(::umask(mask)) {}
    ~UmaskGuard() { ::umask(saved_); }

private:
    mode_t saved_;
};

TEST(PlayerFolder, MissingFoldersAreMadePrivateAndExistingOnesKeepTheirMode) {
    UmaskGuard umask(022);
    TempFolder temp;
    ::chmod(temp.Path().c_str(), 0755);
    const std::string home = temp / "home";
    ASSERT_EQ(::mkdir(home.c_str(), 0751), 0);

    MakePlayerFolder(home + "/.local/share/trivel/", home + "/");
    EXPECT_EQ(ModeOf(home), 0751u);
    EXPECT_EQ(ModeOf(home + "/.local"), 0700u);
    EXPECT_EQ(ModeOf(home + "/.local/share"), 0700u);
    EXPECT_EQ(ModeOf(home + "/.local/share/trivel"), 0700u);

    // The second start finds it all there and changes nothing.
    ::chmod((home + "/.local/share/trivel").c_str(), 0750);
    MakePlayerFolder(home + "/.local/share/trivel/", home + "/");
    EXPECT_EQ(ModeOf(home + "/.local/share/trivel"), 0750u);
}

// What a start makes of HOME and XDG_DATA_HOME, through the rule and the making of the folder:
// the data folder's own part is made below a home that exists, and a home (or the folder above
// XDG_DATA_HOME) that is not there is reported by name, with nothing made from the root down.
TEST(PlayerFolder, HomeAndXdgDataHomeGiveTheFolderOrAnError) {
    struct Case {
        const char* name;
        std::optional<std::string> xdgDataHome, home; // "T/" stands for the temporary folder
        std::string folder;                           // the folder made; empty: an error
        std::string errorNames;                       // a path the error names
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"home with nothing in it", none, "T/home", "T/home/.local/share/trivel/", ""},
        {"home with .local/share", none, "T/full", "T/full/.local/share/trivel/", ""},
        {"home with a trailing slash", none, "T/home/", "T/home/.local/share/trivel/", ""},
        {"home that is not there", none, "T/ghost/home", "", "T/ghost/home/"},
        {"home that is a file", none, "T/file", "", "T/file"},
        {"XDG_DATA_HOME not yet there", "T/data", "T/home", "T/data/trivel/", ""},
        {"XDG_DATA_HOME there", "T/full/.local/share", "T/ghost", "T/full/.local/share/trivel/",
         ""},
        {"XDG_DATA_HOME whose folder is not there", "T/ghost/data", "T/home", "", "T/ghost/"},
        {"relative XDG_DATA_HOME: the home's", "data", "T/home", "T/home/.local/share/trivel/", ""},
        {"relative XDG_DATA_HOME and a home that is not there", "data", "T/ghost", "", "T/ghost/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefixFixture prefix;
        prefix.FilmsInstalled();
        TempFolder temp;
        ASSERT_EQ(::mkdir((temp / "home").c_str(), 0755), 0);
        std::filesystem::create_directories(temp / "full/.local/share");
        test::WriteFile(temp / "file", "not a folder");
        const auto inTemp = [&](const std::string& text) {
            return text.rfind("T/", 0) == 0 ? temp / text.substr(2) : text;
        };
        const auto inTempOpt = [&](const std::optional<std::string>& text) {
            return text ? std::optional<std::string>(inTemp(*text)) : text;
        };
        const DataFolders folders =
            DecideDataFolders(prefix.Bin(), {inTempOpt(c.xdgDataHome), inTempOpt(c.home)});
        try {
            MakePlayerFolder(folders.PlayerFolder, folders.PlayerFolderBase);
            EXPECT_EQ(folders.PlayerFolder, inTemp(c.folder));
            EXPECT_TRUE(std::filesystem::is_directory(folders.PlayerFolder));
        } catch (const FileError& error) {
            EXPECT_EQ(c.folder, "") << error.what();
            EXPECT_NE(std::string(error.what()).find(inTemp(c.errorNames)), std::string::npos)
                << error.what();
        }
        // Nothing was made where a folder was missing above the data folder's own part.
        EXPECT_FALSE(test::FileExists(temp / "ghost"));
        EXPECT_EQ(test::ReadFile(temp / "file"), "not a folder");
    }
}

// The state folder (scores waiting for the table) follows the XDG rule of the data folder with
// XDG_STATE_HOME and ~/.local/state, is the program folder when portable, and is made below a
// home that exists only.
TEST(StateFolder, PortableBesideTheProgramInstalledUnderXdgStateHome) {
    struct Case {
        const char* name;
        bool installed;
        std::optional<std::string> stateHome, home; // "T/" stands for the temporary folder
        std::string folder, base;                   // "BIN/" for the program folder
        bool made;                                  // MakePlayerFolder makes it
    };
    const std::optional<std::string> none;
    const Case cases[] = {
        {"portable", false, "T/state", "T/home", "BIN/", "", false},
        {"installed, XDG_STATE_HOME", true, "T/state", "T/home", "T/state/trivel/", "T/", true},
        {"installed, no XDG_STATE_HOME", true, none, "T/home", "T/home/.local/state/trivel/",
         "T/home/", true},
        {"installed, relative XDG_STATE_HOME", true, "st", "T/home/", "T/home/.local/state/trivel/",
         "T/home/", true},
        {"installed, home not there", true, none, "T/ghost", "T/ghost/.local/state/trivel/",
         "T/ghost/", false},
        {"installed, no home at all", true, none, none, "", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PrefixFixture prefix;
        if (c.installed) {
            prefix.FilmsInstalled();
        } else {
            prefix.FilmsBeside();
        }
        TempFolder temp;
        ASSERT_EQ(::mkdir((temp / "home").c_str(), 0755), 0);
        const auto expand = [&](const std::string& text) {
            if (text.rfind("T/", 0) == 0) {
                return temp.Path() + "/" + text.substr(2);
            }
            return text.rfind("BIN/", 0) == 0 ? prefix.Bin() + text.substr(4) : text;
        };
        const auto expandOpt = [&](const std::optional<std::string>& text) {
            return text ? std::optional<std::string>(expand(*text)) : text;
        };
        UserEnvironment env{std::nullopt, expandOpt(c.home)};
        env.XdgStateHome = expandOpt(c.stateHome);
        const DataFolders folders = DecideDataFolders(prefix.Bin(), env);
        EXPECT_EQ(folders.StateFolder, expand(c.folder));
        EXPECT_EQ(folders.StateFolderBase, expand(c.base));
        if (!c.installed) {
            continue;
        }
        try {
            MakePlayerFolder(folders.StateFolder, folders.StateFolderBase);
            EXPECT_TRUE(c.made);
            EXPECT_EQ(ModeOf(folders.StateFolder), 0700u);
        } catch (const FileError& error) {
            EXPECT_FALSE(c.made) << error.what();
        }
        EXPECT_FALSE(test::FileExists(temp / "ghost"));
    }
}

TEST(PlayerFolder, AFileInTheWayIsReportedByItsName) {
    TempFolder temp;
    test::WriteFile(temp / "local", "not a folder");
    try {
        MakePlayerFolder(temp / "local/share/trivel/", temp.Path() + "/");
        ADD_FAILURE() << "no error";
    } catch (const FileError& error) {
        EXPECT_EQ(std::string(error.what()), temp / "local" + ": Not a directory");
    }
    EXPECT_EQ(test::ReadFile(temp / "local"), "not a folder");
}

TEST(PlayerFolder, FolderThroughASymlinkIsUsedAsItIs) {
    TempFolder temp;
    ASSERT_EQ(::mkdir((temp / "real").c_str(), 0755), 0);
    ASSERT_EQ(::symlink("real", (temp / "link").c_str()), 0);
    MakePlayerFolder(temp / "link/trivel/", temp / "link/");
    EXPECT_EQ(ModeOf(temp / "real/trivel"), 0700u);
    EXPECT_EQ(ModeOf(temp / "real"), 0755u);
}

} // namespace
} // namespace trivel
