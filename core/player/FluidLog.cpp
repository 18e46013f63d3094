// Capture of FluidSynth's log and silencing of libasound's error handler.
#include "FluidLog.h"

#include <fluidsynth.h>
#ifdef TRIVEL_HAVE_ALSA
#include <alsa/asoundlib.h>
#endif

#include <mutex>

namespace trivel {

namespace {

// Shared by every thread FluidSynth logs from.
std::mutex lastLogMutex;
std::string lastLog; // under lastLogMutex

// Only panics and errors are kept, and the newest replaces the one before. Warnings and lesser
// messages are dropped.
void KeepLog(int level, const char* message, void*) {
    if (level <= FLUID_ERR && message != nullptr) {
        std::lock_guard lock(lastLogMutex);
        lastLog = message;
    }
}

#ifdef TRIVEL_HAVE_ALSA
void IgnoreAlsa(const char*, int, const char*, int, const char*, ...) {}
#endif

} // namespace

void QuietenSoundLibraries() {
    static std::once_flag once;
    // call_once installs the handlers once, even when two threads make the first call together.
    std::call_once(once, [] {
        for (int level : {FLUID_PANIC, FLUID_ERR, FLUID_WARN, FLUID_INFO, FLUID_DBG}) {
            fluid_set_log_function(level, KeepLog, nullptr);
        }
#ifdef TRIVEL_HAVE_ALSA
        snd_lib_error_set_handler(IgnoreAlsa);
#endif
    });
}

std::string TakeLastSoundLibraryError() {
    std::lock_guard lock(lastLogMutex);
    std::string message = std::move(lastLog);
    // A moved-from string's contents are unspecified, so it is cleared explicitly.
    lastLog.clear();
    return message;
}

std::string WithSoundLibraryReason(std::string text) {
    const std::string reason = TakeLastSoundLibraryError();
    // An empty reason leaves `text` unchanged.
    if (!reason.empty()) {
        text += " (" + reason + ")";
    }
    return text;
}

} // namespace trivel
