// The music form: the playlist, the start of the music thread and its stop.
#include "TMuzika.h"

#include <QCloseEvent>
#include <QString>

namespace trivel {

TMuzika::TMuzika(std::string musicFolder, QWidget* parent)
    : TMuzika(std::move(musicFolder), MusicOptions{}, parent) {}

TMuzika::TMuzika(std::string musicFolder, MusicOptions options, QWidget* parent)
    : QWidget(parent), musicFolder_(std::move(musicFolder)), options_(std::move(options)) {
    setAttribute(Qt::WA_DontShowOnScreen);
    // The player only records its settings here; the synthesizer, the SoundFont and the audio
    // device are made on the music thread, so the game window does not wait for them.
    if (options_.Output.SoundFontFolder.empty()) {
        options_.Output.SoundFontFolder = musicFolder_;
    }
    mediaPlayer_ = std::make_unique<TMediaPlayer>(options_.Output);
    FormCreate();
}

TMuzika::~TMuzika() {
    // The thread uses the player until it is joined; only then may the player go.
    thread_.reset();
    mediaPlayer_.reset();
}

void TMuzika::FormCreate() {
    if (musicFolder_.empty()) {
        return;
    }
    auto random = std::make_unique<ClockRandom>();
    Init();
    if (MidiCount() > 0) {
        thread_ = std::make_unique<TTrivelThread>(*mediaPlayer_, MidiCount(), MidiList(),
                                                  std::move(random), options_.Hooks);
    }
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
