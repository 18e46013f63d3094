// The items beyond the letters: the hint, the statistics, the sound cues and the quick notice.
#include "PlayExtras.h"

#include "GameSession.h"
#include "LetterHint.h"
#include "MessageBox.h"
#include "ModuleCues.h"
#include "ModulePlayer.h"
#include "ScriptText.h"
#include "SettingKeys.h"
#include "Settings.h"
#include "SoundCues.h"
#include "StatisticsWindow.h"
#include "TForm1.h"

#include <QAction>
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>

namespace trivel {

namespace {

// Long enough to read the score, short enough that the next title is not held up.
constexpr std::chrono::milliseconds QuickNoticeTime{1500};

// A yes/no key: `da` or `ne`, else the key's default with one line on stderr.
bool OnBySetting(const std::optional<std::string>& value, const SettingKey& key) {
    const bool byDefault = key.Default == MusicOnValue;
    if (!value) {
        return byDefault;
    }
    if (*value == MusicOnValue || *value == MusicOffValue) {
        return *value == MusicOnValue;
    }
    std::fprintf(stderr, "trivel: the setting %s=%s is neither %s nor %s; %s holds\n",
                 std::string(key.Name).c_str(), value->c_str(), MusicOnValue, MusicOffValue,
                 std::string(key.Default).c_str());
    return byDefault;
}

} // namespace

PlayExtras::PlayExtras(TForm1& window, GameSession& session)
    : QObject(&window), window_(window), session_(session) {}

PlayExtras::~PlayExtras() = default;

void PlayExtras::AddGameItems(QMenu* igra) {
    OtkrijSlovo1 = igra->addAction(QString());
    // F3: no letter key, and free of the keys the window and the desktop take (F1 rules, F11
    // full screen); a function key needs no chord, which a player typing letters keeps apart.
    OtkrijSlovo1->setShortcut(QKeySequence(Qt::Key_F3));
    OtkrijSlovo1->setShortcutContext(Qt::WindowShortcut);
    OtkrijSlovo1->setEnabled(false);
    Statistika1 = igra->addAction(QString());
    NaslovDana1 = igra->addAction(QString());
    // Once a day: the item says so before it is chosen.
    connect(igra, &QMenu::aboutToShow, this,
            [this] { NaslovDana1->setEnabled(!session_.DailyPlayed(Today())); });
    connect(NaslovDana1, &QAction::triggered, this, [this] { window_.NaslovDana1Click(); });
    connect(OtkrijSlovo1, &QAction::triggered, this, [this] { window_.OtkrijSlovo1Click(); });
    connect(Statistika1, &QAction::triggered, this, [this] { Statistika1Click(); });
}

void PlayExtras::AddSettingItems(QMenu* podesavanja) {
    podesavanja->addSeparator();
    ZvucniEfekti1 = podesavanja->addAction(QString());
    ZvucniEfekti1->setCheckable(true);
    ZvucniEfekti1->setChecked(OnBySetting(std::nullopt, SoundEffectsKey));
    BrzoObavestenje1 = podesavanja->addAction(QString());
    BrzoObavestenje1->setCheckable(true);
    BrzoObavestenje1->setChecked(OnBySetting(std::nullopt, QuickNoticeKey));
    connect(ZvucniEfekti1, &QAction::triggered, this, [this](bool on) {
        if (on && settings_ != nullptr) {
            StartCues();
        }
        if (settings_ != nullptr) {
            settings_->Set(SoundEffectsKey.Name, on ? MusicOnValue : MusicOffValue);
        }
    });
    connect(BrzoObavestenje1, &QAction::triggered, this, [this](bool on) {
        if (settings_ != nullptr) {
            settings_->Set(QuickNoticeKey.Name, on ? MusicOnValue : MusicOffValue);
        }
    });
}

void PlayExtras::SetTexts() {
    if (OtkrijSlovo1 != nullptr) {
        OtkrijSlovo1->setText(Shown("&Otkrij slovo"));
        Statistika1->setText(Shown("Stat&istika"));
        NaslovDana1->setText(Shown("Naslov &dana"));
    }
    if (ZvucniEfekti1 != nullptr) {
        ZvucniEfekti1->setText(Shown("&Zvučni efekti"));
        BrzoObavestenje1->setText(Shown("&Brzo obaveštenje"));
    }
}

void PlayExtras::ShowState(const GameState& state) {
    if (OtkrijSlovo1 != nullptr) {
        OtkrijSlovo1->setEnabled(HintAllowed(state));
    }
}

void PlayExtras::UseSettings(Settings& settings) {
    settings_ = &settings;
    ZvucniEfekti1->setChecked(OnBySetting(settings.Get(SoundEffectsKey.Name), SoundEffectsKey));
    BrzoObavestenje1->setChecked(OnBySetting(settings.Get(QuickNoticeKey.Name), QuickNoticeKey));
    if (ZvucniEfekti1->isChecked()) {
        StartCues();
    }
}

void PlayExtras::StartCues() {
    if (cues_ != nullptr) {
        return;
    }
    // The music's SoundFont folder and drivers; the synth of the cues' own, so that they sound
    // with the music off too. Made off this thread: until it is ready a cue is silence.
    AudioOutput output;
    output.SoundFontFolder = session_.MusicFolder();
    cues_ = std::make_unique<ModuleCues>(PlayerModulePaths(), std::move(output));
}

bool PlayExtras::QuickNotice() const {
    return BrzoObavestenje1 != nullptr && BrzoObavestenje1->isChecked();
}

void PlayExtras::ArmNotice(QDialog& notice) {
    if (!QuickNotice()) {
        return;
    }
    // The timer belongs to this showing alone: a notice the player closed first takes it along,
    // so it never closes a later showing early.
    auto* timer = new QTimer(&notice);
    timer->setSingleShot(true);
    timer->setInterval(QuickNoticeTime);
    connect(timer, &QTimer::timeout, &notice, &QDialog::accept);
    connect(&notice, &QDialog::finished, timer, [timer] {
        timer->stop();
        timer->deleteLater();
    });
    timer->start();
}

void PlayExtras::Statistika1Click() {
    StatisticsWindow statistics(session_.StatisticsFilePath(), window_.Scale(), &window_);
    statistics.exec();
}

void PlayExtras::ShowDailyEnd(const std::string& share) {
    QDialog window(&window_);
    window.setWindowTitle(Shown("Naslov dana"));
    auto* layout = new QVBoxLayout(&window);
    // The line is copied as it is shown: a player of the Cyrillic shares it in Cyrillic.
    const QString line = Shown(share);
    auto* text = new QLabel(line, &window);
    text->setTextFormat(Qt::PlainText);
    // Selected by the pointer to copy a part; no caret blinking after the squares. Tab still
    // reaches it, and a screen reader reads the line whole as the label's name.
    text->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text->setFocusPolicy(Qt::StrongFocus);
    // The line, its buttons and the room around them grow with the game, as every window over it
    // does: at twice the size, buttons at the first size's letters sat under a line twice as big,
    // and the line ran up to the window's edge.
    const double factor = window_.Scale();
    const auto scaledFont = [factor](QWidget* widget) {
        QFont font = widget->font();
        font.setPointSizeF(font.pointSizeF() * factor);
        widget->setFont(font);
    };
    scaledFont(text);
    const QMargins margins = layout->contentsMargins();
    layout->setContentsMargins(margins * factor);
    const int spacing = static_cast<int>(std::max(0, layout->spacing()) * factor);
    layout->setSpacing(spacing);
    layout->addWidget(text);
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(spacing);
    auto* copy = new QPushButton(Shown("&Kopiraj"), &window);
    auto* close = new QPushButton(Shown("&Zatvori"), &window);
    scaledFont(copy);
    scaledFont(close);
    copy->setDefault(true);
    buttons->addWidget(copy);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    connect(copy, &QPushButton::clicked, &window, [line, copy] {
        QGuiApplication::clipboard()->setText(line);
        copy->setText(Shown("Kopirano"));
    });
    connect(close, &QPushButton::clicked, &window, &QDialog::accept);
    window.exec();
}

void PlayExtras::SayDailyPlayed() {
    ShowMessageBox(&window_, MessageKind::Warning,
                   QString::fromUtf8("Naslov dana je danas već odigran. Novi stiže sutra."));
}

void PlayExtras::SoundOf(GuessOutcome outcome) {
    if (cues_ == nullptr || ZvucniEfekti1 == nullptr || !ZvucniEfekti1->isChecked()) {
        return;
    }
    switch (outcome) {
    case GuessOutcome::Hit:
        cues_->Play(SoundCue::Hit);
        break;
    case GuessOutcome::Miss:
        cues_->Play(SoundCue::Miss);
        break;
    case GuessOutcome::Solved:
        cues_->Play(SoundCue::Solved);
        break;
    case GuessOutcome::Lost:
        cues_->Play(SoundCue::End);
        break;
    case GuessOutcome::NoGame:
    case GuessOutcome::AlreadyTried:
        break;
    }
}

void PlayExtras::SetSoundCues(std::unique_ptr<SoundCues> cues) {
    cues_ = std::move(cues);
}

} // namespace trivel
