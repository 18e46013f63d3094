// Reading, creating and testing the music folder setting.
#include "MusicSetting.h"

#include "DataFile.h"
#include "SaveFile.h"

#include <cerrno>
#include <limits.h>
#include <unistd.h>

#include <optional>
#include <string_view>
#include <vector>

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

std::string CurrentDirectory() {
    std::vector<char> buffer(PATH_MAX);
    for (;;) {
        if (::getcwd(buffer.data(), buffer.size()) != nullptr) {
            return buffer.data();
        }
        if (errno != ERANGE) {
            return {};
        }
        buffer.resize(buffer.size() * 2);
    }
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
    // A NUL byte would make chdir test a shorter name than the one the line holds.
    if (folder.find('\0') != std::string::npos || ::chdir(folder.c_str()) != 0) {
        setting.FolderMissing = true;
        return setting;
    }
    if (folder.front() != '/') {
        // The folder is now the current directory; kept relative, every later use would look
        // for it again inside itself.
        std::string absolute = CurrentDirectory();
        if (absolute.empty()) {
            setting.FolderMissing = true;
            return setting;
        }
        if (absolute.back() != '/') {
            absolute += '/';
        }
        folder = std::move(absolute);
    }
    setting.MusicFolder = std::move(folder);
    return setting;
}

} // namespace trivel
