// The input/output error that file code throws, carrying the system's description of the failure.
#pragma once

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

namespace trivel {

class FileError : public std::runtime_error {
public:
    // A refusal in the program's own words, a whole sentence; Code() is usually 0.
    explicit FileError(const std::string& message, int code = 0)
        : std::runtime_error(message), reason_(message), code_(code) {}

    // "<path>: <reason>": a refusal of the file at `path`, the reason in the program's words.
    static FileError Named(const std::string& path, const std::string& reason, int code = 0) {
        FileError error(path + ": " + reason, code);
        error.path_ = path;
        error.reason_ = reason;
        return error;
    }

    // "<what>: <strerror(err)>", for a failed system call on a named file.
    static FileError FromErrno(const std::string& what, int err = errno) {
        return Named(what, std::strerror(err), err);
    }

    // errno's value when the system refused, so a caller can tell a missing file (ENOENT) from
    // one that is there but unusable; 0 for a refusal of our own.
    int Code() const { return code_; }
    // The file the error is about; empty when the message is a sentence of its own.
    const std::string& Path() const { return path_; }
    // What went wrong with Path(): the system's text, or the program's words.
    const std::string& Reason() const { return reason_; }

private:
    std::string path_;
    std::string reason_;
    int code_;
};

// What errno `err` means, in Serbian words for the errors a data file meets (no permission, no
// space, a read-only disk, a loop of links, ...), else the system's own text.
std::string SerbianReason(int err);

// What went wrong with the file of `error`, in Serbian: the Serbian words for the system's error,
// or the program's own reason.
std::string SerbianReason(const FileError& error);

// One Serbian sentence for a failed step: `lead` (which names the file, "Datoteka Tabela.dat ne
// može da se pročita"), the reason and the file's path. An error that is a sentence of its own
// (no Path()) is that sentence.
std::string SerbianFileSentence(const std::string& lead, const FileError& error);

} // namespace trivel
