// The music form: the playlist, the start of the music thread and its stop.
#include "TMuzika.h"

#include "ModulePlayer.h"

#include <QCloseEvent>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace trivel {

void EndProgramNow(const std::string& line) {
    ReportToStderr(line);
    std::fflush(nullptr);
    // Not exit(): its handlers would wait on the very library the music thread is stuck in.
    std::_Exit(EXIT_SUCCESS);
}

std::unique_ptr<MusicPlayer> MakePlayerFromModule(const AudioOutput& output,
                                                  const MusicReport& report) {
    return std::make_unique<ModulePlayer>(PlayerModulePaths(), output, report);
}

TMuzika::TMuzika(std::string musicFolder, QWidget* parent)
    : TMuzika(std::move(musicFolder), MusicOptions{}, parent) {}

TMuzika::TMuzika(std::string musicFolder, MusicOptions options, QWidget* parent)
    : QWidget(parent), musicFolder_(std::move(musicFolder)), options_(std::move(options)) {
    setAttribute(Qt::WA_DontShowOnScreen);
    // The player only records its settings here; the player module, the synthesizer, the
    // SoundFont and the audio device are loaded and made on the music thread, so the game window
    // does not wait for them.
    if (options_.Output.SoundFontFolder.empty()) {
        options_.Output.SoundFontFolder = musicFolder_;
    }
    mediaPlayer_ = options_.MakePlayer(
        options_.Output, options_.Hooks.Report ? options_.Hooks.Report : ReportToStderr);
    FormCreate();
}

TMuzika::~TMuzika() {
    FinishStopping();
    // The thread uses the player until it is joined; only then may the player go.
    if (!StopThread()) {
        if (options_.OnStuck) {
            options_.OnStuck("the music did not stop within " +
                             std::to_string(MusicStopBound.count()) +
                             " ms (the sound output does not answer); ending at once");
        }
        thread_->Abandon();
        // Still in use by the stuck thread: neither may be freed.
        static_cast<void>(thread_.release());
        static_cast<void>(mediaPlayer_.release());
        return;
    }
    mediaPlayer_.reset();
}

bool TMuzika::StopThread() {
    if (thread_ == nullptr) {
        return true;
    }
    if (!thread_->StopWithin(MusicStopBound)) {
        return false;
    }
    thread_.reset();
    return true;
}

void TMuzika::StartThread() {
    if (thread_ != nullptr || !on_ || !HasMusic()) {
        return;
    }
    if (stopper_.joinable()) {
        if (!stopperDone_.load()) {
            return; // the player still closes its output; the stopper starts this when done
        }
        FinishStopping();
    }
    thread_ = std::make_unique<TTrivelThread>(*mediaPlayer_, MidiCount(), MidiList(),
                                              std::make_unique<ClockRandom>(), options_.Hooks);
    WatchStart();
}

void TMuzika::WatchStart() {
    // The thread opens the audio output and tries the files on its own; the window learns how
    // that went a moment later, without waiting for it.
    if (startWatch_ == nullptr) {
        startWatch_ = new QTimer(this);
        startWatch_->setInterval(100);
        connect(startWatch_, &QTimer::timeout, this, [this] {
            // Settled once a piece has started or the thread has given up (no output, nothing
            // playable); a later failure is only reported on the standard error.
            if (thread_ != nullptr && thread_->FilesStarted() == 0 &&
                (thread_->CurrentState() == TTrivelThread::State::Starting ||
                 thread_->CurrentState() == TTrivelThread::State::Playing)) {
                return;
            }
            startWatch_->stop();
            emit SoundSettled();
        });
    }
    startWatch_->start();
}

std::string TMuzika::SilentReason() const {
    if (thread_ == nullptr) {
        return {};
    }
    switch (thread_->CurrentState()) {
    case TTrivelThread::State::Off:
        return "nema zvučnog izlaza";
    case TTrivelThread::State::NothingPlayable:
        return "nijedna MIDI datoteka iz fascikle muzike ne može da se pusti";
    case TTrivelThread::State::Starting:
    case TTrivelThread::State::Playing:
    case TTrivelThread::State::Stopped:
        return {};
    }
    return {};
}

void TMuzika::SetOn(bool on) {
    if (on == on_) {
        return;
    }
    on_ = on;
    if (on_) {
        StartThread();
        return;
    }
    if (thread_ != nullptr) {
        thread_->RequestStop();
        // Heard no more from here on, however long the output takes to close.
        mediaPlayer_->Silence();
        StopInBackground();
    }
}

MusicReport TMuzika::Report() const {
    return options_.Hooks.Report ? options_.Hooks.Report : ReportToStderr;
}

void TMuzika::StopInBackground() {
    stopperDone_.store(false);
    stopperStuck_ = false;
    stopper_ = std::thread([this, thread = thread_.release()] {
        if (thread->StopWithin(MusicStopBound)) {
            delete thread;
        } else {
            // The sound output does not answer: the game goes on without music. The stuck thread
            // keeps its player; FinishStopping makes a new one.
            Report()("the music did not stop within " + std::to_string(MusicStopBound.count()) +
                     " ms (the sound output does not answer); it is left behind");
            thread->Abandon();
            stopperStuck_ = true;
        }
        stopperDone_.store(true);
        // Back on the window's thread: music turned on again meanwhile starts now.
        QMetaObject::invokeMethod(
            this,
            [this] {
                if (stopper_.joinable() && stopperDone_.load()) {
                    FinishStopping();
                    StartThread();
                }
            },
            Qt::QueuedConnection);
    });
}

void TMuzika::FinishStopping() {
    if (!stopper_.joinable()) {
        return;
    }
    stopper_.join();
    if (stopperStuck_) {
        // Still in use by the stuck thread: never freed.
        static_cast<void>(mediaPlayer_.release());
        mediaPlayer_ = options_.MakePlayer(options_.Output, Report());
        stopperStuck_ = false;
    }
}

void TMuzika::NextPiece() {
    if (thread_ != nullptr) {
        thread_->SkipPiece();
    }
}

void TMuzika::FormCreate() {
    on_ = options_.On;
    if (musicFolder_.empty()) {
        return;
    }
    Init();
    StartThread();
}

void TMuzika::Init() {
    playlist_ = FindMidiFiles(musicFolder_);
    setWindowTitle(QString::number(playlist_.MidiCount));
}

std::string TMuzika::DriverName() const {
    if (thread_ == nullptr || thread_->CurrentState() == TTrivelThread::State::Starting) {
        return {};
    }
    return mediaPlayer_->DriverName();
}

void TMuzika::closeEvent(QCloseEvent* event) {
    if (thread_ != nullptr) {
        thread_->RequestStop();
    }
    QWidget::closeEvent(event);
}

} // namespace trivel
