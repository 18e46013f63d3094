// The one locked read-change-save of a small data file that several running games change.
#pragma once

#include "UniqueFd.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

namespace trivel {

// The lock is tried again this often: short, so that a Leave is seen at once and the lock is
// taken soon after the other game lets go.
inline constexpr std::chrono::milliseconds LockRetryPause{10};

// What another thread sees of, and may do to, an update that waits for the lock.
struct LockControl {
    explicit LockControl(std::chrono::milliseconds lockWait) : LockWait(lockWait) {}

    // Set by anyone: stop waiting for the lock. The update then throws a FileError with Code()
    // ECANCELED and the file as it was. Once the lock is held the update runs to its end.
    std::atomic<bool> Leave{false};
    // Set by the update while another holder keeps the lock.
    std::atomic<bool> LockBusy{false};
    // Called on the update's thread each time LockBusy changes, so that a waiting window can tell
    // the player without looking again and again.
    std::function<void()> LockBusyChanged;
    // The longest wait for the lock.
    std::chrono::milliseconds LockWait;
};

// What a locked update needs to know of the kind of file it changes.
struct LockedFileKind {
    // Opens the file for reading and locking, making it first when it is missing (a file another
    // game made in the same moment is opened, never replaced). Throws FileError.
    std::function<UniqueFd(const std::string& path)> OpenOrCreate;
    // A file larger than this is none the game wrote: it is refused, with the reason TooLarge,
    // and left as it is.
    std::uint64_t MaxBytes = 0;
    std::string TooLarge;
    // Added to the reasons of a wait for the lock that ended without it ("; nije menjana").
    std::string LockRefusalEnd;
    // Added to the reason given when saves of others replace the file without end.
    std::string ReplacedEnd;
};

// Opens the file at `path` (kind.OpenOrCreate) and takes an exclusive flock on it, waiting at
// most control.LockWait for another holder; a save that replaced the file while this one waited
// is noticed, and the new file is locked instead. Under the lock the bytes the file holds now
// are read and given to `change`; when it returns true, the bytes it left are saved with
// SaveDataFile before the lock is let go. The lock is on the file itself, so it also works where
// the save must write in place (a folder the player cannot write); on a file system without
// locks the update goes on unlocked, as better than none.
//
// Throws FileError naming `path`: with Code() EWOULDBLOCK when another holder kept the lock past
// the wait, ECANCELED when control.Leave ended the wait, and whatever `change`, the read or the
// save threw; the file is then as it was.
void LockedUpdate(const std::string& path, const LockedFileKind& kind,
                  const std::function<bool(std::string& bytes)>& change, LockControl& control);

// The whole of the open file `fd`, read from its start. A file larger than `maxBytes` is refused
// with FileError::Named(path, tooLarge) before anything is read. Throws FileError naming `path`.
std::string ReadWholeUpTo(int fd, const std::string& path, std::uint64_t maxBytes,
                          const std::string& tooLarge);

} // namespace trivel
