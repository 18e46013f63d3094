// The score table as the game keeps it: a lost game's score entered, then named, each change made
// to the table the file holds at that moment, under its lock, so that games running at once keep
// each other's rows; and the scores the file could not take yet, kept until it can.
#pragma once

#include "ScoreTable.h"
#include "ScoreTableUpdate.h"
#include "WaitingRowsFile.h"

#include <array>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace trivel {

// A score of this game that the file does not hold as it should yet: not in it at all (its save
// failed, or the file was deleted under it), or in it with an empty name that waits for the
// player's. Found again in the file by its whole mark under an empty name, and only so: a name
// covers the mark, and a ten-letter one leaves nothing of it but the filler, which one row in 256
// shares.
struct PendingScore {
    std::uint16_t Points = 0;
    RowMark Mark{};
    // The name is decided (typed and confirmed, or the default one); false while it is typed.
    bool Named = false;
    std::string NameCp1250;
    // A save has put the row into the file (with an empty name).
    bool InFile = false;
    // Set by a save: the row is in the file as it should be (named), or the table no longer
    // takes it; either way nothing waits any more.
    bool Done = false;
    // Where the last save left the row in the table it wrote (1..20), 0 when not there.
    std::uint8_t Rank = 0;
    // When the score was earned, in seconds since the epoch.
    std::int64_t EarnedAt = 0;
    // The rows of equal points in the shown table when it was earned: a row put back late from
    // the waiting file goes above equal rows entered after these (RankAmongEquals).
    std::uint8_t EqualAbove = UnknownEqualAbove;
    // A failed save wrote it to the waiting file (Tabela.cekanje), so that a crash or kill
    // before the next save does not lose it. The next save that succeeds takes it out of there
    // under both locks; when another game has merged it meanwhile, the table holds it already.
    bool OnDisk = false;
};

// The end of the program tries the table's lock this long, not the long wait of a save in play:
// a logout must not hang on another program's lock. What it cannot save waits in the state
// folder's Tabela.cekanje for the next start.
inline constexpr std::chrono::milliseconds ExitLockWait{1500};

// A save that failed after it had changed the table: the fallback that writes over the file
// (SaveFile.h) may have put its bytes in before it failed, so the file may hold the table it
// wrote, with names that have covered their rows' marks. Kept until the next save reads the file.
struct UncertainWrite {
    ScoreTable Table{};
    // The scores as that save left them.
    std::vector<PendingScore> Pending;
};

// The rows to show: the table as the file holds it, with the scores that wait merged in where
// they would stand.
struct TableWithWaitingRows {
    ScoreTable Table{};
    // By rank - 1: the row is not (as shown) in the file yet.
    std::array<bool, ScoreRows> Pending{};
    // The rank of the row that waits for its name, 0 for none.
    std::uint8_t WaitingRank = 0;
    // The rank of the row named last, 0 when it is not in the table.
    std::uint8_t NamedRank = 0;
};

class ScoreKeeping {
public:
    // The table as loaded at start-up and the file it is saved to.
    ScoreKeeping(std::string path, const ScoreTable& table)
        : path_(std::move(path)), table_(table) {}

    // The table as the file held it after the last change or read of this game.
    const ScoreTable& Table() const { return table_; }
    const std::string& Path() const { return path_; }

    // Reads the table the file holds now, for showing it: another game may have entered rows
    // since. When the file cannot be read or is damaged, Table() stays as it was; the next change
    // reports the file.
    const ScoreTable& Reread();

    // Table() with the scores that wait shown where they would stand.
    TableWithWaitingRows WithWaitingRows() const;
    // The rank (1..20) at which `points` would enter the shown table, 0 when they do not beat
    // its rank 20. The save decides again against the file.
    std::uint8_t RankOf(std::uint16_t points) const {
        return RankOfScore(WithWaitingRows().Table, points);
    }

    // --- scores that wait, and their save ----------------------------------------------------

    // A new score of this game, kept until the file has it: with an empty name it waits for the
    // player's (NameWaiting). Nothing is written yet (Save). Returns the rank it is shown at, 0
    // when the points do not beat the shown table's rank 20 (nothing is kept).
    std::uint8_t Enter(std::uint16_t points, const std::string& nameCp1250 = {});
    // The name of the score that waits for one; nothing is written yet (Save).
    void NameWaiting(const std::string& nameCp1250);
    // Gives every score still waiting for a name this one (the session ends).
    void NameEveryWaiting(const std::string& nameCp1250);
    // Scores the file does not hold as it should yet.
    const std::vector<PendingScore>& Pending() const { return pending_; }
    bool HasPending() const { return !pending_.empty(); }
    // A score waits for its name.
    bool WaitsForName() const;
    // Forgets every score that waits (the player chose to leave without them), taking those a
    // failed save wrote to the waiting file out of it too, so that no start enters them.
    void DropPending();
    // Forgets every score that waits, leaving the waiting file as it is (they wait there now).
    void ForgetPending() {
        pending_.clear();
        uncertain_.reset();
    }

    // One save of the scores that wait, split so that its file work can run on another thread:
    // PrepareSave and ApplySave on the owner's thread, RunSave anywhere.
    struct SaveJob {
        std::string Path;
        // The file of scores that wait for the table (Tabela.cekanje), merged in after a save
        // that succeeded; empty: none.
        std::string WaitingPath;
        // Its folder, made below its base when missing before a failed save writes the file.
        std::string WaitingFolder, WaitingFolderBase;
        std::vector<PendingScore> Pending;
        std::optional<UncertainWrite> Uncertain;
    };
    struct SaveResult {
        bool Saved = false;
        // The wait for the lock was left (UpdateControl::Leave): nothing changed.
        bool Left = false;
        // Why it failed: "<file>: <reason>", and the system's errno (0 for a refusal of ours).
        std::string Error;
        int ErrorCode = 0;
        // The table was read (and, when Saved, is what the file holds now).
        bool TableRead = false;
        ScoreTable Table{};
        // The job's scores as the save left them (InFile, Done, Rank).
        std::vector<PendingScore> Pending;
        // Not saved, but the file may hold what this save wrote.
        std::optional<UncertainWrite> Uncertain;
    };
    SaveJob PrepareSave() const {
        return {path_, waitingPath_, waitingFolder_, waitingFolderBase_, pending_, uncertain_};
    }
    // The file of scores that wait for the table, merged in after each save that succeeds and
    // written at once by each save that fails; its folder is made below `base` when missing.
    void SetWaitingPath(std::string path, std::string folder = {}, std::string base = {}) {
        waitingPath_ = std::move(path);
        waitingFolder_ = std::move(folder);
        waitingFolderBase_ = std::move(base);
    }
    // Under the file's lock: finds each score by its whole mark under an empty name in the table
    // the file holds now and names it; a score not there (never saved, or the file was deleted or
    // rewritten) is put in at the rank its points take in that table, below the rows of equal
    // points, so that an earlier equal score stays above. A score the table no longer takes
    // (better scores of other games fill it) is done. When the file holds, byte for byte, the
    // table of the job's uncertain write, the scores that write named are done. Scores a failed
    // save wrote to the waiting file are taken out of it under its lock, held after the table's
    // (ClaimWaitingRows); one gone from it was merged by another game, and is not put in twice.
    // Then saves, and merges the job's waiting file into the table (MergeWaitingRows); a merge
    // that fails leaves its rows waiting for the next save or start. A save that fails writes
    // the scores the table does not hold as it should to the waiting file at once (OnDisk), the
    // ones waiting for a name with an empty one. Touches nothing but the files.
    static SaveResult RunSave(const SaveJob& job, UpdateControl* control = nullptr);
    // Takes a save's result into the table and the scores that wait; scores entered or named
    // since PrepareSave are kept.
    void ApplySave(const SaveResult& result);
    // All three at once, on this thread. Returns the result (Saved false: Error says why).
    SaveResult Save(UpdateControl* control = nullptr);

    // --- the one-step changes of a game that waits for nothing (tools, other games in tests) ---

    // Enters a row and saves at once: the rank it took, 0 when it does not enter. On failure the
    // row does not wait, and a FileError is thrown: "Rezultat nije sačuvan: ", file and reason.
    std::uint8_t Insert(const std::string& nameCp1250, std::uint16_t points);
    // Names the row the last Insert made, found again by its mark wherever other games moved
    // it, and saves at once; on failure nothing waits, and a FileError is thrown: "Ime nije
    // sačuvano u tabeli: ", file and reason.
    void Name(const std::string& nameCp1250);

private:
    std::string path_;
    std::string waitingPath_, waitingFolder_, waitingFolderBase_;
    ScoreTable table_;
    std::vector<PendingScore> pending_;
    std::optional<UncertainWrite> uncertain_;
    // The score named last, as named, to show where it stands; Points 0: none.
    PendingScore lastNamed_{};
};

// What the player is told when a save failed: what was not kept, the file and the reason.
inline constexpr const char* ScoreNotSavedText = "Rezultat nije sačuvan: ";
inline constexpr const char* NameNotSavedText = "Ime nije sačuvano u tabeli: ";
// Which of the two: a score not in the file at all, or only a name.
std::string NotSavedText(const ScoreKeeping::SaveResult& result);

} // namespace trivel
