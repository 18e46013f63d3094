// Where the game's files are: beside the executable (portable) or under its prefix and in the
// player's data folder (installed). No Qt: folder names are the system's bytes throughout.
#pragma once

#include <optional>
#include <string>

namespace trivel {

// The data folder under the prefix, from the executable's folder (set by the build from the
// install folders, "../share/trivel/" by default).
#ifndef TRIVEL_INSTALLED_DATA_FROM_BIN
#define TRIVEL_INSTALLED_DATA_FROM_BIN "../share/trivel/"
#endif
inline constexpr const char* InstalledDataFromExecutable = TRIVEL_INSTALLED_DATA_FROM_BIN;

struct DataFolders {
    enum class Layout {
        Portable,  // everything in the executable's folder
        Installed, // films and music under the prefix, the player's files in the home
    };
    Layout How = Layout::Portable;
    // Every folder ends in "/".
    std::string FilmFolder;   // Filmovi.dat
    std::string PlayerFolder; // Tabela.dat and Muzika.dir
    // The folder that must already be there for PlayerFolder to be made below it: the home
    // folder, or the folder holding XDG_DATA_HOME. Empty when PlayerFolder is.
    std::string PlayerFolderBase;
    std::string DefaultMusicFolder; // the line written into a new Muzika.dir
    // The settings file's folder (trivel.conf): the program folder when portable; installed,
    // $XDG_CONFIG_HOME/trivel/ (settings are configuration, not data), else ~/.config/trivel/.
    // Made only when a setting is first saved, below ConfigFolderBase as PlayerFolder is below
    // its base (empty when portable: the program folder is not ours to make).
    std::string ConfigFolder;
    std::string ConfigFolderBase;
    // The player's state folder (scores that wait for the table, Tabela.cekanje): the program
    // folder when portable; installed, $XDG_STATE_HOME/trivel/, else ~/.local/state/trivel/
    // (what the game must keep but the player never edits). Made on demand below
    // StateFolderBase, as PlayerFolder is (empty when portable).
    std::string StateFolder;
    std::string StateFolderBase;
};

// The parts of the environment the rule looks at, passed in so that it can be tested.
struct UserEnvironment {
    std::optional<std::string> XdgDataHome;
    std::optional<std::string> Home;
    std::optional<std::string> XdgConfigHome =
        std::nullopt; // after the others: older lists stay right
    std::optional<std::string> XdgStateHome = std::nullopt;

    // XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME and HOME of this process; HOME from the
    // password database when unset.
    static UserEnvironment FromProcess();
};

// The portable layout: every file in `programFolder` (ending in "/"), the music in its Muzika/;
// no folder of it is ours to make.
DataFolders PortableDataFolders(const std::string& programFolder);

// Decides the folders from the executable's folder (ending in "/") and the environment. An
// installed game that finds no home folder gets an empty PlayerFolder, which MakePlayerFolder
// then refuses with a message.
DataFolders DecideDataFolders(const std::string& executableFolder, const UserEnvironment& env);

// The folder of the running executable, ending in "/", exactly as the system names it. Throws
// FileError when the system does not say.
std::string ExecutableFolder();

// Makes the missing folders of `folder` below `base` (both ending in "/", `folder` inside `base`)
// with mode 0700 (the player's data is the player's alone); folders that exist are left as they
// are. `base` itself is never made: a home that is not there is a wrong HOME, not a folder to
// create. Throws FileError naming a missing `base`, a folder that could not be made or is not a
// folder, or saying that there is no home folder when `folder` is empty.
void MakePlayerFolder(const std::string& folder, const std::string& base);

} // namespace trivel
