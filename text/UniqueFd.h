// A file descriptor that is closed on every way out of a scope.
#pragma once

#include <cerrno>
#include <unistd.h>

namespace trivel {

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    ~UniqueFd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }

    int Get() const { return fd_; }

    // Closes now, so that a failing close is seen (on some file systems a failed write only
    // shows here): 0, or errno's value, which errno also keeps.
    int Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    int fd_;
};

} // namespace trivel
