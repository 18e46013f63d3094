// The question box shown for real: only Da answers yes; Enter, Escape and the close box answer Ne;
// over a game at a factor, it and the message boxes are the boxes at 1 grown.
#include "QuestionBox.h"

#include "AccessibleTree.h"
#include "Forms.h"
#include "MessageBox.h"
#include "ScaledMessageBox.h"
#include "TextScale.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

namespace trivel {
namespace {

// Runs `act` on the question box once it shows, from the event loop its exec() runs.
void WhenTheBoxShows(const std::function<void(QMessageBox*)>& act) {
    auto* timer = new QTimer();
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, act] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box != nullptr && box->isVisible()) {
            timer->stop();
            timer->deleteLater();
            act(box);
        }
    });
    timer->start();
}

QAbstractButton* ButtonOf(QMessageBox* box, const QString& text) {
    for (QAbstractButton* button : box->buttons()) {
        if (button->text() == text) {
            return button;
        }
    }
    return nullptr;
}

// A hasty Enter or Escape must never choose the answer that throws the points away.
TEST(QuestionBox, OnlyDaAnswersYesAndEveryKeyOrCloseAnswersNe) {
    struct Case {
        const char* name;
        std::function<void(QMessageBox*)> act;
        bool yes;
    };
    const std::vector<Case> cases = {
        {"Enter", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Return); }, false},
        {"Escape", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_Escape); }, false},
        {"close box", [](QMessageBox* box) { box->close(); }, false},
        {"Ne clicked",
         [](QMessageBox* box) { QTest::mouseClick(ButtonOf(box, "&Ne"), Qt::LeftButton); }, false},
        {"Da clicked",
         [](QMessageBox* box) { QTest::mouseClick(ButtonOf(box, "&Da"), Qt::LeftButton); }, true},
        {"Alt+D", [](QMessageBox* box) { QTest::keyClick(box, Qt::Key_D, Qt::AltModifier); }, true},
    };
    for (const Case& c : cases) {
        QString defaultButton;
        WhenTheBoxShows([&](QMessageBox* box) {
            defaultButton = box->defaultButton() ? box->defaultButton()->text() : QString();
            c.act(box);
        });
        EXPECT_EQ(AskQuestion(nullptr, QStringLiteral("Početi novu igru?")), c.yes) << c.name;
        EXPECT_EQ(defaultButton, QString("&Ne")) << c.name;
    }
}

// The answer is the button the player went to: Enter and Space answer the focused one, as does
// the Enter a box over its owner takes under Wayland (PressFocusedButton), which answered the
// default one whatever was chosen.
TEST(QuestionBox, EnterAndSpaceAnswerTheFocusedButton) {
    struct Case {
        const char* name;
        std::vector<Qt::Key> keys;
        bool yes;
    };
    const std::vector<Case> cases = {
        {"Tab Enter", {Qt::Key_Tab, Qt::Key_Return}, true},
        {"Tab Space", {Qt::Key_Tab, Qt::Key_Space}, true},
        {"Tab Tab Enter", {Qt::Key_Tab, Qt::Key_Tab, Qt::Key_Return}, false},
        {"Tab Shift+Tab Enter", {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return}, false},
        {"Tab, then Wayland's Enter", {Qt::Key_Tab}, true},
        {"Wayland's Enter", {}, false},
    };
    for (const Case& c : cases) {
        const bool waylandEnter = QString(c.name).contains("Wayland");
        WhenTheBoxShows([&](QMessageBox* box) {
            for (Qt::Key key : c.keys) {
                QTest::keyClick(box->focusWidget() != nullptr ? box->focusWidget() : box, key);
            }
            if (waylandEnter) {
                EXPECT_TRUE(PressFocusedButton(*box)) << c.name;
            }
        });
        EXPECT_EQ(AskQuestion(nullptr, QStringLiteral("Početi novu igru?")), c.yes) << c.name;
    }
}

// A reader is told a dialog whose description is the question, and the button that has the focus
// by its name, its letter and its state, in a box that is never the active window too (a popup
// under Wayland, where Qt tells no button focused).
TEST(QuestionBox, IsReadAsADialogWithItsTextAndItsFocusedButton) {
    QString role;
    QString description;
    QStringList focused;
    QString accelerator;
    bool defaultButton = false;
    WhenTheBoxShows([&](QMessageBox* box) {
        QAccessibleInterface* dialog = QAccessible::queryAccessibleInterface(box);
        role = dialog->role() == QAccessible::Dialog ? "dialog" : "other";
        description = dialog->text(QAccessible::Description);
        for (int i = 0; i < 2; ++i) {
            for (QAccessibleInterface* button : test::ReadRole(box, QAccessible::Button)) {
                if (button->state().focused) {
                    focused << button->text(QAccessible::Name);
                    if (i == 0) {
                        accelerator = button->text(QAccessible::Accelerator);
                        defaultButton = button->state().defaultButton;
                    }
                }
            }
            QTest::keyClick(box->focusWidget(), Qt::Key_Tab);
        }
        QTest::keyClick(box, Qt::Key_Escape);
    });
    AskQuestion(nullptr, QStringLiteral("Igra je u toku.\n\nZavršiti igru?"));
    EXPECT_EQ(role, QString("dialog"));
    EXPECT_EQ(description, QString::fromUtf8("Igra je u toku.\n\nZavršiti igru?"));
    EXPECT_EQ(focused, (QStringList{"Ne", "Da"}));
    EXPECT_EQ(accelerator, QString("Alt+N"));
    EXPECT_TRUE(defaultButton);
}

TEST(QuestionBox, HookAnswersInsteadOfABoxAndIsGivenTheText) {
    QString asked;
    const QuestionBoxHook previous = SetQuestionBoxHook([&asked](const QString& text) {
        asked = text;
        return true;
    });
    EXPECT_TRUE(AskQuestion(nullptr, QStringLiteral("Završiti igru?")));
    EXPECT_EQ(asked, QString::fromUtf8("Završiti igru?"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    SetQuestionBoxHook(previous);
}

// How a shown message box is laid out: the places of its parts and the lines of its text.
struct BoxLook {
    QSize size;
    QPoint centre;
    QRect icon;
    QRect label;
    std::vector<QSize> buttons;
    QMargins margins;
    int lines = 0;
    // The text's first line (up to its first line break) is laid out as one line.
    bool firstLineWhole = false;
};

BoxLook LookOf(QMessageBox* box) {
    BoxLook look;
    look.size = box->size();
    look.centre = box->geometry().center();
    look.icon = box->findChild<QLabel*>("qt_msgboxex_icon_label")->geometry();
    auto* label = box->findChild<QLabel*>("qt_msgbox_label");
    look.label = label->geometry();
    for (QAbstractButton* button : box->buttons()) {
        look.buttons.push_back(button->size());
    }
    look.margins = box->layout()->contentsMargins();
    const QFontMetrics metrics(label->font());
    const int width = label->contentsRect().width();
    look.lines = static_cast<int>(
        std::lround(label->heightForWidth(width) / static_cast<double>(metrics.lineSpacing())));
    look.firstLineWhole =
        metrics.horizontalAdvance(label->text().section(QLatin1Char('\n'), 0, 0)) <= width;
    return look;
}

// A game's window on a 3840 x 2160 screen, the owner of the boxes, and the same box as Qt lays
// it out at 1 to hold a grown one against.
class GrownBox : public ::testing::Test {
protected:
    void SetUp() override {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == "4k") {
                screen_ = screen;
            }
        }
        ASSERT_NE(screen_, nullptr) << "run through ctest, which gives the screens of Screens.json";
        owner_.setGeometry(
            QRect(screen_->geometry().topLeft() + QPoint(20, 40), QSize(3800, 2080)));
        owner_.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&owner_));
    }
    void TearDown() override { SetWindowScale(&owner_, 1); }

    // The box `ask` shows over the owner at `factor`, then a plain QMessageBox of the same icon,
    // caption, text and buttons over it.
    std::pair<BoxLook, BoxLook> Looks(double factor, const std::function<void(QWidget*)>& ask) {
        SetWindowScale(&owner_, factor);
        BoxLook grown;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QString caption;
        QString text;
        std::vector<std::pair<QString, QMessageBox::ButtonRole>> buttons;
        WhenTheBoxShows([&](QMessageBox* box) {
            grown = LookOf(box);
            icon = box->icon();
            caption = box->windowTitle();
            text = box->text();
            for (QAbstractButton* button : box->buttons()) {
                buttons.emplace_back(button->text(), box->buttonRole(button));
            }
            QTest::keyClick(box, Qt::Key_Escape);
        });
        ask(&owner_);
        QMessageBox plain(icon, caption, text, QMessageBox::NoButton, &owner_);
        for (const auto& [label, role] : buttons) {
            plain.addButton(label, role);
        }
        plain.show();
        const BoxLook atOne = LookOf(&plain);
        plain.hide();
        return {grown, atOne};
    }

    QScreen* screen_ = nullptr;
    QWidget owner_;
};

struct AskedBox {
    const char* name;
    std::function<void(QWidget*)> ask;
};
const std::vector<AskedBox>& AskedBoxes() {
    static const std::vector<AskedBox> boxes = {
        {"game in progress",
         [](QWidget* owner) {
             AskQuestion(owner, QString::fromUtf8("Igra je u toku i njen rezultat (12) neće ući u "
                                                  "tabelu.\n\nPočeti novu igru?"));
         }},
        {"kept game",
         [](QWidget* owner) {
             AskQuestion(owner, QString::fromUtf8("Sačuvana igra ima 12 poena. Započeti novu igru "
                                                  "i odbaciti je?"));
         }},
        // Lines that wrap at 1 already.
        {"score not saved",
         [](QWidget* owner) {
             AskMessageBox(owner, MessageKind::Error,
                           QString::fromUtf8(
                               "Rezultat nije sačuvan: /home/igrac/.local/share/trivel/Tabela.dat: "
                               "datoteku drži zaključanu drugi program.\nRezultat čeka u igri i "
                               "biće sačuvan kada izaberete „Pokušaj ponovo”, pri sledećoj promeni "
                               "tabele ili na kraju igre."),
                           QString::fromUtf8("Pokušaj ponovo"), QStringLiteral("Kasnije"));
         }},
        {"damaged file",
         [](QWidget* owner) {
             ShowMessageBox(owner, MessageKind::Warning,
                            QString::fromUtf8("Tabela.dat: datoteka je oštećena (nije 20 redova "
                                              "od po 14 bajtova); nije menjana"));
         }},
    };
    return boxes;
}

// Over a large game a box is the box at 1 grown: its lines break where they break at 1 (Qt's own
// box wrapped the first line of a question at 3840 x 2160 and kept a 32-pixel icon), its icon,
// margins and buttons are the factor times as large, and it stays centred over the game.
TEST_F(GrownBox, IsTheBoxAtOneGrownWithItsLinesBrokenAsAtOne) {
    for (const double factor : {2.0, 5.6}) {
        for (const AskedBox& asked : AskedBoxes()) {
            const auto [grown, atOne] = Looks(factor, asked.ask);
            const std::string name = std::string(asked.name) + " at " + std::to_string(factor);
            EXPECT_EQ(grown.lines, atOne.lines) << name;
            EXPECT_EQ(grown.firstLineWhole, atOne.firstLineWhole) << name;
            EXPECT_NEAR(grown.icon.width(), atOne.icon.width() * factor, 1) << name;
            EXPECT_NEAR(grown.icon.height(), atOne.icon.height() * factor, 1) << name;
            EXPECT_NEAR(grown.margins.left(), atOne.margins.left() * factor, 1) << name;
            EXPECT_NEAR(grown.margins.top(), atOne.margins.top() * factor, 1) << name;
            ASSERT_EQ(grown.buttons.size(), atOne.buttons.size()) << name;
            for (std::size_t i = 0; i < grown.buttons.size(); ++i) {
                EXPECT_NEAR(grown.buttons[i].width(), atOne.buttons[i].width() * factor, 1) << name;
                EXPECT_NEAR(grown.buttons[i].height(), atOne.buttons[i].height() * factor, 1)
                    << name;
            }
            // The words grow by a rounded font size: the box by about the factor.
            EXPECT_NEAR(grown.size.width(), atOne.size.width() * factor,
                        atOne.size.width() * factor * 0.05)
                << name;
            EXPECT_NEAR(grown.size.height(), atOne.size.height() * factor,
                        atOne.size.height() * factor * 0.05)
                << name;
            EXPECT_LE((grown.centre - owner_.geometry().center()).manhattanLength(), 2) << name;
        }
    }
    // The first line of the question is one line at 1 as well.
    EXPECT_TRUE(Looks(1, AskedBoxes()[0].ask).second.firstLineWhole);
}

// At 1 a box is exactly Qt's plain box; a window a pixel larger than the design size gives the
// same icon, margins, buttons and lines, and at most a pixel more width.
TEST_F(GrownBox, AtOneIsThePlainBox) {
    for (const AskedBox& asked : AskedBoxes()) {
        const auto [same, plain] = Looks(1, asked.ask);
        EXPECT_EQ(same.size, plain.size) << asked.name;
        EXPECT_EQ(same.icon, plain.icon) << asked.name;
        EXPECT_EQ(same.label, plain.label) << asked.name;
        EXPECT_EQ(same.buttons, plain.buttons) << asked.name;
        EXPECT_EQ(same.margins, plain.margins) << asked.name;

        const auto [near, atOne] = Looks(354.0 / 353.0, asked.ask);
        EXPECT_NEAR(near.size.width(), atOne.size.width(), 1) << asked.name;
        EXPECT_EQ(near.size.height(), atOne.size.height()) << asked.name;
        EXPECT_EQ(near.icon, atOne.icon) << asked.name;
        EXPECT_EQ(near.buttons, atOne.buttons) << asked.name;
        EXPECT_EQ(near.margins, atOne.margins) << asked.name;
        EXPECT_EQ(near.lines, atOne.lines) << asked.name;
    }
}

// A box whose text changes while it shows (the wait for a locked score file) lays the new text out
// as a box of that text at 1 grown: Qt's own sizing wrapped it within its words at the box's
// 1000-pixel limit.
TEST_F(GrownBox, ChangedTextIsLaidOutAsAtOne) {
    const double factor = 5.6;
    const QString caption = QString::fromUtf8("Čuvanje rezultata");
    const QString changed = QString::fromUtf8(
        "Datoteku /home/igrac/.local/share/trivel/Tabela.dat drži zaključanu drugi program, pa "
        "rezultat još nije sačuvan. Igra čeka da je pusti, najduže 10 sekundi.\nAko ne želite da "
        "čekate, rezultat čeka u igri i biće sačuvan pri sledećoj promeni tabele ili na kraju "
        "igre.");
    ScaledMessageBox grown(QMessageBox::Information, caption,
                           QString::fromUtf8("Rezultat se čuva u datoteci Tabela.dat."),
                           QMessageBox::NoButton, &owner_, factor);
    grown.addButton(QString::fromUtf8("Ne čekaj"), QMessageBox::RejectRole);
    grown.show();
    grown.SetText(changed);
    const BoxLook look = LookOf(&grown);
    QMessageBox plain(QMessageBox::Information, caption, changed, QMessageBox::NoButton, &owner_);
    plain.addButton(QString::fromUtf8("Ne čekaj"), QMessageBox::RejectRole);
    plain.show();
    const BoxLook atOne = LookOf(&plain);
    EXPECT_EQ(grown.text(), changed);
    EXPECT_EQ(look.lines, atOne.lines);
    EXPECT_NEAR(look.size.width(), atOne.size.width() * factor, atOne.size.width() * factor * 0.05);
    EXPECT_NEAR(look.size.height(), atOne.size.height() * factor,
                atOne.size.height() * factor * 0.05);
}

} // namespace
} // namespace trivel
