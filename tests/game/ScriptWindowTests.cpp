// The windows in either script: the start's script from the settings and the locale, the letter bar
// in the azbuka's order, the board, menus, names and every text a player or a screen reader gets,
// and a change of script in the middle of a game.
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "MessageBox.h"
#include "PictureControl.h"
#include "ProgramWindows.h"
#include "QuestionBox.h"
#include "RulesWindow.h"
#include "ScoreTable.h"
#include "Script.h"
#include "ScriptText.h"
#include "SpeedButton.h"
#include "TAboutBox.h"
#include "TForm1.h"
#include "TForm4.h"
#include "TForm6.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

const TCellString StariGrad = TitleOf({{"S", "T", "A", "R", "I"}, {"G", "R", "A", "D"}});

class ScriptWindow : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook([this](MessageKind, const QString& text) { boxes_.push_back(text); });
        SetQuestionBoxHook([this](const QString& text) {
            questions_.push_back(text);
            return false;
        });
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
    }

    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        SetMessageBoxHook({});
        SetQuestionBoxHook({});
        SetDisplayScript(Script::Latin);
    }

    bool Start(const std::string& locale) {
        windows_.reset();
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), locale});
        Form1 = &windows_->Form1();
        return windows_->Create();
    }

    QStringList BarCaptionsLeftToRight() const {
        std::vector<std::pair<int, QString>> shown;
        for (int i = 1; i <= LetterCount; ++i) {
            const TSpeedButton* button = Form1->LetterButtons[static_cast<std::size_t>(i)];
            shown.emplace_back(button->x(), button->text());
        }
        std::sort(shown.begin(), shown.end());
        QStringList captions;
        for (const auto& [x, caption] : shown) {
            captions << caption;
        }
        return captions;
    }

    QImage SlotImage(int slot) const {
        return Form1->LetterPictures[static_cast<std::size_t>(slot)]->Bitmap().toImage();
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* Form1 = nullptr;
    std::vector<QString> boxes_;
    std::vector<QString> questions_;
};

const QStringList LatinBar =
    QString::fromUtf8("A B C Č Ć D DŽ Đ E F G H I J K L LJ M N NJ O P R S Š T U V Z Ž").split(' ');
const QStringList CyrillicBar =
    QString::fromUtf8("А Б В Г Д Ђ Е Ж З И Ј К Л Љ М Н Њ О П Р С Т Ћ У Ф Х Ц Ч Џ Ш").split(' ');

// Without a remembered choice the locale decides; a remembered one wins over it, and one the game
// does not know leaves the choice to the locale.
TEST_F(ScriptWindow, StartsInTheRememberedScriptElseTheLocales) {
    struct Case {
        const char* Settings; // nullptr: no settings file
        const char* Locale;
        Script Expected;
    };
    const Case cases[] = {
        {nullptr, "sr_RS.UTF-8", Script::Cyrillic},
        {nullptr, "sr_ME", Script::Latin},
        {nullptr, "sr_RS@latin", Script::Latin},
        {nullptr, "en_US.UTF-8", Script::Latin},
        {"script=latinica\n", "sr_RS.UTF-8", Script::Latin},
        {"script=cirilica\n", "C.UTF-8", Script::Cyrillic},
        {"script=glagoljica\n", "sr_RS.UTF-8", Script::Cyrillic},
        {"script=glagoljica\n", "C.UTF-8", Script::Latin},
    };
    for (const Case& c : cases) {
        std::remove((folder_ + "trivel.conf").c_str());
        if (c.Settings != nullptr) {
            WriteFile(folder_ + "trivel.conf", c.Settings);
        }
        ASSERT_TRUE(Start(c.Locale));
        const bool cyrillic = c.Expected == Script::Cyrillic;
        EXPECT_EQ(DisplayScript(), c.Expected) << c.Locale;
        EXPECT_EQ(BarCaptionsLeftToRight(), cyrillic ? CyrillicBar : LatinBar) << c.Locale;
        EXPECT_EQ(Form1->Cirilica1->isChecked(), cyrillic) << c.Locale;
        EXPECT_EQ(Form1->Latinica1->isChecked(), !cyrillic) << c.Locale;
    }
    EXPECT_TRUE(boxes_.empty());
}

// The bar's places follow the azbuka, but each button plays its own letter and every key that
// plays in Latin plays the same letter in Cyrillic.
TEST_F(ScriptWindow, CyrillicBarInAzbukaOrderPlaysEachButtonsOwnLetter) {
    ASSERT_TRUE(Start("sr_RS.UTF-8"));
    for (int i = 1; i <= LetterCount; ++i) {
        const auto letter = static_cast<LetterIndex>(i);
        const TSpeedButton* button = Form1->LetterButtons[letter];
        EXPECT_EQ(button->geometry(),
                  QRect(21 * BarPlaceOfLetter(letter, Script::Cyrillic) - 18, 3, 21, 21));
        EXPECT_EQ(button->text(), QString::fromStdString(LetterCaption(letter, Script::Cyrillic)));
    }
    // A screen reader meets the buttons in the azbuka's order too.
    QStringList readOrder;
    for (QObject* child : Form1->Panel1->children()) {
        if (auto* button = qobject_cast<TSpeedButton*>(child);
            button && button->isVisibleTo(Form1)) {
            readOrder << button->text();
        }
    }
    EXPECT_EQ(readOrder, CyrillicBar);

    Form1->Nova1->trigger();
    // The third button from the left is В: it plays V, a miss in STARI GRAD.
    const auto third = std::find_if(Form1->LetterButtons.begin() + 1, Form1->LetterButtons.end(),
                                    [](const TSpeedButton* b) { return b->x() == 21 * 3 - 18; });
    ASSERT_NE(third, Form1->LetterButtons.end());
    QTest::mouseClick(*third, Qt::LeftButton);
    EXPECT_TRUE(Form1->State().UsedLetters[LetterOfCaption("V")]);
    EXPECT_EQ(Form1->State().Misses, 1);
    // Latin keys, Cyrillic keys and the substitute keys all play.
    for (const char* key : {"s", "т", "A", "Р"}) {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString::fromUtf8(key));
        QApplication::sendEvent(Form1, &press);
        SettleScores(*windows_);
    }
    EXPECT_EQ(Form1->State().LettersLeft, 3); // I, G, D
    EXPECT_EQ(Form1->State().Misses, 1);
}

// A change of script is a change of how the game is shown: the game, its board and its bar stay
// as they were, drawn and read in the other letters, and the choice is there at the next start.
TEST_F(ScriptWindow, SwitchingInTheMiddleOfAGameKeepsTheGame) {
    ASSERT_TRUE(Start("C.UTF-8"));
    Form1->Nova1->trigger();
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("A")], Qt::LeftButton);
    SettleScores(*windows_);
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
    SettleScores(*windows_);
    const GameState before = Form1->State();
    const QImage latinA = SlotImage(3);

    Form1->Cirilica1->trigger();
    EXPECT_EQ(DisplayScript(), Script::Cyrillic);
    // Assistive technologies are told the texts are Serbian, in the script shown.
    EXPECT_EQ(QLocale().language(), QLocale::Serbian);
    EXPECT_EQ(QLocale().script(), QLocale::CyrillicScript);
    EXPECT_EQ(QLocale().bcp47Name(), QStringLiteral("sr"));
    EXPECT_EQ(Form1->State().Misses, before.Misses);
    EXPECT_EQ(Form1->State().LettersLeft, before.LettersLeft);
    EXPECT_EQ(Form1->State().UsedLetters, before.UsedLetters);
    EXPECT_TRUE(Form1->LetterButtons[LetterOfCaption("A")]->Down());
    EXPECT_TRUE(Form1->LetterButtons[LetterOfCaption("B")]->Down());
    EXPECT_TRUE(Form1->LetterButtons[LetterOfCaption("C")]->isEnabled());
    EXPECT_EQ(BarCaptionsLeftToRight(), CyrillicBar);
    // The found A is drawn again in Cyrillic (А looks like A, so compare with the drawing itself).
    EXPECT_EQ(SlotImage(3), art::Letter(1, {.script = Script::Cyrillic}).toImage());
    EXPECT_EQ(SlotImage(9), art::Letter(1, {.script = Script::Cyrillic}).toImage());
    const auto* board = Form1->findChild<ReadingText*>();
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->Text(), QString::fromUtf8("_ _ А _ _  _ _ А _"));
    EXPECT_EQ(Form1->GIFImage1->accessibleName(), QString::fromUtf8("Промашаји: 1 од 10"));
    windows_->Settings().Flush(std::chrono::seconds(60)); // the writer has saved it
    EXPECT_EQ(ReadFile(folder_ + "trivel.conf"), "script=cirilica\n");

    // Playing on in Cyrillic: Т is found and drawn in Cyrillic (it looks like T, as А like A).
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("T")], Qt::LeftButton);
    SettleScores(*windows_);
    EXPECT_EQ(SlotImage(2),
              art::Letter(LetterOfCaption("T"), {.script = Script::Cyrillic}).toImage());

    Form1->Latinica1->trigger();
    EXPECT_EQ(QLocale().script(), QLocale::LatinScript);
    EXPECT_EQ(QLocale().bcp47Name(), QStringLiteral("sr-Latn"));
    EXPECT_EQ(BarCaptionsLeftToRight(), LatinBar);
    EXPECT_EQ(SlotImage(3), latinA);
    EXPECT_EQ(board->Text(), QString::fromUtf8("_ T A _ _  _ _ A _"));
    windows_->Settings().Flush(std::chrono::seconds(60)); // the writer has saved it
    EXPECT_EQ(ReadFile(folder_ + "trivel.conf"), "script=latinica\n");
    EXPECT_TRUE(Form1->State().GameActive);

    Form1->Cirilica1->trigger();
    ASSERT_TRUE(Start("C.UTF-8"));
    EXPECT_EQ(DisplayScript(), Script::Cyrillic);
}

// Alt with either script's letter opens a menu, and either letter chooses its item, whichever
// script the menus are shown in.
TEST_F(ScriptWindow, MenuLettersOfBothScriptsReachCyrillicMenus) {
    ASSERT_TRUE(Start("sr_RS.UTF-8"));
    QStringList top;
    for (QAction* action : Form1->menuBar()->actions()) {
        top << action->text();
    }
    EXPECT_EQ(top,
              (QStringList{QString::fromUtf8("&Игра"), QString::fromUtf8("&Подешавања"),
                           QString::fromUtf8("П&равила игре"), QString::fromUtf8("&О програму")}));
    QApplication::setActiveWindow(Form1);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Form1));
    for (const auto& [key, text] : {std::pair{Qt::Key_I, "i"}, std::pair{Qt::Key(0x418), "и"}}) {
        QTest::sendKeyEvent(QTest::Click, Form1, key, QString::fromUtf8(text), Qt::AltModifier);
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        ASSERT_NE(menu, nullptr) << text;
        EXPECT_EQ(menu->title(), QString::fromUtf8("&Игра"));
        QTest::keyClick(menu, Qt::Key_Escape);
    }
    QTest::sendKeyEvent(QTest::Click, Form1, Qt::Key_I, "i", Qt::AltModifier);
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_NE(menu, nullptr);
    QTest::sendKeyEvent(QTest::Click, menu, Qt::Key_N, "n", Qt::NoModifier);
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    EXPECT_TRUE(Form1->State().GameActive);
}

// Names are stored in Latin code page 1250 and shown in the script; the file is not touched.
TEST_F(ScriptWindow, ScoreTableShowsStoredNamesInCyrillicAndKeepsTheFile) {
    ScoreTable table = DefaultScoreTable();
    table[0].SetName("Ljilja");
    table[0].SetPoints(9);
    table[1].SetName("Wayne");
    table[1].SetPoints(8);
    const std::string bytes(reinterpret_cast<const char*>(table.data()), sizeof table);
    WriteFile(folder_ + "Tabela.dat", bytes);
    ASSERT_TRUE(Start("sr_RS.UTF-8"));
    std::vector<QString> names;
    AnswerNextModal([&names](QWidget* modal) {
        if (auto* form = qobject_cast<TForm4*>(modal)) {
            names = {form->NameLabel(1)->text(), form->NameLabel(2)->text(),
                     form->NameLabel(1)->accessibleName()};
            EXPECT_EQ(form->windowTitle(), QString::fromUtf8("Табела"));
        }
        QTest::keyClick(modal, Qt::Key_Escape);
    });
    Form1->Tabela1->trigger();
    SettleScores(*windows_);
    ASSERT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], QString::fromUtf8("Љиља"));
    EXPECT_EQ(names[1], QString::fromUtf8("Wayne"));
    EXPECT_EQ(names[2], QString::fromUtf8("1. Љиља 9"));
    EXPECT_EQ(ReadFile(folder_ + "Tabela.dat"), bytes);
}

// Every text of every window, every accessible name and description, and the boxes are in
// Cyrillic: nothing left that the transliteration would still change. Catches a text added to any
// window without passing through the script.
// The caption's Latin is the game's own; in Cyrillic the list's "Update" is said in Serbian and
// the films are counted as Serbian counts.
TEST_F(ScriptWindow, CaptionSaysTheFilmListsUpdateInSerbian) {
    TCellString update;
    update.Cells[0].Chars[0] = 7;
    WriteFilmList(folder_ + "Filmovi.dat", {update, StariGrad});
    ASSERT_TRUE(Start("sr_RS.UTF-8"));
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8("Солваро Тривел (Допуна 7) - 1 филм"));
    Form1->Latinica1->trigger();
    EXPECT_EQ(Form1->windowTitle(), QString::fromUtf8("Solvaro Trivel (Update 7) - 1 filmova"));
}

TEST_F(ScriptWindow, EveryTextAndAccessibleNameIsInCyrillic) {
    ASSERT_TRUE(Start("sr_RS.UTF-8"));
    Form1->Nova1->trigger();
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("A")], Qt::LeftButton);
    SettleScores(*windows_);
    QTest::mouseClick(Form1->LetterButtons[LetterOfCaption("B")], Qt::LeftButton);
    SettleScores(*windows_);
    windows_->AboutBox();
    windows_->Form4();
    windows_->Form6();
    windows_->Rules();

    std::vector<std::pair<QString, QString>> texts; // where, what
    auto add = [&texts](const QString& where, const QString& text) {
        if (!text.isEmpty()) {
            texts.emplace_back(where, text);
        }
    };
    for (QWidget* widget : QApplication::allWidgets()) {
        const QString where =
            QString::fromUtf8(widget->metaObject()->className()) + " " + widget->objectName();
        if (widget->isWindow()) {
            add(where + " caption", widget->windowTitle());
        }
        add(where + " name", widget->accessibleName());
        add(where + " description", widget->accessibleDescription());
        add(where + " tooltip", widget->toolTip());
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            add(where + " text", label->text());
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            add(where + " text", button->text());
        }
        if (auto* menu = qobject_cast<QMenu*>(widget)) {
            add(where + " title", menu->title());
        }
        if (auto* browser = qobject_cast<QTextBrowser*>(widget)) {
            add(where + " text", browser->toPlainText());
        }
        for (QAction* action : widget->actions()) {
            add(where + " action", action->text());
            add(where + " action tip", action->toolTip());
        }
        if (auto* reading = qobject_cast<ReadingText*>(widget)) {
            add(where + " reading", reading->Text());
        }
    }
    ASSERT_GT(texts.size(), 50u);
    for (const auto& [where, text] : texts) {
        // The score file's path in the rules and the other script's own name may stay Latin.
        QString checked = text;
        checked.remove(QString::fromStdString(folder_));
        checked.remove(QStringLiteral("Latinica"));
        // Key names and the MIDI format are written as on the keyboard in both scripts.
        checked.remove(QStringLiteral("Enter"));
        checked.remove(QStringLiteral("MIDI"));
        EXPECT_EQ(Shown(checked), checked) << where.toStdString() << ": " << text.toStdString();
    }

    // A box says its words in Cyrillic and keeps the file's name.
    ShowMessageBox(nullptr, MessageKind::Error,
                   QString::fromUtf8("Tabela.dat: datoteka je oštećena; nije menjana"));
    // The system's own words stay as it wrote them.
    ShowMessageBox(nullptr, MessageKind::Error,
                   QString::fromUtf8("Fascikla /tmp/x: %1; nije napravljena")
                       .arg(QString::fromUtf8(std::strerror(ENOENT))));
    ASSERT_EQ(boxes_.size(), 2u);
    EXPECT_EQ(boxes_[0], QString::fromUtf8("Tabela.dat: датотека је оштећена; није мењана"));
    EXPECT_EQ(boxes_[1], QString::fromUtf8("Фасцикла /tmp/x: %1; није направљена")
                             .arg(QString::fromUtf8(std::strerror(ENOENT))));
}

} // namespace
