// The question box shown for real: only Da answers yes; Enter, Escape and the close box answer Ne.
#include "QuestionBox.h"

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
