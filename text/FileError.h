// The input/output error that file code throws, carrying the system's description of the failure.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trivel {

class FileError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;

    // "<what>: <strerror(err)>", for a failed system call on a named file.
    static FileError FromErrno(const std::string& what, int err = errno) {
        return FileError(what + ": " + std::strerror(err));
    }
};

} // namespace trivel
