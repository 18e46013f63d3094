// The score table window: its labels, filling, name typing, closing rules and dragging.
#include "TForm4.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "Artwork.h"
#include "CodePage1250.h"
#include "Colors.h"
#include "Fonts.h"
#include "Geometry.h"
#include "KeyChords.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "ScoreTableReading.h"
#include "ScriptText.h"
#include "TMojaImage.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QWindow>

#include <cmath>

namespace trivel {

namespace {

namespace design = geometry::table;

// Verdana 8 pt as the table's pictures were laid out for it: a fixed count of pixels, whatever the
// screen's DPI, so that the rows stay on the background's rank numbers; in proportion at a factor.
QFont LabelFont(double factor) {
    QFont font = fonts::Verdana(8);
    font.setPixelSize(static_cast<int>(std::lround(design::LabelPixels * factor)));
    return font;
}

void SetLabelColour(QLabel* label, const QColor& colour) {
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
}

// The left button alone: no other button, no Shift, Ctrl, Alt or Meta, not a double click.
bool StartsDrag(const QMouseEvent* event) {
    constexpr Qt::KeyboardModifiers held =
        Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;
    return event->type() == QEvent::MouseButtonPress && event->buttons() == Qt::LeftButton &&
           (event->modifiers() & held) == 0;
}

} // namespace

// Under Wayland a window of its own, so that the compositor moves it when the player drags it (a
// popup stays where it was put).
TForm4::TForm4(QWidget* parent)
    : BorderlessForm(design::Client, parent, OnWaylandAs::MovableWindow) {
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::Navy);
    setPalette(palette);
    setFocusPolicy(Qt::StrongFocus);

    gifImage1_ = new TPictureControl(this);
    gifImage1_->setGeometry(QRect(QPoint(), design::Client));

    gifImage2_ = new TPictureControl(this);
    gifImage2_->setGeometry(design::CloseLooks);
    gifImage2_->SetPictureSource([](double scale) {
        return art::CloseButton(art::CloseButtonLook::Normal, scale, DisplayScript());
    });
    gifImage2_->hide();

    gifImage3_ = new TPictureControl(this);
    gifImage3_->setGeometry(design::CloseLooks);
    gifImage3_->SetPictureSource([](double scale) {
        return art::CloseButton(art::CloseButtonLook::Hover, scale, DisplayScript());
    });
    gifImage3_->hide();

    mojaImage1_ = new TMojaImage(this);
    mojaImage1_->setGeometry(design::CloseButton);

    gifImage4_ = new TPictureControl(this);
    gifImage4_->setGeometry(design::CloseLooks);
    gifImage4_->SetPictureSource([](double scale) {
        return art::CloseButton(art::CloseButtonLook::Pressed, scale, DisplayScript());
    });
    gifImage4_->hide();

    connect(gifImage1_, &TPictureControl::MouseDown, this, &TForm4::GIFImage1MouseDown);
    connect(gifImage1_, &TPictureControl::MouseMove, this, &TForm4::GIFImage1MouseMove);
    connect(gifImage1_, &TPictureControl::MouseUp, this, &TForm4::GIFImage1MouseUp);
    connect(mojaImage1_, &TPictureControl::MouseDown, this, &TForm4::MojaImage1MouseDown);
    connect(mojaImage1_, &TPictureControl::MouseUp, this, &TForm4::MojaImage1MouseUp);

    FormCreate();
}

void TForm4::FormCreate() {
    const QFont font = LabelFont(1);
    for (int rank = 1; rank <= ScoreRows; ++rank) {
        const auto index = static_cast<std::size_t>(rank - 1);
        for (bool points : {false, true}) {
            auto* label = new QLabel(this);
            // A screen reader reads each row from its name label as "rank. name points".
            if (points) {
                access::KeepFromReaders(label);
            } else {
                // One row of a list, in rank order, unless it is where a name is typed.
                access::SetTypingPlace(label, false);
                access::SetRole(label, QAccessible::ListItem);
            }
            // Names come from a file: never let one be taken for markup.
            label->setTextFormat(Qt::PlainText);
            label->setFont(font);
            SetLabelColour(label, colors::White);
            label->move(points ? design::Points(rank) : design::Name(rank));
            label->installEventFilter(this);
            label->show();
            (points ? pointLabels_ : nameLabels_)[index] = label;
        }
    }

    mojaImage1_->HoverEnabled = true;
    TakeCloseLooks();

    // The background only frames the rows; the close button is a button to a screen reader.
    access::KeepFromReaders(gifImage1_);
    access::SetRole(mojaImage1_, QAccessible::Button);
    connect(mojaImage1_, &TPictureControl::Activated, this, &TForm4::close);

    // Says nothing of its own: it holds where the reader's focus returns when a box over the
    // table closes ("Zatvori" once the name is in).
    announcer_ = new Announcer(this);
    announcer_->setGeometry(0, 0, 0, 0);
    SetTexts();
}

void TForm4::SetTexts() {
    const Script script = DisplayScript();
    setWindowTitle(Shown("Tabela"));
    gifImage1_->SetPictureSource(
        [script](double scale) { return art::ScoreTableBackground(scale, script); });
    // The close button's three looks draw in the script of display; taken again at once.
    for (const auto& [look, which] : {std::pair{gifImage2_, art::CloseButtonLook::Normal},
                                      std::pair{gifImage3_, art::CloseButtonLook::Hover},
                                      std::pair{gifImage4_, art::CloseButtonLook::Pressed}}) {
        // Copied by an init-capture: clang before 16 cannot capture a structured binding.
        look->SetPictureSource([which = which, script](double scale) {
            return art::CloseButton(which, scale, script);
        });
    }
    TakeCloseLooks();
    mojaImage1_->setAccessibleName(Shown("Zatvori"));
}

void TForm4::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    BorderlessForm::changeEvent(event);
}

void TForm4::TakeCloseLooks() {
    mojaImage1_->NormalPicture = gifImage2_->Bitmap();
    mojaImage1_->HoverPicture = gifImage3_->Bitmap();
    mojaImage1_->PressedPicture = gifImage4_->Bitmap();
    mojaImage1_->SetPicture(mojaImage1_->RestingPicture());
}

void TForm4::ApplyScale(double factor, double pictureScale) {
    gifImage1_->setGeometry(geometry::Scaled(QRect(QPoint(), design::Client), factor));
    mojaImage1_->setGeometry(geometry::Scaled(design::CloseButton, factor));
    for (TPictureControl* picture : {gifImage1_, gifImage2_, gifImage3_, gifImage4_,
                                     static_cast<TPictureControl*>(mojaImage1_)}) {
        picture->SetScale(pictureScale);
    }
    for (TPictureControl* look : {gifImage2_, gifImage3_, gifImage4_}) {
        look->setGeometry(geometry::Scaled(design::CloseLooks, factor));
    }
    TakeCloseLooks();
    const QFont font = LabelFont(factor);
    for (int rank = 1; rank <= ScoreRows; ++rank) {
        QLabel* name = NameLabel(rank);
        name->setFont(font);
        name->adjustSize();
        name->move(geometry::Scaled(design::Name(rank), factor));
        QLabel* points = PointLabel(rank);
        points->setFont(font);
        points->adjustSize();
        PlacePoints(rank);
    }
}

void TForm4::PlacePoints(int rank) {
    QLabel* points = PointLabel(rank);
    points->move(geometry::Scaled(design::Points(rank), Scale()) - QPoint(points->width() / 2, 0));
}

void TForm4::NameRow(int rank) {
    QLabel* label = NameLabel(rank);
    QString name = label->text();
    const bool typing = rank == ActiveRank() && entry_.Typing();
    if (typing && name.endsWith(QChar::fromLatin1(NameEntry::Cursor))) {
        name.chop(1);
    }
    if (typing) {
        // The place being typed into says what to type there; its text is the name so far.
        label->setAccessibleName(
            Shown(NamePromptText(rank, table_[static_cast<std::size_t>(rank - 1)].Points())));
        access::SetTypedText(label, name);
        return;
    }
    QString reading = QStringLiteral("%1. %2 %3").arg(rank).arg(name, PointLabel(rank)->text());
    if (pending_[static_cast<std::size_t>(rank - 1)]) {
        reading += Shown(", još nije sačuvan");
    }
    label->setAccessibleName(reading);
}

void TForm4::DescribeRows() {
    // A reader reads a dialog's loose labels by their places, the right column's rows between the
    // left's (1, 11, 2, 12, ...); the rows are a list instead, and the window's description reads
    // them in rank order.
    QStringList rows;
    for (int rank = 1; rank <= ScoreRows; ++rank) {
        rows << NameLabel(rank)->accessibleName();
    }
    setAccessibleDescription(rows.join(QStringLiteral(", ")));
}

bool TForm4::focusNextPrevChild(bool) {
    // Tab and Shift+Tab move the reader between the rows (or the name being typed) and "Zatvori";
    // the window itself keeps the keys, so the name goes on being typed.
    if (access::HasReadingFocus(mojaImage1_)) {
        const int typingRank = entry_.Typing() ? ActiveRank() : 0;
        access::SetReadingFocus(NameLabel(typingRank != 0 ? typingRank : 1));
    } else {
        access::SetReadingFocus(mojaImage1_);
    }
    return true;
}

void TForm4::SetTable(const ScoreTable& table, std::uint8_t newRank, PendingRows pending) {
    table_ = table;
    newRank_ = newRank;
    pending_ = pending;
    typedName_.clear();
    tableOpened_ = false;
    // Whether a name was saved belongs to the table it was typed into.
    mojaImage1_->setAccessibleDescription(QString());
    announcer_->SetReadingHome(nullptr);
}

std::string TForm4::ShowTable(const ScoreTable& table, std::uint8_t newRank, PendingRows pending) {
    SetTable(table, newRank, pending);
    exec();
    return typedName_;
}

void TForm4::ShowRows(const ScoreTable& table, std::uint8_t namedRank, PendingRows pending) {
    if (entry_.Typing()) {
        return;
    }
    table_ = table;
    newRank_ = namedRank;
    pending_ = pending;
    FillRows();
}

int TForm4::ActiveRank() const {
    return newRank_ >= 1 && newRank_ <= ScoreRows ? newRank_ : 0;
}

bool TForm4::TypingName() const {
    return ActiveRank() != 0 && entry_.Typing();
}

QLabel* TForm4::NameLabel(int rank) const {
    return rank >= 1 && rank <= ScoreRows ? nameLabels_[static_cast<std::size_t>(rank - 1)]
                                          : nullptr;
}

QLabel* TForm4::PointLabel(int rank) const {
    return rank >= 1 && rank <= ScoreRows ? pointLabels_[static_cast<std::size_t>(rank - 1)]
                                          : nullptr;
}

void TForm4::SetLabelText(QLabel* label, const std::string& cp1250) {
    // The file keeps names in Latin; the table shows them in the script of display.
    QString text = ShownName(QString::fromStdString(Cp1250ToUtf8(cp1250)));
    // A name read from the file may hold control bytes: shown as they are, a line feed would
    // split the row over two lines. They are shown as a placeholder; the stored bytes stay.
    for (QChar& ch : text) {
        if (ch.unicode() < 0x20 || ch.unicode() == 0x7F) {
            ch = QChar(QChar::ReplacementCharacter);
        }
    }
    label->setText(text);
    label->adjustSize();
}

bool TForm4::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate) {
        FormActivate();
    }
    return BorderlessForm::event(event);
}

void TForm4::showEvent(QShowEvent* event) {
    BorderlessForm::showEvent(event);
    // Without a window manager activation may never come; the guard keeps this to one fill.
    FormActivate();
}

void TForm4::FormActivate() {
    if (tableOpened_) {
        return;
    }
    tableOpened_ = true;
    dragging_ = false;
    entry_ = NameEntry();
    // Each opening starts unlit: the pointer that lit the button at the last close has gone
    // with the window, and no leave came to say so.
    mojaImage1_->Hovered = false;
    mojaImage1_->SetPicture(mojaImage1_->NormalPicture);

    const int newRank = ActiveRank();
    if (newRank != 0) {
        entry_.Start();
        mojaImage1_->HoverEnabled = false;
    }
    FillRows();
}

void TForm4::FillRows() {
    const int newRank = ActiveRank();
    for (int rank = 1; rank <= ScoreRows; ++rank) {
        const auto index = static_cast<std::size_t>(rank - 1);
        const TScoreEntry& entry = table_[index];
        QLabel* name = NameLabel(rank);
        QLabel* points = PointLabel(rank);
        // The row being named is lime; rows the file does not hold yet are yellow, the one just
        // named too, so that the player sees it still waits.
        const bool typing = rank == newRank && entry_.Typing();
        const QColor& colour = typing            ? colors::Lime
                               : pending_[index] ? colors::Yellow
                               : rank == newRank ? colors::Lime
                                                 : colors::White;
        SetLabelColour(name, colour);
        SetLabelColour(points, colour);
        if (typing) {
            SetLabelText(name, entry_.ShownCp1250());
        } else {
            SetLabelText(name, EntryNameCp1250(entry));
        }
        points->setText(QString::number(entry.Points()));
        points->adjustSize();
        PlacePoints(rank);
        NameRow(rank);
        access::SetTypingPlace(name, typing);
    }
    DescribeRows();
}

void TForm4::FormKeyPress(char32_t key) {
    if (TypingName()) {
        const int newRank = ActiveRank();
        switch (entry_.Press(key)) {
        case NameEntry::Outcome::Added:
        case NameEntry::Outcome::Erased:
            SetLabelText(NameLabel(newRank), entry_.ShownCp1250());
            NameRow(newRank);
            return;
        case NameEntry::Outcome::Confirmed:
            ConfirmName();
            return;
        case NameEntry::Outcome::Refused:
        case NameEntry::Outcome::NoRoom:
        case NameEntry::Outcome::Ignored:
            break;
        }
    }
    if (key == NameEntry::Esc) {
        close();
        return;
    }
    // Enter on "Zatvori", once Tab has brought the reader there, presses it.
    if (key == NameEntry::Enter && access::HasReadingFocus(mojaImage1_)) {
        close();
    }
}

void TForm4::ConfirmName() {
    const int newRank = ActiveRank();
    QLabel* label = NameLabel(newRank);
    const std::string& name = entry_.NameCp1250();
    SetLabelText(label, entry_.ShownCp1250());
    table_[static_cast<std::size_t>(newRank - 1)].SetName(name);
    typedName_ = name;
    NameRow(newRank);
    DescribeRows();
    access::SetTypingPlace(label, false);
    mojaImage1_->HoverEnabled = true;
    mojaImage1_->SetPicture(mojaImage1_->RestingPicture());
    if (!entry_.Warning().empty()) {
        ShowMessageBox(this, MessageKind::Warning, QString::fromStdString(entry_.Warning()));
    }
    emit NameEntered(typedName_);
    // The handler has saved it, or shown the row as still waiting (ShowRows). What is left to do
    // is to close: the reader goes to "Zatvori" and hears with it whether the name is saved, in
    // one utterance. (Said as a notification, a reader in a dialog would first speak the whole
    // table again, as the notification's surroundings.) A box that the save showed gives the
    // reader back to it too.
    const int named = ActiveRank();
    const bool waits = named != 0 && pending_[static_cast<std::size_t>(named - 1)];
    mojaImage1_->setAccessibleDescription(
        Shown(waits ? std::string("Ime još nije sačuvano") : NameSavedText()));
    announcer_->SetReadingHome(mojaImage1_);
    if (isVisible()) {
        access::SetReadingFocus(mojaImage1_);
    }
}

void TForm4::EnterTypedName() {
    if (TypingName()) {
        entry_.Confirm(NameEntry::Confirmation::SessionEnd);
        ConfirmName();
    }
}

void TForm4::keyPressEvent(QKeyEvent* event) {
    event->accept();
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        FormKeyPress(NameEntry::Enter);
        return;
    case Qt::Key_Backspace:
        FormKeyPress(NameEntry::Backspace);
        return;
    case Qt::Key_Escape:
        FormKeyPress(NameEntry::Esc);
        return;
    case Qt::Key_Space:
        // Space presses "Zatvori" when the reader is on it; otherwise it is typed.
        if (access::HasReadingFocus(mojaImage1_) && !TypingName()) {
            close();
            return;
        }
        break;
    default:
        break;
    }
    // Alt+C and the like are commands: they type nothing into a name.
    if (IsCommandChord(*event)) {
        return;
    }
    // Qt hands over Unicode; the name entry keeps what the table can store of it.
    for (const char32_t ch : event->text().toUcs4()) {
        FormKeyPress(ch);
    }
}

void TForm4::closeEvent(QCloseEvent* event) {
    if (!FormCloseQuery()) {
        event->ignore();
        return;
    }
    BorderlessForm::closeEvent(event);
}

void TForm4::done(int result) {
    if (!FormCloseQuery()) {
        return;
    }
    BorderlessForm::done(result);
}

void TForm4::StartDrag(QMouseEvent* event, int clientX, int clientY) {
    if (!StartsDrag(event) || dragging_) {
        return;
    }
    // Wayland lets no client place its own window: the compositor moves the table (a window of its
    // own there) while the button is held. Should it refuse, the table is moved below as on X11.
    if (OnWayland() && windowHandle() != nullptr && windowHandle()->startSystemMove()) {
        return;
    }
    dragging_ = true;
    dragX_ = static_cast<std::uint16_t>(clientX);
    dragY_ = static_cast<std::uint16_t>(clientY);
}

void TForm4::DragMove(QMouseEvent* event) {
    if (!dragging_) {
        return;
    }
    // Brings the anchor back under the pointer. Taken from the pointer's screen position, which
    // is the window's left plus the client position without lagging behind the window manager
    // while the window is on its way.
    const QPoint global = event->globalPosition().toPoint();
    move(global.x() - dragX_, global.y() - dragY_);
}

void TForm4::GIFImage1MouseDown(QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    StartDrag(event, p.x(), p.y());
}

void TForm4::GIFImage1MouseMove(QMouseEvent* event) {
    DragMove(event);
}

void TForm4::GIFImage1MouseUp(QMouseEvent*) {
    dragging_ = false;
}

void TForm4::LabelMouseDown(QLabel* sender, QMouseEvent* event) {
    const QPoint p = event->position().toPoint();
    StartDrag(event, sender->x() + p.x(), sender->y() + p.y());
}

void TForm4::LabelMouseMove(QLabel*, QMouseEvent* event) {
    DragMove(event);
}

void TForm4::LabelMouseUp(QLabel*, QMouseEvent*) {
    dragging_ = false;
}

bool TForm4::eventFilter(QObject* watched, QEvent* event) {
    auto* label = qobject_cast<QLabel*>(watched);
    if (label == nullptr || label->parent() != this) {
        return BorderlessForm::eventFilter(watched, event);
    }
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
        LabelMouseDown(label, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseMove:
        LabelMouseMove(label, static_cast<QMouseEvent*>(event));
        return true;
    case QEvent::MouseButtonRelease:
        LabelMouseUp(label, static_cast<QMouseEvent*>(event));
        return true;
    default:
        return BorderlessForm::eventFilter(watched, event);
    }
}

void TForm4::MojaImage1MouseDown(QMouseEvent*) {
    if (mojaImage1_->HoverEnabled) {
        mojaImage1_->HoverEnabled = false;
        mojaImage1_->SetPicture(mojaImage1_->PressedPicture);
    }
}

void TForm4::MojaImage1MouseUp(QMouseEvent*) {
    if (!entry_.Typing()) {
        mojaImage1_->HoverEnabled = true;
        // Released away from the button, the lit picture would stay on it into the next opening.
        mojaImage1_->SetPicture(mojaImage1_->RestingPicture());
        close();
    }
}

} // namespace trivel
