// The FluidSynth media player: one synth and output per run, a MIDI player per file, quiet
// failures.
#include "TMediaPlayer.h"

#include "DataFile.h"
#include "FileError.h"
#include "FileOutput.h"
#include "FluidHandles.h"
#include "FluidLog.h"
#include "MidiPrograms.h"
#include "PieceEndGuard.h"
#include "SoundFontLoader.h"

#include <fluidsynth.h>

#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>

namespace trivel {

namespace {

std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) {
        joined += (joined.empty() ? "" : ", ") + item;
    }
    return joined;
}

// FluidSynth's small default periods wake the audio thread so often that it costs a quarter of
// a core. 512 frames (4 periods: 46 ms at 44.1 kHz) bring that down to the synthesis itself,
// except through PulseAudio, where each period is a round trip to the server: there 512 frames
// cost more than the synthesis and 2048 (186 ms) cost less. Background music has no use for
// low latency, and a stop does not wait for the buffer to play out.
void SelectDriver(fluid_settings_t* settings, const std::string& name) {
    fluid_settings_setstr(settings, "audio.driver", name.c_str());
    fluid_settings_setint(settings, "audio.period-size", name == "pulseaudio" ? 2048 : 512);
}

std::vector<std::string> AvailableDrivers(fluid_settings_t* settings) {
    std::vector<std::string> names;
    fluid_settings_foreach_option(
        settings, "audio.driver", &names, [](void* data, const char*, const char* option) {
            static_cast<std::vector<std::string>*>(data)->emplace_back(option);
        });
    return names;
}

// Added to every bank number the reset looks up, it leaves no preset of the SoundFont within
// reach: banks run from 0 to 16383.
constexpr int BanksOutOfReach = 1 << 16;

std::uint64_t Frames(std::chrono::milliseconds span, double sampleRate) {
    return static_cast<std::uint64_t>(static_cast<double>(span.count()) * sampleRate / 1000);
}

} // namespace

struct TMediaPlayer::Engine {
    AudioOutput output;
    MusicReport report;

    FluidPtr<fluid_settings_t> settings;
    FluidPtr<fluid_synth_t> synth;
    FluidPtr<fluid_audio_driver_t> driver;
    std::unique_ptr<FileOutput> file;
    int soundFontId = FLUID_FAILED;
    std::string driverName;
    double sampleRate = 44100;

    // Held by every rendering of the synth and by every change of its MIDI player.
    std::mutex renderMutex;
    // Set by Silence from any thread: every block rendered from then on is silence.
    std::atomic<bool> silenced{false};
    FluidPtr<fluid_player_t> player;  // under renderMutex
    std::uint64_t renderedFrames = 0; // under renderMutex
    PieceEndGuard endGuard{0, 0};     // under renderMutex

    static int Render(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    bool AfterRender(int frames);
    bool HasOutput() const { return driver != nullptr || file != nullptr; }
    void OpenOutput(const std::atomic<bool>& abandon);
    void CloseOutput();
    void LoadSoundFont(const std::atomic<bool>& abandon);
    void ResetChannels(const PiecePrograms& programs);
    void ClosePlayer();
    void Release();
};

int TMediaPlayer::Engine::Render(void* data, int len, int nfx, float* fx[], int nout,
                                 float* out[]) {
    auto* engine = static_cast<Engine*>(data);
    if (engine->silenced.load(std::memory_order_relaxed)) {
        for (int n = 0; n < nout; ++n) {
            std::fill_n(out[n], len, 0.0F);
        }
        for (int n = 0; n < nfx; ++n) {
            std::fill_n(fx[n], len, 0.0F);
        }
        return FLUID_OK;
    }
    std::lock_guard lock(engine->renderMutex);
    int result = FLUID_OK;
    if (nfx == 0 && nout >= 2) {
        // Only JACK hands out buffers for the effects; elsewhere reverb and chorus are mixed into
        // the dry sound, as FluidSynth's own output does.
        float* mixed[4] = {out[0], out[1], out[0], out[1]};
        result = fluid_synth_process(engine->synth.get(), len, 4, mixed, nout, out);
    } else {
        result = fluid_synth_process(engine->synth.get(), len, nfx, fx, nout, out);
    }
    engine->AfterRender(len);
    return result;
}

// Under renderMutex, after each block: counts the rendered sound, notes whether any voice sounds
// and stops a file that will not end by itself, so that the bounds hold in rendered sound however
// seldom the music thread looks. Answers whether a file is playing.
bool TMediaPlayer::Engine::AfterRender(int frames) {
    renderedFrames += static_cast<std::uint64_t>(frames);
    const int status =
        player != nullptr ? fluid_player_get_status(player.get()) : FLUID_PLAYER_DONE;
    if (status != FLUID_PLAYER_PLAYING && status != FLUID_PLAYER_STOPPING) {
        return false;
    }
    if (fluid_synth_get_active_voice_count(synth.get()) > 0) {
        endGuard.Sounding(renderedFrames);
    }
    const int total = fluid_player_get_total_ticks(player.get());
    const int tick = fluid_player_get_current_tick(player.get());
    if (endGuard.ShouldStop(renderedFrames, total > 0 && tick >= total)) {
        fluid_player_stop(player.get());
        return false;
    }
    return status == FLUID_PLAYER_PLAYING;
}

void TMediaPlayer::Engine::OpenOutput(const std::atomic<bool>& abandon) {
    if (!output.FileName.empty()) {
        file = std::make_unique<FileOutput>(
            settings.get(), synth.get(), output.FileName, output.FileInRealTime, sampleRate,
            renderMutex, [this](int frames) { return AfterRender(frames); }, report);
        driverName = "file";
        return;
    }
    const std::vector<std::string> drivers =
        output.Drivers.empty() ? AudioDriverOrder(AvailableDrivers(settings.get()))
                               : output.Drivers;
    for (const auto& name : drivers) {
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        SelectDriver(settings.get(), name);
        driver.reset(new_fluid_audio_driver2(settings.get(), &Engine::Render, this));
        if (driver != nullptr) {
            driverName = name;
            return;
        }
    }
    TakeLastSoundLibraryError();
    throw MediaError("no audio output could be opened (tried " + Join(drivers) + ")");
}

void TMediaPlayer::Engine::CloseOutput() {
    file.reset();
    driver.reset();
}

void TMediaPlayer::Engine::LoadSoundFont(const std::atomic<bool>& abandon) {
    std::vector<std::string> candidates = output.SoundFonts;
    if (candidates.empty()) {
        char* configured = nullptr;
        if (fluid_settings_dupstr(settings.get(), "synth.default-soundfont", &configured) ==
                FLUID_OK &&
            configured != nullptr) {
            candidates.emplace_back(configured);
        }
        fluid_free(configured);
        candidates.insert(candidates.end(), DefaultSoundFonts.begin(), DefaultSoundFonts.end());
    }
    const std::vector<std::string> soundFonts = FindSoundFonts(output.SoundFontFolder, candidates);
    if (soundFonts.empty()) {
        throw MediaError("no SoundFont found (no .sf2 or .sf3 in the music folder, none of " +
                         Join(candidates) + ")");
    }
    for (std::size_t n = 0; n < soundFonts.size(); ++n) {
        const int id = LoadSoundFontInterruptibly(synth.get(), soundFonts[n], abandon,
                                                  !output.OnlyInstrumentsInUse);
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        if (id != FLUID_FAILED) {
            soundFontId = id;
            return;
        }
        const std::string why = WithSoundLibraryReason("not a usable SoundFont");
        if (n + 1 < soundFonts.size()) {
            report(soundFonts[n] + ": " + why + "; using " + soundFonts[n + 1] + " instead");
        }
    }
    throw MediaError("no SoundFont could be loaded (tried " + Join(soundFonts) + ")");
}

// Under renderMutex, or with nothing rendering: every note off, every controller reset, and the
// instruments `programs` asks for.
void TMediaPlayer::Engine::ResetChannels(const PiecePrograms& programs) {
    fluid_synth_all_notes_off(synth.get(), -1);
    if (!output.OnlyInstrumentsInUse || soundFontId == FLUID_FAILED) {
        fluid_synth_system_reset(synth.get()); // every channel at its default
        return;
    }
    // The reset looks up each channel's default in the SoundFont; with the SoundFont's banks out
    // of reach it finds none, and the channels are left without an instrument (and its samples).
    // Everything else the reset does is done as ever.
    fluid_synth_set_bank_offset(synth.get(), soundFontId, BanksOutOfReach);
    fluid_synth_system_reset(synth.get());
    fluid_synth_set_bank_offset(synth.get(), soundFontId, 0);
    // A channel that sounds a note before choosing gets its default, as the reset would give it.
    // One that chooses first gets that choice now: its program change then finds the instrument
    // in place, and the samples are read here rather than by the audio thread in mid-piece.
    for (std::size_t channel = 0; channel < programs.FirstPrograms.size(); ++channel) {
        const int number = static_cast<int>(channel);
        if (programs.DefaultChannels.test(channel)) {
            fluid_synth_program_change(synth.get(), number, 0);
        } else if (programs.FirstPrograms[channel] >= 0) {
            fluid_synth_program_change(synth.get(), number, programs.FirstPrograms[channel]);
        }
    }
}

// Under renderMutex, or with nothing rendering.
void TMediaPlayer::Engine::ClosePlayer() {
    if (player != nullptr) {
        player.reset();
        // A file stopped before its end leaves its notes sounding and its controllers set; its
        // instruments go with it.
        PiecePrograms none;
        none.FirstPrograms.fill(-1);
        ResetChannels(none);
    }
}

void TMediaPlayer::Engine::Release() {
    CloseOutput(); // nothing renders from here on
    ClosePlayer();
    synth.reset();
    soundFontId = FLUID_FAILED;
    settings.reset();
    driverName.clear();
}

TMediaPlayer::TMediaPlayer(AudioOutput output, MusicReport report)
    : engine_(std::make_unique<Engine>()) {
    engine_->output = std::move(output);
    engine_->report = std::move(report);
    QuietenSoundLibraries();
}

TMediaPlayer::~TMediaPlayer() {
    engine_->Release();
}

std::string TMediaPlayer::DriverName() const {
    return engine_->driverName;
}

void TMediaPlayer::OpenDevice(const std::atomic<bool>& abandon) {
    Engine& e = *engine_;
    e.silenced.store(false);
    if (e.synth != nullptr) {
        return;
    }
    try {
        e.settings.reset(new_fluid_settings());
        if (e.settings == nullptr) {
            throw MediaError("the synthesizer's settings cannot be made");
        }
        fluid_settings_setint(e.settings.get(), "audio.periods", 4);
        fluid_settings_setint(e.settings.get(), "synth.dynamic-sample-loading",
                              e.output.DynamicSampleLoading ? 1 : 0);
        if (e.output.OnlyInstrumentsInUse) {
            // The player's own reset at the start of a file would give every channel its default
            // instrument; Open resets the channels itself.
            fluid_settings_setint(e.settings.get(), "player.reset-synth", 0);
        }
        // FluidSynth would put the role into the environment itself, from this thread, while
        // other threads may read it; main has set the stream's properties before any thread ran.
        fluid_settings_setstr(e.settings.get(), "audio.pulseaudio.media-role", "");
        fluid_settings_getnum(e.settings.get(), "synth.sample-rate", &e.sampleRate);
        e.endGuard = PieceEndGuard(Frames(e.output.StuckEndGrace, e.sampleRate),
                                   Frames(e.output.SilenceLimit, e.sampleRate),
                                   Frames(e.output.MaxPieceLength, e.sampleRate));

        e.synth.reset(new_fluid_synth(e.settings.get()));
        if (e.synth == nullptr) {
            throw MediaError(WithSoundLibraryReason("the synthesizer cannot be made"));
        }
        if (!AddInterruptibleSoundFontLoader(e.synth.get(), e.settings.get())) {
            throw MediaError("the SoundFont loader cannot be made");
        }

        // The output is opened before the SoundFont is loaded, so a machine without sound does
        // not spend time loading one. It stays open, the one stream of the whole run.
        e.OpenOutput(abandon);
        e.LoadSoundFont(abandon);
    } catch (...) {
        e.Release();
        throw;
    }
}

void TMediaPlayer::Open() {
    Engine& e = *engine_;
    if (e.synth == nullptr) {
        const std::atomic<bool> never{false};
        OpenDevice(never);
    } else if (!e.HasOutput()) {
        const std::atomic<bool> never{false};
        e.OpenOutput(never);
    }
    {
        std::lock_guard lock(e.renderMutex);
        e.ClosePlayer();
    }

    const std::string& path = FileName();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw MediaError(path + ": cannot be read");
    }
    if (!S_ISREG(info.st_mode)) {
        throw MediaError(path + ": not a file");
    }
    if (static_cast<std::uintmax_t>(info.st_size) > MaxMidiFileSize) {
        throw MediaError(path + ": " + std::to_string(info.st_size / (1024 * 1024)) +
                         " MB, larger than any piece of music (at most " +
                         std::to_string(MaxMidiFileSize / (1024 * 1024)) + " MB)");
    }
    // FluidSynth accepts any name here and only fails once playing has begun.
    if (!fluid_is_midifile(path.c_str())) {
        TakeLastSoundLibraryError();
        throw MediaError(path + ": not a MIDI file");
    }
    PiecePrograms programs = ReadPiecePrograms({});
    if (e.output.OnlyInstrumentsInUse) {
        try {
            programs = ReadPiecePrograms(ReadDataFile(path));
        } catch (const FileError& error) {
            throw MediaError(error.what());
        }
    }
    std::lock_guard lock(e.renderMutex);
    e.ResetChannels(programs);
    e.player.reset(new_fluid_player(e.synth.get()));
    if (e.player == nullptr) {
        throw MediaError(WithSoundLibraryReason(path + ": no player for it"));
    }
    if (fluid_player_add(e.player.get(), path.c_str()) != FLUID_OK) {
        e.ClosePlayer();
        throw MediaError(WithSoundLibraryReason(path + ": cannot be opened"));
    }
}

void TMediaPlayer::Play() {
    Engine& e = *engine_;
    {
        std::lock_guard lock(e.renderMutex);
        if (e.player == nullptr || !e.HasOutput()) {
            return;
        }
        e.endGuard.Start(e.renderedFrames);
        fluid_player_play(e.player.get());
    }
    if (e.file != nullptr) {
        e.file->PieceStarted();
    }
}

PlayerMode TMediaPlayer::Mode() {
    Engine& e = *engine_;
    std::lock_guard lock(e.renderMutex);
    if (e.player == nullptr) {
        return e.synth != nullptr ? PlayerMode::Stopped : PlayerMode::NotReady;
    }
    const int status = fluid_player_get_status(e.player.get());
    return status == FLUID_PLAYER_PLAYING || status == FLUID_PLAYER_STOPPING ? PlayerMode::Playing
                                                                             : PlayerMode::Stopped;
}

void TMediaPlayer::Silence() {
    engine_->silenced.store(true);
}

void TMediaPlayer::Close() {
    Engine& e = *engine_;
    e.CloseOutput(); // the sound stops; nothing renders from here on
    e.ClosePlayer();
}

} // namespace trivel
