// The media player the music thread drives: MIDI files played by a FluidSynth synth.
#pragma once

#include "PlayLoop.h"
#include "SoundChoice.h"

#include <atomic>
#include <memory>
#include <string>

namespace trivel {

// One synth, one SoundFont and one audio output for the player's life; each file gets a fresh
// FluidSynth MIDI player on that synth. FluidSynth forbids deleting a MIDI player while its
// synth renders, so the output renders through a callback under a lock that Open takes to swap
// the MIDI player; all notes and controllers are reset between two files, and each file gets only
// the instruments it plays.
class TMediaPlayer final : public MusicPlayer {
public:
    // `report` receives one line for a SoundFont that is passed over.
    explicit TMediaPlayer(AudioOutput output = {}, MusicReport report = ReportToStderr);
    TMediaPlayer(const TMediaPlayer&) = delete;
    TMediaPlayer& operator=(const TMediaPlayer&) = delete;
    ~TMediaPlayer() override;

    void OpenDevice(const std::atomic<bool>& abandon) override;
    void Open() override;
    void Play() override;
    PlayerMode Mode() override;
    void Close() override;
    // Renders silence from the next block on, without taking the render lock.
    void Silence() override;

    // The driver in use ("file" for a file) once OpenDevice has succeeded.
    std::string DriverName() const override;

private:
    // The FluidSynth objects and the output, kept out of this header.
    struct Engine;
    std::unique_ptr<Engine> engine_;
};

} // namespace trivel
