// Tests of the instruments a MIDI piece needs before it starts, read from the file.
#include "MidiFixtures.h"
#include "MidiPrograms.h"

#include <gtest/gtest.h>

#include <array>
#include <initializer_list>
#include <string>
#include <vector>

namespace trivel {
namespace {

using Bytes = test::Bytes;

// A Standard MIDI File of format 1 with `tracks`, each given as its events (delta time first);
// every track gets its end-of-track event.
std::string Smf(const std::vector<Bytes>& tracks, std::uint8_t ticksPerBeat = 96) {
    std::string file = {'M', 'T',
                        'h', 'd',
                        0,   0,
                        0,   6,
                        0,   1,
                        0,   static_cast<char>(tracks.size()),
                        0,   static_cast<char>(ticksPerBeat)};
    for (Bytes track : tracks) {
        track.insert(track.end(), {0x00, 0xFF, 0x2F, 0x00});
        const auto size = static_cast<std::uint32_t>(track.size());
        file += "MTrk";
        for (int shift : {24, 16, 8, 0}) {
            file += static_cast<char>(size >> shift & 0xFF);
        }
        file.append(track.begin(), track.end());
    }
    return file;
}

MidiChannels Channels(std::initializer_list<int> channels) {
    MidiChannels set;
    for (int channel : channels) {
        set.set(static_cast<std::size_t>(channel));
    }
    return set;
}

struct ProgramCase {
    const char* name;
    std::string midi;
    MidiChannels expected;
};

TEST(MidiPrograms, ChannelsWhoseFirstNoteComesBeforeTheirProgramAndNoOthers) {
    const MidiChannels every = MidiChannels().set();
    const std::vector<ProgramCase> cases = {
        {"ProgramThenNote", Smf({{0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64}}), {}},
        {"NoteWithoutProgram", Smf({{0x00, 0x90, 0x3C, 0x64}}), Channels({0})},
        {"DrumsWithoutProgram", Smf({{0x00, 0x99, 0x26, 0x64}}), Channels({9})},
        {"NoteThenProgram", Smf({{0x00, 0x92, 0x3C, 0x64, 0x10, 0xC2, 0x05}}), Channels({2})},
        // Velocity 0 is a note-off.
        {"SilentNoteOnIsNoNote",
         Smf({{0x00, 0x90, 0x3C, 0x00, 0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64}}),
         {}},
        {"RunningStatusNotes", Smf({{0x00, 0x93, 0x3C, 0x00, 0x00, 0x3E, 0x64}}), Channels({3})},
        {"MetaAndSystemExclusiveAreSkipped",
         Smf({{0x00, 0xF0, 0x05, 0x7E, 0x7F, 0x09, 0x01, 0xF7, 0x00, 0xFF, 0x03, 0x02, 'a',
               'b',  0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64, 0x00, 0x94, 0x3C, 0x64}}),
         Channels({4})},
        // The synth's player sends the due events track by track.
        {"ProgramInAnEarlierTrackAtTheSameTick",
         Smf({{0x00, 0xC1, 0x05}, {0x00, 0x91, 0x40, 0x64}}),
         {}},
        {"ProgramInALaterTrackAtTheSameTick", Smf({{0x00, 0x91, 0x40, 0x64}, {0x00, 0xC1, 0x05}}),
         Channels({1})},
        {"ProgramInALaterTrackOneTickAhead", Smf({{0x01, 0x91, 0x40, 0x64}, {0x00, 0xC1, 0x05}}),
         Channels({1})},
        {"ProgramInALaterTrackABeatAhead", Smf({{0x60, 0x91, 0x40, 0x64}, {0x00, 0xC1, 0x05}}), {}},
        {"NotMidi", "nije MIDI", every},
        {"CutShort", Smf({{0x00, 0x90, 0x3C, 0x64}}).substr(0, 24), every},
        {"TrackMissing",
         [] {
             std::string file = Smf({{0x00, 0xC0, 0x05}});
             file[11] = 2; // two tracks announced, one there
             return file;
         }(),
         every},
        {"NoteFixture", std::string(test::NoteMidi.begin(), test::NoteMidi.end()), {}},
        {"BandFixture", std::string(test::BandMidi.begin(), test::BandMidi.end()),
         Channels({3, 9})},
    };
    for (const ProgramCase& c : cases) {
        EXPECT_EQ(ReadPiecePrograms(c.midi).DefaultChannels, c.expected) << c.name;
    }
}

// The first program of each channel is loaded before the piece starts; a channel that selects a
// bank is left to the piece, whose program may lie in another bank.
TEST(MidiPrograms, FirstProgramOfEachChannelUnlessItSelectsABank) {
    const PiecePrograms programs = ReadPiecePrograms(Smf(
        {{0x00, 0xC0, 0x05, 0x00, 0x90, 0x3C, 0x64, 0x10, 0xC0, 0x06},
         {0x00, 0xB2, 0x00, 0x01, 0x00, 0xC2, 0x07, 0x00, 0xC9, 0x10, 0x00, 0x92, 0x3C, 0x64}}));
    std::array<int, 16> expected;
    expected.fill(-1);
    expected[0] = 5;
    expected[9] = 16;
    EXPECT_EQ(programs.FirstPrograms, expected);
    EXPECT_EQ(programs.DefaultChannels, MidiChannels());

    const PiecePrograms unknown = ReadPiecePrograms("nije MIDI");
    std::array<int, 16> none;
    none.fill(-1);
    EXPECT_EQ(unknown.FirstPrograms, none);
    EXPECT_TRUE(unknown.DefaultChannels.all());
}

} // namespace
} // namespace trivel
