// The cues' synth: its output with short periods, its SoundFont, and the drum notes of each cue.
#include "CueSynth.h"

#include "FluidHandles.h"
#include "FluidLog.h"
#include "PlayLoop.h"
#include "SoundFontLoader.h"

#include <fluidsynth.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace trivel {

namespace {

// The General MIDI drum channel: every cue is a drum note or two, which end by themselves, so no
// timer is needed to stop them.
constexpr int DrumChannel = 9;

// 256 frames, two periods: under 12 ms of buffer at 44.1 kHz, well inside the 50 ms a cue may
// take from its key; the synth is idle between cues, so the short periods cost little.
constexpr int CuePeriodSize = 256;
constexpr int CuePeriods = 2;

struct Note {
    int Key;
    int Velocity;
};

// General MIDI drum keys: a light wood block for a hit, a low tom for a miss, a bell and a
// triangle for a solved title, a bass drum and a crash for the end.
std::vector<Note> NotesOf(SoundCue cue) {
    switch (cue) {
    case SoundCue::Hit:
        return {{76, 100}};
    case SoundCue::Miss:
        return {{45, 110}};
    case SoundCue::Solved:
        return {{53, 110}, {81, 100}};
    case SoundCue::End:
        return {{35, 120}, {49, 100}};
    }
    return {};
}

std::vector<std::string> AvailableDrivers(fluid_settings_t* settings) {
    std::vector<std::string> names;
    fluid_settings_foreach_option(
        settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
            static_cast<std::vector<std::string>*>(data)->emplace_back(option);
        });
    return names;
}

} // namespace

struct CueSynth::Engine {
    FluidPtr<fluid_settings_t> settings;
    FluidPtr<fluid_synth_t> synth;
    FluidPtr<fluid_audio_driver_t> driver;

    // The driver goes first: nothing renders the synth once it is gone.
    ~Engine() {
        driver.reset();
        synth.reset();
        settings.reset();
    }
};

CueSynth::CueSynth(const AudioOutput& output, const std::atomic<bool>& abandon)
    : engine_(std::make_unique<Engine>()) {
    QuietenSoundLibraries();
    Engine& e = *engine_;
    e.settings.reset(new_fluid_settings());
    if (e.settings == nullptr) {
        throw MediaError("the cues' synthesizer settings cannot be made");
    }
    fluid_settings_setint(e.settings.get(), "audio.periods", CuePeriods);
    fluid_settings_setint(e.settings.get(), "audio.period-size", CuePeriodSize);
    fluid_settings_setint(e.settings.get(), "synth.dynamic-sample-loading", 1);
    // Drum notes only: a few voices, no reverb tail to hold the synth busy.
    fluid_settings_setint(e.settings.get(), "synth.polyphony", 16);
    fluid_settings_setint(e.settings.get(), "synth.reverb.active", 0);
    fluid_settings_setint(e.settings.get(), "synth.chorus.active", 0);
    fluid_settings_setstr(e.settings.get(), "audio.pulseaudio.media-role", "");
    e.synth.reset(new_fluid_synth(e.settings.get()));
    if (e.synth == nullptr || !AddInterruptibleSoundFontLoader(e.synth.get(), e.settings.get())) {
        throw MediaError(WithSoundLibraryReason("the cues' synthesizer cannot be made"));
    }
    const std::vector<std::string> drivers =
        output.Drivers.empty() ? AudioDriverOrder(AvailableDrivers(e.settings.get()))
                               : output.Drivers;
    for (const std::string& name : drivers) {
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        fluid_settings_setstr(e.settings.get(), "audio.driver", name.c_str());
        e.driver.reset(new_fluid_audio_driver(e.settings.get(), e.synth.get()));
        if (e.driver != nullptr) {
            break;
        }
    }
    if (e.driver == nullptr) {
        TakeLastSoundLibraryError();
        throw MediaError("no audio output for the sound cues");
    }
    std::vector<std::string> candidates = output.SoundFonts;
    if (candidates.empty()) {
        candidates = DefaultSoundFonts;
    }
    for (const std::string& path : FindSoundFonts(output.SoundFontFolder, candidates)) {
        if (LoadSoundFontInterruptibly(e.synth.get(), path, abandon, true) != FLUID_FAILED) {
            // Loaded with its presets given out: channel 10 holds the drum kit, its samples read
            // now rather than at the first cue.
            return;
        }
        if (abandon.load()) {
            break;
        }
    }
    throw MediaError("no SoundFont for the sound cues");
}

CueSynth::~CueSynth() = default;

void CueSynth::Play(SoundCue cue) {
    fluid_synth_t* synth = engine_->synth.get();
    for (const Note& note : NotesOf(cue)) {
        // The same key again restarts its note, so a quick run of hits stays crisp.
        fluid_synth_noteoff(synth, DrumChannel, note.Key);
        fluid_synth_noteon(synth, DrumChannel, note.Key, note.Velocity);
    }
}

} // namespace trivel
