// Tests of the score table window and its hover button, driven offscreen with Qt Test.
#include "MessageBox.h"
#include "PictureControl.h"
#include "ScoreTable.h"
#include "TForm4.h"
#include "TMojaImage.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using trivel::ScoreTable;
using Bytes = std::vector<std::uint8_t>;

namespace {

const QColor White{0xFF, 0xFF, 0xFF};
const QColor Lime{0x00, 0xFF, 0x00};

QColor TextColour(const QLabel* label) {
    return label->palette().color(QPalette::WindowText);
}

Bytes RowBytes(const trivel::TScoreEntry& entry) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&entry);
    return Bytes(p, p + sizeof entry);
}

// Types Unicode text the way a keyboard does: one key event per character, carrying it as text.
void Type(QWidget* widget, const QString& text) {
    for (const char32_t ch : text.toUcs4()) {
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString::fromUcs4(&ch, 1),
                            Qt::NoModifier);
    }
}

// Ranks 1..20 with 20 points down to 1, names "Igrac01".."Igrac20".
ScoreTable SampleTable() {
    ScoreTable table = trivel::DefaultScoreTable();
    for (int rank = 1; rank <= 20; ++rank) {
        const std::string name = (rank < 10 ? "Igrac0" : "Igrac") + std::to_string(rank);
        table[static_cast<std::size_t>(rank - 1)].SetName(name);
        table[static_cast<std::size_t>(rank - 1)].SetPoints(static_cast<std::uint16_t>(21 - rank));
    }
    return table;
}

class ScoreWindow : public ::testing::Test {
protected:
    // Opens the window the way the main window does, without the modal loop.
    void Open(std::uint8_t newRank) {
        form_.SetTable(table_, newRank);
        form_.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { form_.hide(); }

    ScoreTable table_ = SampleTable();
    trivel::TForm4 form_;
};

TEST_F(ScoreWindow, ViewingFillsAllFortyLabelsWhiteAtTheirPlaces) {
    table_[0].SetPoints(65535);
    table_[1].SetName("\x8A"
                      "ana \x9E"
                      "a");     // "Šana ža" in code page 1250
    table_[2].NameLength = 200; // damaged length byte: ten characters at most
    std::memcpy(table_[2].NameChars, "ABCDEFGHIJ", 10);
    table_[2].Filler = 'Z';
    Open(0);

    EXPECT_EQ(form_.size(), QSize(500, 300));
    EXPECT_EQ(form_.windowTitle(), "Tabela");
    EXPECT_TRUE(form_.NameDone());

    struct Case {
        int rank;
        QPoint name;
        int pointsCentre;
        QString nameText;
        QString pointsText;
    };
    const Case cases[] = {
        {1, {73, 41}, 212, "Igrac01", "65535"}, {2, {73, 64}, 212, "Šana ža", "19"},
        {3, {73, 87}, 212, "ABCDEFGHIJ", "18"}, {10, {73, 248}, 212, "Igrac10", "11"},
        {11, {323, 41}, 462, "Igrac11", "10"},  {12, {323, 64}, 462, "Igrac12", "9"},
        {20, {323, 248}, 462, "Igrac20", "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rank);
        const QLabel* name = form_.NameLabel(c.rank);
        const QLabel* points = form_.PointLabel(c.rank);
        EXPECT_EQ(name->pos(), c.name);
        EXPECT_EQ(name->text(), c.nameText);
        EXPECT_EQ(points->text(), c.pointsText);
        EXPECT_EQ(points->y(), c.name.y());
        // Centred: the left edge is the centre minus half the width, the half rounded down.
        EXPECT_EQ(points->x(), c.pointsCentre - points->width() / 2);
        EXPECT_GT(points->width(), 0);
    }
    for (int rank = 1; rank <= 20; ++rank) {
        SCOPED_TRACE(rank);
        EXPECT_EQ(TextColour(form_.NameLabel(rank)), White);
        EXPECT_EQ(TextColour(form_.PointLabel(rank)), White);
        // Width follows the text, so a longer number is wider.
        EXPECT_EQ(form_.NameLabel(rank)->width(), form_.NameLabel(rank)->sizeHint().width());
    }
    EXPECT_GT(form_.PointLabel(1)->width(), form_.PointLabel(20)->width());

    // Viewing: typing and Enter change nothing; Esc closes.
    const ScoreTable before = table_;
    Type(&form_, "Ana");
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_EQ(std::memcmp(&before, &form_.Table(), sizeof before), 0);
    EXPECT_EQ(form_.TypedName(), "");
    EXPECT_EQ(form_.NameLabel(1)->text(), "Igrac01");
    QTest::keyClick(&form_, Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
}

// While the name is typed, no way of closing may lose the row: the window stays until Enter.
TEST_F(ScoreWindow, NewRowIsLimeWithCursorAndEveryCloseIsRefusedUntilEnter) {
    // The new row as the loss step leaves it: shifted in at rank 5 with an empty name over the
    // old rank 5's bytes.
    trivel::InsertScore(table_, "", 17, 5);
    Open(5);

    EXPECT_FALSE(form_.NameDone());
    EXPECT_EQ(form_.NameLabel(5)->text(), "_");
    EXPECT_EQ(form_.PointLabel(5)->text(), "17");
    EXPECT_EQ(TextColour(form_.NameLabel(5)), Lime);
    EXPECT_EQ(TextColour(form_.PointLabel(5)), Lime);
    EXPECT_EQ(form_.NameLabel(6)->text(), "Igrac05");
    EXPECT_EQ(TextColour(form_.NameLabel(6)), White);
    EXPECT_EQ(TextColour(form_.NameLabel(4)), White);

    const std::vector<std::pair<const char*, std::function<void()>>> closes = {
        {"Esc", [&] { QTest::keyClick(&form_, Qt::Key_Escape); }},
        {"close()", [&] { form_.close(); }},
        {"window manager", [&] { form_.windowHandle()->close(); }},
        {"reject()", [&] { form_.reject(); }},
        {"close button", [&] { QTest::mouseClick(form_.CloseButton(), Qt::LeftButton); }},
    };
    for (const auto& [what, attempt] : closes) {
        SCOPED_TRACE(what);
        attempt();
        QCoreApplication::processEvents();
        EXPECT_TRUE(form_.isVisible());
    }

    Type(&form_, "Ab");
    // Coming back to the window does not refill it and so keeps the typed text.
    QEvent activate(QEvent::WindowActivate);
    QCoreApplication::sendEvent(&form_, &activate);
    EXPECT_EQ(form_.NameLabel(5)->text(), "Ab_");

    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_TRUE(form_.NameDone());
    EXPECT_TRUE(form_.isVisible()) << "Enter commits the name; it does not close";
    EXPECT_EQ(form_.NameLabel(5)->text(), "Ab");
    // Length 2, "Ab" over the old rank 5's bytes ("Igrac05" written over "Bezimenko"), which
    // stay; filler 0, points 17.
    const Bytes expected = {0x02, 'A', 'b', 'r',  'a',  'c',  '0',
                            '5',  'k', 'o', 0x00, 0x00, 0x11, 0x00};
    EXPECT_EQ(RowBytes(form_.Table()[4]), expected);
    EXPECT_EQ(form_.TypedName(), "Ab");

    QTest::keyClick(&form_, Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());
}

TEST_F(ScoreWindow, NameTypingKeepsTenCodePageCharactersAndDropsTheRest) {
    struct Case {
        const char* what;
        std::function<void(QWidget*)> keys;
        QString shownWhileTyping;
        Bytes stored; // length byte and name bytes
        // The warning at Enter about characters the table cannot hold, if any.
        QString told = {};
    };
    std::vector<QString> told;
    trivel::SetMessageBoxHook(
        [&told](trivel::MessageKind, const QString& text) { told.push_back(text); });
    struct Unhooks {
        ~Unhooks() { trivel::SetMessageBoxHook({}); }
    } unhooks;
    auto type = [](const QString& text) { return [text](QWidget* w) { Type(w, text); }; };
    auto backspace = [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); };
    const Case cases[] = {
        {"eleven characters keep ten",
         type("ABCDEFGHIJK"),
         "ABCDEFGHIJ_",
         {10, 'A', 'B', 'C', 'D', 'E', 'F', 'G', 'H', 'I', 'J'}},
        {"Backspace with nothing typed", backspace, "_", {0}},
        {"Backspace after two characters",
         [&](QWidget* w) {
             Type(w, "Xy");
             backspace(w);
         },
         "X_",
         {1, 'X'}},
        {"Enter at once stores an empty name", [](QWidget*) {}, "_", {0}},
        {"Serbian letters become their code page bytes",
         type("ČćŠšŽžĐđ"),
         "ČćŠšŽžĐđ_",
         {8, 0xC8, 0xE6, 0x8A, 0x9A, 0x8E, 0x9E, 0xD0, 0xF0}},
        {"characters neither the code page nor Serbian writes are ignored",
         type("Aы€\U0001F600ёb"),
         "A€b_",
         {3, 'A', 0x80, 'b'},
         "Znakovi „ы\U0001F600ё” ne mogu da se upišu u tabelu: tabela čuva samo slova kodne "
         "strane 1250 (latinica), pa su izostavljeni."},
        {"a Cyrillic name is kept in Latin",
         type("Љиља Ђурић"),
         "Ljilja Đur_",
         {10, 'L', 'j', 'i', 'l', 'j', 'a', ' ', 0xD0, 'u', 'r'}},
        {"digraph characters are spelled in their own case",
         type("ǅǉǊ"),
         "DžljNJ_",
         {6, 'D', 0x9E, 'l', 'j', 'N', 'J'}},
        // The limit counts what is stored: with nine characters typed a Љ has no room for "Lj".
        {"a two-character letter without room for both is refused whole",
         type("Милан ПетЉа"),
         "Milan Peta_",
         {10, 'M', 'i', 'l', 'a', 'n', ' ', 'P', 'e', 't', 'a'}},
        {"a two-character letter fills the last two places",
         type("Милан ПеЏа"),
         "Milan PeDž_",
         {10, 'M', 'i', 'l', 'a', 'n', ' ', 'P', 'e', 'D', 0x9E}},
        {"control characters are ignored",
         type(QString("a\tb") + QChar(0x7F) + QChar(0x01)),
         "ab_",
         {2, 'a', 'b'}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        table_ = SampleTable();
        trivel::InsertScore(table_, "", 30, 1);
        std::memset(table_[0].NameChars, 0, sizeof table_[0].NameChars);
        Open(1);
        c.keys(&form_);
        EXPECT_EQ(form_.NameLabel(1)->text(), c.shownWhileTyping);
        QTest::keyClick(&form_, Qt::Key_Return);
        ASSERT_TRUE(form_.NameDone());
        Bytes stored = RowBytes(form_.Table()[0]);
        stored.resize(c.stored.size());
        EXPECT_EQ(stored, c.stored);
        EXPECT_EQ(told, c.told.isEmpty() ? std::vector<QString>{} : std::vector<QString>{c.told});
        EXPECT_EQ(form_.Table()[0].Points(), 30);
        // Only row NewRank is written.
        EXPECT_EQ(trivel::EntryNameCp1250(form_.Table()[1]), "Igrac01");
        QTest::keyClick(&form_, Qt::Key_Escape);
        EXPECT_FALSE(form_.isVisible());
    }
}

// Held with Alt, Ctrl or Meta a key is a command and types nothing into the name; AltGr, as a
// group switch or as a Ctrl+Alt that types another character than its key's, still types.
TEST_F(ScoreWindow, KeysHeldAsCommandsTypeNothingIntoTheName) {
    trivel::InsertScore(table_, "", 30, 1);
    Open(1);
    struct Key {
        Qt::Key key;
        const char* text;
        Qt::KeyboardModifiers modifiers;
    };
    const Key keys[] = {
        {Qt::Key_C, "c", Qt::AltModifier},
        {Qt::Key_C, "C", Qt::AltModifier | Qt::ShiftModifier},
        {Qt::Key_A, "\x01", Qt::ControlModifier},
        {Qt::Key_Semicolon, ";", Qt::ControlModifier | Qt::AltModifier},
        {static_cast<Qt::Key>(0x427), "ч", Qt::AltModifier},
        {Qt::Key_X, "x", Qt::MetaModifier},
        {Qt::Key_S, "š", Qt::GroupSwitchModifier},
        {Qt::Key_unknown, "ž", Qt::ControlModifier | Qt::AltModifier},
        {static_cast<Qt::Key>(0x41F), "П", Qt::ShiftModifier},
    };
    for (const Key& k : keys) {
        QTest::sendKeyEvent(QTest::Click, &form_, k.key, QString::fromUtf8(k.text), k.modifiers);
    }
    EXPECT_EQ(form_.NameLabel(1)->text(), QString::fromUtf8("šžP_"));
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_EQ(trivel::EntryNameCp1250(form_.Table()[0]), "\x9A\x9EP");
}

// The name is handed out to be saved the moment Enter confirms it, once; an ending session enters
// what is typed so far the same way, and a table only shown hands out nothing.
TEST_F(ScoreWindow, EnterAndAnEndingSessionHandTheNameOutOnce) {
    std::vector<std::string> entered;
    QObject::connect(&form_, &trivel::TForm4::NameEntered,
                     [&entered](const std::string& name) { entered.push_back(name); });
    trivel::InsertScore(table_, "", 30, 1);
    Open(1);
    Type(&form_, "Ana");
    QTest::keyClick(&form_, Qt::Key_Return);
    form_.EnterTypedName();
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_EQ(entered, std::vector<std::string>{"Ana"});
    QTest::keyClick(&form_, Qt::Key_Escape);

    entered.clear();
    Open(2);
    Type(&form_, "Мар");
    form_.EnterTypedName();
    EXPECT_TRUE(form_.NameDone());
    EXPECT_EQ(form_.NameLabel(2)->text(), QString("Mar"));
    EXPECT_EQ(entered, std::vector<std::string>{"Mar"});
    QTest::keyClick(&form_, Qt::Key_Escape);
    EXPECT_FALSE(form_.isVisible());

    entered.clear();
    Open(0);
    form_.EnterTypedName();
    EXPECT_TRUE(entered.empty());
}

TEST_F(ScoreWindow, ReopeningRefillsFromTheTable) {
    Open(0);
    form_.close();
    table_[7].SetName("Novo");
    table_[7].SetPoints(123);
    Open(0);
    EXPECT_EQ(form_.NameLabel(8)->text(), "Novo");
    EXPECT_EQ(form_.PointLabel(8)->text(), "123");
}

TEST_F(ScoreWindow, DragMovesTheWindowWithTheLeftButtonAloneAndEndsOnRelease) {
    Open(0);
    struct Case {
        const char* what;
        std::function<QWidget*()> source;
        Qt::MouseButton button;
        Qt::KeyboardModifiers modifiers;
        bool doubleClick;
        bool moves;
    };
    const Case cases[] = {
        {"background, left", [&] { return form_.Background(); }, Qt::LeftButton, {}, false, true},
        {"name label", [&] { return form_.NameLabel(12); }, Qt::LeftButton, {}, false, true},
        {"points label", [&] { return form_.PointLabel(3); }, Qt::LeftButton, {}, false, true},
        {"right button", [&] { return form_.Background(); }, Qt::RightButton, {}, false, false},
        {"Shift", [&] { return form_.Background(); }, Qt::LeftButton, Qt::ShiftModifier, false,
         false},
        {"Ctrl on a label", [&] { return form_.NameLabel(1); }, Qt::LeftButton, Qt::ControlModifier,
         false, false},
        {"Alt", [&] { return form_.Background(); }, Qt::LeftButton, Qt::AltModifier, false, false},
        {"second press of a double click",
         [&] { return form_.Background(); },
         Qt::LeftButton,
         {},
         true,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form_.move(200, 150);
        QCoreApplication::processEvents();
        const QPoint start = form_.pos();
        QWidget* source = c.source();
        const QPoint pressAt(3, 4);
        if (c.doubleClick) {
            QTest::mousePress(source, c.button, c.modifiers, pressAt);
            QTest::mouseRelease(source, c.button, c.modifiers, pressAt);
            QTest::mouseDClick(source, c.button, c.modifiers, pressAt);
        } else {
            QTest::mousePress(source, c.button, c.modifiers, pressAt);
        }
        const QPoint anchor = source->mapToGlobal(pressAt);

        // The pointer goes 30 right and 20 down, then 10 left and 5 more down: the window follows
        // so that the anchor stays under the pointer.
        for (const QPoint offset : {QPoint(30, 20), QPoint(20, 25)}) {
            QTest::mouseMove(source, source->mapFromGlobal(anchor + offset));
            QCoreApplication::processEvents();
            EXPECT_EQ(form_.pos(), c.moves ? start + offset : start);
        }
        const QPoint before = form_.pos();
        QTest::mouseRelease(source, c.button, c.modifiers,
                            source->mapFromGlobal(anchor + QPoint(20, 25)));
        EXPECT_FALSE(form_.Dragging());
        // After the release a move with the button held elsewhere moves nothing.
        QTest::mousePress(source, Qt::RightButton, {}, pressAt);
        QTest::mouseMove(source, source->mapFromGlobal(anchor + QPoint(90, 90)));
        QTest::mouseRelease(source, Qt::RightButton, {}, pressAt);
        QCoreApplication::processEvents();
        EXPECT_EQ(form_.pos(), before);
    }
}

// Sends the enter or leave notification the window system sends when the pointer crosses.
void Enter(QWidget* w) {
    QEnterEvent event(QPointF(1, 1), w->mapToGlobal(QPointF(1, 1)), w->mapToGlobal(QPointF(1, 1)));
    QCoreApplication::sendEvent(w, &event);
}
void Leave(QWidget* w) {
    QEvent event(QEvent::Leave);
    QCoreApplication::sendEvent(w, &event);
}

QPixmap Solid(const QColor& colour) {
    QPixmap pixmap(49, 22);
    pixmap.fill(colour);
    return pixmap;
}

QColor Shown(const trivel::TMojaImage& image) {
    return image.Bitmap().isNull() ? QColor() : image.Bitmap().toImage().pixelColor(0, 0);
}

TEST(HoverButton, PictureFollowsThePointerOnlyWhileHoverIsEnabled) {
    const QColor normal(Qt::red), hover(Qt::green), pressed(Qt::blue), other(Qt::magenta);
    struct Case {
        const char* what;
        std::function<void(trivel::TMojaImage&)> steps;
        QColor shown;
        bool hovered;
    };
    const Case cases[] = {
        {"enter shows hover", [](auto& b) { Enter(&b); }, hover, true},
        {"enter then leave shows normal",
         [](auto& b) {
             Enter(&b);
             Leave(&b);
         },
         normal, false},
        {"a second enter without a leave does not assign the hover picture again",
         [&](auto& b) {
             Enter(&b);
             b.HoverPicture = Solid(other);
             Enter(&b);
         },
         hover, true},
        {"disabled: enter and leave leave the picture and track Hovered",
         [](auto& b) {
             b.HoverEnabled = false;
             Enter(&b);
             Leave(&b);
         },
         pressed, false},
        {"entered while disabled, enabled, then left shows normal",
         [](auto& b) {
             b.HoverEnabled = false;
             Enter(&b);
             b.HoverEnabled = true;
             Leave(&b);
         },
         normal, false},
        {"enabling alone changes nothing",
         [](auto& b) {
             b.HoverEnabled = false;
             Enter(&b);
             b.HoverEnabled = true;
         },
         pressed, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        trivel::TMojaImage button;
        button.resize(49, 22);
        button.NormalPicture = Solid(normal);
        button.HoverPicture = Solid(hover);
        button.PressedPicture = Solid(pressed);
        button.HoverEnabled = true;
        button.SetPicture(button.PressedPicture); // a picture none of the steps should keep
        c.steps(button);
        EXPECT_EQ(Shown(button), c.shown);
        EXPECT_EQ(button.Hovered, c.hovered);
    }
}

// Tab lights "Zatvori" as the pointer does, so that a player on the keyboard sees where Enter
// goes; the light goes with the focus, and stays while the focus is on it when the pointer leaves.
TEST_F(ScoreWindow, CloseButtonIsLitWhileTabHasBroughtTheFocusToIt) {
    trivel::TMojaImage* button = form_.CloseButton();
    const QImage normal = button->NormalPicture.toImage();
    const QImage hover = button->HoverPicture.toImage();
    Open(0);
    ASSERT_EQ(button->Bitmap().toImage(), normal);
    QTest::keyClick(&form_, Qt::Key_Tab);
    EXPECT_EQ(button->Bitmap().toImage(), hover) << "focus in";
    QTest::keyClick(&form_, Qt::Key_Tab);
    EXPECT_EQ(button->Bitmap().toImage(), normal) << "focus out";
    QTest::keyClick(&form_, Qt::Key_Tab);
    Enter(button);
    Leave(button);
    EXPECT_EQ(button->Bitmap().toImage(), hover) << "pointer gone, focus kept";
    QTest::keyClick(&form_, Qt::Key_Backtab);
    EXPECT_EQ(button->Bitmap().toImage(), normal) << "focus out again";
}

TEST_F(ScoreWindow, CloseButtonPressesReleasesAnywhereAndStaysInertWhileTyping) {
    trivel::TMojaImage* button = form_.CloseButton();
    const QImage normal = button->NormalPicture.toImage();
    const QImage hover = button->HoverPicture.toImage();
    const QImage pressed = button->PressedPicture.toImage();
    ASSERT_EQ(normal.size(), QSize(49, 22));
    ASSERT_NE(normal, hover);
    ASSERT_NE(normal, pressed);
    EXPECT_EQ(button->geometry(), QRect(437, 267, 49, 22));

    // Viewing: the press shows the pressed picture; a release away from the button closes.
    Open(0);
    EXPECT_EQ(button->Bitmap().toImage(), normal);
    Enter(button);
    EXPECT_EQ(button->Bitmap().toImage(), hover);
    QTest::mousePress(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->Bitmap().toImage(), pressed);
    Leave(button); // dragged off while held: the pressed picture stays
    EXPECT_EQ(button->Bitmap().toImage(), pressed);
    EXPECT_TRUE(form_.isVisible());
    QTest::mouseRelease(button, Qt::LeftButton, {}, QPoint(-150, -90));
    EXPECT_FALSE(form_.isVisible());
    // Not lit: the pointer is no longer over it.
    EXPECT_EQ(button->Bitmap().toImage(), normal);

    // Typing: the pointer over the button changes nothing, a click neither presses nor closes;
    // Enter with the pointer still there lights the button at once.
    trivel::InsertScore(table_, "", 25, 2);
    Open(2);
    EXPECT_FALSE(button->HoverEnabled);
    Enter(button);
    EXPECT_EQ(button->Bitmap().toImage(), normal);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_EQ(button->Bitmap().toImage(), normal);
    EXPECT_TRUE(form_.isVisible());
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_TRUE(button->HoverEnabled);
    EXPECT_EQ(button->Bitmap().toImage(), hover);
    QTest::mouseClick(button, Qt::RightButton, {}, QPoint(10, 10));
    EXPECT_FALSE(form_.isVisible());
}

// The main window's way: ShowTable returns only once the name is confirmed, and carries it.
TEST(ScoreWindowModal, ShowTableReturnsOnlyAfterTheNameAndCarriesIt) {
    ScoreTable table = SampleTable();
    trivel::InsertScore(table, "", 40, 1);
    trivel::TForm4 form;
    std::vector<bool> visibleAfterEsc;
    QTimer::singleShot(0, &form, [&] {
        QTest::keyClick(&form, Qt::Key_Escape);
        visibleAfterEsc.push_back(form.isVisible());
        Type(&form, "Đorđe");
        QTest::keyClick(&form, Qt::Key_Enter);
        QTest::keyClick(&form, Qt::Key_Escape);
    });
    const std::string name = form.ShowTable(table, 1);
    EXPECT_EQ(visibleAfterEsc, std::vector<bool>{true});
    EXPECT_EQ(name, "\xD0or\xF0"
                    "e");
    const Bytes expected = {5, 0xD0, 'o', 'r', 0xF0, 'e'};
    Bytes stored = RowBytes(form.Table()[0]);
    stored.resize(expected.size());
    EXPECT_EQ(stored, expected);
    EXPECT_TRUE(form.TableOpened());
    // The caller's table is the caller's: the window wrote only its own copy.
    EXPECT_EQ(trivel::EntryNameCp1250(table[0]), "");
}

// A name read from the file may hold any byte: a line feed must not split its row in two.
TEST_F(ScoreWindow, ControlBytesOfAStoredNameShowAsAPlaceholder) {
    table_[3].SetName(std::string("Ab\ncd\x01\x7F", 7));
    const Bytes storedBefore = RowBytes(table_[3]);
    Open(0);
    const QString shown = form_.NameLabel(4)->text();
    EXPECT_EQ(shown, QString::fromUtf8("Ab\uFFFDcd\uFFFD\uFFFD"));
    EXPECT_EQ(form_.NameLabel(4)->height(), form_.NameLabel(5)->height());
    EXPECT_EQ(RowBytes(form_.Table()[3]), storedBefore);
}

} // namespace
