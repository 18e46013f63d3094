// Helpers of the tests that make real sound: the test SoundFont and WAV reading.
#pragma once

#include "MidiFixtures.h"
#include "TMediaPlayer.h"
#include "TestSupport.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace trivel::test {

// The small General MIDI SoundFont first: it loads in a blink.
inline std::optional<std::string> TestSoundFont() {
    const auto found = FindSoundFonts(
        "", {"/usr/share/sounds/sf2/TimGM6mb.sf2", "/usr/share/sounds/sf2/FluidR3_GM.sf2"});
    return found.empty() ? std::nullopt : std::optional<std::string>(found.front());
}

// RMS of samples[from, to) against full scale, in dB; -200 for silence or an empty range.
inline double RmsDb(const std::vector<std::int16_t>& samples, std::size_t from, std::size_t to) {
    to = std::min(to, samples.size());
    double sum = 0;
    for (std::size_t n = from; n < to; ++n) {
        sum += static_cast<double>(samples[n]) * samples[n];
    }
    if (from >= to || sum == 0) {
        return -200;
    }
    return 10 * std::log10(sum / static_cast<double>(to - from)) - 20 * std::log10(32768.0);
}

// The test files are stereo at 44.1 kHz: seconds of sound to a sample index.
inline std::size_t SampleAt(double seconds) {
    return static_cast<std::size_t>(seconds * 44100) * 2;
}

struct WavSound {
    bool complete = false; // the header's sizes match the file: the writer was closed
    std::size_t samples = 0;
    double rmsDb = -200;           // RMS of all 16-bit samples against full scale
    std::vector<std::int16_t> pcm; // the samples, channels interleaved
};

inline std::uint32_t Le32(const std::string& b, std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3])) << 24;
}

// Reads a 16-bit PCM WAV file: RIFF header, then chunks, "data" holding the samples.
inline WavSound ReadWav(const std::string& path) {
    const std::string b = ReadFile(path);
    WavSound sound;
    if (b.size() < 12 || b.compare(0, 4, "RIFF") != 0 || b.compare(8, 4, "WAVE") != 0) {
        return sound;
    }
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::string id = b.substr(at, 4);
        const std::uint32_t size = Le32(b, at + 4);
        if (id == "data") {
            sound.complete = Le32(b, 4) + 8 == b.size() && at + 8 + size == b.size();
            const std::size_t available = std::min<std::size_t>(size, b.size() - at - 8);
            sound.samples = available / 2;
            sound.pcm.resize(sound.samples);
            std::memcpy(sound.pcm.data(), b.data() + at + 8, sound.samples * 2);
            sound.rmsDb = RmsDb(sound.pcm, 0, sound.samples);
            return sound;
        }
        at += 8 + size + (size & 1);
    }
    return sound;
}

// Adds each reported line to `lines`.
inline MusicReport CollectLines(std::vector<std::string>& lines) {
    return [&lines](const std::string& line) { lines.push_back(line); };
}

// A music thread over `player` with the one piece `midi`, its reports added to `lines`, stopped
// once it has left its start: whether it did, how it ended and how many files it started.
struct MusicThreadRun {
    bool LeftStart = false;
    TTrivelThread::State End = TTrivelThread::State::Starting;
    std::uint32_t FilesStarted = 0;
};
inline MusicThreadRun RunMusicThread(MusicPlayer& player, const std::string& midi,
                                     std::vector<std::string>& lines) {
    PlayLoopHooks hooks;
    hooks.Report = CollectLines(lines);
    TMidiStr list;
    list[0] = midi;
    TTrivelThread thread(player, 1, list, std::make_unique<ClockRandom>(), hooks);
    MusicThreadRun run;
    run.LeftStart = EventuallyTrue(
        [&thread] { return thread.CurrentState() != TTrivelThread::State::Starting; });
    thread.Stop();
    run.End = thread.CurrentState();
    run.FilesStarted = thread.FilesStarted();
    return run;
}

} // namespace trivel::test
