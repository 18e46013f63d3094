// The main window: its start-up, its controls, and the game shown on them as the rules play it.
#include "TForm1.h"

#include "Artwork.h"
#include "Colors.h"
#include "CyrillicMnemonics.h"
#include "ErrorGuard.h"
#include "Fonts.h"
#include "Forms.h"
#include "GameReading.h"
#include "KeyChords.h"
#include "KeyFolding.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "ProgramWindows.h"
#include "SpeedButton.h"
#include "TAboutBox.h"
#include "TForm4.h"
#include "TForm6.h"

#include <QCloseEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QShowEvent>
#include <QTimer>

#include <functional>

namespace trivel {

namespace {

constexpr int ClientWidth = 636;
constexpr int ClientHeight = 353;

} // namespace

TForm1::TForm1(ProgramWindows& windows, GameSession& session)
    : windows_(windows), session_(session) {
    BuildWindow();
}

TForm1::~TForm1() = default;

void TForm1::BuildWindow() {
    setWindowTitle(QString::fromLatin1(BaseCaption));
    // The icon is set after the first paint (paintEvent): drawing it at four sizes would hold up
    // the window's first appearance.
    // A fixed window: a title bar with the system menu, minimise and close, and no maximise.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setFocusPolicy(Qt::StrongFocus);

    QMenuBar* menu = menuBar();
    QMenu* igra = menu->addMenu(QStringLiteral("&Igra"));
    Nova1 = igra->addAction(QStringLiteral("&Nova"));
    Tabela1 = igra->addAction(QStringLiteral("&Tabela"));
    igra->addSeparator();
    Kraj1 = igra->addAction(QStringLiteral("&Kraj"));
    Oprogramu1 = menu->addAction(QStringLiteral("&O programu"));
    connect(Nova1, &QAction::triggered, this, [this] { Guarded([this] { Nova1Click(); }); });
    connect(Tabela1, &QAction::triggered, this, [this] { Guarded([this] { Tabela1Click(); }); });
    connect(Kraj1, &QAction::triggered, this, [this] { Guarded([this] { Kraj1Click(); }); });
    connect(Oprogramu1, &QAction::triggered, this,
            [this] { Guarded([this] { Oprogramu1Click(); }); });
    AddCyrillicMnemonics(menu);

    client_ = new QWidget(this);
    client_->setFixedSize(ClientWidth, ClientHeight);
    client_->setFocusPolicy(Qt::NoFocus);
    QPalette palette = client_->palette();
    palette.setColor(QPalette::Window, colors::Navy);
    client_->setPalette(palette);
    client_->setAutoFillBackground(true);
    setCentralWidget(client_);

    // Every picture is drawn when it is first painted or handed out: the visible ones while the
    // window paints for the first time, the others when the game needs them.
    auto picture = [this](int x, int y, int w, int h, std::function<QPixmap()> source,
                          bool visible) {
        auto* control = new TPictureControl(client_);
        control->setGeometry(x, y, w, h);
        control->SetPictureSource(std::move(source));
        control->setVisible(visible);
        return control;
    };
    using art::GallowsPiece;
    auto piece = [](GallowsPiece which) { return [which] { return art::Piece(which); }; };
    GIFImage1 = picture(45, 207, 81, 140, art::Gallows, true);
    Glava = picture(41, 222, 19, 19, piece(GallowsPiece::Glava), false);
    Telo = picture(50, 241, 1, 33, piece(GallowsPiece::Telo), false);
    LRuka = picture(51, 245, 23, 23, piece(GallowsPiece::LRuka), false);
    DRuka = picture(27, 245, 23, 23, piece(GallowsPiece::DRuka), false);
    LNoga = picture(51, 274, 19, 38, piece(GallowsPiece::LNoga), false);
    DNoga = picture(31, 274, 19, 38, piece(GallowsPiece::DNoga), false);
    DOko = picture(45, 228, 3, 3, piece(GallowsPiece::DOko), false);
    LOko = picture(53, 228, 3, 3, piece(GallowsPiece::LOko), false);
    Nos = picture(50, 228, 1, 5, piece(GallowsPiece::Nos), false);
    Usta = picture(47, 235, 7, 3, piece(GallowsPiece::Usta), false);
    GIFPodloga = picture(0, 57, 35, 5, art::Underline, false);
    for (int i = 1; i <= LetterCount; ++i) {
        LetterSources[static_cast<std::size_t>(i)] = picture(
            0, 27, 35, 30, [i] { return art::Letter(i); }, false);
    }
    Image1 = picture(300, 210, 190, 120, art::KeyLegend, true);

    Panel1 = new QFrame(client_);
    Panel1->setGeometry(0, 0, ClientWidth, 27);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Panel1->setLineWidth(1);
    QPalette panelPalette = Panel1->palette();
    panelPalette.setColor(QPalette::Window, colors::ButtonFace);
    panelPalette.setColor(QPalette::Light, Qt::white);
    panelPalette.setColor(QPalette::Dark, QColor(0x80, 0x80, 0x80));
    Panel1->setPalette(panelPalette);
    Panel1->setAutoFillBackground(true);

    // The client area is fixed, and so is the window around it.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

std::array<TPictureControl*, 10> TForm1::GallowsStages() const {
    return {Glava, Telo, DNoga, LNoga, DRuka, LRuka, DOko, LOko, Nos, Usta};
}

void TForm1::FormCreate() {
    setWindowTitle(QString::fromStdString(session_.Caption()));
    BuildLetterBar();
    BuildBoard();
    reading_ = std::make_unique<GameReading>(*this);

    // Idle: the letter bar disabled, flat and released until Igra > Nova.
    InitDugmice(false);
}

void TForm1::BuildLetterBar() {
    const QFont font = fonts::Serif(8);
    for (int i = 1; i <= LetterCount; ++i) {
        auto* button = new TSpeedButton(Panel1);
        button->setGeometry(21 * i - 18, 3, 21, 21);
        button->setText(QString::fromStdString(LetterCaption(static_cast<LetterIndex>(i))));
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
    const QPixmap& underline = GIFPodloga->Bitmap();
    for (int s = 1; s <= BoardSlots; ++s) {
        const int column = (s - 1) % BoardColumns;
        const int row = (s - 1) / BoardColumns;
        auto* letter = new TPictureControl(client_);
        letter->setGeometry(50 + 45 * column, 40 + 40 * row, 35, 30);
        letter->hide();
        LetterPictures[static_cast<std::size_t>(s)] = letter;

        auto* tile = new TPictureControl(client_);
        tile->setGeometry(50 + 45 * column, 70 + 40 * row, 35, 5);
        tile->SetPicture(underline);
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
}

void TForm1::Nova1Click() {
    session_.NewGame();
    for (TPictureControl* piece : GallowsStages()) {
        piece->hide();
    }
    // A failed draw leaves the game idle with an empty board; the guard reports it.
    InitAll();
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
        TPictureControl* picture = LetterPictures.at(place.Slot);
        picture->SetPicture(NadjiSlovo(place.Letter));
        picture->show();
    }
}

void TForm1::DugmeClick(LetterIndex letter) {
    if (letter < 1 || letter > LetterCount) {
        return;
    }
    const LetterResult result = session_.PlayLetter(letter);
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

void TForm1::CrtajTrivel(const LetterResult& result) {
    Pogadjaj(result.Revealed);
    ShowGallows(result.GallowsStage);
    // Read before a notice or the score table takes over.
    reading_->Update();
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
    notice.Label1->setText(QString::fromStdString(text));
    notice.exec();
}

void TForm1::ShowNextTitle() {
    try {
        InitAll();
    } catch (const std::exception& error) {
        // No next title after a point was scored: the game ends the way a lost one does, so that
        // the score can still enter the table.
        ReportHandlerError(error);
        EndGame();
    }
}

void TForm1::EndGame() {
    // Whatever happens to the score table below, the letter bar takes no more letters.
    struct DisablesLetterBar {
        TForm1* form;
        ~DisablesLetterBar() { form->InitDugmice(false); }
    } disables{this};
    EnterScore();
}

void TForm1::EnterScore() {
    const GameEnd end = session_.EndGame();
    const std::uint8_t rank = end.MayEnterTable ? Ubaci(std::string(), end.Points) : 0;
    if (rank == 0) {
        Tabela1Click();
        return;
    }
    // Saved at once, off this thread; a row the file cannot take yet waits in the game, shown
    // as such, and the player names it all the same.
    windows_.SaveScores(this, ProgramWindows::IfNotSaved::WaitForNextChance);
    if (windows_.Ending()) {
        return;
    }
    // The name is saved the moment Enter confirms it, not when the window closes: a logout or a
    // crash with the table still open must not lose it. Then the window shows the table as the
    // file holds it, which other games may have changed meanwhile.
    TForm4& table = windows_.Form4();
    const QMetaObject::Connection saving =
        connect(&table, &TForm4::NameEntered, this, [this, &table](const std::string& name) {
            session_.NameRow(name);
            if (windows_.Ending()) {
                return;
            }
            windows_.SaveScores(&table, ProgramWindows::IfNotSaved::WaitForNextChance);
            const ShownScores shown = session_.Shown();
            table.ShowRows(shown.Table, shown.NamedRank, shown.Pending);
        });
    const ShownScores shown = session_.Shown();
    table.ShowTable(shown.Table, shown.WaitingRank, shown.Pending);
    disconnect(saving);
}

std::uint8_t TForm1::Ubaci(const std::string& nameCp1250, std::uint16_t points) {
    return session_.Ubaci(nameCp1250, points);
}

void TForm1::Tabela1Click() {
    session_.RereadScores();
    const ShownScores shown = session_.Shown();
    windows_.Form4().ShowTable(shown.Table, 0, shown.Pending);
}

void TForm1::Kraj1Click() {
    close();
}

void TForm1::Oprogramu1Click() {
    windows_.AboutBox().exec();
}

void TForm1::FormKeyPress(char32_t key) {
    DugmeClick(LetterOfTypedChar(key));
}

void TForm1::keyPressEvent(QKeyEvent* event) {
    // Keys are read as the text they type, so a Cyrillic layout plays as a Latin one does.
    const QList<uint> text = event->text().toUcs4();
    if (text.size() == 1 && !IsCommandChord(*event)) {
        Guarded([this, key = static_cast<char32_t>(text.front())] { FormKeyPress(key); });
        return;
    }
    QMainWindow::keyPressEvent(event);
}

bool TForm1::FormCloseQuery() {
    if (!windows_.Ending() && session_.HasUnsavedScores()) {
        // A save still running keeps the game open until it is done.
        if (windows_.Saver().Busy()) {
            return false;
        }
        // The scores that wait get one more chance, and the player's word before they go.
        if (windows_.SaveScores(this, ProgramWindows::IfNotSaved::QuitWithout) ==
            ScoreSaver::Outcome::Left) {
            return false;
        }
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
    if (!event->spontaneous()) {
        CenterOnScreen(this);
    }
    QMainWindow::showEvent(event);
}

void TForm1::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery()) {
        event->accept();
    } else {
        event->ignore();
    }
}

} // namespace trivel
