// The odd things a data file's name can stand for, made in a test's own folder, and a way to run
// one file-layer call as the unprivileged user nobody.
#pragma once

#include "TestSupport.h"

#include <string>
#include <sys/types.h>
#include <vector>

namespace trivel::test {

// Each makes `path` and returns false when this machine does not allow it (the test then skips
// that case). None of them touches anything outside the test's folder.
bool MakeFifo(const std::string& path);
bool MakeSocket(const std::string& path);
// A character device with the numbers of the null device: reading gives nothing, writing
// swallows, so a fault in the code under test cannot harm the machine.
bool MakeCharDevice(const std::string& path);

// The type and rights of what is at `path` (not following a symlink), st_mode as lstat gives it.
mode_t ModeOf(const std::string& path);
uid_t OwnerOf(const std::string& path);

struct ProbeRun {
    int Code = -1;      // the probe's exit code; 128 + signal when killed
    std::string Output; // its standard output and error
};

// Runs files-probe with `args`. When the tests run as root the probe runs as nobody
// (setpriv), because root ignores the file modes these cases are about.
ProbeRun RunProbeUnprivileged(const std::vector<std::string>& args);

// True when RunProbeUnprivileged really drops to another user, so set-ups may hand files to
// nobody and to root.
bool CanRunAsNobody();

inline constexpr uid_t NobodyId = 65534;

} // namespace trivel::test
