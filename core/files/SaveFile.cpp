// The save of a data file: atomic replace, written through symlinks, in place when it must be.
#include "SaveFile.h"

#include "DataFile.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <optional>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

namespace trivel {

namespace {

// As many links as the system itself follows before it gives up with ELOOP.
constexpr int MaxLinkHops = 40;

SaveHook& Hook() {
    static SaveHook hook;
    return hook;
}

int RunHook(SaveStep step, const std::string& file) {
    return Hook() ? Hook()(step, file) : 0;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string ReadLink(const std::string& link, const std::string& path) {
    std::vector<char> buffer(256);
    for (;;) {
        const ssize_t length = ::readlink(link.c_str(), buffer.data(), buffer.size());
        if (length < 0) {
            throw FileError::FromErrno(path);
        }
        if (static_cast<std::size_t>(length) < buffer.size()) {
            return std::string(buffer.data(), static_cast<std::size_t>(length));
        }
        buffer.resize(buffer.size() * 2);
    }
}

// The file that `path` names once symlinks in its last part are followed; it may not exist yet
// (a link to a file still to be made). Folders on the way are left to the system.
std::string FollowLinks(const std::string& path) {
    std::string current = path;
    for (int hop = 0; hop <= MaxLinkHops; ++hop) {
        struct stat info {};
        if (::lstat(current.c_str(), &info) != 0) {
            if (errno == ENOENT) {
                return current;
            }
            throw FileError::FromErrno(path);
        }
        if (!S_ISLNK(info.st_mode)) {
            return current;
        }
        const std::string target = ReadLink(current, path);
        current =
            !target.empty() && target.front() == '/' ? target : FolderOf(current) + "/" + target;
    }
    throw FileError::FromErrno(path, ELOOP);
}

int SyncFolder(const std::string& folder) {
    const UniqueFd dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.IsOpen()) {
        return errno;
    }
    return ::fsync(dir.Get()) == 0 ? 0 : errno;
}

int SyncFile(int fd) {
    while (::fsync(fd) != 0) {
        if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

// The fallback when a new file cannot be put beside the old one (see SaveDataFile). Writing over
// the file is not atomic -- a crash in the middle leaves old and new bytes mixed -- but it is the
// only way the save can happen at all: refusing would lose every save from then on, while the
// user has given us the right to write the file itself. The bytes go first and the truncation
// after, so a file that keeps its length (the score table always does) never passes through a
// short state that the next start would refuse.
void WriteInPlace(const std::string& path, const std::string& target, std::string_view bytes) {
    UniqueFd out(::open(target.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!out.IsOpen()) {
        throw FileError::FromErrno(path);
    }
    // The file may have been swapped for a FIFO since it was looked at.
    RequireRegularFile(out.Get(), path);
    WriteAt(out.Get(), 0, bytes.data(), bytes.size(), path);
    if (const int err = RunHook(SaveStep::InPlaceWritten, target); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    if (::ftruncate(out.Get(), static_cast<off_t>(bytes.size())) != 0) {
        throw FileError::FromErrno(path);
    }
    if (const int err = SyncFile(out.Get()); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    if (const int err = out.Close(); err != 0) {
        throw FileError::FromErrno(path, err);
    }
}

// Eight hex digits, so every temporary name of one file has the same length.
std::string Hex8(std::uint32_t value) {
    char text[9];
    std::snprintf(text, sizeof text, "%08x", static_cast<unsigned>(value));
    return text;
}

// ".trivel-" and eight hex digits of the file's name, then "-". FNV-1a: names that differ get
// different temporary files in one folder, so two data files saved side by side never mistake
// each other's for their own.
std::string TempNamePrefix(std::string_view fileName) {
    std::uint32_t hash = 2166136261u;
    for (const char c : fileName) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    return ".trivel-" + Hex8(hash) + "-";
}

// The fixed temporary name of earlier versions, one per file. Such a file is never a save of
// this version's in progress; one left by a crash is removed like a dead save's.
std::string OldTempName(std::string_view fileName) {
    std::string prefix = TempNamePrefix(fileName);
    prefix.back() = '.';
    return prefix + "tmp";
}

std::uint32_t UniqueNumber() {
    std::uint32_t value = 0;
    if (::getrandom(&value, sizeof value, GRND_NONBLOCK) == sizeof value) {
        return value;
    }
    // No entropy yet (early boot): the clock and a counter still differ between tries.
    static std::atomic<std::uint32_t> counter{0};
    return static_cast<std::uint32_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
           (counter.fetch_add(1) * 2654435761u);
}

// The pid written into a temporary name by SaveTempName, or -1 when `name` is not one.
int PidOfTempName(const std::string& name, const std::string& prefix) {
    // prefix, 8 hex digits, "-", 8 hex digits, ".tmp"
    if (name.size() != prefix.size() + 8 + 1 + 8 + 4 ||
        name.compare(0, prefix.size(), prefix) != 0 || name[prefix.size() + 8] != '-' ||
        name.compare(name.size() - 4, 4, ".tmp") != 0) {
        return -1;
    }
    std::uint32_t pid = 0;
    for (std::size_t i = prefix.size(); i < prefix.size() + 8; ++i) {
        const char c = name[i];
        const int digit = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
        if (digit < 0) {
            return -1;
        }
        pid = pid * 16 + static_cast<std::uint32_t>(digit);
    }
    return pid > 0 && pid <= static_cast<std::uint32_t>(INT32_MAX) ? static_cast<int>(pid) : -1;
}

bool ProcessAlive(int pid) {
    // EPERM: there is such a process, of another user.
    return ::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM;
}

// Removes `folder/name` when no live save holds it: nobody holds its lock and, for a name of
// this version, its process is gone. The lock alone is not enough: a save takes it a moment
// after creating the file. The pid alone is not either: a pid is reused, and another pid
// namespace may share the folder. A file that is still somebody's is left for a later save.
void RemoveIfDeadSave(const std::string& folder, const std::string& name, int pid) {
    const std::string path = folder + "/" + name;
    const UniqueFd temp(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY));
    if (!temp.IsOpen() || ::flock(temp.Get(), LOCK_EX | LOCK_NB) != 0) {
        return;
    }
    if (pid > 0 && ProcessAlive(pid)) {
        return;
    }
    // Only the file that was locked: not a new one that took the name meanwhile.
    struct stat locked {};
    struct stat named {};
    if (::fstat(temp.Get(), &locked) == 0 && ::lstat(path.c_str(), &named) == 0 &&
        S_ISREG(named.st_mode) && locked.st_dev == named.st_dev && locked.st_ino == named.st_ino) {
        ::unlink(path.c_str());
    }
}

// Removes the temporary files of `fileName` that killed saves left in `folder`.
void RemoveDeadSavesTemps(const std::string& folder, std::string_view fileName) {
    const std::string prefix = TempNamePrefix(fileName);
    const std::string oldName = OldTempName(fileName);
    DIR* dir = ::opendir(folder.c_str());
    if (dir == nullptr) {
        return;
    }
    std::vector<std::pair<std::string, int>> found;
    while (const dirent* entry = ::readdir(dir)) {
        const std::string name = entry->d_name;
        if (name == oldName) {
            found.emplace_back(name, 0);
        } else if (const int pid = PidOfTempName(name, prefix); pid > 0) {
            found.emplace_back(name, pid);
        }
    }
    ::closedir(dir);
    for (const auto& [name, pid] : found) {
        RemoveIfDeadSave(folder, name, pid);
    }
}

// This save's own temporary file beside the file it replaces: created with O_EXCL under a name no
// other save uses, and locked, so that no other save takes it for a dead save's. It is removed on
// every way out unless RenameOver has given it the file's name.
class OwnTempFile {
public:
    // Creates it in `folder` for the file named `fileName`; a name that is taken (another save's,
    // or a left-over) is never opened, a new one is tried. IsOpen() tells whether it was made,
    // CreateError() why not.
    OwnTempFile(const std::string& folder, const std::string& fileName) {
        for (int attempt = 0;; ++attempt) {
            path_ =
                folder + "/" + SaveTempName(fileName, static_cast<int>(::getpid()), UniqueNumber());
            out_ = UniqueFd(
                ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
            if (out_.IsOpen()) {
                // A file system without locks still saves; its dead temporaries are then kept.
                ::flock(out_.Get(), LOCK_EX | LOCK_NB);
                return;
            }
            createError_ = errno;
            if (createError_ != EEXIST || attempt == 100) {
                path_.clear();
                return;
            }
        }
    }
    OwnTempFile(const OwnTempFile&) = delete;
    OwnTempFile& operator=(const OwnTempFile&) = delete;
    ~OwnTempFile() {
        if (!path_.empty()) {
            // Removed while still locked, so no other save looks at it half gone.
            ::unlink(path_.c_str());
        }
    }

    bool IsOpen() const { return out_.IsOpen(); }
    int CreateError() const { return createError_; }
    int Fd() const { return out_.Get(); }
    const std::string& Path() const { return path_; }

    // Closes the written file, checking the close (a failed write may only show there), and
    // renames it over `target`; from then on it is the file and no longer removed. Keeps the lock
    // from the close to the rename. Returns 0 or the errno of the step that failed.
    int RenameOver(const std::string& target) {
        lockHold_ = UniqueFd(::fcntl(out_.Get(), F_DUPFD_CLOEXEC, 0));
        if (const int err = out_.Close(); err != 0) {
            return err;
        }
        if (::rename(path_.c_str(), target.c_str()) != 0) {
            return errno;
        }
        path_.clear();
        lockHold_.Close();
        return 0;
    }

private:
    std::string path_; // empty once renamed, or when it was never made
    UniqueFd out_;
    UniqueFd lockHold_; // the lock from the checked close to the rename (or the removal)
    int createError_ = 0;
};

// Gives the new file the old one's owner and rights. False when only root could (the user may
// write a file of someone else, through its group, but not make one for them). Throws FileError.
bool KeepOwnerAndMode(int fd, const struct stat& old, const std::string& path) {
    struct stat made {};
    if (::fstat(fd, &made) != 0) {
        throw FileError::FromErrno(path);
    }
    if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
        ::fchown(fd, old.st_uid, old.st_gid) != 0) {
        return false;
    }
    // After fchown, which clears the set-user-ID bits.
    if (::fchmod(fd, old.st_mode & 07777) != 0) {
        throw FileError::FromErrno(path);
    }
    return true;
}

// What is at `target` now, or nothing when nothing is; refuses what a save may not replace: a
// FIFO, a device, a folder, and a write-protected file. Throws FileError naming `path`.
std::optional<struct stat> FileToReplace(const std::string& path, const std::string& target) {
    struct stat old {};
    if (::lstat(target.c_str(), &old) != 0) {
        const int err = errno;
        if (err == ENOENT) {
            return std::nullopt;
        }
        throw FileError::FromErrno(path, err);
    }
    if (const std::string reason = NotRegularReason(old.st_mode); !reason.empty()) {
        throw FileError::Named(path, reason + "; nije zamenjena");
    }
    // Root may write anything, so the mode bits decide for everybody; for anyone else the
    // system's own test also catches a file of another owner.
    const bool noWriteBits = (old.st_mode & 0222) == 0;
    bool deniedByAccess = false;
    if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
        deniedByAccess = errno == EACCES;
    }
    if (noWriteBits || deniedByAccess) {
        throw FileError::Named(path, "datoteka je zaštićena od pisanja; nije menjana");
    }
    return old;
}

// How the atomic save ended when it did not throw.
enum class RenameSave {
    Done,           // the new file has the name
    InPlaceInstead, // a new file cannot be put there: the caller writes the old one in place
};

// The atomic save: the bytes into this save's own temporary file, flushed, given the old file's
// owner and rights, renamed over `target`, and the folder flushed. Throws FileError naming
// `path`; the temporary file is gone on every way out but the rename.
RenameSave SaveByRename(const std::string& path, const std::string& target,
                        const std::optional<struct stat>& old, std::string_view bytes) {
    const std::string folder = FolderOf(target);
    RemoveDeadSavesTemps(folder, NameOf(target));
    OwnTempFile temp(folder, NameOf(target));
    if (!temp.IsOpen()) {
        const int err = temp.CreateError();
        if (old && (err == EACCES || err == EPERM)) {
            return RenameSave::InPlaceInstead;
        }
        throw FileError::FromErrno(path, err);
    }
    if (old && !KeepOwnerAndMode(temp.Fd(), *old, path)) {
        return RenameSave::InPlaceInstead;
    }
    if (const int err = RunHook(SaveStep::TempCreated, temp.Path()); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    WriteAll(temp.Fd(), bytes.data(), bytes.size(), path);
    if (const int err = SyncFile(temp.Fd()); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    if (const int err = RunHook(SaveStep::TempWritten, temp.Path()); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    if (const int err = temp.RenameOver(target); err != 0) {
        throw FileError::FromErrno(path, err);
    }
    // The new file has its name, so the save has happened: memory and file now agree. A flush of
    // the folder that fails only means the rename may not yet be on disk if the power goes now;
    // reporting the save as failed would make the caller take back what the file already holds.
    // So the folder's flush is made and its result (and the test hook's) deliberately dropped.
    SyncFolder(folder);
    RunHook(SaveStep::FolderSync, target);
    return RenameSave::Done;
}

} // namespace

std::string SaveTempName(std::string_view fileName, int pid, std::uint32_t unique) {
    return TempNamePrefix(fileName) + Hex8(static_cast<std::uint32_t>(pid)) + "-" + Hex8(unique) +
           ".tmp";
}

std::string SaveTempPathBeside(const std::string& path) {
    return FolderOf(path) + "/" +
           SaveTempName(NameOf(path), static_cast<int>(::getpid()), UniqueNumber());
}

void SaveDataFile(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);
    const std::optional<struct stat> old = FileToReplace(path, target);
    // More than one name: a rename would leave the other names with the old bytes.
    const bool manyNames = old && old->st_nlink > 1;
    if (manyNames || SaveByRename(path, target, old, bytes) == RenameSave::InPlaceInstead) {
        WriteInPlace(path, target, bytes);
    }
}

SaveHook SetSaveHookForTests(SaveHook hook) {
    SaveHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

} // namespace trivel
