// The sound written to a file instead of a sound device: for tests and the CPU benchmark.
#pragma once

#include "FluidHandles.h"
#include "PlayLoop.h"

#include <fluidsynth.h>

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace trivel {

// A thread of its own renders the synth into the file, in blocks of PeriodFrames: as fast as the
// synth renders while a piece plays and for a short tail after (the release of its last notes and
// the reverb's tail), then it sleeps until the next piece; or, in real time, at the pace of a
// sound device, silence between pieces included.
class FileOutput {
public:
    static constexpr int PeriodFrames = 512;

    // Called under the render lock after each block, with its frames; answers whether a piece is
    // still playing.
    using AfterBlock = std::function<bool(int frames)>;

    // Opens the file; throws MediaError when it cannot be written there. Every block is rendered
    // under `renderLock`, the lock of every change of the synth's MIDI player.
    FileOutput(fluid_settings_t* settings, fluid_synth_t* synth, const std::string& fileName,
               bool realTime, double sampleRate, std::mutex& renderLock, AfterBlock afterBlock,
               MusicReport report);
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;
    // Stops the writing and completes the file's header.
    ~FileOutput();

    // A piece has started: the writer wakes if it sleeps.
    void PieceStarted();

private:
    void Write();

    std::string fileName_;
    bool realTime_;
    double sampleRate_;
    std::mutex& renderLock_;
    AfterBlock afterBlock_;
    MusicReport report_;
    FluidPtr<fluid_file_renderer_t> renderer_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool quit_ = false;    // under mutex_
    bool started_ = false; // a piece started since the writer last looked; under mutex_
    std::thread writer_;   // last: it starts once everything above is in place
};

} // namespace trivel
