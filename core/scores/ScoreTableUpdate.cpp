// The locked read-change-save of the score table file.
#include "ScoreTableUpdate.h"

#include "DataFile.h"

#include <cerrno>
#include <chrono>
#include <thread>

namespace trivel {

namespace {

// Short, so that a Leave is seen at once and the lock is taken soon after the other game lets go.
constexpr auto LockRetryPause = std::chrono::milliseconds(10);

// Every save of a table that replaced the file makes this game look again; a file replaced this
// often while we try means something else is rewriting it without end.
constexpr int OpenTries = 100;

// Returns with the lock held, or without one on a file system that has no locks (the change then
// goes on unlocked, as every change did before). Throws FileError when another holder keeps it
// too long or the wait is left.
void LockExclusive(int fd, const std::string& path, UpdateControl& control) {
    const auto giveUp = std::chrono::steady_clock::now() + control.LockWait;
    while (TryLockExclusive(fd) == LockTry::Busy) {
        if (!control.LockBusy.exchange(true) && control.LockBusyChanged) {
            control.LockBusyChanged();
        }
        if (control.Leave) {
            throw FileError::Named(
                path, "čekanje da drugi program pusti datoteku je prekinuto; nije menjana",
                ECANCELED);
        }
        if (std::chrono::steady_clock::now() >= giveUp) {
            throw FileError::Named(path, "datoteku drži zaključanu drugi program; nije menjana",
                                   EWOULDBLOCK);
        }
        std::this_thread::sleep_for(LockRetryPause);
    }
}

} // namespace

ScoreTable UpdateScoreTable(const std::string& path,
                            const std::function<bool(ScoreTable& table)>& change,
                            UpdateControl* control) {
    UpdateControl ownControl;
    UpdateControl& waiting = control != nullptr ? *control : ownControl;
    for (int attempt = 0; attempt < OpenTries; ++attempt) {
        // Deleted while the game ran: made anew as at the start, then changed under the lock.
        const OpenedScoreFile opened = OpenOrCreateScoreFile(path);
        const int file = opened.File.Get();
        LockExclusive(file, path, waiting);
        if (waiting.LockBusy.exchange(false) && waiting.LockBusyChanged) {
            waiting.LockBusyChanged();
        }
        if (!StillNamed(file, path)) {
            continue;
        }
        ScoreTable table{};
        if (!ReadScoreRows(file, path, table)) {
            // Whatever is in it may still be somebody's scores: never written over.
            throw FileError(path + ": datoteka je oštećena (nije 20 redova od po 14 bajtova); " +
                            "nije menjana");
        }
        if (change(table)) {
            SaveScoreTable(path, table);
        }
        return table;
    }
    throw FileError(path + ": datoteku nešto stalno menja; tabela nije menjana");
}

} // namespace trivel
