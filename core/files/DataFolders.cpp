// The rule that picks the portable or the installed folders, and making the player's folder.
#include "DataFolders.h"

#include "FileError.h"

#include <cerrno>
#include <cstdlib>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <stdexcept>
#include <string_view>
#include <vector>

namespace trivel {

namespace {

constexpr const char* FilmFileName = "Filmovi.dat";

bool Present(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// `folder` (ending in "/") followed by `relative`, with each leading "../" taking off one folder
// of `folder`. The executable's folder is already resolved, so this equals the resolved path.
std::string Join(std::string folder, std::string_view relative) {
    while (relative.substr(0, 3) == "../") {
        relative.remove_prefix(3);
        if (folder.size() > 1) {
            folder.pop_back();
            folder.erase(folder.rfind('/') + 1);
        }
    }
    return folder + std::string(relative);
}

// The root folder comes out empty, so that appending "/name" names a folder in it.
std::string WithoutTrailingSlashes(std::string path) {
    while (!path.empty() && path.back() == '/') {
        path.pop_back();
    }
    return path;
}

// The folder holding `path` (which has no trailing slash; empty for the root), ending in "/".
std::string ParentFolder(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? "/" : path.substr(0, slash + 1);
}

bool Absolute(const std::optional<std::string>& path) {
    return path && !path->empty() && path->front() == '/';
}

struct FolderAndBase {
    std::string Folder;
    std::string Base;
};

// The game's folder under an XDG base directory: $variable/trivel/ when the variable
// (XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_STATE_HOME) is absolute, else ~/homeRelative/trivel/; both
// empty without either.
FolderAndBase XdgFolder(const std::optional<std::string>& variable,
                        const std::optional<std::string>& home, std::string_view homeRelative) {
    if (Absolute(variable)) {
        const std::string base = WithoutTrailingSlashes(*variable);
        return {base + "/trivel/", ParentFolder(base)};
    }
    if (Absolute(home)) {
        const std::string base = WithoutTrailingSlashes(*home);
        return {base + "/" + std::string(homeRelative) + "/trivel/", base + "/"};
    }
    return {};
}

} // namespace

UserEnvironment UserEnvironment::FromProcess() {
    UserEnvironment env;
    if (const char* value = std::getenv("XDG_DATA_HOME")) {
        env.XdgDataHome = value;
    }
    if (const char* value = std::getenv("XDG_CONFIG_HOME")) {
        env.XdgConfigHome = value;
    }
    if (const char* value = std::getenv("XDG_STATE_HOME")) {
        env.XdgStateHome = value;
    }
    if (const char* value = std::getenv("HOME")) {
        env.Home = value;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* found = nullptr;
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 &&
            found != nullptr && found->pw_dir != nullptr) {
            env.Home = found->pw_dir;
        }
    }
    return env;
}

DataFolders PortableDataFolders(const std::string& programFolder) {
    DataFolders folders;
    folders.How = DataFolders::Layout::Portable;
    folders.FilmFolder = programFolder;
    folders.PlayerFolder = programFolder;
    folders.DefaultMusicFolder = programFolder + "Muzika/";
    folders.ConfigFolder = programFolder;
    folders.StateFolder = programFolder;
    return folders;
}

// The one place the two ways of running are told apart. A Filmovi.dat beside the executable
// makes the portable program folder: every file there, as the game always did. Otherwise, when
// the prefix's data folder holds Filmovi.dat (../share/trivel/ from the executable's folder, so
// /usr/games/trivel finds /usr/share/trivel/ and a staged copy its own), the game is installed:
// the films and the default music are read from there and never written, and the player's own
// files, Tabela.dat and Muzika.dir, go to $XDG_DATA_HOME/trivel/ (an absolute XDG_DATA_HOME
// only, as the base directory rules say), else ~/.local/share/trivel/. With neither, the portable
// folder stands, so the missing film list is reported beside the executable.
//
// The base of the player's folder is what must already exist: the home folder (below which
// .local/share is the data folder's own part, made when missing), or the folder holding
// XDG_DATA_HOME (which a player may name before it exists, but not from the root down). The
// settings folder follows the same rule with XDG_CONFIG_HOME and ~/.config, the state folder
// with XDG_STATE_HOME and ~/.local/state.
DataFolders DecideDataFolders(const std::string& executableFolder, const UserEnvironment& env) {
    const std::string installedData = Join(executableFolder, InstalledDataFromExecutable);
    if (Present(executableFolder + FilmFileName) || !Present(installedData + FilmFileName)) {
        return PortableDataFolders(executableFolder);
    }
    DataFolders folders;
    folders.How = DataFolders::Layout::Installed;
    folders.FilmFolder = installedData;
    FolderAndBase player = XdgFolder(env.XdgDataHome, env.Home, ".local/share");
    folders.PlayerFolder = std::move(player.Folder);
    folders.PlayerFolderBase = std::move(player.Base);
    FolderAndBase config = XdgFolder(env.XdgConfigHome, env.Home, ".config");
    folders.ConfigFolder = std::move(config.Folder);
    folders.ConfigFolderBase = std::move(config.Base);
    FolderAndBase state = XdgFolder(env.XdgStateHome, env.Home, ".local/state");
    folders.StateFolder = std::move(state.Folder);
    folders.StateFolderBase = std::move(state.Base);
    folders.DefaultMusicFolder = installedData + "Muzika/";
    return folders;
}

std::string ExecutableFolder() {
    std::vector<char> buffer(4096);
    for (;;) {
        const ssize_t n = ::readlink("/proc/self/exe", buffer.data(), buffer.size());
        if (n < 0) {
            throw FileError::FromErrno("/proc/self/exe");
        }
        if (static_cast<std::size_t>(n) < buffer.size()) {
            std::string path(buffer.data(), static_cast<std::size_t>(n));
            path.erase(path.rfind('/') + 1);
            return path;
        }
        buffer.resize(buffer.size() * 2);
    }
}

void MakePlayerFolder(const std::string& folder, const std::string& base) {
    if (folder.empty()) {
        throw FileError("Fascikla za tabelu rezultata ne može da se odredi: "
                        "ni XDG_DATA_HOME ni HOME ne imenuju fasciklu.");
    }
    if (base.empty() || folder.compare(0, base.size(), base) != 0) {
        throw std::invalid_argument("player folder " + folder + " is not below " + base);
    }
    struct stat baseInfo {};
    if (::stat(base.c_str(), &baseInfo) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            throw FileError("Fascikla " + base + " ne postoji, pa fascikla za tabelu rezultata " +
                                folder + " ne može da se napravi (proverite HOME i XDG_DATA_HOME).",
                            err);
        }
        throw FileError::FromErrno(base, err);
    }
    if (!S_ISDIR(baseInfo.st_mode)) {
        throw FileError::FromErrno(WithoutTrailingSlashes(base), ENOTDIR);
    }
    // Each folder below the base, top down, so that every one made gets the same private mode.
    std::size_t end = base.size() - 1;
    while (end < folder.size()) {
        end = folder.find('/', end + 1);
        if (end == std::string::npos) {
            end = folder.size();
        }
        const std::string path = folder.substr(0, end);
        if (path.back() == '/') {
            continue;
        }
        if (::mkdir(path.c_str(), 0700) == 0) {
            continue;
        }
        const int err = errno;
        struct stat info {};
        if (::stat(path.c_str(), &info) == 0) {
            if (S_ISDIR(info.st_mode)) {
                continue;
            }
            throw FileError::FromErrno(path, ENOTDIR);
        }
        throw FileError::FromErrno(path, err);
    }
}

} // namespace trivel
