// The trivel-films command line: build, list and check, with their messages and exit codes.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace trivel::films {

inline constexpr int ExitSuccess = 0;
inline constexpr int ExitRefused = 1; // the list is refused, or the film list has bad records
inline constexpr int ExitUsageOrFile =
    2; // bad arguments, or a file cannot be opened, read or written

// Runs one command; args are the arguments after the program name. Results go to out,
// diagnostics to err. Returns the exit code.
int RunFilmsTool(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace trivel::films
