// The change of Tabela.dat that several running games may make at once: read, change and save
// under one exclusive lock, so that no game's row is lost to another's older copy.
#pragma once

#include "ScoreTable.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <string>

namespace trivel {

// How long a change waits for another holder of the lock. Another game holds it only while it
// reads and saves 280 bytes; one held far longer is somebody else's (a tool, a hung network file
// system), and the change gives up rather than wait for ever.
inline constexpr std::chrono::milliseconds ScoreLockWait{10'000};

// What another thread sees of, and may do to, a change that waits for the lock.
struct UpdateControl {
    // Set by anyone: stop waiting for the lock. The change then throws a FileError with Code()
    // ECANCELED and the file as it was. Once the lock is held the change runs to its end.
    std::atomic<bool> Leave{false};
    // Set by the change while another holder keeps the lock.
    std::atomic<bool> LockBusy{false};
    // Called on the change's thread each time LockBusy changes, so that a waiting window can tell
    // the player without looking again and again.
    std::function<void()> LockBusyChanged;
    // The longest wait for the lock.
    std::chrono::milliseconds LockWait = ScoreLockWait;
};

// Locks the table file at `path` (waiting a bounded while for another game to finish its change),
// reads the 20 rows it holds now, lets `change` alter them and, when `change` returns true, saves
// them (SaveScoreTable) before the lock is let go. Returns the table as the file holds it
// afterwards. The lock is an flock on the file itself, so it also works where the save must
// write in place (a folder the player cannot write); a save that replaced the file while this
// one waited is noticed, and the new file is locked instead.
//
// A file that does not hold 20 whole rows is refused with a message naming it and left as it is;
// a missing file is made anew with the default rows first, as at the start. Throws FileError,
// with `change` not run or the file as it was before the failed save. `control` (may be null)
// lets another thread follow and end the wait for the lock.
ScoreTable UpdateScoreTable(const std::string& path,
                            const std::function<bool(ScoreTable& table)>& change,
                            UpdateControl* control = nullptr);

} // namespace trivel
