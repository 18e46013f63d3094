// Data files opened as regular files without blocking, and reads and writes that retry.
#pragma once

#include "FileError.h"
#include "UniqueFd.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <sys/types.h>

namespace trivel {

// Opens an existing data file for reading. Whatever stands at `path`, this never waits: a FIFO,
// a device, a socket or a directory is refused at once with a message naming the file.
// Throws FileError; its Code() is errno when the system refused (ENOENT for a missing file) and
// 0 when something other than a regular file is there.
UniqueFd OpenDataFile(const std::string& path);

// OpenDataFile, making an empty file with `mode` first when it is missing (O_CREAT without
// O_EXCL: a file another game made in between is simply opened, and a symlink gets its target
// made). Throws FileError.
UniqueFd OpenOrCreateDataFile(const std::string& path, mode_t mode);

// The size in bytes of an open file. Throws FileError naming `path`.
std::uint64_t DataFileSize(int fd, const std::string& path);

// Reads `size` bytes at `offset`, retrying after interruptions and short reads; returns fewer
// only at the end of the file. Throws FileError naming `path`.
std::size_t ReadAt(int fd, std::uint64_t offset, void* buffer, std::size_t size,
                   const std::string& path);

// The same from the current position, which it advances.
std::size_t ReadNext(int fd, void* buffer, std::size_t size, const std::string& path);

// The whole of a data file opened as OpenDataFile opens it. Throws FileError.
std::string ReadDataFile(const std::string& path);

// Writes every byte at the current position, retrying after interruptions and short writes.
// Throws FileError naming `path`.
void WriteAll(int fd, const void* buffer, std::size_t size, const std::string& path);

// The same at `offset`.
void WriteAt(int fd, std::uint64_t offset, const void* buffer, std::size_t size,
             const std::string& path);

// Why a file of this mode is not taken for a data file, in the program's words, or an empty
// string for a regular file.
std::string NotRegularReason(mode_t mode);

// Refuses a descriptor (opened with O_NONBLOCK) that is not a regular file, with the reason and
// the file's name, then makes its reads and writes blocking. Throws FileError.
void RequireRegularFile(int fd, const std::string& path);

// One try at the exclusive lock of an open file (flock), without waiting; an interruption is
// tried again.
enum class LockTry {
    Locked,
    // Another holder has it.
    Busy,
    // The file system has no locks (ENOLCK, EOPNOTSUPP ...): a change then goes on unlocked,
    // better than none at all.
    NoLocks,
};
LockTry TryLockExclusive(int fd);

// True while `fd` is still the file `path` names. A file changed under its lock is saved by
// putting a new file in its place, so a game that waited for the lock of the old one must open
// the name again.
bool StillNamed(int fd, const std::string& path);

} // namespace trivel
