// Reading, creating and testing the music folder setting.
#include "MusicSetting.h"

#include "FileError.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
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

void WriteDefault(const std::string& path, const std::string& line) {
    UniqueFd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (fd.Get() < 0) {
        throw FileError::FromErrno(path);
    }
    std::size_t done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(fd.Get(), line.data() + done, line.size() - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::FromErrno(path);
        }
        done += static_cast<std::size_t>(n);
    }
    if (const int err = fd.Close(); err != 0) {
        throw FileError::FromErrno(path, err);
    }
}

// The first line without its line end, or nothing when it is longer than any folder name.
std::optional<std::string> ReadFirstLine(int fd, const std::string& path) {
    std::string line;
    char buffer[512];
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::FromErrno(path);
        }
        if (n == 0) {
            break;
        }
        const std::string_view chunk(buffer, static_cast<std::size_t>(n));
        const auto end = chunk.find('\n');
        line.append(chunk.substr(0, end));
        if (line.size() > MaxLineLength) {
            return std::nullopt;
        }
        if (end != std::string_view::npos) {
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
    {
        UniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
        if (fd.Get() >= 0) {
            line = ReadFirstLine(fd.Get(), path);
        } else if (errno == ENOENT) {
            line = defaultMusicFolder;
            WriteDefault(path, *line + "\r\n");
        } else {
            // Only a missing file is replaced: one we may not read still holds the user's line.
            throw FileError::FromErrno(path);
        }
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
