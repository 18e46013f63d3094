// Tests of the bounds that stop a piece which does not end by itself, counted in rendered frames.
#include "PieceEndGuard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace trivel {
namespace {

// One reading of the guard: the rendered frame, whether a voice sounds there, whether the piece is
// at or past its last tick, and whether the guard must stop it.
struct Reading {
    std::uint64_t at;
    bool sounding;
    bool pastLastTick;
    bool stop;
};

struct GuardCase {
    const char* name;
    std::vector<Reading> readings;
};

// Bounds of 100 frames past the last tick and 1000 frames of silence; every piece starts at 50.
TEST(PieceEndGuard, StopsAfterTheGracePastTheEndOrTheSilenceLimitAndNotBefore) {
    const std::vector<GuardCase> cases = {
        {"PlayingAndSoundingGoesOn",
         {{100, true, false, false}, {900, true, false, false}, {5000, true, false, false}}},
        // A piece whose next event lies days ahead: only the silence ends it.
        {"SilentForTheLimit",
         {{100, true, false, false}, {1099, false, false, false}, {1100, false, false, true}}},
        {"SilenceFromTheStartCounts", {{1049, false, false, false}, {1050, false, false, true}}},
        {"SoundResetsTheSilence",
         {{100, true, false, false},
          {1000, true, false, false},
          {1999, false, false, false},
          {2000, false, false, true}}},
        // A note left sounding after the last tick.
        {"HeldPastTheLastTick",
         {{100, true, true, false}, {199, true, true, false}, {200, true, true, true}}},
        {"BackBeforeTheEndRestartsTheGrace",
         {{100, true, true, false},
          {150, true, false, false},
          {240, true, true, false},
          {339, true, true, false},
          {340, true, true, true}}},
    };
    for (const GuardCase& c : cases) {
        SCOPED_TRACE(c.name);
        PieceEndGuard guard(100, 1000);
        guard.Start(50);
        for (const Reading& r : c.readings) {
            if (r.sounding) {
                guard.Sounding(r.at);
            }
            EXPECT_EQ(guard.ShouldStop(r.at, r.pastLastTick), r.stop) << "at frame " << r.at;
        }
    }
}

// A note held for days sounds all along and never reaches the last tick: only the bound on the
// length of a piece ends it, counted from the piece's start.
TEST(PieceEndGuard, PieceThatSoundsOnAndNeverEndsStopsAtTheLengthBound) {
    PieceEndGuard guard(100, 1000, 5000);
    guard.Start(50);
    for (std::uint64_t at = 100; at < 5050; at += 100) {
        guard.Sounding(at);
        EXPECT_FALSE(guard.ShouldStop(at, false)) << "at frame " << at;
    }
    guard.Sounding(5049);
    EXPECT_FALSE(guard.ShouldStop(5049, false));
    EXPECT_TRUE(guard.ShouldStop(5050, false));
    // The next piece has its own length.
    guard.Start(6000);
    guard.Sounding(10999);
    EXPECT_FALSE(guard.ShouldStop(10999, false));
    EXPECT_TRUE(guard.ShouldStop(11000, false));
}

// The bounds start again with every piece: the silence of one piece is not held against the next.
TEST(PieceEndGuard, EachPieceStartsWithFreshBounds) {
    PieceEndGuard guard(100, 1000);
    guard.Start(0);
    EXPECT_FALSE(guard.ShouldStop(150, true));
    EXPECT_FALSE(guard.ShouldStop(990, false));
    guard.Start(1000);
    EXPECT_FALSE(guard.ShouldStop(1500, true));
    EXPECT_FALSE(guard.ShouldStop(1599, true));
    EXPECT_TRUE(guard.ShouldStop(1600, true));
}

} // namespace
} // namespace trivel
