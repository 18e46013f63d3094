// trivel-films: compiles, lists and checks the game's film list.
#include "FilmsTool.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = trivel::films::RunFilmsTool(args, std::cout, std::cerr);
    // A listing cut short by a full disk or a closed pipe must not pass for a whole one.
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "trivel-films: cannot write to standard output\n";
        return trivel::films::ExitUsageOrFile;
    }
    return code;
}
