// What a screen reader gets from the game, read through Qt's accessible interfaces as an assistive
// tool reads them: the letter bar, the board, the hanged man, and the dialogs a game opens.
#include "AccessibleTree.h"
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "GameReading.h"
#include "MessageBox.h"
#include "ProgramWindows.h"
#include "SpeedButton.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"

#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>
#include <map>
#include <memory>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

const TCellString StariGrad = TitleOf({{"S", "T", "A", "R", "I"}, {"G", "R", "A", "D"}});

// What a reader gets from the main window at one moment.
struct Seen {
    QString board;
    QString gallows;
    bool barDisabled = false;
    // By letter: its description; a letter with one is checked, one without is not.
    std::map<QString, QString> letters;
};

class GameReading : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook(
            [](MessageKind, const QString& text) { ADD_FAILURE() << text.toStdString(); });
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        ASSERT_TRUE(windows_->Create());
        form_ = &windows_->Form1();
    }

    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        SetMessageBoxHook({});
    }

    void Click(const std::string& caption) {
        QTest::mouseClick(form_->LetterButtons[LetterOfCaption(caption)], Qt::LeftButton);
        SettleScores(*windows_);
    }

    // Reads the main window the way an assistive tool does, looking only at the accessible tree.
    Seen Read() const {
        Seen seen;
        const auto texts = ReadRole(form_, QAccessible::StaticText);
        EXPECT_EQ(texts.size(), 1u) << "the board is the window's one text";
        if (!texts.empty()) {
            seen.board = texts[0]->text(QAccessible::Name);
        }
        for (const QString& name : ReadNames(form_, QAccessible::Graphic)) {
            if (name.startsWith(QString::fromUtf8("Promašaji"))) {
                seen.gallows = name;
            }
        }
        if (QAccessibleInterface* bar = ReadNamed(form_, QAccessible::ToolBar, "Slova")) {
            seen.barDisabled = bar->state().disabled;
        }
        for (QAccessibleInterface* button : ReadRole(form_, QAccessible::Button)) {
            const QString description = button->text(QAccessible::Description);
            EXPECT_EQ(button->state().checked, !description.isEmpty())
                << button->text(QAccessible::Name).toStdString();
            EXPECT_TRUE(button->state().checkable);
            if (!description.isEmpty()) {
                seen.letters[button->text(QAccessible::Name)] = description;
            }
        }
        return seen;
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* form_ = nullptr;
};

void ExpectSeen(const Seen& seen, const Seen& expected, const char* when) {
    EXPECT_EQ(seen.board, expected.board) << when;
    EXPECT_EQ(seen.gallows, expected.gallows) << when;
    EXPECT_EQ(seen.barDisabled, expected.barDisabled) << when;
    EXPECT_EQ(seen.letters, expected.letters) << when;
}

const QString Hit = QString::fromUtf8("pogodak");
const QString Miss = QString::fromUtf8("promašaj");
QString Misses(int n) {
    return QString::fromUtf8("Promašaji: %1 od 10").arg(n);
}

// The name of the object last given the reader's focus.
QString LastFocused(const SentToReaders& sent) {
    return sent.Focused().value(sent.Focused().size() - 1);
}

// Runs the event loop until `done` holds or the wait gives up. A wait that gives up only returns
// (QTRY_COMPARE would return from a Google test without failing it): the check after it fails.
template <typename Done> void WaitUntil(Done done) {
    static_cast<void>(QTest::qWaitFor(done));
}

TEST_F(GameReading, ReadsTheBoardTheGallowsAndEachTriedLetterThroughAWholeGame) {
    ExpectSeen(Read(), {"", Misses(0), true, {}}, "before a game");

    form_->Nova1->trigger();
    ExpectSeen(Read(), {"_ _ _ _ _  _ _ _ _", Misses(0), false, {}}, "a new game");

    Click("A");
    ExpectSeen(Read(), {"_ _ A _ _  _ _ A _", Misses(0), false, {{"A", Hit}}}, "after a hit");

    Click("B");
    ExpectSeen(Read(), {"_ _ A _ _  _ _ A _", Misses(1), false, {{"A", Hit}, {"B", Miss}}},
               "after a miss");

    for (const char* letter : {"S", "T", "R", "I", "G"}) {
        Click(letter);
    }
    Seen withNotice;
    QString noticeText;
    AnswerNextModal([&](QWidget* modal) {
        withNotice = Read();
        noticeText = ReadNames(modal, QAccessible::StaticText).join('|');
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
    });
    Click("D");
    std::map<QString, QString> solvedLetters = {{"A", Hit}, {"B", Miss}};
    for (const char* letter : {"S", "T", "R", "I", "G", "D"}) {
        solvedLetters[letter] = Hit;
    }
    ExpectSeen(withNotice, {"S T A R I  G R A D", Misses(1), false, solvedLetters},
               "a solved title, while its notice shows");
    EXPECT_EQ(noticeText, QString("Trenutni skor: 1 poen"));
    ExpectSeen(Read(), {"_ _ _ _ _  _ _ _ _", Misses(1), false, {}}, "the next title");

    // Nine more misses lose the game; the score of 1 takes the first row of the table.
    const std::vector<std::string> misses = {"C", "Č", "Ć", "E", "F", "H", "J", "K", "L"};
    std::map<QString, QString> lostLetters;
    for (std::size_t m = 0; m + 1 < misses.size(); ++m) {
        Click(misses[m]);
        lostLetters[QString::fromStdString(misses[m])] = Miss;
    }
    lostLetters["L"] = Miss;
    Seen withTable;
    QStringList typingRows;
    QStringList rowsAfterName;
    AnswerNextModal([&](QWidget* modal) {
        withTable = Read();
        for (QAccessibleInterface* row : ReadRole(modal, QAccessible::EditableText)) {
            if (row->state().editable && row->state().focused) {
                typingRows << row->text(QAccessible::Name);
            }
        }
        QTest::keyClicks(modal, "Ana");
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        rowsAfterName = ReadNames(modal, QAccessible::ListItem).mid(0, 2);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Click("L");
    ExpectSeen(withTable, {"S T A R I  G R A D", Misses(10), false, lostLetters},
               "the tenth miss, while the score table waits for a name");
    EXPECT_EQ(typingRows, QStringList{QString::fromUtf8("Upišite ime: 1. mesto, 1 poen")});
    EXPECT_EQ(rowsAfterName, (QStringList{"1. Ana 1", "2. Bezimenko 0"}));
    ExpectSeen(Read(), {"S T A R I  G R A D", Misses(10), true, {}}, "after the lost game");
}

// What a reader speaks without being asked, step by step through a whole game: each letter's
// result, the new title after Nova and after the notice, the end with the title, the saved name;
// and where its focus is when the game's window is the player's again.
TEST_F(GameReading, EveryStepOfAGameIsSpokenWithoutBeingAsked) {
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    QCoreApplication::processEvents();
    SentToReaders sent;
    const QString board = QString::fromUtf8("_ _ _ _ _  _ _ _ _");

    form_->Nova1->trigger();
    QTest::keyClick(form_, Qt::Key_A);
    QTest::keyClick(form_, Qt::Key_B);
    QTest::keyClick(form_, Qt::Key_B);
    EXPECT_EQ(sent.Spoken(), (QStringList{"Novi naslov: " + board, "A: pogodak. _ _ A _ _  _ _ A _",
                                          QString::fromUtf8("B: promašaj. Promašaji: 1 od 10"),
                                          QString::fromUtf8("B: već birano")}));

    for (Qt::Key key : {Qt::Key_S, Qt::Key_T, Qt::Key_R, Qt::Key_I, Qt::Key_G}) {
        QTest::keyClick(form_, key);
    }
    sent.Clear();
    QStringList spokenWithNotice;
    AnswerNextModal([&](QWidget* modal) {
        spokenWithNotice = sent.Spoken();
        QTest::keyClick(modal, Qt::Key_Return);
    });
    QTest::keyClick(form_, Qt::Key_D);
    // Settled after the notice's exec has returned, where the game's loop goes on: the notice
    // closes within the key's handling and the next title is drawn before the loop runs again.
    // Run inside the answer, the loop gave the reader's focus back to the solved board first.
    SettleScores(*windows_);
    // The next title waits until the reader is back in the game's window, or it would be cut
    // short by the window's return.
    WaitUntil([&] { return LastFocused(sent) == board; });
    EXPECT_EQ(LastFocused(sent), board);
    EXPECT_EQ(spokenWithNotice, QStringList{"D: pogodak. S T A R I  G R A D"});
    EXPECT_EQ(sent.Spoken(),
              (QStringList{"D: pogodak. S T A R I  G R A D", "Novi naslov: " + board}));
    // Said after the focus is back on the new board, not before it (where it would be cut short).
    const auto& all = sent.All();
    const auto focusBack = std::find_if(all.begin(), all.end(), [&](const auto& event) {
        return event.type == QAccessible::Focus && event.name == board;
    });
    const auto newTitle = std::find_if(all.begin(), all.end(), [&](const auto& event) {
        return event.type == QAccessible::ObjectShow && event.name == "Novi naslov: " + board;
    });
    EXPECT_LT(focusBack - all.begin(), newTitle - all.begin());

    for (Qt::Key key :
         {Qt::Key_C, Qt::Key_E, Qt::Key_F, Qt::Key_H, Qt::Key_J, Qt::Key_K, Qt::Key_L, Qt::Key_M}) {
        QTest::keyClick(form_, key);
    }
    sent.Clear();
    QStringList spokenWithTable;
    AnswerNextModal([&](QWidget* modal) {
        spokenWithTable = sent.Spoken();
        QTest::keyClicks(modal, "Ana");
        QTest::keyClick(modal, Qt::Key_Return);
        SettleScores(*windows_);
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    QTest::keyClick(form_, Qt::Key_N);
    // The table opens once the score's save reports back from its thread.
    SettleScores(*windows_);
    EXPECT_EQ(spokenWithTable,
              QStringList{QString::fromUtf8(
                  "N: promašaj. Promašaji: 10 od 10. Kraj igre. Naslov je bio: STARI GRAD. "
                  "Nepronađena slova: A, D, G, I, R, S, T")});
    const QString wholeTitle = QString::fromUtf8("S T A R I  G R A D");
    WaitUntil([&] { return LastFocused(sent) == wholeTitle; });
    EXPECT_EQ(LastFocused(sent), wholeTitle);
    QTest::keyClick(form_, Qt::Key_A);
    // The saved name is heard with "Zatvori" (the table's own test), not as a notification.
    EXPECT_EQ(sent.Spoken().mid(1), QStringList{QString::fromUtf8("Nema igre u toku")});
}

// A menu that closes leaves the reader on the board, not on the menu's item.
TEST_F(GameReading, AClosedMenuGivesTheReaderBackToTheBoard) {
    form_->show();
    QApplication::setActiveWindow(form_);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
    form_->Nova1->trigger();
    QCoreApplication::processEvents();
    QMenu* igra = form_->menuBar()->actions().value(0)->menu();
    ASSERT_NE(igra, nullptr);
    SentToReaders sent;
    igra->popup(form_->mapToGlobal(QPoint(0, 0)));
    igra->hide();
    const QStringList emptyBoard{QString::fromUtf8("_ _ _ _ _  _ _ _ _")};
    WaitUntil([&] { return sent.Focused() == emptyBoard; });
    EXPECT_EQ(sent.Focused(), emptyBoard);
    QAccessibleInterface* boardText = ReadRole(form_, QAccessible::StaticText).at(0);
    EXPECT_TRUE(boardText->state().focused);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(form_->Client())->focusChild(), boardText);
}

TEST_F(GameReading, ANewGameIsReadFromAnEmptyGallows) {
    form_->Nova1->trigger();
    Click("B");
    Click("C");
    form_->Nova1->trigger();
    ExpectSeen(Read(), {"_ _ _ _ _  _ _ _ _", Misses(0), false, {}}, "a second new game");
}

// Every object read is one the player sees, and no helper of a picture is among them.
void ExpectOnlyShownWidgetsRead(QWidget* window, const char* which) {
    for (QAccessibleInterface* node : ReadTree(window)) {
        auto* widget = qobject_cast<QWidget*>(node->object());
        if (widget == nullptr || widget->isWindow()) {
            continue; // the menu's items and its popup, which shows when opened
        }
        EXPECT_TRUE(widget->isVisible()) << which << ": " << widget->metaObject()->className();
        EXPECT_FALSE(access::KeptFromReaders(widget)) << which;
        EXPECT_FALSE(node->state().invisible) << which;
        const QAccessible::Role role = node->role();
        if (role == QAccessible::Button || role == QAccessible::Graphic) {
            EXPECT_FALSE(node->text(QAccessible::Name).isEmpty())
                << which << ": an unnamed " << widget->metaObject()->className();
        }
    }
}

TEST_F(GameReading, NoHiddenHelperOrPieceOfAPictureIsRead) {
    form_->Nova1->trigger();
    Click("A");
    Click("B");
    Click("C");
    ExpectOnlyShownWidgetsRead(form_, "main window");
    // In the order the eye reads the window: the letters, the board, the hanged man, the legend.
    QAccessibleInterface* client = QAccessible::queryAccessibleInterface(form_->Client());
    std::vector<QAccessible::Role> order;
    for (int i = 0; i < client->childCount(); ++i) {
        order.push_back(client->child(i)->role());
    }
    // What the game said last sits below the board, as a status bar.
    EXPECT_EQ(order, (std::vector<QAccessible::Role>{QAccessible::ToolBar, QAccessible::StaticText,
                                                     QAccessible::StatusBar, QAccessible::Graphic,
                                                     QAccessible::Graphic}));
    // The 30 letters and nothing else: no partner button, no letter picture.
    const QStringList letters = QString::fromUtf8("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O "
                                                  "P R S Š T U V Z Ž")
                                    .split(' ');
    EXPECT_EQ(ReadNames(form_, QAccessible::Button), letters);
    EXPECT_EQ(ReadNames(form_, QAccessible::Graphic),
              (QStringList{Misses(2), QString::fromUtf8(
                                          "Posebna slova: Š – taster [, Đ – taster ], Č – taster "
                                          ";, Ć – taster ', Ž – taster /, LJ – taster W, NJ – "
                                          "taster Y, DŽ – taster X")}));

    TForm6& notice = windows_->Form6();
    notice.Label1->setText("Trenutni skor: 3 poena");
    notice.show();
    ExpectOnlyShownWidgetsRead(&notice, "score notice");
    EXPECT_EQ(ReadNames(&notice, QAccessible::StaticText), QStringList{"Trenutni skor: 3 poena"});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&notice)->text(QAccessible::Name),
              QString("Pogodak!"));
    notice.hide();

    TAboutBox& about = windows_->AboutBox();
    about.show();
    ExpectOnlyShownWidgetsRead(&about, "about box");
    const QStringList aboutText = ReadNames(&about, QAccessible::StaticText);
    ASSERT_EQ(aboutText.size(), 1);
    EXPECT_TRUE(aboutText[0].startsWith(
        QString::fromUtf8("SOLVARO TRIVEL\nIgra pogađanja naslova filmova\nVerzija ")))
        << aboutText[0].toStdString();
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&about)->text(QAccessible::Name),
              QString("O programu"));
    about.hide();

    TForm4& table = windows_->Form4();
    table.SetTable(form_->Scores(), 0);
    table.show();
    ExpectOnlyShownWidgetsRead(&table, "score table");
    EXPECT_EQ(ReadNames(&table, QAccessible::Button), QStringList{"Zatvori"});
    table.hide();
}

} // namespace
