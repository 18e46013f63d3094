// Benchmark harness: the music form alone, playing a folder for a given time without any window.
#include "TMediaPlayer.h"
#include "TMuzika.h"

#include <QApplication>
#include <QTimer>

#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace {

// Called for any unknown flag, a flag whose value is missing, no folder, or a non-positive time;
// each of these makes main return 2.
void Usage() {
    std::fprintf(stderr,
                 "usage: music-harness --folder DIR [--seconds N] [--driver NAME]... "
                 "[--out FILE] [--soundfont FILE] [--every-default-instrument] "
                 "[--whole-soundfont] [--off-on N]\n"
                 "Plays the *.mid files of DIR as the game does for N seconds (default 30), then "
                 "stops the music and reports the driver used, the time the stop took and the "
                 "peak memory. --out writes the sound to FILE at the pace of a sound device; "
                 "--every-default-instrument gives all 16 channels their default instrument at "
                 "every reset, as FluidSynth does by itself, loading those samples too; "
                 "--whole-soundfont does that and loads every sample of the SoundFont. --off-on N "
                 "then turns the music off and on N times, as Podesavanja > Muzika does, and "
                 "reports how long off took (the click: the sound muted), when the output had "
                 "closed, and how long on took to start a piece; each round is a second off and a "
                 "second on.\n");
}

// Values are for the whole process, from RUSAGE_SELF. Because the struct is value-initialized, a
// failed getrusage reports zeros.
rusage ResourceUsage() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage;
}

// Adds user and system time. For example, 1 s 500000 µs of user time plus 0 s 250000 µs of system
// time gives 1.75.
double CpuSeconds() {
    const rusage usage = ResourceUsage();
    const auto seconds = [](const timeval& t) { return t.tv_sec + t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

// "?" covers any value outside the five listed states, so the report line always has some text.
const char* StateName(trivel::TTrivelThread::State state) {
    using State = trivel::TTrivelThread::State;
    switch (state) {
    case State::Starting:
        return "starting";
    case State::Playing:
        return "playing";
    case State::Off:
        return "off";
    case State::NothingPlayable:
        return "nothing playable";
    case State::Stopped:
        return "stopped";
    }
    return "?";
}

} // namespace

int main(int argc, char** argv) {
    std::string folder;
    double seconds = 30;
    int offOnRounds = 0;
    trivel::MusicOptions options;
    // The player's code is linked in: the harness measures the music, not the module's load.
    options.MakePlayer = [](const trivel::AudioOutput& output, const trivel::MusicReport& report) {
        return std::make_unique<trivel::TMediaPlayer>(output, report);
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // A value flag given as the last argument fails this test and falls through to Usage.
        const bool hasValue = i + 1 < argc;
        if (arg == "--folder" && hasValue) {
            folder = argv[++i];
        } else if (arg == "--seconds" && hasValue) {
            // atof gives 0 for text that is not a number, which the check after the loop rejects.
            seconds = std::atof(argv[++i]);
        } else if (arg == "--driver" && hasValue) {
            // Repeating --driver appends names in the order they were given.
            options.Output.Drivers.emplace_back(argv[++i]);
        } else if (arg == "--out" && hasValue) {
            options.Output.FileName = argv[++i];
            options.Output.FileInRealTime = true;
        } else if (arg == "--every-default-instrument") {
            options.Output.OnlyInstrumentsInUse = false;
        } else if (arg == "--whole-soundfont") {
            options.Output.OnlyInstrumentsInUse = false;
            options.Output.DynamicSampleLoading = false;
        } else if (arg == "--off-on" && hasValue) {
            // Text that is not a number, or a negative count, gives no rounds, because the loop
            // below starts at 1.
            offOnRounds = std::atoi(argv[++i]);
        } else if (arg == "--soundfont" && hasValue) {
            options.Output.SoundFonts.emplace_back(argv[++i]);
        } else {
            Usage();
            return 2;
        }
    }
    if (folder.empty() || seconds <= 0) {
        Usage();
        return 2;
    }
    // Both the printed folder and the folder handed to TMuzika end in a slash: "music" becomes
    // "music/".
    if (folder.back() != '/') {
        folder += '/';
    }
    // Lets the harness run without a display, but keeps any platform the caller chose.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);

    // Made with new so that its destruction can be timed separately at the end.
    auto* music = new trivel::TMuzika(folder, options);
    std::printf("folder: %s\nfiles: %u\n", folder.c_str(), unsigned{music->MidiCount()});
    std::fflush(stdout);
    // The time becomes whole milliseconds: 2.5 gives 2500. The event loop is needed so that the
    // start-watch timer and queued calls run.
    QTimer::singleShot(static_cast<int>(seconds * 1000), &app, &QCoreApplication::quit);
    app.exec();

    // Null when the folder holds no MIDI file, because StartThread then starts nothing.
    const auto* thread = music->Thread();
    std::printf("state: %s\ndriver: %s\nfiles started: %u\n",
                thread ? StateName(thread->CurrentState()) : "no thread",
                music->DriverName().c_str(), thread ? unsigned{thread->FilesStarted()} : 0U);
    using Ms = std::chrono::duration<double, std::milli>;
    for (int round = 1; round <= offOnRounds; ++round) {
        const auto offStart = std::chrono::steady_clock::now();
        // offMs covers only the request to stop, the mute and the launch of the stopper thread.
        music->SetOn(false);
        const double offMs = Ms(std::chrono::steady_clock::now() - offStart).count();
        // The output closes off the window's thread; how long it took is reported apart.
        music->FinishStopping();
        // Measured from offStart, so this includes offMs.
        const double closedMs = Ms(std::chrono::steady_clock::now() - offStart).count();
        // Off for a second, so that a sound server can be asked whether the stream is gone.
        std::printf("off %d\n", round);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const auto onStart = std::chrono::steady_clock::now();
        music->SetOn(true);
        const auto* playing = music->Thread();
        // Polls every millisecond until a piece starts, the thread reports Off, or 30 s pass.
        while (playing != nullptr && playing->FilesStarted() == 0 &&
               playing->CurrentState() != trivel::TTrivelThread::State::Off &&
               std::chrono::steady_clock::now() - onStart < std::chrono::seconds(30)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        const double onMs = Ms(std::chrono::steady_clock::now() - onStart).count();
        std::printf("off-on %d: off took %.1f ms (output closed after %.1f ms), on to a piece "
                    "%.1f ms\n",
                    round, offMs, closedMs, onMs);
        std::fflush(stdout);
        std::this_thread::sleep_for(std::chrono::seconds(1));
    }

    // Taken before the delete, so the stop is not counted.
    const double cpu = CpuSeconds();
    const auto before = std::chrono::steady_clock::now();
    // The destructor joins the music thread. If the thread is stuck, the default OnStuck ends the
    // process, and the lines below never print.
    delete music;
    const auto stopMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - before)
            .count();
    std::printf("cpu seconds while playing: %.2f\nstop took: %.1f ms\npeak memory: %.1f MB\n", cpu,
                stopMs, static_cast<double>(ResourceUsage().ru_maxrss) / 1024);
    return 0;
}
