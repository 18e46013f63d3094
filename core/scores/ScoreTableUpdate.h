// The change of Tabela.dat that several running games may make at once: read, change and save
// under one exclusive lock, so that no game's row is lost to another's older copy.
#pragma once

#include "LockedUpdate.h"
#include "ScoreTable.h"

#include <chrono>
#include <functional>
#include <string>

namespace trivel {

// How long a change waits for another holder of the lock. Another game holds it only while it
// reads and saves 280 bytes; one held far longer is somebody else's (a tool, a hung network file
// system), and the change gives up rather than wait for ever.
inline constexpr std::chrono::milliseconds ScoreLockWait{10'000};

// The waiting change of the table that another thread may follow and leave (LockControl), with
// the table's longest wait.
struct UpdateControl : LockControl {
    UpdateControl() : LockControl(ScoreLockWait) {}
};

// Locks the table file at `path` (waiting a bounded while for another game to finish its change),
// reads the 20 rows it holds now, lets `change` alter them and, when `change` returns true, saves
// them before the lock is let go, as SaveScoreTable saves. Returns the table as the file holds it
// afterwards. The lock and its wait are those of every locked update (LockedUpdate): an flock on
// the file itself, and a save that replaced the file while this one waited is noticed.
//
// A file that does not hold 20 whole rows is refused with a message naming it and left as it is;
// a missing file is made anew with the default rows first, as at the start. Throws FileError,
// with `change` not run or the file as it was before the failed save. `control` (may be null)
// lets another thread follow and end the wait for the lock (Leave: Code() ECANCELED; the lock
// held past LockWait: EWOULDBLOCK).
ScoreTable UpdateScoreTable(const std::string& path,
                            const std::function<bool(ScoreTable& table)>& change,
                            UpdateControl* control = nullptr);

} // namespace trivel
