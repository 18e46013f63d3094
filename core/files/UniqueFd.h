// A file descriptor that is closed on every way out of a scope.
#pragma once

#include <cerrno>
#include <unistd.h>
#include <utility>

namespace trivel {

class UniqueFd {
public:
    UniqueFd() = default;
    explicit UniqueFd(int fd) : fd_(fd) {}
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    UniqueFd(UniqueFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    UniqueFd& operator=(UniqueFd&& other) noexcept {
        if (this != &other) {
            Reset(std::exchange(other.fd_, -1));
        }
        return *this;
    }
    ~UniqueFd() { Reset(-1); }

    int Get() const { return fd_; }
    bool IsOpen() const { return fd_ >= 0; }

    // Closes now, so that a failing close is seen (on some file systems a failed write only
    // shows here): 0, or errno's value, which errno also keeps.
    int Close() {
        const int fd = std::exchange(fd_, -1);
        if (fd < 0) {
            return 0;
        }
        return ::close(fd) == 0 ? 0 : errno;
    }

private:
    void Reset(int fd) {
        if (fd_ >= 0) {
            ::close(fd_);
        }
        fd_ = fd;
    }

    int fd_ = -1;
};

} // namespace trivel
