// The score table file: loading or creating it, ranking, insertion and the atomic save.
#include "ScoreTable.h"

#include "FileError.h"
#include "UniqueFd.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trivel {

namespace {

constexpr std::size_t RowBytes = sizeof(TScoreEntry);
constexpr std::size_t TableBytes = sizeof(ScoreTable);

ScoreSaveHook& SaveHook() {
    static ScoreSaveHook hook;
    return hook;
}

// Reads exactly `size` bytes from offset 0; returns the number read (short at end of file), or -1.
ssize_t ReadAll(int fd, void* buffer, std::size_t size) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::pread(fd, out + done, size - done, static_cast<off_t>(done));
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (n == 0) {
            break;
        }
        done += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(done);
}

bool WriteAll(int fd, const void* buffer, std::size_t size) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, in + done, size - done);
        if (n < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string FolderOf(const std::string& path) {
    const std::string folder = std::filesystem::path(path).parent_path().string();
    return folder.empty() ? std::string(".") : folder;
}

// Creates a new file beside `path` that no other writer uses. O_EXCL with mode 0666 lets the
// umask decide the rights, as for any file the program creates.
int CreateTempBeside(const std::string& path, std::string& tempPath) {
    static std::atomic<unsigned> counter{0};
    for (int attempt = 0; attempt < 100; ++attempt) {
        tempPath =
            path + "." + std::to_string(::getpid()) + "." + std::to_string(counter++) + ".tmp";
        const int fd = ::open(tempPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) {
            return fd;
        }
    }
    errno = EEXIST;
    return -1;
}

} // namespace

void TScoreEntry::SetName(std::string_view nameCp1250) {
    const std::size_t length = std::min<std::size_t>(nameCp1250.size(), NameCapacity);
    NameLength = static_cast<std::uint8_t>(length);
    std::memcpy(NameChars, nameCp1250.data(), length);
}

std::string EntryNameCp1250(const TScoreEntry& entry) {
    const std::size_t length = std::min<std::size_t>(entry.NameLength, NameCapacity);
    return std::string(reinterpret_cast<const char*>(entry.NameChars), length);
}

ScoreTable DefaultScoreTable() {
    ScoreTable table{};
    for (TScoreEntry& entry : table) {
        entry.SetName("Bezimenko");
        entry.SetPoints(0);
    }
    return table;
}

ScoreLoadResult LoadOrCreateScoreTable(const std::string& path, ScoreTable& table) {
    // O_NONBLOCK so that a FIFO in the file's place cannot hang the start.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat info {};
    const bool usable = file.Get() >= 0 && ::fstat(file.Get(), &info) == 0 && S_ISREG(info.st_mode);
    if (!usable) {
        const ScoreTable defaults = DefaultScoreTable();
        file.Close();
        SaveScoreTable(path, defaults);
        table = defaults;
        return ScoreLoadResult::Created;
    }

    if (static_cast<std::uintmax_t>(info.st_size) / RowBytes != ScoreRows) {
        return ScoreLoadResult::WrongSize;
    }

    ScoreTable read{};
    const ssize_t n = ReadAll(file.Get(), read.data(), TableBytes);
    if (n < 0) {
        throw FileError::FromErrno(path);
    }
    if (static_cast<std::size_t>(n) != TableBytes) {
        throw FileError(path + ": the file became shorter while it was being read");
    }
    table = read;
    return ScoreLoadResult::Loaded;
}

std::uint8_t RankOfScore(const ScoreTable& table, std::uint16_t score) {
    if (score <= table[ScoreRows - 1].Points()) {
        return 0;
    }
    int rank = ScoreRows;
    while (rank >= 1 && score > table[static_cast<std::size_t>(rank - 1)].Points()) {
        --rank;
    }
    return static_cast<std::uint8_t>(rank + 1);
}

void InsertScore(ScoreTable& table, const std::string& nameCp1250, std::uint16_t points,
                 std::uint8_t rank) {
    if (rank < 1 || rank > ScoreRows) {
        throw std::out_of_range("score table rank " + std::to_string(rank) + " is not 1..20");
    }
    const std::size_t at = rank - 1u;
    // Whole rows move, so the row left at `rank` still holds its old bytes under the new name.
    std::copy_backward(table.begin() + static_cast<std::ptrdiff_t>(at), table.end() - 1,
                       table.end());
    table[at].SetName(nameCp1250);
    table[at].SetPoints(points);
}

void SaveScoreTable(const std::string& path, const ScoreTable& table) {
    std::string tempPath;
    UniqueFd temp(CreateTempBeside(path, tempPath));
    if (temp.Get() < 0) {
        throw FileError::FromErrno(path);
    }

    // From here on a failure removes the new file and leaves the old table in place.
    auto fail = [&](int err) {
        temp.Close();
        ::unlink(tempPath.c_str());
        return FileError::FromErrno(path, err);
    };

    // A table the player has protected keeps its rights; the rename would otherwise reset them.
    struct stat old {};
    if (::stat(path.c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
        (void)::fchmod(temp.Get(), old.st_mode & 07777);
    }

    if (!WriteAll(temp.Get(), table.data(), TableBytes)) {
        throw fail(errno);
    }
    if (::fsync(temp.Get()) != 0) {
        throw fail(errno);
    }
    if (temp.Close() != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        throw FileError::FromErrno(path, err);
    }

    if (SaveHook()) {
        try {
            SaveHook()(tempPath);
        } catch (...) {
            ::unlink(tempPath.c_str());
            throw;
        }
    }

    if (::rename(tempPath.c_str(), path.c_str()) != 0) {
        const int err = errno;
        ::unlink(tempPath.c_str());
        throw FileError::FromErrno(path, err);
    }

    // The rename is only durable once the folder's entry is on disk. Some file systems cannot
    // flush a folder (EINVAL), and a folder we may write but not read cannot be opened; the
    // rename is then as durable as the system makes it.
    UniqueFd folder(::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (folder.Get() < 0) {
        return;
    }
    if (::fsync(folder.Get()) != 0 && errno != EINVAL) {
        throw FileError::FromErrno(path);
    }
}

ScoreSaveHook SetScoreSaveHookForTests(ScoreSaveHook hook) {
    ScoreSaveHook previous = std::move(SaveHook());
    SaveHook() = std::move(hook);
    return previous;
}

} // namespace trivel
