// The file output's writer thread over FluidSynth's file renderer.
#include "FileOutput.h"

#include "FluidLog.h"

#include <algorithm>
#include <chrono>

namespace trivel {

namespace {

// How much sound is written after a piece has stopped playing: the release of its last notes and
// the reverb's tail.
constexpr double TailSeconds = 0.5;

} // namespace

FileOutput::FileOutput(fluid_settings_t* settings, fluid_synth_t* synth,
                       const std::string& fileName, bool realTime, double sampleRate,
                       std::mutex& renderLock, AfterBlock afterBlock, MusicReport report)
    : fileName_(fileName), realTime_(realTime), sampleRate_(sampleRate), renderLock_(renderLock),
      afterBlock_(std::move(afterBlock)), report_(std::move(report)) {
    // These are set before the renderer is made, which takes its file name and block size from the
    // synth's settings.
    fluid_settings_setstr(settings, "audio.file.name", fileName.c_str());
    fluid_settings_setint(settings, "audio.period-size", PeriodFrames);
    renderer_.reset(new_fluid_file_renderer(synth));
    if (renderer_ == nullptr) {
        throw MediaError(WithSoundLibraryReason(fileName + ": the sound cannot be written there"));
    }
    // Started last, so the thread never sees a null renderer.
    writer_ = std::thread(&FileOutput::Write, this);
}

FileOutput::~FileOutput() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the writer cannot miss it between testing its predicate and
        // sleeping.
        quit_ = true;
    }
    wake_.notify_all();
    // Joined before the renderer is freed, since the writer uses it; a block already under way
    // finishes first.
    writer_.join();
    // Deleting the renderer completes the file's header.
    renderer_.reset();
}

void FileOutput::PieceStarted() {
    {
        std::lock_guard lock(mutex_);
        started_ = true;
    }
    wake_.notify_all();
}

void FileOutput::Write() {
    // At 44100 Hz the tail is 22050 frames and a period about 11.6 ms.
    const auto tail = static_cast<std::uint64_t>(TailSeconds * sampleRate_);
    const std::chrono::duration<double> period(PeriodFrames / sampleRate_);
    auto due = std::chrono::steady_clock::now();
    std::uint64_t written = 0;
    std::uint64_t writeUntil = 0;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            // In real time this never waits, so silence keeps being written between pieces.
            wake_.wait(lock,
                       [&] { return quit_ || realTime_ || started_ || written < writeUntil; });
            if (quit_) {
                return;
            }
            if (started_) {
                started_ = false;
                // Taking the max keeps a tail still owed and guarantees at least one tail, even
                // when the first block already reports nothing playing.
                writeUntil = std::max(writeUntil, written + tail);
            }
        }
        bool playing = false;
        {
            std::lock_guard lock(renderLock_);
            if (fluid_file_renderer_process_block(renderer_.get()) != FLUID_OK) {
                report_(fileName_ + ": the sound cannot be written");
                // The thread ends here, and nothing more is written to the file.
                return;
            }
            playing = afterBlock_(PeriodFrames);
        }
        written += PeriodFrames;
        if (playing) {
            // In the non-real-time case, after the last playing block, 22050 frames at 44100 Hz
            // take 44 more blocks, because 43 blocks reach only 22016 frames.
            writeUntil = written + tail;
        }
        if (realTime_) {
            // Deadlines advance from a fixed start rather than from each wake, so the pace does
            // not drift; a late block makes sleep_until return at once and the writer catches up.
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(due);
        }
    }
}

} // namespace trivel
