// Entering and naming scores in the table the file holds, under its lock, and keeping those the
// file cannot take yet.
#include "ScoreKeeping.h"

#include "DataFile.h"
#include "DataFolders.h"
#include "FileError.h"

#include <algorithm>
#include <cstring>
#include <ctime>

namespace trivel {

namespace {

// A row holds the score when it has its points and its whole mark under an empty name. A named
// row is never taken for the score's own: once named, the score no longer waits (or the save knows
// what it wrote, UncertainWrite), and a name may leave as little of the mark as the filler, which
// other games' rows of the same name and points share one time in 256.
bool Holds(const TScoreEntry& row, const PendingScore& score) {
    return row.Points() == score.Points && row.NameLength == 0 && RowMarkOf(row) == score.Mark;
}

// The row of the table that holds this score, -1 for none.
int RowOf(const ScoreTable& table, const PendingScore& score) {
    for (std::size_t at = 0; at < table.size(); ++at) {
        if (Holds(table[at], score)) {
            return static_cast<int>(at);
        }
    }
    return -1;
}

// Only to light the row named last once the file holds it: its points, its name and the part of
// its mark the name leaves. Rows of the same name and points that look alike may be lit in its
// place, which changes nothing shown but which of equal rows is lit.
bool LooksLike(const TScoreEntry& row, const PendingScore& score) {
    if (row.Points() != score.Points || EntryNameCp1250(row) != score.NameCp1250) {
        return false;
    }
    const std::size_t covered = std::min<std::size_t>(row.NameLength, NameCapacity);
    const RowMark mark = RowMarkOf(row);
    for (std::size_t i = 0; i < mark.Bytes.size(); ++i) {
        const bool underName = i + 1 < mark.Bytes.size() && RowMarkNameOffset + i < covered;
        if (!underName && mark.Bytes[i] != score.Mark.Bytes[i]) {
            return false;
        }
    }
    return true;
}

bool SameTable(const ScoreTable& a, const ScoreTable& b) {
    return std::memcmp(a.data(), b.data(), sizeof(ScoreTable)) == 0;
}

// The rows of the shown table that are this game's scores that wait, by rank - 1.
using WaitingOwners = std::array<const PendingScore*, ScoreRows>;

// Puts a row in at `rank` of a table and its flags alike.
void InsertShown(TableWithWaitingRows& shown, WaitingOwners& owners, const PendingScore& score,
                 std::uint8_t rank) {
    InsertScore(shown.Table, score.Named ? score.NameCp1250 : std::string(), score.Points, rank);
    const std::size_t at = rank - 1u;
    std::copy_backward(shown.Pending.begin() + static_cast<std::ptrdiff_t>(at),
                       shown.Pending.end() - 1, shown.Pending.end());
    std::copy_backward(owners.begin() + static_cast<std::ptrdiff_t>(at), owners.end() - 1,
                       owners.end());
    shown.Pending[at] = true;
    owners[at] = &score;
}

std::uint8_t RankOwnedBy(const WaitingOwners& owners, const RowMark& mark) {
    for (std::size_t at = 0; at < owners.size(); ++at) {
        if (owners[at] != nullptr && owners[at]->Mark == mark) {
            return static_cast<std::uint8_t>(at + 1);
        }
    }
    return 0;
}

// A row put in at `rank` moves the rows of the scores already placed from there down one place.
void MovedDownBy(std::vector<PendingScore>& placed, std::size_t count, std::uint8_t rank) {
    for (std::size_t i = 0; i < count; ++i) {
        std::uint8_t& at = placed[i].Rank;
        if (at >= rank) {
            at = at == ScoreRows ? 0 : static_cast<std::uint8_t>(at + 1);
        }
    }
}

// A save failed: the scores the table does not hold as it should go to the waiting file now,
// so that a crash or a kill before the next save loses none. A row that waits for its name goes
// with an empty one, so that the table holding it is never given a name the player did not type.
// Best effort: when the file cannot take them either they wait in the game alone, as before.
void KeepOnDisk(const ScoreKeeping::SaveJob& job, std::vector<PendingScore>& scores,
                std::chrono::milliseconds wait) {
    if (job.WaitingPath.empty()) {
        return;
    }
    std::vector<WaitingRow> rows;
    for (const PendingScore& score : scores) {
        if (!score.InFile || score.Named) {
            rows.push_back(MakeWaitingRow(score.Named ? score.NameCp1250 : std::string(),
                                          score.Points, score.Mark, score.EarnedAt,
                                          score.EqualAbove));
        }
    }
    if (rows.empty()) {
        return;
    }
    try {
        if (!job.WaitingFolderBase.empty()) {
            MakePlayerFolder(job.WaitingFolder, job.WaitingFolderBase);
        }
        LockControl control{wait};
        AddWaitingRows(job.WaitingPath, rows, control);
    } catch (const FileError&) {
        return;
    }
    for (PendingScore& score : scores) {
        if (!score.InFile || score.Named) {
            score.OnDisk = true;
        }
    }
}

} // namespace

void ScoreKeeping::DropPending() {
    std::vector<RowMark> onDisk;
    for (const PendingScore& score : pending_) {
        if (score.OnDisk) {
            onDisk.push_back(score.Mark);
        }
    }
    ForgetPending();
    if (onDisk.empty() || waitingPath_.empty()) {
        return;
    }
    try {
        LockControl control{ExitLockWait};
        RemoveWaitingRows(waitingPath_, onDisk, control);
    } catch (const FileError&) {
        // They enter at the next start after all: better than lost.
    }
}

const ScoreTable& ScoreKeeping::Reread() {
    try {
        const UniqueFd file = OpenDataFile(path_);
        ReadScoreRows(file.Get(), path_, table_);
    } catch (const FileError&) {
        // Only shown: the last table read is still a true one.
    }
    return table_;
}

TableWithWaitingRows ScoreKeeping::WithWaitingRows() const {
    TableWithWaitingRows shown;
    shown.Table = table_;
    WaitingOwners owners{};
    const PendingScore* waiting = nullptr;
    for (const PendingScore& score : pending_) {
        if (!score.Named) {
            waiting = &score;
        }
        const int at = RowOf(shown.Table, score);
        if (at >= 0) {
            owners[static_cast<std::size_t>(at)] = &score;
            // In the file; a name decided but not saved yet is shown, as not saved.
            if (score.Named) {
                shown.Table[static_cast<std::size_t>(at)].SetName(score.NameCp1250);
                shown.Pending[static_cast<std::size_t>(at)] = true;
            }
            continue;
        }
        const std::uint8_t rank = RankOfScore(shown.Table, score.Points);
        if (rank != 0) {
            InsertShown(shown, owners, score, rank);
            SetRowMark(shown.Table[rank - 1u], score.Mark);
            if (score.Named) {
                shown.Table[rank - 1u].SetName(score.NameCp1250);
            }
        }
    }
    if (waiting != nullptr) {
        shown.WaitingRank = RankOwnedBy(owners, waiting->Mark);
    }
    if (lastNamed_.Points != 0) {
        shown.NamedRank = RankOwnedBy(owners, lastNamed_.Mark);
        // Still waiting: shown where it waits, or not at all.
        const bool waits =
            std::any_of(pending_.begin(), pending_.end(),
                        [&](const PendingScore& score) { return score.Mark == lastNamed_.Mark; });
        const std::uint8_t saved = waits ? 0 : lastNamed_.Rank;
        if (shown.NamedRank == 0 && saved != 0 && LooksLike(shown.Table[saved - 1u], lastNamed_)) {
            // Where the save that named it wrote it, unless other games moved it since.
            shown.NamedRank = saved;
        }
        for (std::size_t at = 0; !waits && shown.NamedRank == 0 && at < shown.Table.size(); ++at) {
            if (owners[at] == nullptr && LooksLike(shown.Table[at], lastNamed_)) {
                shown.NamedRank = static_cast<std::uint8_t>(at + 1);
            }
        }
    }
    return shown;
}

std::uint8_t ScoreKeeping::Enter(std::uint16_t points, const std::string& nameCp1250) {
    const ScoreTable shown = WithWaitingRows().Table;
    const std::uint8_t rank = RankOfScore(shown, points);
    if (rank == 0) {
        return 0;
    }
    PendingScore score;
    score.EqualAbove = static_cast<std::uint8_t>(
        std::count_if(shown.begin(), shown.end(),
                      [&](const TScoreEntry& row) { return row.Points() == points; }));
    score.Points = points;
    score.Mark = NewRowMark();
    score.Named = !nameCp1250.empty();
    score.NameCp1250 = nameCp1250;
    score.EarnedAt = static_cast<std::int64_t>(std::time(nullptr));
    pending_.push_back(score);
    return rank;
}

void ScoreKeeping::NameWaiting(const std::string& nameCp1250) {
    // The newest score waiting is the one whose window takes the name.
    for (auto score = pending_.rbegin(); score != pending_.rend(); ++score) {
        if (!score->Named) {
            score->Named = true;
            score->NameCp1250 = nameCp1250.substr(0, NameCapacity);
            lastNamed_ = *score;
            return;
        }
    }
}

void ScoreKeeping::NameEveryWaiting(const std::string& nameCp1250) {
    while (WaitsForName()) {
        NameWaiting(nameCp1250);
    }
}

bool ScoreKeeping::WaitsForName() const {
    return std::any_of(pending_.begin(), pending_.end(),
                       [](const PendingScore& score) { return !score.Named; });
}

ScoreKeeping::SaveResult ScoreKeeping::RunSave(const SaveJob& job, UpdateControl* control) {
    SaveResult result;
    result.Pending = job.Pending;
    if (job.Pending.empty()) {
        result.Saved = true;
        return result;
    }
    std::optional<UncertainWrite> written;
    // Scores a failed save wrote to the waiting file, claimed back from it under its lock.
    std::vector<RowMark> onDisk;
    for (const PendingScore& score : job.Pending) {
        if (score.OnDisk) {
            onDisk.push_back(score.Mark);
        }
    }
    const bool claim = !job.WaitingPath.empty() && !onDisk.empty();
    const std::chrono::milliseconds shortWait =
        control != nullptr ? std::min(control->LockWait, ExitLockWait) : ExitLockWait;
    try {
        std::vector<PendingScore> after;
        // `mergedElsewhere`: by the job's scores, those another game merged from the waiting
        // file since this game wrote them there.
        const auto place = [&](ScoreTable& table, const std::vector<bool>& mergedElsewhere) {
            after = job.Pending;
            // The file is, byte for byte, what an earlier save that failed wrote: its bytes
            // did go in, and the rows it named are there, their marks covered.
            const bool earlierWriteIn =
                job.Uncertain.has_value() && SameTable(table, job.Uncertain->Table);
            bool changed = false;
            for (std::size_t i = 0; i < after.size(); ++i) {
                PendingScore& score = after[i];
                score.Rank = 0;
                if (earlierWriteIn && score.Named) {
                    const auto& before = job.Uncertain->Pending;
                    const auto there =
                        std::find_if(before.begin(), before.end(), [&](const PendingScore& s) {
                            return s.Mark == score.Mark && s.Named && s.InFile && s.Done;
                        });
                    if (there != before.end()) {
                        score.InFile = true;
                        score.Done = true;
                        score.Rank = there->Rank;
                        continue;
                    }
                }
                int at = RowOf(table, score);
                if (at < 0 && !mergedElsewhere.empty() && mergedElsewhere[i]) {
                    // In the table by the other game's merge (or the table no longer
                    // takes it): never put in twice.
                    score.InFile = true;
                    score.Done = true;
                    continue;
                }
                if (at < 0) {
                    // Never saved, or gone with a deleted or rewritten file: put in as new.
                    const std::uint8_t rank = RankOfScore(table, score.Points);
                    if (rank == 0) {
                        // Better scores of other games fill the table.
                        score.InFile = false;
                        score.Done = true;
                        continue;
                    }
                    InsertScore(table, std::string(), score.Points, rank);
                    SetRowMark(table[rank - 1u], score.Mark);
                    MovedDownBy(after, i, rank);
                    at = rank - 1;
                    changed = true;
                }
                score.InFile = true;
                score.Rank = static_cast<std::uint8_t>(at + 1);
                if (score.Named) {
                    table[static_cast<std::size_t>(at)].SetName(score.NameCp1250);
                    score.Done = true;
                    changed = true;
                }
            }
            if (changed) {
                written = UncertainWrite{table, after};
            }
            return changed;
        };
        result.Table = UpdateScoreTable(
            job.Path,
            [&](ScoreTable& table) {
                result.TableRead = true;
                result.Table = table;
                if (!claim) {
                    return place(table, {});
                }
                LockControl claiming{shortWait};
                ClaimWaitingRows(
                    job.WaitingPath, onDisk,
                    [&](const std::vector<bool>& held) {
                        std::vector<bool> merged;
                        std::size_t k = 0;
                        for (const PendingScore& score : job.Pending) {
                            merged.push_back(score.OnDisk && !held[k]);
                            k += score.OnDisk ? 1 : 0;
                        }
                        if (place(table, merged)) {
                            SaveScoreTable(job.Path, table);
                        }
                    },
                    claiming);
                // Saved above, under the waiting file's lock.
                return false;
            },
            control);
        result.Saved = true;
        for (PendingScore& score : after) {
            score.OnDisk = false;
        }
        result.Pending = std::move(after);
    } catch (const FileError& error) {
        result.Left = error.Code() == ECANCELED && control != nullptr && control->Leave;
        // In Serbian: the lock's reasons are the program's own words, the rest the system's
        // error put in Serbian.
        const bool lock = error.Code() == ECANCELED || error.Code() == EWOULDBLOCK;
        result.Error = error.Path().empty()
                           ? std::string(error.what())
                           : error.Path() + ": " + (lock ? error.Reason() : SerbianReason(error));
        result.ErrorCode = error.Code();
        result.Pending = job.Pending;
        // Failed while saving the changed table: its bytes may be in the file.
        result.Uncertain = std::move(written);
        KeepOnDisk(job, result.Pending, shortWait);
        return result;
    }
    if (!job.WaitingPath.empty()) {
        try {
            LockControl merging{control != nullptr ? std::min(control->LockWait, ExitLockWait)
                                                   : ExitLockWait};
            const WaitingRowsMerge merged = MergeWaitingRows(job.Path, job.WaitingPath, merging);
            if (merged.Entered + merged.Dropped > 0) {
                result.Table = merged.Table;
            }
        } catch (const FileError&) {
            // The rows wait on in their file, for the next save or start: this save succeeded.
        }
    }
    return result;
}

void ScoreKeeping::ApplySave(const SaveResult& result) {
    if (result.TableRead) {
        // Failed or not, this is what the file holds now.
        table_ = result.Table;
    }
    if (result.Uncertain) {
        uncertain_ = result.Uncertain;
    } else if (result.Saved) {
        // The file was read under the lock and every score found or put in again.
        uncertain_.reset();
    }
    if (!result.Saved) {
        for (const PendingScore& kept : result.Pending) {
            const auto current =
                std::find_if(pending_.begin(), pending_.end(),
                             [&](const PendingScore& score) { return score.Mark == kept.Mark; });
            if (current != pending_.end() && kept.OnDisk) {
                current->OnDisk = true;
            }
        }
        return;
    }
    for (const PendingScore& saved : result.Pending) {
        if (lastNamed_.Points != 0 && saved.Mark == lastNamed_.Mark && saved.Named) {
            lastNamed_.Rank = saved.Rank;
        }
        const auto current =
            std::find_if(pending_.begin(), pending_.end(),
                         [&](const PendingScore& score) { return score.Mark == saved.Mark; });
        if (current == pending_.end()) {
            continue;
        }
        // A name given while the save ran is still to be saved.
        if (saved.Done && (!saved.InFile || current->Named == saved.Named)) {
            pending_.erase(current);
        } else {
            current->InFile = saved.InFile;
            // Claimed back from the waiting file by this save.
            current->OnDisk = current->OnDisk && saved.OnDisk;
        }
    }
}

ScoreKeeping::SaveResult ScoreKeeping::Save(UpdateControl* control) {
    SaveResult result = RunSave(PrepareSave(), control);
    ApplySave(result);
    return result;
}

std::string NotSavedText(const ScoreKeeping::SaveResult& result) {
    const bool scoreMissing = std::any_of(result.Pending.begin(), result.Pending.end(),
                                          [](const PendingScore& score) { return !score.InFile; });
    return (scoreMissing ? ScoreNotSavedText : NameNotSavedText) + result.Error;
}

std::uint8_t ScoreKeeping::Insert(const std::string& nameCp1250, std::uint16_t points) {
    if (Enter(points, nameCp1250) == 0) {
        return 0;
    }
    const RowMark entered = pending_.back().Mark;
    const SaveResult result = Save();
    if (!result.Saved) {
        pending_.pop_back();
        throw FileError(ScoreNotSavedText + result.Error, result.ErrorCode);
    }
    const auto saved =
        std::find_if(result.Pending.begin(), result.Pending.end(),
                     [&](const PendingScore& score) { return score.Mark == entered; });
    return saved == result.Pending.end() ? 0 : saved->Rank;
}

void ScoreKeeping::Name(const std::string& nameCp1250) {
    if (!WaitsForName()) {
        return;
    }
    NameWaiting(nameCp1250);
    const SaveResult result = Save();
    if (!result.Saved) {
        pending_.clear();
        throw FileError(NameNotSavedText + result.Error, result.ErrorCode);
    }
}

} // namespace trivel
