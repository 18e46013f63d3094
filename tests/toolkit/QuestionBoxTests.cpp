// The question box shown for real: only Da answers yes; Enter, Escape and the close box answer Ne.
#include "QuestionBox.h"

#include "AccessibleTree.h"
#include "Forms.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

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

} // namespace
} // namespace trivel
