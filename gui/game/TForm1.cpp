// The main window: its start-up, its controls, and the game shown on them as the rules play it.
#include "TForm1.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "Artwork.h"
#include "Colors.h"
#include "CyrillicMnemonics.h"
#include "ErrorGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "GameReading.h"
#include "Geometry.h"
#include "KeyChords.h"
#include "KeyFolding.h"
#include "MainWindowOwner.h"
#include "MenuBarScale.h"
#include "MenuReading.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "PlayExtras.h"
#include "Plural.h"
#include "QuestionBox.h"
#include "RulesWindow.h"
#include "ScoreCorner.h"
#include "ScoreFlow.h"
#include "ScriptText.h"
#include "SpeedButton.h"
#include "SpokenPhrases.h"
#include "TAboutBox.h"
#include "TForm6.h"
#include "TMuzika.h"
#include "TextScale.h"
#include "WindowShape.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QResizeEvent>
#include <QScreen>
#include <QShowEvent>
#include <QTimer>
#include <QWindowStateChangeEvent>

#include <functional>
#include <string_view>

namespace trivel {

namespace design = geometry::game;

TForm1::TForm1(MainWindowOwner& windows, GameSession& session)
    : windows_(windows), session_(session) {
    // Before anything reads the window: its score corner is among its children.
    access::RegisterInterface<CornerWindowInterface, TForm1>();
    BuildWindow();
    // Long enough for a window manager's answer, short enough that a crash soon after still
    // finds the size saved.
    normalSizeTimer_ = new QTimer(this);
    normalSizeTimer_->setSingleShot(true);
    normalSizeTimer_->setInterval(500);
    connect(normalSizeTimer_, &QTimer::timeout, this, [this] {
        if (normalSizeAwaited_) {
            normalSizeAwaited_ = false;
            emit WindowShapeChanged();
        }
    });
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
    // The icon is set after the first paint (paintEvent): drawing it at four sizes would hold up
    // the window's first appearance.
    // A title bar with the system menu, minimise, maximise and close; the corner resizes it.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    QMenuBar* menu = menuBar();
    Igra1 = menu->addMenu(QString());
    Nova1 = Igra1->addAction(QString());
    Nastavi1 = Igra1->addAction(QString());
    Nastavi1->setEnabled(false);
    Tabela1 = Igra1->addAction(QString());
    extras_ = new PlayExtras(*this, session_);
    extras_->AddGameItems(Igra1);
    Igra1->addSeparator();
    Kraj1 = Igra1->addAction(QString());
    Podesavanja1 = menu->addMenu(QString());
    Pismo1 = Podesavanja1->addMenu(QString());
    auto* scripts = new QActionGroup(this);
    Latinica1 = Pismo1->addAction(QString());
    Cirilica1 = Pismo1->addAction(QString());
    for (QAction* script : {Latinica1, Cirilica1}) {
        script->setCheckable(true);
        scripts->addAction(script);
    }
    Podesavanja1->addSeparator();
    Muzika1 = Podesavanja1->addAction(QString());
    Muzika1->setCheckable(true);
    SledecaPesma1 = Podesavanja1->addAction(QString());
    Podesavanja1->addSeparator();
    CeoEkran1 = Podesavanja1->addAction(QString());
    CeoEkran1->setCheckable(true);
    CeoEkran1->setShortcut(QKeySequence(Qt::Key_F11));
    CeoEkran1->setShortcutContext(Qt::WindowShortcut);
    extras_->AddSettingItems(Podesavanja1);
    access::ReadMenuItems(Podesavanja1);
    PravilaIgre1 = menu->addAction(QString());
    PravilaIgre1->setShortcut(QKeySequence(Qt::Key_F1));
    PravilaIgre1->setShortcutContext(Qt::WindowShortcut);
    Oprogramu1 = menu->addAction(QString());
    connect(Nova1, &QAction::triggered, this, [this] { Guarded([this] { Nova1Click(); }); });
    connect(Nastavi1, &QAction::triggered, this, [this] { Guarded([this] { Nastavi1Click(); }); });
    connect(Tabela1, &QAction::triggered, this, [this] { Guarded([this] { Tabela1Click(); }); });
    connect(Kraj1, &QAction::triggered, this, [this] { Guarded([this] { Kraj1Click(); }); });
    // (A lambda takes a copy, not a structured binding: Clang refuses to capture one.)
    for (const auto& choice :
         {std::pair{Latinica1, Script::Latin}, {Cirilica1, Script::Cyrillic}}) {
        const Script script = choice.second;
        connect(choice.first, &QAction::triggered, this, [this, script] {
            Guarded([this, script] {
                windows_.ChooseScript(script);
                if (reading_) {
                    reading_->Voice()->SayAfterRenames(ScriptPhrase(script));
                }
            });
        });
    }
    connect(Muzika1, &QAction::triggered, this,
            [this](bool on) { Guarded([this, on] { Muzika1Click(on); }); });
    connect(SledecaPesma1, &QAction::triggered, this,
            [this] { Guarded([this] { SledecaPesma1Click(); }); });
    connect(CeoEkran1, &QAction::triggered, this,
            [this](bool on) { Guarded([this, on] { CeoEkran1Click(on); }); });
    connect(PravilaIgre1, &QAction::triggered, this,
            [this] { Guarded([this] { PravilaIgre1Click(); }); });
    connect(Oprogramu1, &QAction::triggered, this,
            [this] { Guarded([this] { Oprogramu1Click(); }); });

    // The running game's points and misses, where they cover nothing of the board.
    ScoreLabel = new ScoreCorner(menu);
    ScoreLabel->setContentsMargins(8, 0, 8, 0);
    menu->setCornerWidget(ScoreLabel, Qt::TopRightCorner);
    menuScale_ = std::make_unique<MenuBarScale>(*this, design::Client, *ScoreLabel);
    // The corner is not in a reader's way through the window: a key says it wherever the reader is.
    ScoreAloud = new QAction(this);
    ScoreAloud->setShortcut(QKeySequence(ScoreKey));
    ScoreAloud->setShortcutContext(Qt::WindowShortcut);
    addAction(ScoreAloud);
    connect(ScoreAloud, &QAction::triggered, this, [this] {
        if (reading_) {
            reading_->SayScore();
        }
    });
    // A menu closed with Escape leaves the bar holding the keys: the next Escape would only leave
    // the bar, not full screen.
    menu->installEventFilter(this);

    SetTexts();
    // No music until the music form exists and says there is some.
    ShowMusicState();
    AddCyrillicMnemonics(menu);
    // A closed menu leaves a reader on its item, deaf to the game: the reader comes back to what
    // the game says.
    for (QAction* item : menu->actions()) {
        if (item->menu() != nullptr) {
            connect(item->menu(), &QMenu::aboutToHide, this, [this] {
                if (reading_ != nullptr) {
                    reading_->Voice()->TakeReadingFocusSoon();
                }
            });
        }
    }

    // The navy window holds the game's area, which grows with it by one factor (ApplyScale),
    // centred, and is never smaller than the design size.
    backdrop_ = new QWidget(this);
    backdrop_->setMinimumSize(design::Client);
    backdrop_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = backdrop_->palette();
    palette.setColor(QPalette::Window, colors::Navy);
    backdrop_->setPalette(palette);
    backdrop_->setAutoFillBackground(true);
    backdrop_->installEventFilter(this);
    setCentralWidget(backdrop_);
    client_ = new QWidget(backdrop_);
    client_->setGeometry(QRect(QPoint(), design::Client));
    client_->setFocusPolicy(Qt::NoFocus);
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);

    // Every picture is drawn when it is first painted or handed out: the visible ones while the
    // window paints for the first time, the others when the game needs them.
    auto picture = [this](const QRect& place, std::function<QPixmap(double)> source, bool visible) {
        auto* control = new TPictureControl(client_);
        Place(control, place);
        control->SetPictureSource(std::move(source));
        control->setVisible(visible);
        return control;
    };
    using art::GallowsPiece;
    auto piece = [](GallowsPiece which) {
        return [which](double scale) { return art::Piece(which, scale); };
    };
    GIFImage1 = picture(design::Gallows, art::Gallows, true);
    for (std::size_t i = 0; i < art::GallowsPieceCount; ++i) {
        const auto which = static_cast<GallowsPiece>(i);
        pieces_[i] = picture(design::GallowsPiecePlace(which), piece(which), false);
    }
    Glava = pieces_[static_cast<std::size_t>(GallowsPiece::Glava)];
    Telo = pieces_[static_cast<std::size_t>(GallowsPiece::Telo)];
    LRuka = pieces_[static_cast<std::size_t>(GallowsPiece::LRuka)];
    DRuka = pieces_[static_cast<std::size_t>(GallowsPiece::DRuka)];
    LNoga = pieces_[static_cast<std::size_t>(GallowsPiece::LNoga)];
    DNoga = pieces_[static_cast<std::size_t>(GallowsPiece::DNoga)];
    DOko = pieces_[static_cast<std::size_t>(GallowsPiece::DOko)];
    LOko = pieces_[static_cast<std::size_t>(GallowsPiece::LOko)];
    Nos = pieces_[static_cast<std::size_t>(GallowsPiece::Nos)];
    Usta = pieces_[static_cast<std::size_t>(GallowsPiece::Usta)];
    GIFPodloga = picture(design::UnderlineSource, art::Underline, false);
    for (int i = 1; i <= LetterCount; ++i) {
        LetterSources[static_cast<std::size_t>(i)] = picture(
            design::LetterSource,
            [this, i](double scale) {
                return LetterPicture(static_cast<LetterIndex>(i), art::LetterInk::Found, scale);
            },
            false);
    }
    Image1 = picture(
        design::KeyLegend, [](double scale) { return art::KeyLegend(scale, DisplayScript()); },
        true);

    Panel1 = new QFrame(client_);
    Place(Panel1, design::LetterBar);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, colors::ButtonFace);
    panelPalette.setColor(QPalette::Light, Qt::white);
    panelPalette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    Panel1->setPalette(panelPalette);
    Panel1->setAutoFillBackground(true);
}

void TForm1::Place(QWidget* control, const QRect& design) {
    places_.push_back({control, design});
    control->setGeometry(geometry::Scaled(design, scale_));
}

void TForm1::MovePlace(QWidget* control, const QRect& design) {
    for (auto& [placed, place] : places_) {
        if (placed == control) {
            place = design;
        }
    }
    control->setGeometry(geometry::Scaled(design, scale_));
}

QPixmap TForm1::LetterPicture(LetterIndex letter, art::LetterInk ink, double scale) const {
    return art::Letter(letter, {.script = DisplayScript(), .ink = ink, .scale = scale});
}

double TForm1::FactorFor(QSize area) {
    const double across = area.width() / static_cast<double>(design::Client.width());
    const double down = area.height() / static_cast<double>(design::Client.height());
    return std::max(1.0, std::min(across, down));
}

void TForm1::ApplyScale(double factor) {
    const QSize area = geometry::Scaled(design::Client, factor);
    // Centred on the navy backdrop, which shows on the two sides the aspect leaves over.
    client_->setGeometry(QRect(
        QPoint((backdrop_->width() - area.width()) / 2, (backdrop_->height() - area.height()) / 2),
        area));
    if (factor == scale_ && pictureScale_ == factor * devicePixelRatioF()) {
        return;
    }
    scale_ = factor;
    pictureScale_ = factor * devicePixelRatioF();
    // The boxes and windows opened over the game take its factor from here.
    SetWindowScale(this, factor);
    for (const auto& [control, place] : places_) {
        control->setGeometry(geometry::Scaled(place, factor));
    }
    // Drawing every picture again costs far more than the rest of a step: while a corner is
    // dragged they are only scaled, and drawn once the drag pauses.
    constexpr int DragPause = 150; // ms
    const bool dragging = lastScaleChange_.isValid() && lastScaleChange_.elapsed() < DragPause;
    lastScaleChange_.start();
    if (dragging && drawAfterDrag_ == nullptr) {
        drawAfterDrag_ = new QTimer(this);
        drawAfterDrag_->setSingleShot(true);
        drawAfterDrag_->setInterval(DragPause);
        connect(drawAfterDrag_, &QTimer::timeout, this, [this] {
            for (TPictureControl* picture : client_->findChildren<TPictureControl*>()) {
                picture->DrawNow();
            }
        });
    }
    for (TPictureControl* picture : client_->findChildren<TPictureControl*>()) {
        if (dragging) {
            picture->SetScaleDrawingLater(pictureScale_);
        } else {
            picture->SetScale(pictureScale_);
        }
    }
    if (dragging) {
        drawAfterDrag_->start();
    }
    QFont captions = fonts::Serif(design::LetterCaptionPoints);
    captions.setPointSizeF(captions.pointSizeF() * factor);
    for (int i = 1; i <= LetterCount && LetterButtons[1] != nullptr; ++i) {
        LetterButtons[static_cast<std::size_t>(i)]->setFont(captions);
    }
    if (reading_) {
        reading_->Board()->setGeometry(geometry::Scaled(design::BoardArea, factor));
    }
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == backdrop_ && event->type() == QEvent::Resize) {
        ApplyScale(FactorFor(backdrop_->size()));
    }
    if (watched == menuBar() && event->type() == QEvent::KeyPress && isFullScreen() &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape &&
        !IsCommandChord(*static_cast<QKeyEvent*>(event)) &&
        QApplication::activePopupWidget() == nullptr) {
        CeoEkran1Click(false);
    }
    return QMainWindow::eventFilter(watched, event);
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QMainWindow::changeEvent(event);
    // Back from another window or a dialog: the reader comes back to what the game says.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && reading_ != nullptr) {
        reading_->Voice()->TakeReadingFocusSoon();
    }
    if (event->type() == QEvent::WindowStateChange) {
        // The item follows the window, whichever way it went full screen or left it.
        CeoEkran1->setChecked(isFullScreen());
        const bool wasFull =
            static_cast<QWindowStateChangeEvent*>(event)->oldState() & Qt::WindowFullScreen;
        if (wasFull != isFullScreen() && reading_) {
            reading_->SayShown(WindowShapePhrase(isFullScreen()));
        }
        constexpr Qt::WindowStates large = Qt::WindowMaximized | Qt::WindowFullScreen;
        const Qt::WindowStates before = static_cast<QWindowStateChangeEvent*>(event)->oldState();
        normalSizeAwaited_ = (before & large) && !(windowState() & (large | Qt::WindowMinimized));
        if (normalSizeAwaited_) {
            normalSizeTimer_->start();
        } else {
            normalSizeTimer_->stop();
            emit WindowShapeChanged();
        }
    }
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    if (menuScale_->Fit()) {
        // The corner's room follows its words, and the game's area takes what the menu bar
        // leaves at once, rather than after a second layout in a later event.
        ShowScore();
        if (layout() != nullptr) {
            layout()->activate();
        }
    }
    if (normalSizeAwaited_) {
        normalSizeAwaited_ = false;
        normalSizeTimer_->stop();
        emit WindowShapeChanged();
    }
}

void TForm1::FitToItsScreen(QSize remembered) {
    const QSize least = minimumSizeHint();
    const QScreen* screen = this->screen();
    if (screen == nullptr) {
        if (remembered.isValid()) {
            resize(remembered.expandedTo(least));
        }
        return;
    }
    const QRect available = screen->availableGeometry();
    // Known once the window has been shown (0 before: the window manager has not framed it yet).
    const QRect frame = frameGeometry();
    const QRect inner = geometry();
    WindowFit fit;
    if (remembered.isValid()) {
        fit.Remembered = {remembered.width(), remembered.height()};
    }
    fit.First = {width(), height()};
    fit.Least = {least.width(), least.height()};
    fit.Available = {available.x(), available.y(), available.width(), available.height()};
    fit.Frame = {inner.left() - frame.left(), inner.top() - frame.top(),
                 frame.right() - inner.right(), frame.bottom() - inner.bottom()};
    const DesktopArea opened = FitToScreen(fit);
    resize(opened.Width, opened.Height);
    move(opened.X, opened.Y);
}

void TForm1::CeoEkran1Click(bool on) {
    if (on == isFullScreen()) {
        return;
    }
    if (on) {
        // Remembered here: the window manager may pass through other states on the way.
        leftForFullScreen_ = isMaximized() ? Qt::WindowMaximized : Qt::WindowNoState;
        showFullScreen();
    } else if (leftForFullScreen_ == Qt::WindowMaximized) {
        showMaximized();
    } else {
        showNormal();
    }
}

void TForm1::SetTexts() {
    // The film list's count is in the caption once the list is read; the catalogue says its
    // "Update" and counts its films in Cyrillic.
    setWindowTitle(Shown(reading_ ? session_.Caption() : std::string(BaseCaption)));
    Igra1->setTitle(Shown("&Igra"));
    Nova1->setText(Shown("&Nova"));
    Nastavi1->setText(Shown("Na&stavi"));
    Tabela1->setText(Shown("&Tabela"));
    Kraj1->setText(Shown("&Kraj"));
    Podesavanja1->setTitle(Shown("&Podešavanja"));
    Pismo1->setTitle(Shown("&Pismo"));
    // Each script's name in its own letters, so a player who cannot read one finds the other.
    Latinica1->setText(QStringLiteral("&Latinica"));
    Cirilica1->setText(QStringLiteral("&Ћирилица"));
    (DisplayScript() == Script::Cyrillic ? Cirilica1 : Latinica1)->setChecked(true);
    Muzika1->setText(Shown("&Muzika"));
    SledecaPesma1->setText(Shown("&Sledeća pesma"));
    CeoEkran1->setText(Shown("&Ceo ekran"));
    PravilaIgre1->setText(Shown("P&ravila igre"));
    Oprogramu1->setText(Shown("&O programu"));
    if (reading_) {
        const auto key = [](const QString& text) {
            return QKeySequence::mnemonic(text).toString().remove(QStringLiteral("Alt+"));
        };
        reading_->SetNoGameHint(NoGamePhrase(key(Igra1->title()), key(Nova1->text())));
    }
    extras_->SetTexts();
    ShowScore();
    ShowMusicState();
    ShowLettersInScript();
}

void TForm1::ShowLettersInScript() {
    const Script script = DisplayScript();
    if (Image1 == nullptr) {
        return; // the menu's texts are set before the pictures are made
    }
    if (LetterButtons[1] != nullptr) {
        for (int i = 1; i <= LetterCount; ++i) {
            const auto letter = static_cast<LetterIndex>(i);
            TSpeedButton* button = LetterButtons[letter];
            button->setText(QString::fromStdString(LetterCaption(letter, script)));
            // The places follow the script's order; each button still plays its own letter.
            MovePlace(button, design::LetterButton(BarPlaceOfLetter(letter, script)));
        }
        // A screen reader reads the bar in its children's order: the same order as the eye.
        for (int place = 1; place <= LetterCount; ++place) {
            LetterButtons[LetterAtBarPlace(place, script)]->raise();
        }
    }
    // The pictures are drawn again, in the script LetterPicture now draws.
    for (int i = 1; i <= LetterCount; ++i) {
        LetterSources[static_cast<std::size_t>(i)]->SetPictureSource([this, i](double scale) {
            return LetterPicture(static_cast<LetterIndex>(i), art::LetterInk::Found, scale);
        });
    }
    for (int s = 1; s <= BoardSlots; ++s) {
        if (const LetterIndex letter = slotLetters_[static_cast<std::size_t>(s)]; letter != 0) {
            ShowLetterAt(s, letter);
        }
    }
    Image1->SetPictureSource([script](double scale) { return art::KeyLegend(scale, script); });
    if (reading_) {
        reading_->SetTexts();
    }
}

void TForm1::ShowScore() {
    const GameState& state = session_.State();
    const auto visible = [](int points, int misses) {
        return Shown(QStringLiteral("Poeni: %1   Promašaji: %2/%3"))
            .arg(points)
            .arg(misses)
            .arg(MaxMisses);
    };
    ScoreLabel->setText(visible(state.Score, state.Misses));
    // Read as words, not as a fraction.
    ScoreLabel->SetSpoken(ScorePhrase(state.Score, state.Misses));
    // Room for the widest the text gets, so that it is never cut and the menu bar never shifts
    // as the numbers grow.
    const QMargins margins = ScoreLabel->contentsMargins();
    const int widest = ScoreLabel->fontMetrics().horizontalAdvance(visible(65535, MaxMisses)) +
                       margins.left() + margins.right();
    if (ScoreLabel->minimumWidth() != widest) {
        ScoreLabel->setMinimumWidth(widest);
        QCoreApplication::postEvent(menuBar(), new QEvent(QEvent::LayoutRequest));
    }
    extras_->ShowState(state);
}

void TForm1::ShowMusicState() {
    TMuzika* music = windows_.Muzika();
    const bool hasMusic = music != nullptr && music->HasMusic();
    if (music != nullptr && music != watchedMusic_) {
        watchedMusic_ = music;
        connect(music, &TMuzika::SoundSettled, this, &TForm1::ShowMusicState);
    }
    const std::string silent = hasMusic ? music->SilentReason() : std::string();
    Muzika1->setEnabled(hasMusic);
    Muzika1->setChecked(hasMusic && music->IsOn());
    SledecaPesma1->setEnabled(hasMusic && music->IsOn() && silent.empty());
    // An item that cannot do what it says tells why, to the eye (tooltip) and to a screen
    // reader. Muzika stays on when nothing sounds: turning it off and on tries again.
    QString why;
    if (!hasMusic) {
        why = Shown("Nema muzike: Muzika.dir ne navodi fasciklu sa MIDI datotekama");
    } else if (!silent.empty()) {
        why = ShownMessage(QString::fromStdString("Muzika ne svira: " + silent));
    }
    for (QAction* action : {Muzika1, SledecaPesma1}) {
        action->setToolTip(why.isEmpty() ? action->text().remove('&') : why);
        action->setStatusTip(why);
    }
    Podesavanja1->setToolTipsVisible(!why.isEmpty());
}

std::array<TPictureControl*, MaxMisses> TForm1::GallowsStages() const {
    std::array<TPictureControl*, MaxMisses> stages{};
    for (std::size_t miss = 0; miss < stages.size(); ++miss) {
        stages[miss] = pieces_[static_cast<std::size_t>(art::MissOrder[miss])];
    }
    return stages;
}

void TForm1::FormCreate() {
    BuildLetterBar();
    BuildBoard();
    ReadControls read;
    read.Client = client_;
    read.Scale = scale_;
    read.LetterBar = Panel1;
    read.Gallows = GIFImage1;
    read.KeyLegend = Image1;
    read.GallowsStages = GallowsStages();
    read.LetterPictures = LetterPictures;
    read.UnderlineTiles = UnderlineTiles;
    read.LetterButtons = LetterButtons;
    reading_ = std::make_unique<GameReading>(read, session_.State());
    SetTexts();

    // Idle: the letter bar disabled, flat and released until Igra > Nova or Nastavi.
    InitDugmice(false);
    Nastavi1->setEnabled(session_.HasKeptGame());
}

void TForm1::BuildLetterBar() {
    QFont font = fonts::Serif(design::LetterCaptionPoints);
    font.setPointSizeF(font.pointSizeF() * scale_);
    for (int i = 1; i <= LetterCount; ++i) {
        auto* button = new TSpeedButton(Panel1);
        Place(button, design::LetterButton(i));
        button->setFont(font);
        button->SetFontColor(colors::Navy);
        button->SetGroupIndex(i);
        button->setEnabled(false);
        button->SetFlat(true);
        const auto letter = static_cast<LetterIndex>(i);
        connect(button, &TSpeedButton::clicked, this,
                [this, letter] { Guarded([this, letter] { DugmeClick(letter); }); });
        LetterButtons[static_cast<std::size_t>(i)] = button;

        // The partner is the only way to release a latched letter: setting it down does.
        auto* partner = new TSpeedButton(Panel1);
        partner->SetGroupIndex(i);
        partner->SetDown(true);
        partner->setVisible(false);
        PartnerButtons[static_cast<std::size_t>(i)] = partner;
    }
}

void TForm1::BuildBoard() {
    for (int s = 1; s <= BoardSlots; ++s) {
        auto* letter = new TPictureControl(client_);
        Place(letter, design::BoardLetter(s));
        letter->SetScale(pictureScale_);
        letter->hide();
        LetterPictures[static_cast<std::size_t>(s)] = letter;

        // Every tile shows the window's one underline picture, at the window's scale.
        auto* tile = new TPictureControl(client_);
        Place(tile, design::BoardUnderline(s));
        tile->SetScale(pictureScale_);
        tile->SetPictureSource([this](double) { return GIFPodloga->Bitmap(); });
        tile->hide();
        UnderlineTiles[static_cast<std::size_t>(s)] = tile;
    }
}

void TForm1::InitDugmice(bool value) {
    for (int i = 1; i <= LetterCount; ++i) {
        TSpeedButton* button = LetterButtons[static_cast<std::size_t>(i)];
        button->SetFontColor(colors::Navy);
        button->setEnabled(value);
        button->SetFlat(!value);
        PartnerButtons[static_cast<std::size_t>(i)]->SetDown(true);
    }
    // The bar as a whole is unavailable between games, which is what a screen reader reports.
    Panel1->setEnabled(value);
    reading_->Update();
    ShowScore();
}

bool TForm1::GameWithPoints() const {
    return session_.State().GameActive && session_.State().Score > 0;
}

bool TForm1::MayDropPoints() {
    if (!GameWithPoints()) {
        return true;
    }
    return AskQuestion(this, QStringLiteral("Igra je u toku i njen rezultat (%1) neće ući u "
                                            "tabelu.\n\nPočeti novu igru?")
                                 .arg(session_.State().Score));
}

bool TForm1::MayDropKeptGame() {
    const std::uint16_t points = session_.KeptGamePoints();
    if (points == 0) {
        return true;
    }
    return AskQuestion(this,
                       QString::fromStdString("Sačuvana igra ima " + Counted(points, PointForms) +
                                              ". Započeti novu igru i odbaciti je?"));
}

void TForm1::Nova1Click() {
    if (!MayDropPoints() || !MayDropKeptGame()) {
        return;
    }
    session_.NewGame();
    Nastavi1->setEnabled(session_.HasKeptGame());
    for (TPictureControl* piece : GallowsStages()) {
        piece->hide();
    }
    // A failed draw leaves the game idle with an empty board; the guard reports it.
    InitAll();
    reading_->SayNewTitle();
}

void TForm1::Nastavi1Click() {
    const KeptGameResume resumed = session_.ResumeKeptGame();
    Nastavi1->setEnabled(session_.HasKeptGame());
    if (!resumed.Resumed) {
        if (!resumed.Message.empty()) {
            ShowMessageBox(this, MessageKind::Warning, QString::fromStdString(resumed.Message));
        }
        return;
    }
    for (TPictureControl* piece : GallowsStages()) {
        piece->hide();
    }
    InitDugmice(true);
    CrtajPodlogu(session_.State().Layout);
    // The letters tried before look as they did: latched, in the colour of a letter played.
    for (int i = 1; i <= LetterCount; ++i) {
        const auto letter = static_cast<LetterIndex>(i);
        if (session_.State().UsedLetters[letter]) {
            LetterButtons[letter]->SetDown(true);
            LetterButtons[letter]->SetFontColor(colors::Maroon);
        }
    }
    Pogadjaj(resumed.Revealed);
    ShowGallows(resumed.GallowsStage);
    ShowScore();
    reading_->Update();
    reading_->SayNewTitle();
}

void TForm1::InitAll() {
    try {
        const BoardLayout& layout = session_.NextTitle();
        InitDugmice(true);
        CrtajPodlogu(layout);
    } catch (...) {
        // No title to play: neither the previous title nor an enabled letter bar may stay.
        InitDugmice(false);
        CrtajPodlogu(BoardLayout{});
        throw;
    }
}

void TForm1::CrtajPodlogu(const BoardLayout& layout) {
    for (int s = 1; s <= BoardSlots; ++s) {
        UnderlineTiles[static_cast<std::size_t>(s)]->hide();
        LetterPictures[static_cast<std::size_t>(s)]->hide();
        slotLetters_[static_cast<std::size_t>(s)] = 0;
    }
    for (int n = 1; n <= layout.LetterTotal; ++n) {
        UnderlineTiles[layout.CellSlot[static_cast<std::size_t>(n)]]->show();
    }
}

const QPixmap& TForm1::NadjiSlovo(LetterIndex letter) const {
    return LetterSources.at(letter)->Bitmap();
}

void TForm1::Pogadjaj(const std::vector<RevealedSlot>& places) {
    for (const RevealedSlot& place : places) {
        slotLetters_.at(place.Slot) = place.Letter;
        ShowLetterAt(place.Slot, place.Letter);
        LetterPictures.at(place.Slot)->show();
    }
}

void TForm1::ShowLetterAt(int slot, LetterIndex letter) {
    TPictureControl* picture = LetterPictures.at(static_cast<std::size_t>(slot));
    // Only a lost game shows letters nobody tried: those the player never found, in their own
    // colour. Shown at any scale the window takes later, in the script of display: a found letter
    // as the window's own picture of it, a missed one in its colour.
    if (session_.State().UsedLetters.at(letter)) {
        picture->SetPictureSource([this, letter](double) { return NadjiSlovo(letter); });
    } else {
        picture->SetPictureSource([this, letter](double scale) {
            return LetterPicture(letter, art::LetterInk::Missed, scale);
        });
    }
}

void TForm1::DugmeClick(LetterIndex letter) {
    if (letter < 1 || letter > LetterCount) {
        return;
    }
    const LetterResult result = session_.PlayLetter(letter);
    reading_->SayLetterPlayed(letter, result.Outcome);
    extras_->SoundOf(result.Outcome);
    if (result.Outcome == GuessOutcome::NoGame) {
        // A key between games: its letter stays released.
        PartnerButtons[letter]->SetDown(true);
        return;
    }
    if (result.Outcome == GuessOutcome::AlreadyTried) {
        return;
    }
    // A click has latched the button already; a key latches it here, so both look alike.
    TSpeedButton* button = LetterButtons[letter];
    button->SetDown(true);
    button->SetFontColor(colors::Maroon);
    CrtajTrivel(result);
}

void TForm1::OtkrijSlovo1Click() {
    const RevealResult reveal = session_.RevealLetter();
    if (reveal.Letter == 0) {
        return;
    }
    reading_->SayLetterPlayed(reveal.Letter, reveal.Result.Outcome);
    extras_->SoundOf(reveal.Result.Outcome);
    TSpeedButton* button = LetterButtons[reveal.Letter];
    button->SetDown(true);
    button->SetFontColor(colors::Maroon);
    CrtajTrivel(reveal.Result);
}

void TForm1::NaslovDana1Click() {
    if (!MayDropPoints()) {
        return;
    }
    if (!session_.StartDaily(Today())) {
        extras_->SayDailyPlayed();
        return;
    }
    for (TPictureControl* piece : GallowsStages()) {
        piece->hide();
    }
    InitDugmice(true);
    CrtajPodlogu(session_.State().Layout);
    reading_->SayNewTitle();
}

void TForm1::CrtajTrivel(const LetterResult& result) {
    Pogadjaj(result.Revealed);
    ShowGallows(result.GallowsStage);
    ShowScore();
    // Read before a notice or the score table takes over.
    reading_->Update();
    // The title of the day is one title: solved or lost, it ends with its share line, never in
    // the score table.
    if (session_.Daily() &&
        (result.Outcome == GuessOutcome::Solved || result.Outcome == GuessOutcome::Lost)) {
        const std::string share = session_.EndDaily();
        InitDugmice(false);
        extras_->ShowDailyEnd(share);
        return;
    }
    switch (result.Outcome) {
    case GuessOutcome::Lost:
        EndGame();
        break;
    case GuessOutcome::Solved:
        ShowScoreNotice(result.ScoreNotice);
        ShowNextTitle();
        break;
    case GuessOutcome::NoGame:
    case GuessOutcome::AlreadyTried:
    case GuessOutcome::Hit:
    case GuessOutcome::Miss:
        break;
    }
}

void TForm1::ShowGallows(int stage) {
    const auto stages = GallowsStages();
    for (int s = 1; s <= stage && s <= MaxMisses; ++s) {
        stages[static_cast<std::size_t>(s) - 1]->show();
    }
}

void TForm1::ShowScoreNotice(const std::string& text) {
    TForm6& notice = windows_.Form6();
    notice.Label1->setText(Shown(text));
    extras_->ArmNotice(notice);
    notice.exec();
}

void TForm1::ShowNextTitle() {
    try {
        InitAll();
        reading_->SayNewTitle();
    } catch (const std::exception& error) {
        // No next title after a point was scored: the game ends the way a lost one does, so that
        // the score can still enter the table.
        ReportHandlerError(error);
        EndGame();
    }
}

void TForm1::EndGame() {
    // Whatever happens to the score table, the letter bar takes no more letters once it is done.
    try {
        windows_.Scores().EnterScore(this, [this] { InitDugmice(false); });
    } catch (...) {
        InitDugmice(false);
        throw;
    }
}

std::uint8_t TForm1::Ubaci(const std::string& nameCp1250, std::uint16_t points) {
    return session_.Ubaci(nameCp1250, points);
}

void TForm1::Tabela1Click() {
    windows_.Scores().ShowTable(this);
}

void TForm1::Kraj1Click() {
    close();
}

void TForm1::CloseWithoutAsking() {
    close();
}

void TForm1::Oprogramu1Click() {
    windows_.AboutBox().exec();
}

void TForm1::PravilaIgre1Click() {
    RulesWindow& rules = windows_.Rules();
    rules.SetScoreFile(QString::fromStdString(session_.ScoreFilePath()));
    rules.exec();
}

void TForm1::Muzika1Click(bool on) {
    TMuzika* music = windows_.Muzika();
    if (music == nullptr) {
        return;
    }
    music->SetOn(on);
    windows_.RememberMusic(on);
    ShowMusicState();
    if (reading_) {
        reading_->SayShown(MusicPhrase(on));
    }
}

void TForm1::SledecaPesma1Click() {
    if (TMuzika* music = windows_.Muzika()) {
        music->NextPiece();
    }
}

void TForm1::FormKeyPress(char32_t key) {
    DugmeClick(LetterOfTypedChar(key));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && isFullScreen() && !IsCommandChord(*event)) {
        CeoEkran1Click(false);
        return;
    }
    // Keys are read as the text they type, so a Cyrillic layout plays as a Latin one does.
    const QList<uint> text = event->text().toUcs4();
    if (text.size() == 1 && !IsCommandChord(*event)) {
        Guarded([this, key = static_cast<char32_t>(text.front())] { FormKeyPress(key); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm1::FormCloseQuery() {
    // The scores that wait are saved first; once that is over the window closes without a
    // second question.
    if (!savedForClose_ && !windows_.Scores().SaveAtClose(this, [this] {
            savedForClose_ = true;
            close();
        })) {
        return false;
    }
    // The music stops before anything else goes; a second close request finds it gone.
    windows_.FreeMuzika();
    return true;
}

void TForm1::paintEvent(QPaintEvent* event) {
    QMainWindow::paintEvent(event);
    if (!iconSet_) {
        iconSet_ = true;
        QTimer::singleShot(0, this, [this] { setWindowIcon(art::AppIcon()); });
    }
}

void TForm1::showEvent(QShowEvent* event) {
    if (!event->spontaneous() && !(windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen))) {
        // Centred on its screen as every window is, now with its frame known; a window larger
        // than the screen would leave its title bar out of reach.
        FitToItsScreen(QSize());
    }
    QMainWindow::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    // Igra > Kraj, the close box and Alt+F4 alike: a game in progress is kept at the end of the
    // program (ProgramWindows), its points with it, so a slip throws nothing away.
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace trivel
