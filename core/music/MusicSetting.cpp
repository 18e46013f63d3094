// Reading, creating and testing the music folder setting.
#include "MusicSetting.h"

#include "DataFile.h"
#include "SaveFile.h"
#include "SettingKeys.h"

#include <cerrno>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <optional>
#include <string_view>

namespace trivel {

namespace {

// No folder name can be longer than this, so a longer first line names no folder; reading stops
// there so that a huge file without a line end costs nothing.
constexpr std::size_t MaxLineLength = 4 * PATH_MAX;

// The first line without its line end, or nothing when it is longer than any folder name.
std::optional<std::string> ReadFirstLine(int fd, const std::string& path) {
    std::string line;
    char buffer[512];
    for (;;) {
        const std::size_t got = ReadNext(fd, buffer, sizeof buffer, path);
        const std::string_view chunk(buffer, got);
        const auto end = chunk.find('\n');
        line.append(chunk.substr(0, end));
        if (line.size() > MaxLineLength) {
            return std::nullopt;
        }
        if (end != std::string_view::npos || got < sizeof buffer) {
            break;
        }
    }
    if (!line.empty() && line.back() == '\r') {
        line.pop_back();
    }
    return line;
}

// The test the folder must pass: one that could be made the current directory (a folder we may
// search), tested without changing the process's current directory.
bool IsEnterableFolder(const std::string& folder) {
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode) &&
           ::faccessat(AT_FDCWD, folder.c_str(), X_OK, AT_EACCESS) == 0;
}

// The folder's absolute name ending in "/", symbolic links resolved as a change of directory
// would resolve them; empty when it cannot be resolved.
std::string AbsoluteFolder(const std::string& folder) {
    char* resolved = ::realpath(folder.c_str(), nullptr);
    if (resolved == nullptr) {
        return {};
    }
    std::string absolute = resolved;
    std::free(resolved);
    if (absolute.back() != '/') {
        absolute += '/';
    }
    return absolute;
}

} // namespace

MusicSetting ReadMusicSetting(const std::string& settingFolder,
                              const std::string& defaultMusicFolder) {
    const std::string path = settingFolder + MusicSettingFileName;
    std::optional<std::string> line;
    try {
        const UniqueFd fd = OpenDataFile(path);
        line = ReadFirstLine(fd.Get(), path);
    } catch (const FileError& error) {
        // Only a missing file is made anew: one we may not read (or a FIFO in its place) still
        // holds the user's line, and is reported instead.
        if (error.Code() != ENOENT) {
            throw;
        }
        line = defaultMusicFolder;
        SaveDataFile(path, *line + "\r\n");
    }

    MusicSetting setting;
    if (!line) {
        setting.FolderMissing = true;
        return setting;
    }
    std::string folder = std::move(*line);
    while (!folder.empty() && folder.back() == ' ') {
        folder.pop_back();
    }
    if (folder.empty()) {
        // An empty line is how the music is turned off: no folder to test, nothing to report.
        return setting;
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    const bool relative = folder.front() != '/';
    if (relative) {
        // Taken from the folder that holds Muzika.dir, so the setting means the same folder
        // wherever the game is started from.
        folder = settingFolder + folder;
    }
    // A NUL byte would make the test look at a shorter name than the one the line holds.
    if (folder.find('\0') != std::string::npos || !IsEnterableFolder(folder)) {
        setting.FolderMissing = true;
        return setting;
    }
    if (relative || folder.front() != '/') {
        // Resolved now ("../Muzika" and a relative setting folder included), so a later change of
        // directory cannot move it.
        std::string absolute = AbsoluteFolder(folder);
        if (absolute.empty()) {
            setting.FolderMissing = true;
            return setting;
        }
        folder = std::move(absolute);
    }
    setting.MusicFolder = std::move(folder);
    return setting;
}

bool MusicOnBySetting(const std::optional<std::string>& value,
                      const std::function<void(const std::string&)>& unknown) {
    if (!value || *value == MusicOnValue) {
        return true;
    }
    if (*value == MusicOffValue) {
        return false;
    }
    if (unknown) {
        unknown("the setting " + std::string(MusicKey.Name) + "=" + *value + " is neither " +
                MusicOnValue + " nor " + MusicOffValue + "; the music plays");
    }
    return true;
}

} // namespace trivel
