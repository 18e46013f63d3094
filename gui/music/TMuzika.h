// The music form: never shown; it lists the music folder and runs the music thread.
#pragma once

#include "PlayLoop.h"
#include "Playlist.h"
#include "SoundChoice.h"

#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace trivel {

// How long closing waits for the music thread. It ends within one poll and one audio period
// unless it is stuck inside the audio library (a sound server that accepts but never answers).
inline constexpr std::chrono::milliseconds MusicStopBound{500};

// Reports `line` on the standard error and ends the program at once: the music thread is stuck
// in the audio library and would hold up any ordinary exit. The game's files are saved on the
// window thread long before its music is stopped, so nothing is lost.
[[noreturn]] void EndProgramNow(const std::string& line);

// Makes the media player the music thread drives.
using MakeMusicPlayer =
    std::function<std::unique_ptr<MusicPlayer>(const AudioOutput&, const MusicReport&)>;

// The game's player: FluidSynth's, from the player module, loaded when the music starts.
std::unique_ptr<MusicPlayer> MakePlayerFromModule(const AudioOutput& output,
                                                  const MusicReport& report);

// What the game leaves at its defaults: tests and the benchmark harness choose them.
struct MusicOptions {
    AudioOutput Output;
    PlayLoopHooks Hooks;
    MakeMusicPlayer MakePlayer = MakePlayerFromModule;
    // Called by the destructor when the thread has not stopped within MusicStopBound. Should it
    // return, the thread and the player are left running, unjoined and never freed.
    std::function<void(const std::string&)> OnStuck = EndProgramNow;
    // Whether the music plays from the start; the player's Muzika setting. Off starts no thread
    // and loads nothing of the synthesizer until it is turned on.
    bool On = true;
};

class TMuzika : public QWidget {
    Q_OBJECT

public:
    // An empty musicFolder means no music: no list, no thread.
    explicit TMuzika(std::string musicFolder, QWidget* parent = nullptr);
    TMuzika(std::string musicFolder, MusicOptions options, QWidget* parent = nullptr);
    // Stops the music: sets StopMusic, waits for the thread (at most MusicStopBound, then
    // options.OnStuck), then destroys the media player.
    ~TMuzika() override;

    // Lists the music folder into MidiList and MidiCount and sets the caption to the count.
    void Init();

    // Whether there is anything to play: a music folder holding at least one MIDI file.
    bool HasMusic() const { return MidiCount() > 0; }
    // Whether the music is on (it plays when HasMusic).
    bool IsOn() const { return on_; }
    // Turns the music on (a new music thread starts from a fresh shuffle) or off. Off mutes the
    // output and returns at once: the thread stops and the player closes its audio output (the
    // sound server's stream is released) off the window's thread, within MusicStopBound. A
    // thread that does not stop in time is left behind with its player, and a fresh player is
    // made for the next start. On while an output is still closing starts once it has closed.
    void SetOn(bool on);
    // Waits until the music turned off has stopped and closed its output (at most
    // MusicStopBound); the window's thread never needs to, tests and benchmarks do.
    void FinishStopping();
    // Leaves the piece that plays for the next one; nothing when no music plays.
    void NextPiece();
    // Why the music is on but nothing sounds: no audio output could be opened, or no file of the
    // folder could be played. Empty while it plays, while it starts, and when it is off.
    std::string SilentReason() const;

    std::uint16_t MidiCount() const { return playlist_.MidiCount; }
    const TMidiStr& MidiList() const { return playlist_.MidiList; }
    // The music thread, or nothing when no music was started.
    const TTrivelThread* Thread() const { return thread_.get(); }
    // The audio driver in use once the thread plays; empty before and without music.
    std::string DriverName() const;

signals:
    // The music thread has settled after a start: a piece plays, or SilentReason says why none
    // does.
    void SoundSettled();

protected:
    // FormClose: the form is never shown, so this only runs if someone closes it anyway.
    void closeEvent(QCloseEvent* event) override;

private:
    void FormCreate();
    void StartThread();
    // Looks at a starting thread until it has settled, then emits SoundSettled.
    void WatchStart();
    // Stops and joins the music thread; false when it did not stop within MusicStopBound.
    bool StopThread();
    // Hands the music thread, told to stop, to stopper_, which joins it and reports when done.
    void StopInBackground();
    MusicReport Report() const;

    std::string musicFolder_;
    MusicOptions options_;
    Playlist playlist_;
    std::unique_ptr<MusicPlayer> mediaPlayer_;
    std::unique_ptr<TTrivelThread> thread_; // after the player: it is stopped first
    // Joins a thread that was turned off while its player closes the output; the player is not
    // used again until stopper_ has been joined. stopperStuck_ is read after the join.
    std::thread stopper_;
    std::atomic<bool> stopperDone_{false};
    bool stopperStuck_ = false;
    bool on_ = true;
    QTimer* startWatch_ = nullptr;
};

} // namespace trivel
