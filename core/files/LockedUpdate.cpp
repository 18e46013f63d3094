// The locked read-change-save of the data files several games change: settings and score table.
#include "LockedUpdate.h"

#include "DataFile.h"
#include "SaveFile.h"

#include <cerrno>
#include <thread>

namespace trivel {

namespace {

// Every save that replaced the file makes this game look again; a file replaced this often while
// we try means something else is rewriting it without end.
constexpr int OpenTries = 100;

// Returns with the lock held, or without one on a file system that has no locks. Throws FileError
// when another holder keeps it too long or the wait is left.
void LockExclusive(int fd, const std::string& path, const LockedFileKind& kind,
                   LockControl& control) {
    const auto giveUp = std::chrono::steady_clock::now() + control.LockWait;
    while (TryLockExclusive(fd) == LockTry::Busy) {
        if (!control.LockBusy.exchange(true) && control.LockBusyChanged) {
            control.LockBusyChanged();
        }
        if (control.Leave) {
            throw FileError::Named(
                path, "čekanje da drugi program pusti datoteku je prekinuto" + kind.LockRefusalEnd,
                ECANCELED);
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            throw FileError::Named(
                path, "datoteku drži zaključanu drugi program" + kind.LockRefusalEnd, EWOULDBLOCK);
        }
        std::this_thread::sleep_for(LockRetryPause);
    }
    if (control.LockBusy.exchange(false) && control.LockBusyChanged) {
        control.LockBusyChanged();
    }
}

} // namespace

std::string ReadWholeUpTo(int fd, const std::string& path, std::uint64_t maxBytes,
                          const std::string& tooLarge) {
    const std::uint64_t size = DataFileSize(fd, path);
    if (size > maxBytes) {
        throw FileError::Named(path, tooLarge);
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(ReadAt(fd, 0, bytes.data(), bytes.size(), path));
    return bytes;
}

void LockedUpdate(const std::string& path, const LockedFileKind& kind,
                  const std::function<bool(std::string& bytes)>& change, LockControl& control) {
    for (int attempt = 0; attempt < OpenTries; ++attempt) {
        const UniqueFd file = kind.OpenOrCreate(path);
        LockExclusive(file.Get(), path, kind, control);
        if (!StillNamed(file.Get(), path)) {
            continue;
        }
        std::string bytes = ReadWholeUpTo(file.Get(), path, kind.MaxBytes, kind.TooLarge);
        if (change(bytes)) {
            SaveDataFile(path, bytes);
        }
        return;
    }
    throw FileError::Named(path, "datoteku nešto stalno menja" + kind.ReplacedEnd);
}

} // namespace trivel
