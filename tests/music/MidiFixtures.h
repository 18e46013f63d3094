// Hand-written MIDI files of the music tests: a note, silence, a held note, a stuck piece, a note
// held for days, a cut.
#pragma once

#include "TestSupport.h"

namespace trivel::test {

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

// Piano, strings, a snare drum and a note on a channel that never chooses its instrument, struck
// together and released after half a second; the file ends half a second later. The drums and
// the last note play the default instruments (the drum kit, the piano): four sets of samples.
inline const Bytes BandMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M',  'T',  'r',  'k',  0x00, 0x00, 0x00, 0x2A, // 42 bytes follow
                          0x00, 0xC0, 0x00,                               // channel 1: piano
                          0x00, 0xC1, 0x30,                               // channel 2: strings
                          0x00, 0x90, 0x3C, 0x64,                         // C4 on
                          0x00, 0x91, 0x40, 0x64,                         // E4 on
                          0x00, 0x99, 0x26, 0x64,                         // snare on (drums)
                          0x00, 0x93, 0x43, 0x64,                         // G4 on, channel 4
                          0x60, 0x80, 0x3C, 0x40,                         // 96 ticks on: off
                          0x00, 0x81, 0x40, 0x40,                         //
                          0x00, 0x89, 0x26, 0x40,                         //
                          0x00, 0x83, 0x43, 0x40,                         //
                          0x60, 0xFF, 0x2F, 0x00,                         // end 96 ticks later
                      });
    return b;
}();

// A piano note for half a second, then nothing until an event 0x0FFFFFFF ticks later: some 15 days
// at this tempo. A damaged piece of this kind must not silence the music for the rest of the run.
inline const Bytes StuckMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M',  'T',  'r',  'k',  0x00, 0x00, 0x00, 0x17, // 23 bytes follow
                          0x00, 0xC0, 0x00,                               // program 0: piano
                          0x00, 0x90, 0x3C, 0x64,                         // note on C4
                          0x60, 0x80, 0x3C, 0x40,                         // 96 ticks on: off
                          0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x01, 'x',  // text, days later
                          0x00, 0xFF, 0x2F, 0x00,                         // end of track
                      });
    return b;
}();

// An organ note struck and never released, the next event 0x0FFFFFFF ticks later: some 15 days of
// one note. It never falls silent and never reaches its last tick, so only a bound on the length
// of a piece ends it.
inline const Bytes HeldForDaysMidi = [] {
    Bytes b = MidiHeader;
    b.insert(b.end(), {
                          'M',  'T',  'r',  'k',  0x00, 0x00, 0x00, 0x13, // 19 bytes follow
                          0x00, 0xC0, 0x13,                               // program 19: organ
                          0x00, 0x90, 0x3C, 0x64,                         // note on C4
                          0xFF, 0xFF, 0xFF, 0x7F, 0xFF, 0x01, 0x01, 'x',  // text, days later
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
