// The locked read-change-save of the score table file.
#include "ScoreTableUpdate.h"

#include "FileError.h"

#include <cstring>

namespace trivel {

namespace {

// The refusal of a file that does not hold 20 whole rows. Whatever is in it may still be
// somebody's scores: never written over.
constexpr const char* DamagedReason =
    "datoteka je oštećena (nije 20 redova od po 14 bajtova); nije menjana";

const LockedFileKind& ScoreFileKind() {
    static const LockedFileKind kind = [] {
        LockedFileKind made;
        // Deleted while the game ran: made anew as at the start, then changed under the lock.
        made.OpenOrCreate = [](const std::string& path) {
            return std::move(OpenOrCreateScoreFile(path).File);
        };
        // 20 whole rows and less than a row more, as at the start.
        made.MaxBytes = sizeof(ScoreTable) + sizeof(TScoreEntry) - 1;
        made.TooLarge = DamagedReason;
        made.LockRefusalEnd = "; nije menjana";
        made.ReplacedEnd = "; tabela nije menjana";
        return made;
    }();
    return kind;
}

} // namespace

ScoreTable UpdateScoreTable(const std::string& path,
                            const std::function<bool(ScoreTable& table)>& change,
                            UpdateControl* control) {
    UpdateControl ownControl;
    ScoreTable table{};
    LockedUpdate(
        path, ScoreFileKind(),
        [&](std::string& bytes) {
            if (bytes.size() / sizeof(TScoreEntry) != ScoreRows) {
                throw FileError::Named(path, DamagedReason);
            }
            std::memcpy(table.data(), bytes.data(), sizeof(ScoreTable));
            if (!change(table)) {
                return false;
            }
            bytes.assign(reinterpret_cast<const char*>(table.data()), sizeof(ScoreTable));
            return true;
        },
        control != nullptr ? *control : ownControl);
    return table;
}

} // namespace trivel
