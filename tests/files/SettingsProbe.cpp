// settings-probe: the settings file's calls from the command line, so that tests can make them as
// another user (root ignores file modes) or from two processes at once.
//
//   settings-probe get FOLDER KEY                  Load, then prints the value or "(none)"
//   settings-probe set FOLDER KEY VALUE [TIMES]    Set KEY to VALUE (TIMES times: VALUE0,
//   VALUE1...)
//
// FOLDER is the settings file's folder, ending in "/". Lines the settings report are printed
// after "report: ". Exit code 0 when every call saved, 1 when one did not, 2 for a usage error.
#include "Settings.h"

#include <chrono>
#include <iostream>
#include <string>

namespace {

// Far longer than a save waits for the lock: each call's save has ended by then.
constexpr std::chrono::seconds SaveEnded{60};

bool SetAndFlush(trivel::Settings& settings, const std::string& key, const std::string& value) {
    settings.Set(key, value);
    return settings.Flush(SaveEnded);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: settings-probe get FOLDER KEY | set FOLDER KEY VALUE [TIMES]\n";
        return 2;
    }
    const std::string command = argv[1];
    trivel::Settings settings(trivel::SettingsPlace{argv[2], ""}, [](const std::string& line) {
        std::cout << "report: " << line << "\n";
    });
    settings.Load();
    const std::string key = argv[3];
    if (command == "get" && argc == 4) {
        std::cout << settings.Get(key).value_or("(none)") << "\n";
        return 0;
    }
    if (command == "set" && (argc == 5 || argc == 6)) {
        const std::string value = argv[4];
        if (argc == 5) {
            const bool saved = SetAndFlush(settings, key, value);
            std::cout << (saved ? "saved" : "not saved") << "\n";
            return saved ? 0 : 1;
        }
        const int times = std::stoi(argv[5]);
        for (int i = 0; i < times; ++i) {
            if (!SetAndFlush(settings, key, value + std::to_string(i))) {
                std::cout << "not saved\n";
                return 1;
            }
        }
        std::cout << "saved\n";
        return 0;
    }
    std::cerr << "settings-probe: unknown command " << command << "\n";
    return 2;
}
