// The trivel-films command line: build, list and check, with their messages and exit codes.
#pragma once

#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace trivel::films {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitRefused = 1; // the list is refused, or the film list has bad records
inline constexpr int ExitUsageOrFile =
    2; // bad arguments, or a file cannot be opened, read or written

// Runs one command; args are the arguments after the program name. Results go to out,
// diagnostics to err. Returns the exit code.
int RunFilmsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

// Writes bytes to path through a temporary file in the same folder, renamed over path only when
// every byte is written, so a reader never sees a partial file. On failure path is untouched,
// the temporary file is removed, and error holds the reason.
bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error);

} // namespace trivel::films
