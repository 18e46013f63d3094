// The main window driven for real: letter bar, whole games by mouse and keys, losses, start-up.
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Accessibility.h"
#include "Colors.h"
#include "Fonts.h"
#include "GameRules.h"
#include "KeptGame.h"
#include "LetterCell.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "ProgramWindows.h"
#include "QuestionBox.h"
#include "RulesWindow.h"
#include "ScaledMessageBox.h"
#include "ScoreKeeping.h"
#include "ScoreTable.h"
#include "SpeedButton.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"
#include "TMojaImage.h"
#include "TMuzika.h"

#include "ScriptedPlayer.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTest>
#include <QTextBrowser>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <tuple>
#include <unistd.h>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

LetterIndex L(const std::string& caption) {
    return LetterOfCaption(caption);
}

const TCellString StariGrad = TitleOf({{"S", "T", "A", "R", "I"}, {"G", "R", "A", "D"}});

class GameWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook([this](MessageKind kind, const QString& text) {
            boxes_.push_back({kind, text});
        });
        // A question is recorded and answered as the test says (Ne unless told), never shown.
        SetQuestionBoxHook([this](const QString& text) {
            questions_.push_back(text);
            return answer_;
        });
        // A failed save's offer to try again is recorded and answered "later".
        SetAskBoxHook([this](MessageKind kind, const QString& text) {
            boxes_.push_back({kind, text});
            return false;
        });
        // An empty first line turns the music off.
        WriteFile(folder_ + "Muzika.dir", "\r\n");
    }

    void TearDown() override {
        CancelPendingAnswers();
        Stop();
        SetAskBoxHook({});
        SetMessageBoxHook({});
        SetQuestionBoxHook({});
    }

    bool Start(const std::vector<TCellString>& titles) {
        WriteFilmList(folder_ + "Filmovi.dat", titles);
        return StartWithFiles();
    }

    // The program's windows, made as the program entry makes them.
    bool StartWithFiles() {
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        Form1 = &windows_->Form1();
        if (screen_ != nullptr) {
            Form1->setScreen(screen_);
        }
        return windows_->Create();
    }

    // The offscreen screen of that name (tests/game/Screens.json), where the window opens from
    // then on.
    bool OpenOnScreen(const QString& name) {
        for (QScreen* screen : QGuiApplication::screens()) {
            if (screen->name() == name) {
                screen_ = screen;
                return true;
            }
        }
        ADD_FAILURE() << "no screen " << name.toStdString()
                      << ": run through ctest, which gives the screens of Screens.json";
        return false;
    }

    // The settings file once `done` holds for it: a change is saved from the event loop.
    std::string SettingsOnceSaved(const std::function<bool(const std::string&)>& done) {
        std::string saved;
        for (int wait = 0; wait < 300; ++wait) {
            saved = FileExists(folder_ + "trivel.conf") ? ReadFile(folder_ + "trivel.conf") : "";
            if (done(saved)) {
                break;
            }
            QTest::qWait(10);
        }
        return saved;
    }

    void Stop() {
        windows_.reset();
        Form1 = nullptr;
    }

    void Click(const std::string& caption) {
        QTest::mouseClick(Form1->LetterButtons[L(caption)], Qt::LeftButton);
        SettleScores(*windows_);
    }

    // A character typed on the main window, as the keyboard delivers it: the text, the
    // modifiers held and, when the test needs it, the key's code.
    void Type(const QString& text, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
              int key = Qt::Key_unknown) {
        QKeyEvent press(QEvent::KeyPress, key, modifiers, text);
        QApplication::sendEvent(Form1, &press);
        SettleScores(*windows_);
    }

    // The board's text for screen readers, laid over the board.
    QWidget* ReadingBoard() const { return Form1->Client()->findChild<ReadingText*>(); }

    // The window's size less its game area, for a game area of `area`: the menu bar grows with
    // the window, so its height at that size is found by trying the size.
    QSize ChromeFor(QSize area) {
        QSize chrome = Form1->size() - Form1->Backdrop()->size();
        for (int tries = 0; tries < 8 && Form1->Backdrop()->size() != area; ++tries) {
            Form1->resize(chrome + area);
            chrome = Form1->size() - Form1->Backdrop()->size();
        }
        return chrome;
    }

    int VisiblePieces() const {
        int shown = 0;
        for (TPictureControl* piece : Form1->GallowsStages()) {
            shown += piece->isVisibleTo(Form1) ? 1 : 0;
        }
        return shown;
    }

    std::vector<int> VisibleTiles() const {
        std::vector<int> found;
        for (int s = 1; s <= BoardSlots; ++s) {
            if (Form1->UnderlineTiles[static_cast<std::size_t>(s)]->isVisibleTo(Form1)) {
                found.push_back(s);
            }
        }
        return found;
    }

    std::vector<int> VisibleLetters() const {
        std::vector<int> found;
        for (int s = 1; s <= BoardSlots; ++s) {
            if (Form1->LetterPictures[static_cast<std::size_t>(s)]->isVisibleTo(Form1)) {
                found.push_back(s);
            }
        }
        return found;
    }

    // Closes the score notice with Enter once it shows, remembering its text.
    void AnswerScoreNotice(QString* text) {
        AnswerNextModal([text](QWidget* modal) {
            if (const auto* notice = qobject_cast<TForm6*>(modal)) {
                *text = notice->Label1->text();
            }
            QTest::keyClick(modal, Qt::Key_Return);
        });
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* Form1 = nullptr;
    QScreen* screen_ = nullptr;
    std::vector<std::pair<MessageKind, QString>> boxes_;
    std::vector<QString> questions_;
    bool answer_ = false;
};

TEST_F(GameWindow, LetterBarSitsOnOneRowWithTheAlphabetsCaptions) {
    ASSERT_TRUE(Start({StariGrad}));
    const QStringList captions = QString::fromUtf8("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O "
                                                   "P R S Š T U V Z Ž")
                                     .split(' ');
    for (int i = 1; i <= LetterCount; ++i) {
        TSpeedButton* button = Form1->LetterButtons[static_cast<std::size_t>(i)];
        EXPECT_EQ(button->geometry(), QRect(21 * i - 18, 3, 21, 21)) << i;
        EXPECT_EQ(button->text(), captions[i - 1]) << i;
        EXPECT_EQ(button->parentWidget(), Form1->Panel1);
        EXPECT_FALSE(button->isEnabled());
        EXPECT_TRUE(button->Flat());
        EXPECT_FALSE(button->Down());
        EXPECT_EQ(button->focusPolicy(), Qt::NoFocus);
        TSpeedButton* partner = Form1->PartnerButtons[static_cast<std::size_t>(i)];
        EXPECT_FALSE(partner->isVisibleTo(Form1));
        EXPECT_TRUE(partner->Down());
        EXPECT_EQ(partner->GroupIndex(), i);
    }
    EXPECT_EQ(Form1->Client()->size(), QSize(636, 353));
    // It grows (by its corner, maximised, full screen) but never below the size it was drawn for.
    EXPECT_EQ(Form1->Backdrop()->minimumSize(), QSize(636, 353));
    EXPECT_TRUE(Form1->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_EQ(Form1->Scale(), 1.0);
    EXPECT_EQ(Form1->windowTitle(), QString("Solvaro Trivel - 1 filmova"));
    EXPECT_EQ(VisiblePieces(), 0);
    EXPECT_TRUE(VisibleTiles().empty());
}

// The named places of the main window at a factor, as its controls and the screen reading report
// them: each corner and size rounded on its own, so equal boxes stay equal.
TEST_F(GameWindow, NamedPlacesScaleByOneFactor) {
    ASSERT_TRUE(Start({StariGrad}));
    struct Place {
        const char* name;
        std::function<QRect()> reported;
        std::array<QRect, 3> expected; // at 1, 1.5 and 2.7
    };
    const std::vector<Place> places = {
        {"game area",
         [this] { return QRect(QPoint(), Form1->Client()->size()); },
         {QRect(0, 0, 636, 353), QRect(0, 0, 954, 530), QRect(0, 0, 1717, 953)}},
        {"letter bar button Ž",
         [this] { return Form1->LetterButtons[L("Ž")]->geometry(); },
         {QRect(612, 3, 21, 21), QRect(918, 5, 32, 32), QRect(1652, 8, 57, 57)}},
        {"board letter 48",
         [this] { return Form1->LetterPictures[48]->geometry(); },
         {QRect(545, 160, 35, 30), QRect(818, 240, 53, 45), QRect(1472, 432, 95, 81)}},
        {"underline 13",
         [this] { return Form1->UnderlineTiles[13]->geometry(); },
         {QRect(50, 110, 35, 5), QRect(75, 165, 53, 8), QRect(135, 297, 95, 14)}},
        {"gallows",
         [this] { return Form1->GIFImage1->geometry(); },
         {QRect(45, 207, 81, 140), QRect(68, 311, 122, 210), QRect(122, 559, 219, 378)}},
        {"mouth",
         [this] { return Form1->Usta->geometry(); },
         {QRect(47, 235, 7, 3), QRect(71, 353, 11, 5), QRect(127, 635, 19, 8)}},
        {"key legend",
         [this] { return Form1->Image1->geometry(); },
         {QRect(300, 210, 190, 120), QRect(450, 315, 285, 180), QRect(810, 567, 513, 324)}},
        {"board as read",
         [this] { return ReadingBoard()->geometry(); },
         {QRect(50, 40, 530, 155), QRect(75, 60, 795, 233), QRect(135, 108, 1431, 419)}},
    };
    const std::array<double, 3> factors = {1, 1.5, 2.7};
    for (std::size_t f = 0; f < factors.size(); ++f) {
        Form1->ApplyScale(factors[f]);
        for (const Place& place : places) {
            EXPECT_EQ(place.reported(), place.expected[f]) << place.name << " at " << factors[f];
        }
        // The pictures are drawn for the size shown, not stretched from the small ones.
        EXPECT_EQ(Form1->GIFImage1->Bitmap().size(), places[4].expected[f].size()) << factors[f];
    }
}

// A larger window scales the game's area by one factor, keeps its aspect and centres it; the
// letter bar, the board and the gallows keep their places relative to each other, and a click
// where a scaled letter button shows plays that letter.
TEST_F(GameWindow, ResizedWindowKeepsThePlacesAndAClickOnAScaledLetterPlaysIt) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    const QSize chrome = Form1->size() - Form1->Backdrop()->size();
    // Twice the design height, and wider than twice its width: the sides stay navy.
    const QSize chromeAtTwice = ChromeFor(QSize(1400, 706));
    Form1->resize(chromeAtTwice + QSize(1400, 706));
    ASSERT_EQ(Form1->Backdrop()->size(), QSize(1400, 706));
    EXPECT_DOUBLE_EQ(Form1->Scale(), 2.0);
    EXPECT_EQ(Form1->Client()->geometry(), QRect((1400 - 1272) / 2, 0, 1272, 706));
    const QRect bar = Form1->Panel1->geometry();
    const QRect gallows = Form1->GIFImage1->geometry();
    const QRect slot1 = Form1->UnderlineTiles[1]->geometry();
    EXPECT_EQ(bar, QRect(0, 0, 1272, 54));
    EXPECT_EQ(gallows.topLeft() - slot1.topLeft(), 2 * (QPoint(45, 207) - QPoint(50, 70)));
    EXPECT_EQ(slot1.topLeft() - bar.bottomLeft(), 2 * QPoint(50, 70) - QPoint(0, 53));
    EXPECT_EQ(Form1->LetterButtons[1]->font().pointSizeF(), 2 * fonts::Serif(8).pointSizeF());

    // Clicked through the window system, where the player sees the button: the window finds it.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // R, the 23rd button, is at 465,3 21 x 21 at the design size: its middle at twice that.
    const QPoint centre = Form1->Client()->mapTo(Form1, QPoint(2 * 475, 2 * 13));
    QTest::mouseClick(Form1->windowHandle(), Qt::LeftButton, Qt::NoModifier, centre);
    TSpeedButton* r = Form1->LetterButtons[L("R")];
    EXPECT_TRUE(r->Down());
    EXPECT_EQ(VisibleLetters(), (std::vector<int>{4, 8}));
    // The revealed letters are drawn for the scaled board.
    EXPECT_EQ(Form1->LetterPictures[4]->Bitmap().size(), QSize(70, 60));

    // Back to the smallest size: everything where it always was.
    Form1->resize(chrome + QSize(636, 353));
    EXPECT_EQ(Form1->Scale(), 1.0);
    EXPECT_EQ(Form1->Client()->geometry(), QRect(0, 0, 636, 353));
    EXPECT_EQ(Form1->LetterButtons[L("R")]->geometry(), QRect(21 * 23 - 18, 3, 21, 21));
    EXPECT_EQ(Form1->LetterPictures[4]->Bitmap().size(), QSize(35, 30));
}

// The words around the game grow with it as the notice and the table do: the menu bar and its
// menus, the score corner, the rules and a question box; back at the design size they are as they
// always were.
TEST_F(GameWindow, MenuBarCornerRulesAndQuestionsGrowWithTheGame) {
    ASSERT_TRUE(Start({StariGrad}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    const auto questionBox = [this] {
        // A real box, answered Ne as soon as it shows, measured first.
        const QuestionBoxHook hook = SetQuestionBoxHook({});
        QSize size;
        qreal points = 0;
        trivel::testing::AnswerNextModal([&size, &points](QWidget* box) {
            size = box->size();
            points = box->font().pointSizeF();
            box->close();
        });
        EXPECT_FALSE(AskQuestion(Form1, QStringLiteral("Početi novu igru?")));
        SetQuestionBoxHook(hook);
        return std::pair(size, points);
    };
    struct Measure {
        const char* name;
        std::function<qreal()> value;
        qreal leastGrowth; // at three times: the value times at least this
        qreal mostGrowth;  // and at most this
    };
    const auto menu = [this] { return Form1->menuBar()->actions().value(0)->menu(); };
    const std::vector<Measure> measures = {
        {"menu bar font", [this] { return QFontInfo(Form1->menuBar()->font()).pixelSize(); }, 2.8,
         3.2},
        {"menu font", [&menu] { return QFontInfo(menu()->font()).pixelSize(); }, 2.8, 3.2},
        {"menu bar height", [this] { return Form1->menuBar()->height(); }, 1.8, 3.2},
        {"corner font", [this] { return QFontInfo(Form1->ScoreLabel->font()).pixelSize(); }, 2.8,
         3.2},
        {"corner width", [this] { return Form1->ScoreLabel->width(); }, 2.5, 3.2},
        {"rules font", [this] { return QFontInfo(windows_->Rules().Text->font()).pixelSize(); },
         2.8, 3.2},
        {"question font", [&questionBox] { return questionBox().second; }, 2.8, 3.2},
        {"question width", [&questionBox] { return questionBox().first.width(); }, 1.8, 3.2},
        // The whole box grows: its words, icon, margins and buttons.
        {"question height", [&questionBox] { return questionBox().first.height(); }, 1.5, 3.2},
    };
    std::vector<qreal> design;
    for (const Measure& m : measures) {
        design.push_back(m.value());
    }
    EXPECT_EQ(Form1->menuBar()->font(), QApplication::font(Form1->menuBar()));

    Form1->resize(ChromeFor(QSize(3 * 636, 3 * 353)) + QSize(3 * 636, 3 * 353));
    ASSERT_DOUBLE_EQ(Form1->Scale(), 3.0);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        const qreal grown = measures[i].value();
        EXPECT_GE(grown, design[i] * measures[i].leastGrowth) << measures[i].name;
        EXPECT_LE(grown, design[i] * measures[i].mostGrowth) << measures[i].name;
    }
    // The game's area still fits below the grown menu bar.
    EXPECT_EQ(Form1->Backdrop()->size(), QSize(3 * 636, 3 * 353));
    // The rules at three times their size, but never beyond the game's screen with their frame.
    const QSize screenRoom = Form1->screen()->availableGeometry().size() - RulesWindow::FrameRoom;
    EXPECT_EQ(windows_->Rules().size(), (RulesWindow::DesignSize * 3).boundedTo(screenRoom));
    EXPECT_LT(windows_->Rules().height(), RulesWindow::DesignSize.height() * 3)
        << "the test's screen no longer shows the bound";

    Form1->resize(Form1->minimumSize());
    ASSERT_EQ(Form1->Scale(), 1.0);
    for (std::size_t i = 0; i < measures.size(); ++i) {
        EXPECT_EQ(measures[i].value(), design[i]) << measures[i].name;
    }
    EXPECT_EQ(windows_->Rules().size(), RulesWindow::DesignSize);
    EXPECT_EQ(Form1->Backdrop()->size(), QSize(636, 353));
}

// Every item of every menu shows its words whole at three times the size, in both scripts. The
// style draws an item's check column four fifths of its height wide, and leaves the room of the
// menu's widest keys (F11) beside every item's words: the longer items' words were cut in the
// middle ("Otkr...lovo", "Brzo o...eštenje") in a game maximised on a 1920 by 1080 screen.
TEST_F(GameWindow, MenuItemsShowTheirWordsWholeAtThreeTimesTheSize) {
    ASSERT_TRUE(Start({StariGrad}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    // The client area of a window maximised on a 1920 by 1080 screen.
    Form1->resize(1920, 1059);
    ASSERT_GT(Form1->Scale(), 2.8);
    for (QAction* script : {Form1->Latinica1, Form1->Cirilica1}) {
        script->trigger();
        for (QMenu* menu : Form1->menuBar()->findChildren<QMenu*>()) {
            menu->popup(Form1->mapToGlobal(QPoint()));
            ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
            const QFontMetrics metrics(menu->font());
            int keysRoom = 0;
            for (QAction* action : menu->actions()) {
                keysRoom = std::max(keysRoom, metrics.horizontalAdvance(action->shortcut().toString(
                                                  QKeySequence::NativeText)));
            }
            for (QAction* action : menu->actions()) {
                if (action->isSeparator() || !action->isVisible()) {
                    continue;
                }
                const QString words = QString(action->text()).remove(QLatin1Char('&'));
                const QRect item = menu->actionGeometry(action);
                // The style's margins: 2 before the check column, 3 after it, 15 at the right, less
                // the 2 it gives back.
                const int needed = metrics.horizontalAdvance(words) + keysRoom +
                                   static_cast<int>(item.height() * 0.79) + 18;
                EXPECT_GT(item.width(), needed) << words.toStdString();
            }
            menu->hide();
        }
    }
}

// F11 and the menu item put the game full screen and take it back; Esc leaves too; the item
// follows the window however it got there.
TEST_F(GameWindow, FullScreenByF11OrTheMenuAndEscapeLeavesIt) {
    ASSERT_TRUE(Start({StariGrad}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    EXPECT_EQ(Form1->CeoEkran1->shortcut(), QKeySequence(Qt::Key_F11));
    EXPECT_TRUE(Form1->CeoEkran1->isCheckable());
    Form1->CeoEkran1->trigger();
    EXPECT_TRUE(Form1->isFullScreen());
    EXPECT_TRUE(Form1->CeoEkran1->isChecked());
    Type(QString(QChar(0x1B)), Qt::NoModifier, Qt::Key_Escape);
    EXPECT_FALSE(Form1->isFullScreen());
    EXPECT_FALSE(Form1->CeoEkran1->isChecked());
    // Esc in a window that is not full screen plays nothing and changes nothing.
    Type(QString(QChar(0x1B)), Qt::NoModifier, Qt::Key_Escape);
    EXPECT_FALSE(Form1->isFullScreen());
    // Full screen from a maximised window goes back to maximised.
    Form1->showMaximized();
    Form1->CeoEkran1->trigger();
    EXPECT_TRUE(Form1->isFullScreen());
    Form1->CeoEkran1->trigger();
    EXPECT_TRUE(Form1->isMaximized());
    EXPECT_FALSE(Form1->CeoEkran1->isChecked());
}

// The size and full screen are remembered in the settings file for the next start; a game that was
// never resized writes nothing there.
TEST_F(GameWindow, SizeAndFullScreenAreRememberedForTheNextStart) {
    // A screen that holds the window at twice its size.
    ASSERT_TRUE(OpenOnScreen("wide"));
    ASSERT_TRUE(Start({StariGrad}));
    Stop();
    EXPECT_FALSE(FileExists(folder_ + "trivel.conf"));

    ASSERT_TRUE(StartWithFiles());
    const QSize chrome = ChromeFor(QSize(1272, 706));
    Form1->resize(chrome + QSize(1272, 706));
    Stop();
    ASSERT_TRUE(StartWithFiles());
    EXPECT_EQ(Form1->Backdrop()->size(), QSize(1272, 706));
    EXPECT_DOUBLE_EQ(Form1->Scale(), 2.0);
    EXPECT_FALSE(Form1->isFullScreen());

    Form1->CeoEkran1->trigger();
    Stop();
    const std::string saved = ReadFile(folder_ + "trivel.conf");
    EXPECT_NE(saved.find("window=ceo-ekran\n"), std::string::npos) << saved;
    ASSERT_TRUE(StartWithFiles());
    EXPECT_TRUE(Form1->isFullScreen());
    EXPECT_TRUE(Form1->CeoEkran1->isChecked());
    // The size to go back to stays the one remembered, full screen or not.
    const QSize window = chrome + QSize(1272, 706);
    EXPECT_NE(saved.find("window-width=" + std::to_string(window.width()) + "\n"),
              std::string::npos)
        << saved;
    EXPECT_NE(saved.find("window-height=" + std::to_string(window.height()) + "\n"),
              std::string::npos)
        << saved;
}

// A message at start-up, before the window shows, is as large as the game the window then opens
// at (as the settings remember it), not at 1 over a maximised game.
TEST_F(GameWindow, StartUpMessagesAreAtTheFactorTheWindowOpensAt) {
    for (const char* mode : {"uvecan", "ceo-ekran"}) {
        SCOPED_TRACE(mode);
        WriteFile(folder_ + "trivel.conf", std::string("window=") + mode + "\n");
        ASSERT_TRUE(Start({StariGrad}));
        const double opened = Form1->Scale();
        Stop();
        ASSERT_GT(opened, 1.0);

        SetMessageBoxHook({});
        double factor = 0;
        double textPoints = 0;
        double plainPoints = 0;
        AnswerNextModal([&](QWidget* modal) {
            if (auto* box = dynamic_cast<ScaledMessageBox*>(modal)) {
                factor = box->Factor();
                auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
                textPoints = label != nullptr ? label->font().pointSizeF() : 0;
                plainPoints = QApplication::font(label).pointSizeF();
            }
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // An empty film list stops the start with its message.
        EXPECT_FALSE(Start({}));
        Stop();
        SetMessageBoxHook([this](MessageKind kind, const QString& text) {
            boxes_.push_back({kind, text});
        });
        EXPECT_NEAR(factor, opened, 0.02);
        EXPECT_NEAR(textPoints, plainPoints * opened, 0.25);
    }
}

// Back from full screen or maximised, the normal size is in the settings file at once, with the
// mode, not the large size the window had a moment before: a crash or a second game finds it.
TEST_F(GameWindow, LeavingFullScreenOrMaximisedSavesTheNormalSizeAtOnce) {
    ASSERT_TRUE(OpenOnScreen("wide"));
    ASSERT_TRUE(Start({StariGrad}));
    const QSize normal = Form1->size() - Form1->Backdrop()->size() + QSize(954, 530);
    Form1->resize(normal);
    const std::string width = "window-width=" + std::to_string(normal.width()) + "\n";
    const std::string height = "window-height=" + std::to_string(normal.height()) + "\n";
    struct Way {
        const char* name;
        std::function<void()> go;
        std::function<void()> leave;
    };
    const std::vector<Way> ways = {
        {"full screen", [this] { Form1->CeoEkran1->trigger(); },
         [this] { Form1->CeoEkran1->trigger(); }},
        {"maximised", [this] { Form1->showMaximized(); }, [this] { Form1->showNormal(); }},
    };
    for (const Way& way : ways) {
        way.go();
        const std::string large = SettingsOnceSaved([](const std::string& saved) {
            return saved.find("window=normalan\n") == std::string::npos && !saved.empty();
        });
        EXPECT_NE(large.find(width), std::string::npos) << way.name << "\n" << large;
        // Left once the window has grown, as a player would.
        for (int wait = 0; wait < 300 && Form1->size() == normal; ++wait) {
            QTest::qWait(10);
        }
        ASSERT_NE(Form1->size(), normal) << way.name;
        way.leave();
        const std::string saved = SettingsOnceSaved([](const std::string& text) {
            return text.find("window=normalan\n") != std::string::npos;
        });
        EXPECT_NE(saved.find("window=normalan\n"), std::string::npos) << way.name << "\n" << saved;
        EXPECT_NE(saved.find(width), std::string::npos) << way.name << "\n" << saved;
        EXPECT_NE(saved.find(height), std::string::npos) << way.name << "\n" << saved;
        EXPECT_EQ(Form1->size(), normal) << way.name;
    }
}

// A remembered size the screen cannot hold (the file of a larger screen) opens cut down to the
// screen's available area, frame and title bar on the screen; a size it holds opens as it is,
// centred. Maximised, it is the size the window goes back to.
TEST_F(GameWindow, RememberedSizeIsFittedToTheScreenTheWindowOpensOn) {
    WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
    struct Case {
        const char* screen;
        const char* settings;
        QSize normal;
        bool maximised;
    };
    const std::vector<Case> cases = {
        {"small", "window-width=1920\nwindow-height=1080\n", {1020, 596}, false},
        {"wide", "window-width=16384\nwindow-height=16384\n", {1916, 1196}, false},
        {"wide", "window-width=1000\nwindow-height=700\n", {1000, 700}, false},
        // Before it is first shown the window has no frame to allow for.
        {"small", "window=uvecan\nwindow-width=1920\nwindow-height=1080\n", {1024, 600}, true},
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(OpenOnScreen(c.screen));
        WriteFile(folder_ + "trivel.conf", c.settings);
        ASSERT_TRUE(StartWithFiles());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
        const QRect available = screen_->availableGeometry();
        EXPECT_EQ(Form1->isMaximized(), c.maximised) << c.settings;
        EXPECT_EQ(Form1->normalGeometry().size(), c.normal) << c.settings;
        if (!c.maximised) {
            EXPECT_TRUE(available.contains(Form1->frameGeometry()))
                << c.settings << Form1->frameGeometry().x() << "," << Form1->frameGeometry().y();
            // Centred: as much room on the left as on the right, but for the toolkit's rounding of
            // a centre.
            const QRect frame = Form1->frameGeometry();
            EXPECT_LE(
                std::abs((frame.left() - available.left()) - (available.right() - frame.right())),
                2)
                << c.settings;
        }
        Stop();
    }
}

// The notice, the table and the about box open at the main window's factor, their controls in
// proportion.
TEST_F(GameWindow, DialogsOpenAtTheMainWindowsFactor) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->ApplyScale(2);
    TForm6& notice = windows_->Form6();
    EXPECT_EQ(notice.size(), QSize(456, 306));
    EXPECT_EQ(notice.Label1->pos(), QPoint(70, 190));
    TForm4& table = windows_->Form4();
    EXPECT_EQ(table.size(), QSize(1000, 600));
    EXPECT_EQ(table.CloseButton()->geometry(), QRect(874, 534, 98, 44));
    EXPECT_EQ(table.CloseButton()->Bitmap().size(), QSize(98, 44));
    EXPECT_EQ(table.NameLabel(11)->pos(), QPoint(646, 82));
    EXPECT_EQ(table.Background()->Bitmap().size(), QSize(1000, 600));
    EXPECT_EQ(windows_->AboutBox().size(), QSize(734, 438));
    // And back at the design size once the window is.
    Form1->ApplyScale(1);
    EXPECT_EQ(windows_->Form4().size(), QSize(500, 300));
    EXPECT_EQ(windows_->Form4().NameLabel(11)->pos(), QPoint(323, 41));
}

// The icon is drawn after the first paint so that it never holds up the window; the shown window
// must still end up with it, at every size the desktop asks for.
TEST_F(GameWindow, ShownWindowGetsItsIconAfterItsFirstPaint) {
    ASSERT_TRUE(Start({StariGrad}));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(Form1));
    for (int wait = 0; wait < 100 && Form1->windowIcon().isNull(); ++wait) {
        QTest::qWait(10);
    }
    EXPECT_EQ(Form1->windowIcon().availableSizes(),
              (QList<QSize>{{16, 16}, {32, 32}, {48, 48}, {64, 64}}));
}

TEST_F(GameWindow, WholeGameByMouseSolvesTitlesAndCarriesMissesAcrossThem) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    EXPECT_TRUE(Form1->State().GameActive);
    EXPECT_EQ(VisibleTiles(), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10}));
    EXPECT_EQ(Form1->State().LettersLeft, 7);

    Click("A");
    EXPECT_EQ(VisibleLetters(), (std::vector<int>{3, 9}));
    TSpeedButton* a = Form1->LetterButtons[L("A")];
    EXPECT_TRUE(a->Down());
    EXPECT_EQ(a->FontColor(), colors::Maroon);

    Click("B");
    Click("Č");
    EXPECT_EQ(Form1->State().Misses, 2);
    EXPECT_EQ(VisiblePieces(), 2);

    QString notice;
    for (const char* letter : {"S", "T", "R", "I", "G"}) {
        Click(letter);
    }
    AnswerScoreNotice(&notice);
    Click("D");
    EXPECT_EQ(notice, QString("Trenutni skor: 1 poen"));
    EXPECT_EQ(Form1->State().Score, 1);
    // The next title: a fresh letter bar, the same gallows.
    EXPECT_TRUE(Form1->State().GameActive);
    EXPECT_FALSE(a->Down());
    EXPECT_EQ(a->FontColor(), colors::Navy);
    EXPECT_TRUE(VisibleLetters().empty());
    EXPECT_EQ(Form1->State().Misses, 2);
    EXPECT_EQ(VisiblePieces(), 2);

    for (const char* letter : {"S", "T", "A", "R", "I", "G"}) {
        Click(letter);
    }
    AnswerScoreNotice(&notice);
    Click("D");
    EXPECT_EQ(notice, QString("Trenutni skor: 2 poena"));
}

TEST_F(GameWindow, TypedKeysIncludingSubstitutesAndWxySelectTheirLetters) {
    const TCellString allSpecial =
        TitleOf({{"LJ"}, {"NJ"}, {"DŽ"}, {"Č"}, {"Ć"}, {"Š"}, {"Ž"}, {"Đ"}, {"A"}});
    ASSERT_TRUE(Start({allSpecial}));
    Form1->Nova1->trigger();
    ASSERT_EQ(Form1->State().LettersLeft, 9);

    // Each row: the typed text and the letter it must reveal.
    const std::vector<std::pair<QString, std::string>> keys = {
        {"w", "LJ"}, {"Y", "NJ"}, {"x", "DŽ"}, {";", "Č"},
        {"'", "Ć"},  {"{", "Š"},  {"?", "Ž"},  {"]", "Đ"},
    };
    std::uint8_t left = 9;
    for (const auto& [text, letter] : keys) {
        Type(text);
        --left;
        EXPECT_EQ(Form1->State().LettersLeft, left) << text.toStdString();
        EXPECT_TRUE(Form1->LetterButtons[L(letter)]->Down()) << text.toStdString();
    }
    Type("q");
    Type("5");
    Type("\\");
    EXPECT_EQ(Form1->State().Misses, 0);
    EXPECT_EQ(Form1->State().LettersLeft, 1);

    QString notice;
    AnswerScoreNotice(&notice);
    Type(QString::fromUtf8("a"));
    EXPECT_EQ(notice, QString("Trenutni skor: 1 poen"));

    // Lower-case Serbian letters fold to their capitals.
    Type(QString::fromUtf8("č"));
    EXPECT_TRUE(Form1->LetterButtons[L("Č")]->Down());
    EXPECT_EQ(Form1->State().LettersLeft, 8);
}

// On the default Serbian layout every letter key types Cyrillic: it plays its letter through the
// same path as a Latin key, and Cyrillic letters the alphabet lacks play nothing.
TEST_F(GameWindow, CyrillicKeysAndDigraphCharactersPlayTheirLetters) {
    ASSERT_TRUE(Start({TitleOf({{"LJ", "U", "B", "A", "V"}, {"DŽ", "E", "J"}})}));
    Form1->Nova1->trigger();
    ASSERT_EQ(Form1->State().LettersLeft, 8);

    // Each row: the text, its key code as Qt gives it (the capital's code) and the letter.
    const std::vector<std::tuple<QString, int, std::string>> hits = {
        {"љ", 0x409, "LJ"}, {"У", 0x423, "U"}, {"б", 0x411, "B"},
        {"ǆ", 0x1C4, "DŽ"}, {"ј", 0x408, "J"}, {"в", 0x412, "V"},
    };
    std::uint8_t left = 8;
    for (const auto& [text, key, letter] : hits) {
        Type(text, Qt::NoModifier, key);
        --left;
        EXPECT_EQ(Form1->State().LettersLeft, left) << text.toStdString();
        EXPECT_TRUE(Form1->LetterButtons[L(letter)]->Down()) << text.toStdString();
    }
    for (const char* other : {"ы", "ё", "ѓ", "é"}) {
        Type(QString::fromUtf8(other));
    }
    EXPECT_EQ(Form1->State().Misses, 0);
    Type(QString::fromUtf8("ш"), Qt::NoModifier, 0x428);
    EXPECT_EQ(Form1->State().Misses, 1);
    EXPECT_EQ(Form1->LetterButtons[L("Š")]->FontColor(), colors::Maroon);
    EXPECT_EQ(VisiblePieces(), 1);
}

// On the Cyrillic layout Alt+И opens Igra and Н chooses Nova, as Alt+I and N do on a Latin one.
TEST_F(GameWindow, CyrillicMenuLettersReachTheMenus) {
    ASSERT_TRUE(Start({StariGrad}));
    QApplication::setActiveWindow(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QTest::sendKeyEvent(QTest::Click, Form1, static_cast<Qt::Key>(0x418), QString::fromUtf8("и"),
                        Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->title(), QString("&Igra"));
    QTest::sendKeyEvent(QTest::Click, menu, static_cast<Qt::Key>(0x41D), QString::fromUtf8("н"),
                        Qt::NoModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Form1->State().GameActive);
    EXPECT_EQ(Form1->State().Misses, 0);
}

TEST_F(GameWindow, LetterTriedTwiceChangesNothing) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    Click("B");
    Click("A");
    const GameState before = Form1->State();
    Click("B");
    Type("b");
    Click("A");
    Type("a");
    EXPECT_EQ(Form1->State().Misses, before.Misses);
    EXPECT_EQ(Form1->State().LettersLeft, before.LettersLeft);
    EXPECT_EQ(VisiblePieces(), 1);
    EXPECT_TRUE(Form1->LetterButtons[L("B")]->Down());
}

TEST_F(GameWindow, LetterKeyBetweenGamesChangesNothing) {
    ASSERT_TRUE(Start({StariGrad}));
    Type("a");
    Type("w");
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_FALSE(Form1->LetterButtons[L("A")]->Down());
    EXPECT_FALSE(Form1->LetterButtons[L("A")]->isEnabled());
    EXPECT_EQ(Form1->State().Misses, 0);
    EXPECT_TRUE(VisibleLetters().empty());
}

TEST_F(GameWindow, TenthMissShowsTheWholeTitleAndEndsTheGame) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    Click("A");
    const std::vector<std::string> misses = {"B", "C", "Č", "Ć", "E", "F", "H", "J", "K", "L"};
    for (std::size_t m = 0; m + 1 < misses.size(); ++m) {
        Click(misses[m]);
    }
    EXPECT_EQ(VisiblePieces(), 9);
    EXPECT_FALSE(Form1->Usta->isVisibleTo(Form1));

    // Score 0 never enters the table: it opens for viewing and Esc closes it.
    bool tableShownWithTitle = false;
    AnswerNextModal([&](QWidget* modal) {
        tableShownWithTitle =
            qobject_cast<TForm4*>(modal) != nullptr && Form1->LetterPictures[1]->isVisibleTo(Form1);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click(misses.back());
    EXPECT_TRUE(tableShownWithTitle);
    EXPECT_EQ(VisiblePieces(), 10);
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_EQ(Form1->State().NewRank, 0);
    EXPECT_FALSE(Form1->LetterButtons[L("A")]->isEnabled());
    EXPECT_TRUE(Form1->LetterButtons[L("A")]->Flat());
    EXPECT_EQ(VisibleLetters(), (std::vector<int>{1, 2, 3, 4, 5, 7, 8, 9, 10}));

    // The letters are drawn at their slots: light pixels where navy was.
    const QImage shot = Form1->Client()->grab().toImage();
    for (int slot : {1, 2, 3, 4, 5, 7, 8, 9, 10}) {
        const int left = 50 + 45 * ((slot - 1) % 12);
        int light = 0;
        for (int x = left; x < left + 35; ++x) {
            for (int y = 40; y < 70; ++y) {
                light += qGray(shot.pixel(x, y)) > 128 ? 1 : 0;
            }
        }
        EXPECT_GT(light, 20) << "slot " << slot;
    }
    // Slot 6 is the gap between the words.
    EXPECT_EQ(QColor(shot.pixel(50 + 45 * 5 + 17, 55)), colors::Navy);
}

TEST_F(GameWindow, NewGameMidGameClearsGallowsAndScore) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    Click("B");
    Click("C");
    Click("A");
    windows_->Session().StateForTests().Score = 4;
    answer_ = true; // Da: the four points may go
    Form1->Nova1->trigger();
    EXPECT_EQ(questions_.size(), 1U);
    EXPECT_EQ(Form1->State().Misses, 0);
    EXPECT_EQ(Form1->State().Score, 0);
    EXPECT_EQ(VisiblePieces(), 0);
    EXPECT_TRUE(VisibleLetters().empty());
    EXPECT_FALSE(Form1->LetterButtons[L("B")]->Down());
    EXPECT_EQ(Form1->State().LettersLeft, 7);
}

TEST_F(GameWindow, ScoreStopsAtTheTopOfSixteenBitsInsteadOfWrapping) {
    ASSERT_TRUE(Start({TitleOf({{"A"}})}));
    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 65534;
    QString notice;
    AnswerScoreNotice(&notice);
    Click("A");
    EXPECT_EQ(notice, QString("Trenutni skor: 65535 poena"));
    AnswerScoreNotice(&notice);
    Click("A");
    EXPECT_EQ(Form1->State().Score, 65535);
}

TEST(ScoreText, SingularOnlyForOnePoint) {
    const std::vector<std::pair<std::uint16_t, std::string>> cases = {
        {1, "Trenutni skor: 1 poen"},  {2, "Trenutni skor: 2 poena"},
        {5, "Trenutni skor: 5 poena"}, {21, "Trenutni skor: 21 poena"},
        {0, "Trenutni skor: 0 poena"}, {300, "Trenutni skor: 300 poena"},
    };
    for (const auto& [score, text] : cases) {
        EXPECT_EQ(ScoreText(score), text);
    }
}

// Another game of the player shares Tabela.dat: its row shows from the menu, and this game's
// score is ranked against it and entered below it, both kept. Earlier this game saved the copy it
// read at its start, and the other game's row was gone.
TEST_F(GameWindow, AnotherGamesRowIsShownAndKeptWhenThisGameEntersItsScore) {
    ASSERT_TRUE(Start({TitleOf({{"A"}})}));
    ScoreKeeping otherGame(folder_ + "Tabela.dat", DefaultScoreTable());
    ASSERT_EQ(otherGame.Insert("Bob", 9), 1);

    QString shownFromMenu;
    AnswerNextModal([&](QWidget* modal) {
        shownFromMenu = qobject_cast<TForm4*>(modal)->NameLabel(1)->text();
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Form1->Tabela1->trigger();
    SettleScores(*windows_);
    EXPECT_EQ(shownFromMenu, QString("Bob"));

    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 7;
    windows_->Session().StateForTests().Misses = 9;
    int rankTyped = 0;
    QString shownAbove;
    AnswerNextModal([&](QWidget* modal) {
        rankTyped = Form1->State().NewRank;
        shownAbove = qobject_cast<TForm4*>(modal)->NameLabel(1)->text();
        for (const char* key : {"M", "i", "l", "a"}) {
            QTest::keyClick(modal, key[0]);
        }
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("B");
    EXPECT_EQ(rankTyped, 2);
    EXPECT_EQ(shownAbove, QString("Bob"));
    ScoreTable onDisk{};
    ASSERT_EQ(LoadOrCreateScoreTable(folder_ + "Tabela.dat", onDisk), ScoreLoadResult::Loaded);
    EXPECT_EQ(EntryNameCp1250(onDisk[0]), "Bob");
    EXPECT_EQ(onDisk[0].Points(), 9);
    EXPECT_EQ(EntryNameCp1250(onDisk[1]), "Mila");
    EXPECT_EQ(onDisk[1].Points(), 7);
    EXPECT_TRUE(boxes_.empty());
}

// A lost game with a good score: the name typed in the table reaches the file when Enter is
// pressed and survives a restart.
TEST_F(GameWindow, LostGameEntersTheTableAndTheNameIsOnDiskAfterRestart) {
    ASSERT_TRUE(Start({TitleOf({{"A"}})}));
    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 7;
    windows_->Session().StateForTests().Misses = 9;
    bool rowOpenForName = false;
    std::string firstRowAfterEnter;
    AnswerNextModal([&](QWidget* modal) {
        rowOpenForName = Form1->State().NewRank == 1;
        for (const char* key : {"M", "i", "l", "a"}) {
            QTest::keyClick(modal, key[0]);
        }
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        // Enter saves the name at once; the window is still open.
        firstRowAfterEnter = ReadFile(folder_ + "Tabela.dat").substr(0, 14);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("B");
    EXPECT_TRUE(rowOpenForName);
    EXPECT_EQ(Form1->State().NewRank, 0);
    EXPECT_FALSE(Form1->State().GameActive);

    const std::string bytes = ReadFile(folder_ + "Tabela.dat");
    ASSERT_EQ(bytes.size(), 280u);
    EXPECT_EQ(bytes.substr(0, 5), "\x04Mila");
    EXPECT_EQ(bytes.substr(12, 2), std::string("\x07\0", 2));
    EXPECT_EQ(firstRowAfterEnter, bytes.substr(0, 14));
    EXPECT_EQ(bytes.substr(14, 14), std::string("\x09"
                                                "Bezimenko\0\0\0\0",
                                                14));

    Stop();
    ASSERT_TRUE(StartWithFiles());
    EXPECT_EQ(EntryNameCp1250(Form1->Scores()[0]), "Mila");
    EXPECT_EQ(Form1->Scores()[0].Points(), 7);
}

// The save fails: the player is told what was not kept and why, the row waits in the game, shown
// as not saved, and the game ends as it would have; the end of the program saves the row once
// the folder is back.
TEST_F(GameWindow, FailedSaveAtTheEndOfAGameIsReportedAndTheRowWaits) {
    ASSERT_TRUE(Start({TitleOf({{"A"}})}));
    const std::string before = ReadFile(folder_ + "Tabela.dat");
    Form1->Nova1->trigger();
    windows_->Session().StateForTests().Score = 3;
    windows_->Session().StateForTests().Misses = 9;
    // The folder goes away under the game, so the save cannot even create its new file.
    const std::string moved = folder_.substr(0, folder_.size() - 1) + "-moved";
    ASSERT_EQ(::rename(folder_.c_str(), moved.c_str()), 0);
    bool shownAsWaiting = false;
    AnswerNextModal([&](QWidget* modal) {
        shownAsWaiting = qobject_cast<TForm4*>(modal)->Pending()[0];
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("B");
    ASSERT_EQ(::rename(moved.c_str(), folder_.c_str()), 0);

    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Error);
    EXPECT_EQ(boxes_[0].second.toStdString(),
              "Rezultat nije sačuvan: " + folder_ +
                  "Tabela.dat: ne postoji.\nRezultat čeka u igri i biće sačuvan "
                  "kada izaberete „Pokušaj ponovo”, pri sledećoj promeni tabele ili na kraju "
                  "igre.");
    EXPECT_TRUE(shownAsWaiting);
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_EQ(Form1->State().NewRank, 0);
    EXPECT_FALSE(Form1->LetterButtons[L("A")]->isEnabled());
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat"), before);
    // The table in memory still matches the file; the row waits beside it.
    EXPECT_EQ(Form1->Scores()[0].Points(), 0);
    EXPECT_TRUE(windows_->Session().HasUnsavedScores());

    Stop();
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat").substr(0, 1), std::string(1, '\0'));
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat").substr(12, 2), std::string("\x03\0", 2));
}

// Start-up failures end the program before any window shows, touching no other file.
TEST_F(GameWindow, MissingFilmListWarnsAndCreatesNothing) {
    ::unlink((folder_ + "Muzika.dir").c_str());
    EXPECT_FALSE(StartWithFiles());
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Warning);
    EXPECT_EQ(boxes_[0].second, QString("Datoteka Filmovi.dat ne postoji!"));
    EXPECT_EQ(windows_->StartupExitCode(), 0);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_FALSE(FileExists(folder_ + "Tabela.dat"));
    EXPECT_FALSE(FileExists(folder_ + "Muzika.dir"));
}

TEST_F(GameWindow, ScoreFileOfWrongSizeWarnsAndIsLeftUntouched) {
    ::unlink((folder_ + "Muzika.dir").c_str());
    const std::string nineteenRows(279, '\x01');
    WriteFile(folder_ + "Tabela.dat", nineteenRows);
    EXPECT_FALSE(Start({StariGrad}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Warning);
    EXPECT_EQ(boxes_[0].second, QString("Datoteka Tabela.dat je losa!"));
    EXPECT_EQ(windows_->StartupExitCode(), 0);
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat"), nineteenRows);
    EXPECT_FALSE(FileExists(folder_ + "Muzika.dir"));
}

TEST_F(GameWindow, FilmListWithoutPlayableTitleIsRefusedWithAnErrorBox) {
    TCellString unplayable = StariGrad;
    unplayable.Cell(2) = TLetterCell{2, {'1', ' '}};
    const std::vector<std::vector<TCellString>> lists = {
        {},                       // empty file
        {unplayable, unplayable}, // no title can be played
    };
    for (const auto& list : lists) {
        boxes_.clear();
        EXPECT_FALSE(Start(list));
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].first, MessageKind::Error);
        EXPECT_TRUE(boxes_[0].second.startsWith("Datoteka Filmovi.dat"));
        EXPECT_NE(windows_->StartupExitCode(), 0);
        Stop();
    }
}

// A data file that is there but is no regular file (a folder, a named pipe) must neither hang the
// start nor be replaced: it is reported by name and the other files stay as they were. Without
// the films or the score table the program ends; without Muzika.dir it runs without music.
TEST_F(GameWindow, DataFileThatIsNoRegularFileIsReportedByNameAndLeftAsItIs) {
    struct Case {
        const char* name;
        bool fifo; // else a folder
        bool runs; // the game starts, without music, after a warning
    };
    const Case cases[] = {
        {"Tabela.dat", false, false}, {"Tabela.dat", true, false},  {"Muzika.dir", false, true},
        {"Muzika.dir", true, true},   {"Filmovi.dat", true, false}, {"Filmovi.dat", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.fifo ? " as a pipe" : " as a folder"));
        TempFolder program;
        folder_ = program.Path() + "/";
        WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
        const std::string path = folder_ + c.name;
        ::unlink(path.c_str());
        ASSERT_EQ(c.fifo ? ::mkfifo(path.c_str(), 0644) : ::mkdir(path.c_str(), 0755), 0);
        boxes_.clear();

        EXPECT_EQ(StartWithFiles(), c.runs);
        ASSERT_EQ(boxes_.size(), 1u);
        EXPECT_EQ(boxes_[0].first, c.runs ? MessageKind::Warning : MessageKind::Error);
        EXPECT_TRUE(boxes_[0].second.contains(c.name)) << boxes_[0].second.toStdString();
        EXPECT_TRUE(boxes_[0].second.contains(QString::fromUtf8("nije obična datoteka")))
            << boxes_[0].second.toStdString();
        EXPECT_EQ(windows_->StartupExitCode(), c.runs ? 0 : 1);
        EXPECT_EQ(Form1->isVisible(), c.runs);
        struct stat info {};
        ASSERT_EQ(::lstat(path.c_str(), &info), 0);
        EXPECT_EQ(S_ISFIFO(info.st_mode), c.fifo);
        Stop();
    }
    folder_ = dir_.Path() + "/";
}

TEST_F(GameWindow, MissingMusicFolderIsReportedOnceAndTheGameRunsWithoutMusic) {
    WriteFile(folder_ + "Muzika.dir", folder_ + "no-such-folder\r\n");
    ASSERT_TRUE(Start({StariGrad}));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Error);
    EXPECT_EQ(boxes_[0].second, QString("Direktorijum sa muzikom ne postoji!"));
    EXPECT_TRUE(windows_->Session().MusicFolder().empty());
    EXPECT_TRUE(Form1->isVisible());
    Form1->Nova1->trigger();
    EXPECT_TRUE(Form1->State().GameActive);
}

TEST_F(GameWindow, ClosingFreesTheMusicOnceEvenWhenAskedTwice) {
    ASSERT_TRUE(Start({StariGrad}));
    EXPECT_NE(windows_->Muzika(), nullptr);
    Form1->Kraj1->trigger();
    SettleScores(*windows_);
    EXPECT_EQ(windows_->Muzika(), nullptr);
    EXPECT_FALSE(Form1->isVisible());
    EXPECT_TRUE(Form1->FormCloseQuery());
    EXPECT_EQ(windows_->Muzika(), nullptr);
}

// Alt+N, Alt+T and Alt+K are the menu's letters: held with Alt, Ctrl or Meta a key is a command
// and must cost no miss. AltGr types a layout's own letters and still plays them.
TEST_F(GameWindow, KeysHeldWithCommandModifiersPlayNoLetter) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    const std::vector<std::pair<QString, Qt::KeyboardModifiers>> commands = {
        {"n", Qt::AltModifier},  {"t", Qt::AltModifier},
        {"k", Qt::AltModifier},  {"b", Qt::ControlModifier},
        {"c", Qt::MetaModifier}, {"e", Qt::AltModifier | Qt::ShiftModifier},
    };
    for (const auto& [text, modifiers] : commands) {
        Type(text, modifiers);
    }
    EXPECT_EQ(Form1->State().Misses, 0);
    EXPECT_EQ(Form1->State().LettersLeft, 7);
    EXPECT_FALSE(Form1->LetterButtons[L("N")]->Down());

    // Held with Ctrl+Alt, a key that still types its own character is a desktop's chord
    // (Ctrl+Alt+; gives ";"), whatever the text would select.
    Type(";", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Semicolon);
    Type("/", Qt::ControlModifier | Qt::AltModifier, Qt::Key_Slash);
    EXPECT_FALSE(Form1->LetterButtons[L("Č")]->Down());
    EXPECT_FALSE(Form1->LetterButtons[L("Ž")]->Down());
    EXPECT_EQ(Form1->State().Misses, 0);

    // AltGr arrives as Ctrl+Alt on some systems and as a group switch on others.
    Type("s", Qt::ControlModifier | Qt::AltModifier);
    Type(QString::fromUtf8("š"), Qt::GroupSwitchModifier);
    EXPECT_TRUE(Form1->LetterButtons[L("S")]->Down());
    EXPECT_TRUE(Form1->LetterButtons[L("Š")]->Down());
    EXPECT_EQ(Form1->State().LettersLeft, 6);
    EXPECT_EQ(Form1->State().Misses, 1);
}

// The film list breaks after a point was scored: the game ends as a lost one does, so the point
// can still enter the table, and the solved title does not stay on the board.
TEST_F(GameWindow, FailedDrawAfterAPointEndsTheGameThroughTheTable) {
    ASSERT_TRUE(Start({TitleOf({{"A"}})}));
    Form1->Nova1->trigger();
    ASSERT_EQ(::truncate((folder_ + "Filmovi.dat").c_str(), 0), 0);

    QString notice;
    AnswerScoreNotice(&notice);
    bool rowOpenForName = false;
    AnswerNextModal([&](QWidget* modal) {
        rowOpenForName = qobject_cast<TForm4*>(modal) != nullptr && Form1->State().NewRank == 1;
        for (const char* key : {"A", "n", "a"}) {
            QTest::keyClick(modal, key[0]);
        }
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("A");

    EXPECT_EQ(notice, QString("Trenutni skor: 1 poen"));
    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Error);
    EXPECT_TRUE(rowOpenForName);
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_EQ(Form1->State().NewRank, 0);
    EXPECT_FALSE(Form1->LetterButtons[L("A")]->isEnabled());
    EXPECT_TRUE(VisibleTiles().empty());
    EXPECT_TRUE(VisibleLetters().empty());
    EXPECT_EQ(EntryNameCp1250(Form1->Scores()[0]), "Ana");
    EXPECT_EQ(Form1->Scores()[0].Points(), 1);
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat").substr(0, 4), std::string("\x03"
                                                                         "Ana"));
}

TEST_F(GameWindow, FailedDrawAtANewGameLeavesTheGameIdleWithAnEmptyBoard) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    Click("A");
    ASSERT_EQ(::truncate((folder_ + "Filmovi.dat").c_str(), 0), 0);
    Form1->Nova1->trigger();

    ASSERT_EQ(boxes_.size(), 1u);
    EXPECT_EQ(boxes_[0].first, MessageKind::Error);
    EXPECT_FALSE(Form1->State().GameActive);
    EXPECT_FALSE(Form1->LetterButtons[L("B")]->isEnabled());
    EXPECT_TRUE(VisibleTiles().empty());
    EXPECT_TRUE(VisibleLetters().empty());
    Type("b");
    EXPECT_EQ(Form1->State().Misses, 0);
}

} // namespace

// What a slip of Igra > Nova may throw away: only a running game's points are asked about.
TEST_F(GameWindow, NewGameAsksOnlyWhenARunningGameHasPoints) {
    struct Case {
        const char* name;
        bool running;
        std::uint16_t score;
        bool answer;
        bool asked;
        bool newGame;
    };
    const std::vector<Case> cases = {
        {"idle, no points", false, 0, false, false, true},
        {"running, misses but no points", true, 0, false, false, true},
        {"running with points, Ne", true, 3, false, true, false},
        {"running with points, Da", true, 3, true, true, true},
        // A lost game has offered its points to the table already.
        {"lost with points", false, 3, false, false, true},
    };
    for (const Case& c : cases) {
        // The game the case before left running is kept at its end: not this case's.
        std::remove((folder_ + KeptGameFileName).c_str());
        ASSERT_TRUE(Start({StariGrad})) << c.name;
        questions_.clear();
        answer_ = c.answer;
        if (c.running) {
            Form1->Nova1->trigger();
            Click("B");
        }
        windows_->Session().StateForTests().Score = c.score;
        const std::uint8_t missesBefore = Form1->State().Misses;

        Form1->Nova1->trigger();

        ASSERT_EQ(questions_.size(), c.asked ? 1U : 0U) << c.name;
        if (c.asked) {
            EXPECT_TRUE(questions_[0].contains(QString("(%1)").arg(c.score))) << c.name;
        }
        EXPECT_TRUE(Form1->State().GameActive) << c.name;
        EXPECT_EQ(Form1->State().Score, c.newGame ? 0 : c.score) << c.name;
        EXPECT_EQ(Form1->State().Misses, c.newGame ? 0 : missesBefore) << c.name;
        EXPECT_EQ(VisiblePieces(), c.newGame ? 0 : 1) << c.name;
        Stop();
    }
}

// Igra > Kraj, the close box and the end of the session end the program the same way: a running
// game is kept for Igra > Nastavi, its points with it, so nobody is asked.
TEST_F(GameWindow, EndingTheProgramKeepsARunningGameWithoutAsking) {
    enum class How { Kraj, CloseBox, SessionEnd };
    struct Case {
        const char* name;
        How how;
        std::uint16_t score;
    };
    const std::vector<Case> cases = {
        {"Kraj without points", How::Kraj, 0},
        {"Kraj with points", How::Kraj, 2},
        {"close box with points", How::CloseBox, 2},
        {"session end with points", How::SessionEnd, 2},
    };
    for (const Case& c : cases) {
        std::remove((folder_ + KeptGameFileName).c_str());
        ASSERT_TRUE(Start({StariGrad})) << c.name;
        questions_.clear();
        Form1->Nova1->trigger();
        windows_->Session().StateForTests().Score = c.score;

        switch (c.how) {
        case How::Kraj:
            Form1->Kraj1->trigger();
            SettleScores(*windows_);
            break;
        case How::CloseBox:
            Form1->close();
            break;
        case How::SessionEnd:
            windows_->EndSession();
            break;
        }

        EXPECT_EQ(questions_.size(), 0U) << c.name;
        EXPECT_FALSE(Form1->isVisible()) << c.name;
        // The music goes only with the window.
        EXPECT_EQ(windows_->Muzika(), nullptr) << c.name;
        EXPECT_EQ(Form1->State().Score, c.score) << c.name;
        Stop();
        const std::optional<KeptGame> kept = ReadKeptGame(folder_ + KeptGameFileName);
        ASSERT_TRUE(kept.has_value()) << c.name;
        EXPECT_EQ(kept->Score, c.score) << c.name;
        // Nothing of it entered the table.
        EXPECT_EQ(ReadFile(folder_ + "Tabela.dat").substr(12, 2), std::string(2, '\0')) << c.name;
    }
}

TEST_F(GameWindow, ScoreInTheMenuBarCornerFollowsEveryLetter) {
    ASSERT_TRUE(Start({StariGrad}));
    QLabel* score = Form1->ScoreLabel;
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(Form1->menuBar()->cornerWidget(Qt::TopRightCorner), score);
    EXPECT_EQ(score->text(), QString::fromUtf8("Poeni: 0   Promašaji: 0/10"));
    // The board keeps its size: the corner is in the menu bar.
    EXPECT_EQ(Form1->Client()->size(), QSize(636, 353));

    Form1->Nova1->trigger();
    Click("B");
    EXPECT_EQ(score->text(), QString::fromUtf8("Poeni: 0   Promašaji: 1/10"));
    EXPECT_EQ(score->accessibleName(), QString::fromUtf8("Poeni: 0, promašaji: 1 od 10"));
    Click("S");
    EXPECT_EQ(score->text(), QString::fromUtf8("Poeni: 0   Promašaji: 1/10"));

    QString notice;
    for (const char* letter : {"T", "A", "R", "I", "G"}) {
        Click(letter);
    }
    AnswerScoreNotice(&notice);
    Click("D");
    EXPECT_EQ(score->text(), QString::fromUtf8("Poeni: 1   Promašaji: 1/10"));
    EXPECT_EQ(score->accessibleName(), QString::fromUtf8("Poeni: 1, promašaji: 1 od 10"));

    windows_->Session().StateForTests().Score = 0;
    answer_ = true;
    Form1->Nova1->trigger();
    EXPECT_EQ(score->text(), QString::fromUtf8("Poeni: 0   Promašaji: 0/10"));
}

// After the tenth miss the letters never found are orange, the found ones keep their cyan, and a
// screen reader is told which were never found.
TEST_F(GameWindow, LostGameDrawsTheLettersNeverFoundInASecondColour) {
    ASSERT_TRUE(Start({StariGrad}));
    Form1->Nova1->trigger();
    Click("A");
    Click("S");
    AnswerNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
    for (const char* miss : {"B", "C", "Č", "Ć", "E", "F", "H", "J", "K", "L"}) {
        Click(miss);
    }
    ASSERT_FALSE(Form1->State().GameActive);

    // Warm pixels (red well above blue) and cool ones (blue well above red) of a slot's letter.
    auto count = [this](int slot, bool warm) {
        const QImage shot = Form1->Client()->grab().toImage();
        const int left = 50 + 45 * ((slot - 1) % 12);
        int found = 0;
        for (int x = left; x < left + 35; ++x) {
            for (int y = 40; y < 70; ++y) {
                const QColor pixel(shot.pixel(x, y));
                const int difference =
                    warm ? pixel.red() - pixel.blue() : pixel.blue() - pixel.red();
                found += difference > 100 && qGray(pixel.rgb()) > 100 ? 1 : 0;
            }
        }
        return found;
    };
    // STARI GRAD: S and A found (slots 1, 3, 9), T R I G D never found.
    for (int slot : {1, 3, 9}) {
        EXPECT_EQ(count(slot, true), 0) << "found letter in slot " << slot << " drawn as missed";
        EXPECT_GT(count(slot, false), 20) << "slot " << slot;
    }
    for (int slot : {2, 4, 5, 7, 8, 10}) {
        EXPECT_GT(count(slot, true), 20) << "missed letter in slot " << slot << " not orange";
        EXPECT_EQ(count(slot, false), 0) << "slot " << slot;
    }

    const auto* board = Form1->findChild<ReadingText*>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->accessibleDescription(),
              QString::fromUtf8("Nepronađena slova: D, G, I, R, T"));

    // The next game draws in the usual colour again.
    Form1->Nova1->trigger();
    EXPECT_TRUE(board->accessibleDescription().isEmpty());
    Click("T");
    EXPECT_GT(count(2, false), 20);
    EXPECT_EQ(count(2, true), 0);
}

TEST_F(GameWindow, MenuBarHoldsSettingsRulesAndAboutInTheirOrder) {
    ASSERT_TRUE(Start({StariGrad}));
    QStringList top;
    for (QAction* action : Form1->menuBar()->actions()) {
        top << action->text();
    }
    EXPECT_EQ(top, (QStringList{"&Igra", QString::fromUtf8("&Podešavanja"), "P&ravila igre",
                                "&O programu"}));
    EXPECT_EQ(Form1->PravilaIgre1->shortcut(), QKeySequence(Qt::Key_F1));
    EXPECT_TRUE(Form1->Muzika1->isCheckable());
    EXPECT_TRUE(Form1->Podesavanja1->actions().contains(Form1->SledecaPesma1));
    // Muzika.dir's empty line: no music, so nothing to switch, and the items say why.
    EXPECT_FALSE(Form1->Muzika1->isEnabled());
    EXPECT_FALSE(Form1->Muzika1->isChecked());
    EXPECT_FALSE(Form1->SledecaPesma1->isEnabled());
    EXPECT_TRUE(Form1->Muzika1->toolTip().contains("Muzika.dir"));
}

TEST_F(GameWindow, RulesOpenWithF1AndNameTheScoreFileOfThisRun) {
    ASSERT_TRUE(Start({StariGrad}));
    QApplication::setActiveWindow(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    QString text;
    QString title;
    AnswerNextModal([&](QWidget* modal) {
        if (auto* rules = qobject_cast<RulesWindow*>(modal)) {
            text = rules->Text->toPlainText();
            title = rules->windowTitle();
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(Form1, Qt::Key_F1);
    ASSERT_FALSE(text.isEmpty()) << "F1 opened no rules window";
    EXPECT_EQ(title, QString("Pravila igre"));
    EXPECT_TRUE(text.contains(QString::fromStdString(folder_ + "Tabela.dat")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QString::fromUtf8("Igra > Nova"))) << text.toStdString();
    EXPECT_FALSE(Form1->State().GameActive) << "F1 played a letter or started a game";
}

// The key table is found from the key folding, so it cannot disagree with the keys that play.
TEST(RulesKeyTable, ListsEverySubstituteKeyOfTheEightLetters) {
    std::vector<std::pair<QString, QString>> rows;
    for (const SubstituteKeys& row : SubstituteKeyTable()) {
        rows.emplace_back(row.Letter, row.Keys);
    }
    const std::vector<std::pair<QString, QString>> expected = {
        {QString::fromUtf8("Č"), ": ili ;"},
        {QString::fromUtf8("Ć"), "\" ili '"},
        {QString::fromUtf8("DŽ"), "X"},
        {QString::fromUtf8("Đ"), "] ili }"},
        {"LJ", "W"},
        {"NJ", "Y"},
        {QString::fromUtf8("Š"), "[ ili {"},
        {QString::fromUtf8("Ž"), "/ ili ?"},
    };
    EXPECT_EQ(rows, expected);
}

// Music that is on but cannot sound says why in the menu, a moment after the start, and leaves
// Muzika on (off and on tries again); Sledeća pesma has nothing to skip. Music that plays says
// nothing. Earlier the menu showed the music on and playing with no sound output at all.
TEST_F(GameWindow, MusicMenuSaysWhyTheMusicIsSilent) {
    struct Case {
        const char* name;
        bool deviceFails;
        test::FileScript files;
        const char* why; // empty: it plays
    };
    const Case cases[] = {
        {"no sound output", true, test::NeverEnds, "Muzika ne svira: nema zvučnog izlaza"},
        {"no playable file", false, test::CannotOpen,
         "Muzika ne svira: nijedna MIDI datoteka iz fascikle muzike ne može da se pusti"},
        {"plays", false, test::NeverEnds, ""},
    };
    ASSERT_TRUE(::mkdir((folder_ + "Muzika").c_str(), 0755) == 0);
    WriteFile(folder_ + "Muzika/a.mid", std::string("MThd"));
    WriteFile(folder_ + "Muzika.dir", folder_ + "Muzika/\r\n");
    WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Stop();
        test::ScriptedPlayer* player = nullptr;
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        windows_->SetMusicPlayer([&](const AudioOutput&, const MusicReport&) {
            auto made = std::make_unique<test::ScriptedPlayer>();
            made->deviceFails = c.deviceFails;
            made->anyOtherFile = c.files;
            player = made.get();
            return made;
        });
        Form1 = &windows_->Form1();
        ASSERT_TRUE(windows_->Create());
        const QString why = QString::fromUtf8(c.why);
        if (why.isEmpty()) {
            ASSERT_TRUE(EventuallyTrue([&] { return player->Played().size() == 1; }));
            QApplication::processEvents();
        } else {
            ASSERT_TRUE(EventuallyTrue([&] {
                QApplication::processEvents();
                return Form1->Muzika1->statusTip() == why;
            })) << Form1->Muzika1->statusTip().toStdString();
        }
        EXPECT_TRUE(Form1->Muzika1->isEnabled());
        EXPECT_TRUE(Form1->Muzika1->isChecked());
        EXPECT_EQ(Form1->SledecaPesma1->isEnabled(), why.isEmpty());
        EXPECT_EQ(Form1->SledecaPesma1->statusTip(), why);
        EXPECT_EQ(Form1->Muzika1->toolTip(), why.isEmpty() ? QStringLiteral("Muzika") : why);
    }
}

// Podešavanja > Muzika and Sledeća pesma on a scripted player: off stops the thread and closes
// the player, on starts it again, next moves to another piece.
TEST_F(GameWindow, MusicMenuTurnsTheMusicOffAndOnSkipsAPieceAndIsRemembered) {
    ASSERT_TRUE(::mkdir((folder_ + "Muzika").c_str(), 0755) == 0);
    for (const char* name : {"a.mid", "b.mid"}) {
        WriteFile(folder_ + "Muzika/" + name, std::string("MThd"));
    }
    WriteFile(folder_ + "Muzika.dir", folder_ + "Muzika/\r\n");
    WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
    test::ScriptedPlayer* player = nullptr;
    // The program as main makes it, with a scripted player for the music.
    const auto start = [&] {
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        windows_->SetMusicPlayer([&player](const AudioOutput&, const MusicReport&) {
            auto made = std::make_unique<test::ScriptedPlayer>();
            made->anyOtherFile = test::NeverEnds;
            player = made.get();
            return made;
        });
        Form1 = &windows_->Form1();
        return windows_->Create();
    };
    ASSERT_TRUE(start());
    ASSERT_NE(player, nullptr);
    ASSERT_TRUE(Form1->Muzika1->isEnabled());
    EXPECT_TRUE(Form1->Muzika1->isChecked());
    EXPECT_TRUE(Form1->SledecaPesma1->isEnabled());
    ASSERT_TRUE(EventuallyTrue([&player] { return player->Played().size() == 1; }));

    Form1->SledecaPesma1->trigger();
    ASSERT_TRUE(EventuallyTrue([&player] { return player->Played().size() == 2; }));

    Form1->Muzika1->trigger();
    windows_->Muzika()->FinishStopping(); // the output closes off the window's thread
    EXPECT_FALSE(Form1->Muzika1->isChecked());
    EXPECT_FALSE(Form1->SledecaPesma1->isEnabled());
    EXPECT_EQ(windows_->Muzika()->Thread(), nullptr);
    EXPECT_FALSE(player->DeviceOpen()) << "music off keeps the audio output open";
    windows_->Settings().Flush(std::chrono::seconds(60)); // the writer has saved it
    EXPECT_EQ(ReadFile(folder_ + "trivel.conf"), "music=ne\n");

    Form1->Muzika1->trigger();
    EXPECT_TRUE(Form1->Muzika1->isChecked());
    EXPECT_TRUE(Form1->SledecaPesma1->isEnabled());
    ASSERT_TRUE(EventuallyTrue([&player] { return player->Played().size() == 3; }));
    EXPECT_TRUE(player->DeviceOpen());

    // Off, and the next start stays silent: nothing of the player is touched.
    Form1->Muzika1->trigger();
    Stop();
    ASSERT_TRUE(start());
    EXPECT_TRUE(Form1->Muzika1->isEnabled());
    EXPECT_FALSE(Form1->Muzika1->isChecked());
    EXPECT_FALSE(Form1->SledecaPesma1->isEnabled());
    EXPECT_EQ(windows_->Muzika()->Thread(), nullptr);
    EXPECT_TRUE(player->Events().empty());
    EXPECT_TRUE(boxes_.empty());
}
