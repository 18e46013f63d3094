// The input/output error that file code throws, carrying the system's description of the failure.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trivel {

class FileError : public std::runtime_error {
public:
    // A refusal in the program's own words; Code() is 0.
    explicit FileError(const std::string& message, int code = 0)
        : std::runtime_error(message), code_(code) {}

    // "<what>: <strerror(err)>", for a failed system call on a named file.
    static FileError FromErrno(const std::string& what, int err = errno) {
        return FileError(what + ": " + std::strerror(err), err);
    }

    // errno's value when the system refused, so a caller can tell a missing file (ENOENT) from
    // one that is there but unusable; 0 for a refusal of our own.
    int Code() const { return code_; }

private:
    int code_;
};

} // namespace trivel
