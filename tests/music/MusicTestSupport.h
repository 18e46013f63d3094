// Temporary folders, file helpers and hand-written MIDI files shared by the music tests.
#pragma once

#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace trivel::test {

using Bytes = std::vector<std::uint8_t>;

// A fresh folder under the system's temporary folder, removed with everything in it.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "trivel-music-XXXXXX");
        if (::mkdtemp(pattern.data()) == nullptr) {
            throw std::runtime_error("mkdtemp failed");
        }
        // Resolved, so it compares equal to what getcwd reports once it is the current folder.
        path_ = std::filesystem::canonical(pattern).string();
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    // The folder without a trailing "/".
    const std::string& Path() const { return path_; }
    // The folder with a trailing "/" followed by `name`.
    std::string operator/(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Puts the current directory back, since the setting under test changes it.
class CurrentDirectoryGuard {
public:
    CurrentDirectoryGuard() : saved_(std::filesystem::current_path()) {}
    ~CurrentDirectoryGuard() {
        std::error_code ignored;
        std::filesystem::current_path(saved_, ignored);
    }

private:
    std::filesystem::path saved_;
};

inline void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
        throw std::runtime_error("cannot write " + path);
    }
}

inline void WriteFile(const std::string& path, const Bytes& bytes) {
    WriteFile(path, std::string(bytes.begin(), bytes.end()));
}

inline std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        throw std::runtime_error("cannot read " + path);
    }
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Waits until `done` holds, giving up after a bound far above any normal run so that a fault
// shows as a failure rather than a hung test. Not a measure of speed.
inline bool EventuallyTrue(const std::function<bool()>& done,
                           std::chrono::seconds bound = std::chrono::seconds(60)) {
    const auto until = std::chrono::steady_clock::now() + bound;
    while (!done()) {
        if (std::chrono::steady_clock::now() > until) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

inline std::string CurrentDirectory() {
    return std::filesystem::current_path().string();
}

// Standard MIDI files of one track, format 0, 96 ticks per quarter note at the default 120 beats
// per minute, so 96 ticks last half a second.
inline const Bytes MidiHeader = {
    'M',  'T',  'h', 'd', 0x00, 0x00, 0x00, 0x06, // header chunk of 6 bytes
    0x00, 0x00,                                   // format 0
    0x00, 0x01,                                   // one track
    0x00, 0x60,                                   // 96 ticks per quarter note
};

// A piano C4 at velocity 100, held half a second and released.
inline const Bytes NoteMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M',  'T',  'r',  'k',  0x00, 0x00, 0x00, 0x0F, // 15 bytes follow
                          0x00, 0xC0, 0x00,                               // program 0: piano
                          0x00, 0x90, 0x3C, 0x64,                         // note on C4
                          0x60, 0x80, 0x3C, 0x40,                         // 96 ticks on: off
                          0x00, 0xFF, 0x2F, 0x00,                         // end of track
                      });
    return b;
}();

// Half a second with no note at all: a text event marks the length.
inline const Bytes SilentMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M', 'T', 'r', 'k', 0x00, 0x00, 0x00, 0x09, // 9 bytes follow
                          0x60, 0xFF, 0x01, 0x01, 'x',                // text at tick 96
                          0x00, 0xFF, 0x2F, 0x00,                     // end of track
                      });
    return b;
}();

// An organ note that is never released: the file's events end at tick 96, the sound never does.
inline const Bytes HeldNoteMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M',  'T',  'r',  'k',  0x00, 0x00, 0x00, 0x10, // 16 bytes follow
                          0x00, 0xC0, 0x13,                               // program 19: organ
                          0x00, 0x90, 0x3C, 0x64,                         // note on C4
                          0x60, 0xFF, 0x01, 0x01, 'x',                    // text at tick 96
                          0x00, 0xFF, 0x2F, 0x00,                         // end of track
                      });
    return b;
}();

// A MIDI header whose track claims 256 bytes but holds 3: it looks like MIDI until it is read.
inline const Bytes TruncatedMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {'M', 'T', 'r', 'k', 0x00, 0x00, 0x01, 0x00, 0x00, 0x90, 0x3C});
    return b;
}();

} // namespace trivel::test
