// Opening data files without blocking, and the read and write loops every data file goes through.
#include "DataFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace trivel {

std::string NotRegularReason(mode_t mode) {
    if (S_ISREG(mode)) {
        return {};
    }
    if (S_ISDIR(mode)) {
        return "nije obična datoteka nego fascikla";
    }
    if (S_ISFIFO(mode)) {
        return "nije obična datoteka nego imenovana cev (FIFO)";
    }
    if (S_ISCHR(mode) || S_ISBLK(mode)) {
        return "nije obična datoteka nego uređaj";
    }
    if (S_ISSOCK(mode)) {
        return "nije obična datoteka nego utičnica (socket)";
    }
    return "nije obična datoteka";
}

void RequireRegularFile(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileError::FromErrno(path);
    }
    if (const std::string reason = NotRegularReason(info.st_mode); !reason.empty()) {
        throw FileError::Named(path, reason);
    }
    // O_NONBLOCK would otherwise stay on the descriptor for its whole life; the read and write
    // loops expect blocking calls (EAGAIN would end them), whatever a file system makes of the
    // flag on a regular file.
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw FileError::FromErrno(path);
    }
}

UniqueFd OpenDataFile(const std::string& path) {
    // O_NONBLOCK: opening a FIFO for reading would otherwise wait for a writer for ever, and
    // some devices wait on open too. Nothing is read before fstat has said it is a regular file.
    UniqueFd file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!file.IsOpen()) {
        const int err = errno;
        // A socket cannot be opened at all (ENXIO); it is still something other than a file
        // that stands in the file's place, not a missing file.
        struct stat info {};
        if (err != ENOENT && ::stat(path.c_str(), &info) == 0) {
            if (const std::string reason = NotRegularReason(info.st_mode); !reason.empty()) {
                throw FileError::Named(path, reason);
            }
        }
        throw FileError::FromErrno(path, err);
    }
    RequireRegularFile(file.Get(), path);
    return file;
}

std::uint64_t DataFileSize(int fd, const std::string& path) {
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        throw FileError::FromErrno(path);
    }
    return static_cast<std::uint64_t>(info.st_size);
}

namespace {

// Reads until `size` bytes are in or the file ends, retrying interrupted calls and short counts;
// `readSome(to, count, done)` reads at most `count` bytes into `to`, `done` bytes being in.
template <class ReadSome>
std::size_t ReadFully(void* buffer, std::size_t size, const std::string& path, ReadSome readSome) {
    auto* out = static_cast<unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t got = readSome(out + done, size - done, done);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::FromErrno(path);
        }
        if (got == 0) {
            break;
        }
        done += static_cast<std::size_t>(got);
    }
    return done;
}

} // namespace

std::size_t ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size,
                   const std::string& path) {
    return ReadFully(buffer, size, path,
                     [&](unsigned char* to, std::size_t count, std::size_t done) {
                         return ::pread(fd, to, count, static_cast<off_t>(offset + done));
                     });
}

std::size_t ReadNext(int fd, void* buffer, std::size_t size, const std::string& path) {
    return ReadFully(buffer, size, path, [&](unsigned char* to, std::size_t count, std::size_t) {
        return ::read(fd, to, count);
    });
}

std::string ReadDataFile(const std::string& path) {
    const UniqueFd file = OpenDataFile(path);
    // The size is only a hint for the buffer: the file may grow or shrink while it is read.
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(DataFileSize(file.Get(), path)));
    char chunk[65536];
    for (;;) {
        const std::size_t got = ReadNext(file.Get(), chunk, sizeof chunk, path);
        bytes.append(chunk, got);
        if (got < sizeof chunk) {
            return bytes;
        }
    }
}

void WriteAll(int fd, const void* buffer, std::size_t size, const std::string& path) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote = ::write(fd, in + done, size - done);
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::FromErrno(path);
        }
        done += static_cast<std::size_t>(wrote);
    }
}

void WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t size,
             const std::string& path) {
    const auto* in = static_cast<const unsigned char*>(buffer);
    std::size_t done = 0;
    while (done < size) {
        const ssize_t wrote =
            ::pwrite(fd, in + done, size - done, static_cast<off_t>(offset + done));
        if (wrote < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw FileError::FromErrno(path);
        }
        done += static_cast<std::size_t>(wrote);
    }
}

LockTry TryLockExclusive(int fd) {
    for (;;) {
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            return LockTry::Locked;
        }
        const int err = errno;
        if (err == EWOULDBLOCK) {
            return LockTry::Busy;
        }
        if (err != EINTR) {
            return LockTry::NoLocks;
        }
    }
}

bool StillNamed(int fd, const std::string& path) {
    struct stat held {};
    struct stat named {};
    if (::fstat(fd, &held) != 0 || ::stat(path.c_str(), &named) != 0) {
        return false;
    }
    return held.st_dev == named.st_dev && held.st_ino == named.st_ino;
}

UniqueFd OpenOrCreateDataFile(const std::string& path, mode_t mode) {
    try {
        return OpenDataFile(path);
    } catch (const FileError& error) {
        if (error.Code() != ENOENT) {
            throw;
        }
    }
    const int made = ::open(path.c_str(), O_RDONLY | O_CREAT | O_NONBLOCK | O_CLOEXEC, mode);
    if (made < 0) {
        throw FileError::FromErrno(path);
    }
    ::close(made);
    return OpenDataFile(path);
}

} // namespace trivel
