// The one save of the program's data files: the new bytes replace the old ones whole, and the
// file the user made stays the file it was (a symlink stays a link, rights and owner stay).
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace trivel {

// Replaces the contents of the data file at `path` with `bytes`, creating it when missing.
//
// The normal way is atomic: the bytes go to a temporary file of this save's own in the same
// folder, which is flushed to disk, given the old file's rights and owner, renamed over the
// file, and the folder is flushed. A crash at any moment leaves the old or the new file whole.
// Any number of processes may save one file at once: each save renames only its own temporary
// file, so the file is always one of the saves' bytes, whole. Temporary files that killed saves
// left are removed by later saves; a live save's never are (see SaveTempName).
//
// - A symlink is written through: the link stays and its target gets the new bytes (the
//   temporary file goes beside the target).
// - A FIFO, a device, a directory or anything else that is not a regular file is refused.
// - A write-protected file is refused with a message saying so.
// - When the folder cannot be written but the file can (or the owner cannot be kept, or the file
//   has more than one name), the file is written in place.
// - Once the new file has its name the save has succeeded: a failing flush of the folder after
//   that is not an error, so memory and file agree.
//
// Throws FileError naming `path`, with the system's text where the system refused; the file is
// then as it was.
void SaveDataFile(const std::string& path, std::string_view bytes);

// The temporary file's name for a file named `fileName`, made by the save of process `pid`:
// ".trivel-" and the hash of the name, the pid and `unique`, in hex, then ".tmp". Of fixed length,
// so that it fits beside any valid name. A save creates it with O_EXCL (a new `unique` when the
// name is taken) and holds an flock on it until its rename; a later save removes it only when
// nobody holds that lock and no process `pid` is alive, so a save in progress keeps its file.
std::string SaveTempName(std::string_view fileName, int pid, std::uint32_t unique);

// A path beside `path` under a temporary name of this process (SaveTempName), for a file that is
// staged there and then linked to `path`; one left behind is removed by a later save.
std::string SaveTempPathBeside(const std::string& path);

// Tests only: the steps of a save at which a hook runs. The hook may end the process (a crash at
// that step) or return an errno value that the step then fails with (0: go on).
enum class SaveStep {
    TempCreated,    // the temporary file exists, still empty
    TempWritten,    // the temporary file holds the bytes and is flushed; before the rename
    FolderSync,     // renamed; stands for the folder's flush
    InPlaceWritten, // the fallback: the bytes are written over the file, before the truncation
};
using SaveHook = std::function<int(SaveStep step, const std::string& file)>;
// Returns the previous hook.
SaveHook SetSaveHookForTests(SaveHook hook);

} // namespace trivel
