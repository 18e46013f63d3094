// The save of a data file: atomic replace, written through symlinks, in place when it must be.
#include "SaveFile.h"

#include "DataFile.h"

#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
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

} // namespace

std::string SaveTempName(std::string_view fileName) {
    // FNV-1a: names that differ get different temporary files in one folder, so two data files
    // saved side by side never share one.
    std::uint32_t hash = 2166136261u;
    for (const char c : fileName) {
        hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
    }
    char name[32];
    std::snprintf(name, sizeof name, ".trivel-%08x.tmp", static_cast<unsigned>(hash));
    return name;
}

void SaveDataFile(const std::string& path, std::string_view bytes) {
    const std::string target = FollowLinks(path);

    struct stat old {};
    bool exists = true;
    if (::lstat(target.c_str(), &old) != 0) {
        if (errno != ENOENT) {
            throw FileError::FromErrno(path);
        }
        exists = false;
    }
    if (exists) {
        if (const std::string reason = NotRegularReason(old.st_mode); !reason.empty()) {
            throw FileError(path + ": " + reason + "; nije zamenjena");
        }
        // Root may write anything, so the mode bits decide for everybody; for anyone else the
        // system's own test also catches a file of another owner.
        const bool noWriteBits = (old.st_mode & 0222) == 0;
        const bool deniedByAccess =
            ::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
        if (noWriteBits || deniedByAccess) {
            throw FileError(path + ": datoteka je zaštićena od pisanja; nije menjana");
        }
        // More than one name: a rename would leave the other names with the old bytes.
        if (old.st_nlink > 1) {
            WriteInPlace(path, target, bytes);
            return;
        }
    }

    const std::string folder = FolderOf(target);
    const std::string temp = folder + "/" + SaveTempName(NameOf(target));
    // Left over by a save that was killed; no save is using it now.
    ::unlink(temp.c_str());
    UniqueFd out(::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!out.IsOpen()) {
        const int err = errno;
        if (exists && (err == EACCES || err == EPERM)) {
            WriteInPlace(path, target, bytes);
            return;
        }
        throw FileError::FromErrno(path, err);
    }

    // From here on a failure removes the temporary file and leaves the old file as it was.
    auto removeTemp = [&] {
        out.Close();
        ::unlink(temp.c_str());
    };
    try {
        if (exists) {
            struct stat made {};
            if (::fstat(out.Get(), &made) != 0) {
                throw FileError::FromErrno(path);
            }
            if ((made.st_uid != old.st_uid || made.st_gid != old.st_gid) &&
                ::fchown(out.Get(), old.st_uid, old.st_gid) != 0) {
                // Only root may give a file away: the user may write a file of someone else
                // (through its group) but not make one for them, so the file is written in place.
                removeTemp();
                WriteInPlace(path, target, bytes);
                return;
            }
            // After fchown, which clears the set-user-ID bits.
            if (::fchmod(out.Get(), old.st_mode & 07777) != 0) {
                throw FileError::FromErrno(path);
            }
        }
        if (const int err = RunHook(SaveStep::TempCreated, temp); err != 0) {
            throw FileError::FromErrno(path, err);
        }
        WriteAll(out.Get(), bytes.data(), bytes.size(), path);
        if (const int err = SyncFile(out.Get()); err != 0) {
            throw FileError::FromErrno(path, err);
        }
        if (const int err = RunHook(SaveStep::TempWritten, temp); err != 0) {
            throw FileError::FromErrno(path, err);
        }
        if (const int err = out.Close(); err != 0) {
            throw FileError::FromErrno(path, err);
        }
        if (::rename(temp.c_str(), target.c_str()) != 0) {
            throw FileError::FromErrno(path);
        }
    } catch (const FileError&) {
        removeTemp();
        throw;
    }

    // The new file has its name, so the save has happened: memory and file now agree. A flush of
    // the folder that fails only means the rename may not yet be on disk if the power goes now;
    // reporting the save as failed would make the caller take back what the file already holds.
    // So the folder's flush is made and its result (and the test hook's) deliberately dropped.
    SyncFolder(folder);
    RunHook(SaveStep::FolderSync, target);
}

SaveHook SetSaveHookForTests(SaveHook hook) {
    SaveHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

} // namespace trivel
