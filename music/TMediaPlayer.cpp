// The FluidSynth media player: SoundFont and driver choice, one file at a time, quiet failures.
#include "TMediaPlayer.h"

#include <fluidsynth.h>
#ifdef TRIVEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <dirent.h>
#include <mutex>
#include <string_view>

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

} // namespace

std::vector<std::string> AudioDriverOrder(const std::vector<std::string>& available) {
    static const std::vector<std::string> preferred = {"pulseaudio", "alsa", "pipewire", "jack",
                                                       "oss"};
    static const std::vector<std::string> unusable = {"file", "sdl2"};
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

std::optional<std::string> FindSoundFont(const std::string& folder,
                                         const std::vector<std::string>& candidates) {
    if (!folder.empty()) {
        std::vector<std::string> found;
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
        if (!found.empty()) {
            return *std::min_element(found.begin(), found.end());
        }
    }
    for (const auto& candidate : candidates) {
        if (!candidate.empty() && IsReadableFile(candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

TMediaPlayer::TMediaPlayer(AudioOutput output) : output_(std::move(output)) {
    QuietenLibraries();
}

TMediaPlayer::~TMediaPlayer() {
    Release();
}

void TMediaPlayer::OpenDevice(const std::atomic<bool>& abandon) {
    if (synth_ != nullptr) {
        return;
    }
    try {
        settings_ = new_fluid_settings();
        if (settings_ == nullptr) {
            throw MediaError("the synthesizer's settings cannot be made");
        }
        fluid_settings_setint(settings_, "audio.periods", 4);
        if (!output_.FileName.empty()) {
            fluid_settings_setstr(settings_, "audio.file.name", output_.FileName.c_str());
        }

        std::vector<std::string> candidates = output_.SoundFonts;
        if (candidates.empty()) {
            char* configured = nullptr;
            if (fluid_settings_dupstr(settings_, "synth.default-soundfont", &configured) ==
                    FLUID_OK &&
                configured != nullptr) {
                candidates.emplace_back(configured);
            }
            fluid_free(configured);
            candidates.insert(candidates.end(), DefaultSoundFonts.begin(), DefaultSoundFonts.end());
        }
        const auto soundFont = FindSoundFont(output_.SoundFontFolder, candidates);
        if (!soundFont) {
            throw MediaError("no SoundFont found (no .sf2 or .sf3 in the music folder, none of " +
                             Join(candidates) + ")");
        }
        soundFont_ = *soundFont;

        synth_ = new_fluid_synth(settings_);
        if (synth_ == nullptr) {
            throw MediaError(WithReason("the synthesizer cannot be made"));
        }
        // The output is chosen before the SoundFont is loaded, so a machine without sound does
        // not spend a second loading one; the driver itself is made last, once there is sound.
        const std::vector<std::string> drivers = output_.Drivers.empty()
                                                     ? AudioDriverOrder(AvailableDrivers(settings_))
                                                     : output_.Drivers;
        for (const auto& name : drivers) {
            if (abandon.load()) {
                throw MediaError("stopped while starting");
            }
            SelectDriver(settings_, name);
            if (fluid_audio_driver_t* probe = new_fluid_audio_driver(settings_, synth_)) {
                delete_fluid_audio_driver(probe);
                driverName_ = name;
                break;
            }
        }
        if (driverName_.empty()) {
            TakeLastLog();
            throw MediaError("no audio output could be opened (tried " + Join(drivers) + ")");
        }
        fluid_sfloader_t* loader = new_fluid_defsfloader(settings_);
        if (loader == nullptr) {
            throw MediaError("the SoundFont loader cannot be made");
        }
        fluid_sfloader_set_callbacks(loader, OpenSoundFont, ReadSoundFont, SeekSoundFont,
                                     TellSoundFont, CloseSoundFont);
        fluid_synth_add_sfloader(synth_, loader); // the synth owns it from here
        loadAbandon = &abandon;
        const int id = fluid_synth_sfload(synth_, (InterruptiblePrefix + soundFont_).c_str(), 1);
        loadAbandon = nullptr;
        if (abandon.load()) {
            throw MediaError("stopped while starting");
        }
        if (id == FLUID_FAILED) {
            throw MediaError(WithReason(soundFont_ + ": the SoundFont cannot be loaded"));
        }

        OpenDriver(driverName_);
    } catch (...) {
        loadAbandon = nullptr;
        Release();
        throw;
    }
}

void TMediaPlayer::OpenDriver(const std::string& name) {
    SelectDriver(settings_, name);
    driver_ = new_fluid_audio_driver(settings_, synth_);
    if (driver_ == nullptr) {
        throw MediaError(WithReason("the audio output " + name + " cannot be opened"));
    }
}

void TMediaPlayer::CloseFile() {
    // The driver goes first: FluidSynth's player may only be deleted while nothing renders.
    if (driver_ != nullptr) {
        delete_fluid_audio_driver(driver_);
        driver_ = nullptr;
    }
    if (player_ != nullptr) {
        delete_fluid_player(player_);
        player_ = nullptr;
        // A file stopped before its end leaves its notes sounding and its controllers set.
        fluid_synth_system_reset(synth_);
    }
    stuckAtEnd_ = false;
}

void TMediaPlayer::Open() {
    if (synth_ == nullptr) {
        const std::atomic<bool> never{false};
        OpenDevice(never);
    }
    CloseFile();
    const std::string& path = FileName();
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        throw MediaError(path + ": cannot be read");
    }
    if (!S_ISREG(info.st_mode)) {
        throw MediaError(path + ": not a file");
    }
    // FluidSynth accepts any name here and only fails once playing has begun.
    if (!fluid_is_midifile(path.c_str())) {
        TakeLastLog();
        throw MediaError(path + ": not a MIDI file");
    }
    player_ = new_fluid_player(synth_);
    if (player_ == nullptr) {
        throw MediaError(WithReason(path + ": no player for it"));
    }
    if (fluid_player_add(player_, path.c_str()) != FLUID_OK) {
        throw MediaError(WithReason(path + ": cannot be opened"));
    }
    OpenDriver(driverName_);
}

void TMediaPlayer::Play() {
    stuckAtEnd_ = false;
    if (player_ != nullptr && driver_ != nullptr) {
        fluid_player_play(player_);
    }
}

PlayerMode TMediaPlayer::Mode() {
    if (player_ == nullptr) {
        return synth_ != nullptr ? PlayerMode::Stopped : PlayerMode::NotReady;
    }
    const int status = fluid_player_get_status(player_);
    if (status != FLUID_PLAYER_PLAYING && status != FLUID_PLAYER_STOPPING) {
        return PlayerMode::Stopped;
    }
    const int total = fluid_player_get_total_ticks(player_);
    const int tick = fluid_player_get_current_tick(player_);
    if (total > 0 && tick >= total) {
        const auto now = std::chrono::steady_clock::now();
        if (!stuckAtEnd_) {
            stuckAtEnd_ = true;
            reachedEnd_ = now;
        } else if (now - reachedEnd_ >= output_.StuckEndGrace) {
            fluid_player_stop(player_);
            return PlayerMode::Stopped;
        }
    } else {
        stuckAtEnd_ = false;
    }
    return PlayerMode::Playing;
}

void TMediaPlayer::Close() {
    CloseFile();
}

void TMediaPlayer::Release() {
    CloseFile(); // driver, then player
    if (synth_ != nullptr) {
        delete_fluid_synth(synth_);
        synth_ = nullptr;
    }
    if (settings_ != nullptr) {
        delete_fluid_settings(settings_);
        settings_ = nullptr;
    }
    driverName_.clear();
}

} // namespace trivel
