// Making FIFOs, sockets and device nodes in a test folder, and running the probe as nobody.
#include "FileSetups.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

namespace trivel::test {

namespace {

// The setpriv tool that drops the probe to nobody; CanRunAsNobody checks that it can be run.
constexpr const char* Setpriv = "/usr/bin/setpriv";

} // namespace

bool MakeFifo(const std::string& path) {
    return ::mkfifo(path.c_str(), 0666) == 0;
}

bool MakeSocket(const std::string& path) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Leaves room for the terminating NUL that the copy below includes, so a path of sizeof
    // sun_path bytes or more is refused.
    if (path.size() >= sizeof address.sun_path) {
        return false;
    }
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0) {
        return false;
    }
    // The socket file stays after the descriptor is closed: a name nobody listens on.
    const bool made = ::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return made;
}

bool MakeCharDevice(const std::string& path) {
    return ::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0;
}

mode_t ModeOf(const std::string& path) {
    struct stat info {};
    // Zero matches no file type, so any S_IS check on a missing path is false.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_mode : 0;
}

uid_t OwnerOf(const std::string& path) {
    struct stat info {};
    // A failed lstat gives -1 cast to uid_t, which no test expects as an owner.
    return ::lstat(path.c_str(), &info) == 0 ? info.st_uid : static_cast<uid_t>(-1);
}

// Only root may change its ids with setpriv, so both conditions are needed.
bool CanRunAsNobody() {
    return ::geteuid() == 0 && ::access(Setpriv, X_OK) == 0;
}

ProbeRun RunProbeUnprivileged(const std::vector<std::string>& args) {
    std::vector<std::string> command;
    if (CanRunAsNobody()) {
        // "--" ends setpriv's options, so the probe's own arguments are never read as setpriv's.
        command = {Setpriv, "--reuid=65534", "--regid=65534", "--clear-groups", "--"};
    }
    command.push_back(TRIVEL_FILES_PROBE);
    command.insert(command.end(), args.begin(), args.end());

    int pipeFds[2];
    ProbeRun run;
    if (::pipe(pipeFds) != 0) {
        run.Output = "pipe failed";
        return run;
    }
    // Both output streams of the child go into the one pipe, so Output holds them interleaved.
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::dup2(pipeFds[1], 2);
        ::close(pipeFds[0]);
        ::close(pipeFds[1]);
        std::vector<char*> argv;
        for (std::string& part : command) {
            argv.push_back(part.data());
        }
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(pipeFds[0], buffer, sizeof buffer);
        if (got > 0) {
            run.Output.append(buffer, static_cast<std::size_t>(got));
        } else if (got == 0 || errno != EINTR) {
            break;
        }
    }
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    // A probe killed by SIGKILL (9) gives 137.
    run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

} // namespace trivel::test
