// files-probe: one file-layer call from the command line, so that tests can make it as another
// user (root ignores file modes) and check the files afterwards as themselves.
//
//   files-probe save PATH TEXT      SaveDataFile(PATH, TEXT)
//   files-probe scores PATH         LoadOrCreateScoreTable(PATH): Loaded, Created or WrongSize
//   files-probe open PATH           OpenDataFile(PATH) and its size
//   files-probe enter PATH POINTS   UpdateScoreTable(PATH): POINTS entered at their rank
//
// Prints the outcome on standard output; exit code 0 when the call returned, 1 when it threw
// (the message follows "error: "), 2 for a usage error.
#include "DataFile.h"
#include "SaveFile.h"
#include "ScoreTable.h"
#include "ScoreTableUpdate.h"

#include <iostream>
#include <string>

int main(int argc, char** argv) {
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: files-probe save PATH TEXT | scores PATH | open PATH | enter PATH N\n";
        return 2;
    }
    const std::string command = argv[1];
    const std::string path = argv[2];
    try {
        if (command == "save" && argc == 4) {
            trivel::SaveDataFile(path, argv[3]);
            std::cout << "saved\n";
        } else if (command == "scores" && argc == 3) {
            trivel::ScoreTable table{};
            switch (trivel::LoadOrCreateScoreTable(path, table)) {
            case trivel::ScoreLoadResult::Loaded:
                std::cout << "Loaded\n";
                break;
            case trivel::ScoreLoadResult::Created:
                std::cout << "Created\n";
                break;
            case trivel::ScoreLoadResult::WrongSize:
                std::cout << "WrongSize\n";
                break;
            }
        } else if (command == "enter" && argc == 4) {
            const auto points = static_cast<std::uint16_t>(std::stoul(argv[3]));
            int rank = 0;
            trivel::UpdateScoreTable(path, [&](trivel::ScoreTable& table) {
                rank = trivel::RankOfScore(table, points);
                if (rank != 0) {
                    trivel::InsertScore(table, "probe", points, static_cast<std::uint8_t>(rank));
                }
                return rank != 0;
            });
            std::cout << "entered at " << rank << "\n";
        } else if (command == "open" && argc == 3) {
            const trivel::UniqueFd file = trivel::OpenDataFile(path);
            std::cout << "opened " << trivel::DataFileSize(file.Get(), path) << "\n";
        } else {
            std::cerr << "files-probe: unknown command " << command << "\n";
            return 2;
        }
    } catch (const trivel::FileError& error) {
        std::cout << "error: " << error.what() << "\n";
        return 1;
    }
    return 0;
}
