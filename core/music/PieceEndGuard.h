// When a piece that will not end by itself is stopped: held past its last tick, long silent, or
// longer than any piece of music.
#pragma once

#include <cstdint>

namespace trivel {

// Counts in frames of rendered sound, not wall-clock time, so a piece rendered faster than real
// time (into a file) ends after the same stretch of sound as one played on a device.
class PieceEndGuard {
public:
    // `endGrace`: how long a piece may stay at or past its last tick (a note left sounding keeps
    // some FluidSynth releases playing for ever). `silenceLimit`: how long a piece may sound
    // nothing (a next event days ahead). `lengthLimit`: how long a piece may play at all (a note
    // held while the next event lies days ahead sounds all that time). Zero turns a bound off.
    PieceEndGuard(std::uint64_t endGrace, std::uint64_t silenceLimit, std::uint64_t lengthLimit = 0)
        : endGrace_(endGrace), silenceLimit_(silenceLimit), lengthLimit_(lengthLimit) {}

    // A piece starts at rendered frame `now`.
    void Start(std::uint64_t now);
    // Something sounds at rendered frame `now`.
    void Sounding(std::uint64_t now) { lastSound_ = now; }
    // Whether the piece must be stopped at rendered frame `now`; `pastLastTick` tells whether its
    // position is at or past its last tick.
    bool ShouldStop(std::uint64_t now, bool pastLastTick);

private:
    std::uint64_t endGrace_;
    std::uint64_t silenceLimit_;
    std::uint64_t lengthLimit_;
    std::uint64_t started_ = 0;
    std::uint64_t lastSound_ = 0;
    bool atEnd_ = false;
    std::uint64_t reachedEnd_ = 0;
};

} // namespace trivel
