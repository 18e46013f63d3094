// The FluidSynth media player: one synth and output per run, a MIDI player per file, quiet
// failures.
#include "TMediaPlayer.h"

#include <fluidsynth.h>
#ifdef TRIVEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string_view>
#include <thread>

namespace trivel {

namespace {

// FluidSynth and libasound write their own complaints to stderr, one per driver tried; the
// player says in one line what it could not do, so their words are only kept for that line.
std::mutex lastLogMutex;
std::string lastLog;

void KeepLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR && message != nullptr) {
        std::lock_guard lock(lastLogMutex);
        lastLog = message;
    }
}

#ifdef TRIVEL_HAVE_ALSA
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

void QuietenLibraries() {
    static std::once_flag once;
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, KeepLog, nullptr);
        }
#ifdef TRIVEL_HAVE_ALSA
        snd_lib_error_set_handler(IgnoreAlsa);
#endif
    });
}

std::string TakeLastLog() {
    std::lock_guard lock(lastLogMutex);
    std::string message = std::move(lastLog);
    lastLog.clear();
    return message;
}

std::string WithReason(std::string text) {
    const std::string reason = TakeLastLog();
    if (!reason.empty()) {
        text += " (" + reason + ")";
    }
    return text;
}

std::string Join(const std::vector<std::string>& items) {
    std::string joined;
    for (const auto& item : items) {
        joined += (joined.empty() ? "" : ", ") + item;
    }
    return joined;
}

bool IsReadableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), R_OK) == 0;
}

bool HasSoundFontExtension(const std::string& name) {
    if (name.size() < 4) {
        return false;
    }
    std::string extension = name.substr(name.size() - 4);
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return extension == ".sf2" || extension == ".sf3";
}

// SoundFont loading that gives up between two reads once the music is being stopped, so that
// closing the game during the load (a large SoundFont takes a second or more) is not held up.
// The name handed to FluidSynth carries a prefix that only this loader understands: when it gives
// up, FluidSynth's other loaders then fail at once instead of loading the whole file again.
constexpr const char* InterruptiblePrefix = "trivel-interruptible:";
constexpr fluid_long_long_t ReadChunk = 1 << 20;
thread_local const std::atomic<bool>* loadAbandon = nullptr;

struct SoundFontFile {
    std::FILE* File;
    const std::atomic<bool>* Abandon;
};

void* OpenSoundFont(const char* name) {
    const std::string_view prefixed(name);
    if (prefixed.substr(0, std::char_traits<char>::length(InterruptiblePrefix)) !=
        InterruptiblePrefix) {
        return nullptr;
    }
    const std::string path(prefixed.substr(std::char_traits<char>::length(InterruptiblePrefix)));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr) {
        return nullptr;
    }
    return new SoundFontFile{file, loadAbandon};
}

int ReadSoundFont(void* buffer, fluid_long_long_t count, void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    auto* at = static_cast<char*>(buffer);
    while (count > 0) {
        if (sf->Abandon != nullptr && sf->Abandon->load()) {
            return FLUID_FAILED;
        }
        const auto chunk = static_cast<std::size_t>(std::min(count, ReadChunk));
        if (std::fread(at, 1, chunk, sf->File) != chunk) {
            return FLUID_FAILED;
        }
        at += chunk;
        count -= static_cast<fluid_long_long_t>(chunk);
    }
    return FLUID_OK;
}

int SeekSoundFont(void* handle, fluid_long_long_t offset, int origin) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    return ::fseeko(sf->File, static_cast<off_t>(offset), origin) == 0 ? FLUID_OK : FLUID_FAILED;
}

fluid_long_long_t TellSoundFont(void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    const off_t at = ::ftello(sf->File);
    return at < 0 ? FLUID_FAILED : static_cast<fluid_long_long_t>(at);
}

int CloseSoundFont(void* handle) {
    auto* sf = static_cast<SoundFontFile*>(handle);
    const int result = std::fclose(sf->File) == 0 ? FLUID_OK : FLUID_FAILED;
    delete sf;
    return result;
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

// The stream's properties are read from the environment by the PulseAudio client library when
// FluidSynth connects, on the music thread; they are set once, on the window thread, before that
// thread starts. FluidSynth names its connection "FluidSynth", which only the override replaces.
// A value the user has set is kept.
void NameAudioStreams() {
    static std::once_flag once;
    std::call_once(once, [] {
        ::setenv("PULSE_PROP_OVERRIDE_application.name", "Solvaro Trivel", 0);
        ::setenv("PULSE_PROP_application.id", TRIVEL_APP_ID, 0);
        ::setenv("PULSE_PROP_application.icon_name", TRIVEL_APP_ID, 0);
        ::setenv("PULSE_PROP_media.role", "music", 0);
        // A JACK client library starts a JACK server when none runs; the game never wants one.
        ::setenv("JACK_NO_START_SERVER", "1", 0);
    });
}

// How much sound the file output writes after a file has stopped playing: the release of its
// last notes and the reverb's tail.
constexpr double FileTailSeconds = 0.5;
constexpr int FilePeriodFrames = 512;

} // namespace

std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& available) {
    static const std::vector<std::string> preferred = {"pulseaudio", "pipewire", "alsa"};
    static const std::vector<std::string> unusable = {"file", "sdl2", "jack"};
    const auto offered = [&available](const std::string& name) {
        return std::find(available.begin(), available.end(), name) != available.end();
    };
    std::vector<std::string> order;
    for (const auto& name : preferred) {
        if (offered(name)) {
            order.push_back(name);
        }
    }
    for (const auto& name : available) {
        const bool listed = std::find(order.begin(), order.end(), name) != order.end();
        const bool useless = std::find(unusable.begin(), unusable.end(), name) != unusable.end();
        if (!listed && !useless) {
            order.push_back(name);
        }
    }
    return order;
}

std::vector<std::string> FindSoundFonts(const std::string& folder,
                                        const std::vector<std::string>& candidates) {
    std::vector<std::string> found;
    if (!folder.empty()) {
        if (DIR* dir = ::opendir(folder.c_str())) {
            while (const dirent* entry = ::readdir(dir)) {
                const std::string name = entry->d_name;
                if (HasSoundFontExtension(name)) {
                    const std::string path = folder + (folder.back() == '/' ? "" : "/") + name;
                    if (IsReadableFile(path)) {
                        found.push_back(path);
                    }
                }
            }
            ::closedir(dir);
        }
        std::sort(found.begin(), found.end());
    }
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && IsReadableFile(candidate) &&
            std::find(found.begin(), found.end(), candidate) == found.end()) {
            found.push_back(candidate);
        }
    }
    return found;
}

struct TMediaPlayer::Engine {
    AudioOutput output;
    MusicReport report;

    fluid_settings_t* settings = nullptr;
    fluid_synth_t* synth = nullptr;
    fluid_audio_driver_t* driver = nullptr;
    fluid_file_renderer_t* fileRenderer = nullptr;
    std::thread fileWriter;
    std::string driverName;
    double sampleRate = 44100;

    // Held by every rendering of the synth and by every change of its MIDI player.
    std::mutex renderMutex;
    fluid_player_t* player = nullptr; // under renderMutex
    std::uint64_t renderedFrames = 0; // under renderMutex

    // The file writer sleeps while there is nothing to write.
    std::mutex fileMutex;
    std::condition_variable fileWake;
    bool fileQuit = false;   // under fileMutex
    bool filePlayed = false; // a file was started since the writer last looked; under fileMutex

    // Only the music thread reads these.
    bool stuckAtEnd = false;
    std::uint64_t reachedEnd = 0;

    static int Render(void* data, int len, int nfx, float* fx[], int nout, float* out[]);
    void WriteFile();
    void OpenOutput(const std::atomic<bool>& abandon);
    void CloseOutput();
    void LoadSoundFont(const std::atomic<bool>& abandon);
    void ClosePlayer();
    void Release();
};

int TMediaPlayer::Engine::Render(void* data, int len, int nfx, float* fx[], int nout,
                                 float* out[]) {
    auto* engine = static_cast<Engine*>(data);
    std::lock_guard lock(engine->renderMutex);
    engine->renderedFrames += static_cast<std::uint64_t>(len);
    if (nfx == 0 && nout >= 2) {
        // Only JACK hands out buffers for the effects; elsewhere reverb and chorus are mixed into
        // the dry sound, as FluidSynth's own output does.
        float* mixed[4] = {out[0], out[1], out[0], out[1]};
        return fluid_synth_process(engine->synth, len, 4, mixed, nout, out);
    }
    return fluid_synth_process(engine->synth, len, nfx, fx, nout, out);
}

void TMediaPlayer::Engine::WriteFile() {
    const auto tail = static_cast<std::uint64_t>(FileTailSeconds * sampleRate);
    const std::chrono::duration<double> period(FilePeriodFrames / sampleRate);
    auto due = std::chrono::steady_clock::now();
    std::uint64_t written = 0;
    std::uint64_t writeUntil = 0;
    for (;;) {
        {
            std::unique_lock lock(fileMutex);
            fileWake.wait(lock, [&] {
                return fileQuit || output.FileInRealTime || filePlayed || written < writeUntil;
            });
            if (fileQuit) {
                return;
            }
            if (filePlayed) {
                filePlayed = false;
                writeUntil = std::max(writeUntil, written + tail);
            }
        }
        bool playing = false;
        {
            std::lock_guard lock(renderMutex);
            if (fluid_file_renderer_process_block(fileRenderer) != FLUID_OK) {
                report(output.FileName + ": the sound cannot be written");
                return;
            }
            renderedFrames += FilePeriodFrames;
            written = renderedFrames;
            playing = player != nullptr && fluid_player_get_status(player) == FLUID_PLAYER_PLAYING;
        }
        if (playing) {
            writeUntil = written + tail;
        }
        if (output.FileInRealTime) {
            due += std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
            std::this_thread::sleep_until(due);
        }
    }
}

void TMediaPlayer::Engine::OpenOutput(const std::atomic<bool>& abandon) {
    if (!output.FileName.empty()) {
        fluid_settings_setstr(settings, "audio.file.name", output.FileName.c_str());
        fluid_settings_setint(settings, "audio.period-size", FilePeriodFrames);
        fileRenderer = new_fluid_file_renderer(synth);
        if (fileRenderer == nullptr) {
            throw MediaError(WithReason(output.FileName + ": the sound cannot be written there"));
        }
        fileQuit = false;
        driverName = "file";
        fileWriter = std::thread(&Engine::WriteFile, this);
        return;
    }
    const std::vector<std::string> drivers =
        output.Drivers.empty() ? AudioDriverOrder(AvailableDrivers(settings)) : output.Drivers;
    for (const auto& name : drivers) {
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        SelectDriver(settings, name);
        driver = new_fluid_audio_driver2(settings, &Engine::Render, this);
        if (driver != nullptr) {
            driverName = name;
            return;
        }
    }
    TakeLastLog();
    throw MediaError("no audio output could be opened (tried " + Join(drivers) + ")");
}

void TMediaPlayer::Engine::CloseOutput() {
    if (fileWriter.joinable()) {
        {
            std::lock_guard lock(fileMutex);
            fileQuit = true;
        }
        fileWake.notify_all();
        fileWriter.join();
    }
    if (fileRenderer != nullptr) {
        // Deleting the renderer completes the file's header.
        delete_fluid_file_renderer(fileRenderer);
        fileRenderer = nullptr;
    }
    if (driver != nullptr) {
        delete_fluid_audio_driver(driver);
        driver = nullptr;
    }
}

void TMediaPlayer::Engine::LoadSoundFont(const std::atomic<bool>& abandon) {
    std::vector<std::string> candidates = output.SoundFonts;
    if (candidates.empty()) {
        char* configured = nullptr;
        if (fluid_settings_dupstr(settings, "synth.default-soundfont", &configured) == FLUID_OK &&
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
        loadAbandon = &abandon;
        const int id = fluid_synth_sfload(synth, (InterruptiblePrefix + soundFonts[n]).c_str(), 1);
        loadAbandon = nullptr;
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        if (id != FLUID_FAILED) {
            return;
        }
        const std::string why = WithReason("not a usable SoundFont");
        if (n + 1 < soundFonts.size()) {
            report(soundFonts[n] + ": " + why + "; using " + soundFonts[n + 1] + " instead");
        }
    }
    throw MediaError("no SoundFont could be loaded (tried " + Join(soundFonts) + ")");
}

// Under renderMutex, or with nothing rendering.
void TMediaPlayer::Engine::ClosePlayer() {
    if (player != nullptr) {
        delete_fluid_player(player);
        player = nullptr;
        // A file stopped before its end leaves its notes sounding and its controllers set.
        fluid_synth_all_notes_off(synth, -1);
        fluid_synth_system_reset(synth);
    }
}

void TMediaPlayer::Engine::Release() {
    CloseOutput(); // nothing renders from here on
    ClosePlayer();
    if (synth != nullptr) {
        delete_fluid_synth(synth);
        synth = nullptr;
    }
    if (settings != nullptr) {
        delete_fluid_settings(settings);
        settings = nullptr;
    }
    driverName.clear();
}

TMediaPlayer::TMediaPlayer(AudioOutput output, MusicReport report)
    : engine_(std::make_unique<Engine>()) {
    engine_->output = std::move(output);
    engine_->report = std::move(report);
    QuietenLibraries();
    NameAudioStreams();
}

TMediaPlayer::~TMediaPlayer() {
    engine_->Release();
}

const std::string& TMediaPlayer::DriverName() const {
    return engine_->driverName;
}

void TMediaPlayer::OpenDevice(const std::atomic<bool>& abandon) {
    Engine& e = *engine_;
    if (e.synth != nullptr) {
        return;
    }
    try {
        e.settings = new_fluid_settings();
        if (e.settings == nullptr) {
            throw MediaError("the synthesizer's settings cannot be made");
        }
        fluid_settings_setint(e.settings, "audio.periods", 4);
        fluid_settings_setint(e.settings, "synth.dynamic-sample-loading",
                              e.output.DynamicSampleLoading ? 1 : 0);
        // FluidSynth would set the role in the environment on this thread; NameAudioStreams has.
        fluid_settings_setstr(e.settings, "audio.pulseaudio.media-role", "");
        fluid_settings_getnum(e.settings, "synth.sample-rate", &e.sampleRate);

        e.synth = new_fluid_synth(e.settings);
        if (e.synth == nullptr) {
            throw MediaError(WithReason("the synthesizer cannot be made"));
        }
        fluid_sfloader_t* loader = new_fluid_defsfloader(e.settings);
        if (loader == nullptr) {
            throw MediaError("the SoundFont loader cannot be made");
        }
        fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont,
                                     TellSoundFont, CloseSoundFont);
        fluid_synth_add_sfloader(e.synth, loader); // the synth owns it from here

        // The output is opened before the SoundFont is loaded, so a machine without sound does
        // not spend time loading one. It stays open, the one stream of the whole run.
        e.OpenOutput(abandon);
        e.LoadSoundFont(abandon);
    } catch (...) {
        loadAbandon = nullptr;
        e.Release();
        throw;
    }
}

void TMediaPlayer::Open() {
    Engine& e = *engine_;
    if (e.synth == nullptr) {
        const std::atomic<bool> never{false};
        OpenDevice(never);
    } else if (e.driver == nullptr && e.fileRenderer == nullptr) {
        const std::atomic<bool> never{false};
        e.OpenOutput(never);
    }
    {
        std::lock_guard lock(e.renderMutex);
        e.ClosePlayer();
    }
    e.stuckAtEnd = false;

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
        TakeLastLog();
        throw MediaError(path + ": not a MIDI file");
    }
    std::lock_guard lock(e.renderMutex);
    e.player = new_fluid_player(e.synth);
    if (e.player == nullptr) {
        throw MediaError(WithReason(path + ": no player for it"));
    }
    if (fluid_player_add(e.player, path.c_str()) != FLUID_OK) {
        e.ClosePlayer();
        throw MediaError(WithReason(path + ": cannot be opened"));
    }
}

void TMediaPlayer::Play() {
    Engine& e = *engine_;
    e.stuckAtEnd = false;
    {
        std::lock_guard lock(e.renderMutex);
        if (e.player == nullptr || (e.driver == nullptr && e.fileRenderer == nullptr)) {
            return;
        }
        fluid_player_play(e.player);
    }
    {
        std::lock_guard lock(e.fileMutex);
        e.filePlayed = true;
    }
    e.fileWake.notify_all();
}

PlayerMode TMediaPlayer::Mode() {
    Engine& e = *engine_;
    std::lock_guard lock(e.renderMutex);
    if (e.player == nullptr) {
        return e.synth != nullptr ? PlayerMode::Stopped : PlayerMode::NotReady;
    }
    const int status = fluid_player_get_status(e.player);
    if (status != FLUID_PLAYER_PLAYING && status != FLUID_PLAYER_STOPPING) {
        return PlayerMode::Stopped;
    }
    const int total = fluid_player_get_total_ticks(e.player);
    const int tick = fluid_player_get_current_tick(e.player);
    if (total > 0 && tick >= total) {
        const auto grace =
            static_cast<std::uint64_t>(e.output.StuckEndGrace.count() * e.sampleRate / 1000);
        if (!e.stuckAtEnd) {
            e.stuckAtEnd = true;
            e.reachedEnd = e.renderedFrames;
        } else if (e.renderedFrames - e.reachedEnd >= grace) {
            fluid_player_stop(e.player);
            return PlayerMode::Stopped;
        }
    } else {
        e.stuckAtEnd = false;
    }
    return PlayerMode::Playing;
}

void TMediaPlayer::Close() {
    Engine& e = *engine_;
    e.CloseOutput(); // the sound stops; nothing renders from here on
    e.ClosePlayer();
}

} // namespace trivel
