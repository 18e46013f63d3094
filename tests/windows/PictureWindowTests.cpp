// The about box and the score notice: closed by a click anywhere, Enter or Esc, and nothing else.
#include "Forms.h"
#include "TAboutBox.h"
#include "TForm6.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

using namespace trivel;

namespace {

// Runs the window modally and lets `act` work on it once it shows.
void RunModal(QDialog& window, const std::function<void()>& act) {
    QTimer::singleShot(0, &window, [&] {
        act();
        // Still open after the action: close it so that the test goes on.
        if (window.isVisible()) {
            QTimer::singleShot(0, &window, [&] { window.done(0); });
        }
    });
    window.exec();
}

struct CloseCase {
    const char* name;
    std::function<void(QDialog&)> act;
    bool closes;
};

std::vector<CloseCase> CloseCases() {
    return {
        {"click on the picture",
         [](QDialog& w) { QTest::mouseClick(w.childAt(10, 10), Qt::LeftButton); }, true},
        {"Enter", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Return); }, true},
        {"Esc", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Escape); }, true},
        {"a letter key", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_A); }, false},
        {"space", [](QDialog& w) { QTest::keyClick(&w, Qt::Key_Space); }, false},
    };
}

template <class Window> void ExpectCloseCases() {
    for (const CloseCase& c : CloseCases()) {
        Window window;
        bool openAfter = false;
        RunModal(window, [&] {
            c.act(window);
            openAfter = window.isVisible();
        });
        EXPECT_EQ(!openAfter, c.closes) << c.name;
    }
}

TEST(AboutBox, ClosesOnClickEnterOrEscOnly) {
    ExpectCloseCases<TAboutBox>();
}

// The game is free software and so is its music: the box says under which licences, as its
// words read out to a screen reader show.
TEST(AboutBox, NamesTheLicencesOfTheGameAndOfItsMusic) {
    TAboutBox about;
    const QString words = about.childAt(10, 10)->accessibleName();
    EXPECT_TRUE(words.contains(QStringLiteral("GPL-3.0 ili novija"))) << words.toStdString();
    EXPECT_TRUE(words.contains(QStringLiteral("Muzika: GPL-2.0"))) << words.toStdString();
    EXPECT_FALSE(words.contains(QString::fromUtf8("Sva prava zadržana"))) << words.toStdString();
}

TEST(ScoreNotice, ClosesOnClickEnterOrEscOnly) {
    ExpectCloseCases<TForm6>();
}

TEST(ScoreNotice, ClickOnTheScoreTextClosesItToo) {
    TForm6 notice;
    notice.Label1->setText("Trenutni skor: 21 poena");
    bool openAfter = true;
    QString shown;
    RunModal(notice, [&] {
        shown = notice.Label1->text();
        QTest::mouseClick(notice.Label1, Qt::LeftButton, {}, QPoint(5, 5));
        openAfter = notice.isVisible();
    });
    EXPECT_FALSE(openAfter);
    EXPECT_EQ(shown, QString("Trenutni skor: 21 poena"));
    EXPECT_EQ(notice.Label1->pos(), QPoint(35, 95));
}

TEST(PictureWindows, AreBorderlessWithTheirClientSizes) {
    TAboutBox about;
    TForm6 notice;
    EXPECT_EQ(about.size(), QSize(367, 219));
    EXPECT_EQ(notice.size(), QSize(228, 153));
    EXPECT_TRUE(about.windowFlags() & Qt::FramelessWindowHint);
    EXPECT_TRUE(notice.windowFlags() & Qt::FramelessWindowHint);
    // The about picture is two pixels smaller: a maroon strip shows at the right and bottom.
    const QImage shot = about.grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(366, 100)), QColor(0x80, 0, 0));
    EXPECT_EQ(QColor(shot.pixel(100, 218)), QColor(0x80, 0, 0));
    EXPECT_NE(QColor(shot.pixel(100, 100)), QColor(0x80, 0, 0));
}

// The window a dialog belongs to, recording the keys it is given.
class KeyRecorder : public QWidget {
public:
    QString typed;

protected:
    void keyPressEvent(QKeyEvent* event) override { typed += event->text(); }
};

TEST(PictureWindows, AKeyReachingAClosedWindowGoesToTheGameInsteadOfBeingSwallowed) {
    KeyRecorder game;
    game.show();
    TForm6 notice(&game);
    RunModal(notice, [&] { QTest::keyClick(&notice, Qt::Key_Return); });
    ASSERT_FALSE(notice.isVisible());
    // Under Wayland a key can still arrive at the notice's window just after it closed.
    QTest::keyClick(&notice, Qt::Key_S);
    QTest::keyClick(&notice, Qt::Key_T);
    EXPECT_EQ(game.typed, QString("st"));
    // While it shows, the notice keeps its keys to itself.
    RunModal(notice, [&] { QTest::keyClick(&notice, Qt::Key_A); });
    EXPECT_EQ(game.typed, QString("st"));
}

TEST(PictureWindows, AreTransientsOfTheWindowTheyBelongTo) {
    KeyRecorder game;
    game.show();
    TAboutBox about(&game);
    RunModal(about, [&] {
        EXPECT_EQ(about.windowHandle()->transientParent(), game.windowHandle());
        // Where the program places its windows, the box is still centred on the screen.
        EXPECT_EQ(about.windowType(), Qt::Dialog);
    });
    // A dialog made without a parent (a message box) is tied to the window it belongs to.
    QDialog box;
    TieToOwner(&box, &game);
    EXPECT_EQ(box.windowHandle()->transientParent(), game.windowHandle());
}

} // namespace
