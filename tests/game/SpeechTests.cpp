// What a screen reader hears of the main window beyond the board: the score corner and its key, the
// missed letters of a lost game, how to begin, each setting's change, and the menus' keys.
#include "AccessibleTree.h"
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "Announcer.h"
#include "MessageBox.h"
#include "ProgramWindows.h"
#include "ScoreCorner.h"
#include "ScriptText.h"
#include "SpeedButton.h"
#include "TForm1.h"

#include "ScriptedPlayer.h"

#include <QApplication>
#include <QMenu>
#include <QMenuBar>
#include <QStyle>
#include <QStyleFactory>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

const TCellString StariGrad = TitleOf({{"S", "T", "A", "R", "I"}, {"G", "R", "A", "D"}});

class Speech : public ::testing::Test {
protected:
    void SetUp() override {
        SetMessageBoxHook(
            [](MessageKind, const QString& text) { ADD_FAILURE() << text.toStdString(); });
        ASSERT_EQ(::mkdir((folder_ + "Muzika").c_str(), 0755), 0);
        WriteFile(folder_ + "Muzika/a.mid", std::string("MThd"));
        WriteFile(folder_ + "Muzika.dir", folder_ + "Muzika/\r\n");
        WriteFilmList(folder_ + "Filmovi.dat", {StariGrad});
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), {}});
        windows_->SetMusicPlayer([](const AudioOutput&, const MusicReport&) {
            auto player = std::make_unique<test::ScriptedPlayer>();
            player->anyOtherFile = test::NeverEnds;
            return player;
        });
        ASSERT_TRUE(windows_->Create());
        form_ = &windows_->Form1();
    }

    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        SetDisplayScript(Script::Latin);
        SetMessageBoxHook({});
    }

    // The window as the player's: shown, active, the reader's focus taken.
    void MakeActive() {
        form_->show();
        QApplication::setActiveWindow(form_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form_));
        QCoreApplication::processEvents();
    }

    void Click(const std::string& caption) {
        QTest::mouseClick(form_->LetterButtons[LetterOfCaption(caption)], Qt::LeftButton);
        SettleScores(*windows_);
    }

    QString LastSpoken(const SentToReaders& sent) const {
        return sent.Spoken().isEmpty() ? QString() : sent.Spoken().back();
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* form_ = nullptr;
};

// The corner was in no reader's tree: neither "where am I", flat review nor the status bar gave
// the points. It is now the window's child, kept up to date, and F2 says it anywhere.
TEST_F(Speech, ScoreCornerIsReadInTheWindowAndF2SaysIt) {
    MakeActive();
    SentToReaders sent;
    form_->Nova1->trigger();
    Click("B");
    const QString score = QString::fromUtf8("Poeni: 0, promašaji: 1 od 10");
    QAccessibleInterface* corner = ReadNamed(form_, QAccessible::StatusBar, score);
    ASSERT_NE(corner, nullptr) << ReadNames(form_, QAccessible::StatusBar).join('|').toStdString();
    EXPECT_EQ(corner->object(), form_->ScoreLabel);
    // The tree is the same walked either way: a reader goes up from the corner as well as down.
    QAccessibleInterface* window = corner->parent();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->object(), form_);
    EXPECT_EQ(window->child(window->indexOfChild(corner))->object(), form_->ScoreLabel);
    ASSERT_NE(corner->textInterface(), nullptr);
    EXPECT_EQ(corner->textInterface()->text(0, -1), score);
    EXPECT_TRUE(sent.Names(QAccessible::NameChanged, QAccessible::StatusBar).contains(score));

    QTest::keyClick(form_, Qt::Key_F2);
    EXPECT_EQ(LastSpoken(sent), score);
    EXPECT_FALSE(form_->State().UsedLetters[LetterOfCaption("F")]) << "F2 played a letter";
}

// A lost game's board shows the letters never found in a second colour; a reader hears them with
// the end, in the order of the letter bar of the script shown.
TEST_F(Speech, ALostGameSaysTheLettersNeverFoundInTheScriptsOrder) {
    struct Case {
        Script script;
        const char* end;
    };
    const Case cases[] = {
        {Script::Latin, "L: promašaj. Promašaji: 10 od 10. Kraj igre. Naslov je bio: STARI GRAD. "
                        "Nepronađena slova: A, D, G, I, R, S, T"},
        {Script::Cyrillic,
         "Л: промашај. Промашаји: 10 од 10. Крај игре. Наслов је био: СТАРИ ГРАД. "
         "Непронађена слова: А, Г, Д, И, Р, С, Т"},
    };
    for (const Case& c : cases) {
        SetDisplayScript(c.script);
        form_->Nova1->trigger();
        QString said;
        AnswerNextModal([&](QWidget* modal) {
            said = form_->findChild<Announcer*>()->Said();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        for (const char* miss : {"B", "C", "Č", "Ć", "E", "F", "H", "J", "K", "L"}) {
            Click(miss);
        }
        if (said.isEmpty()) {
            said = form_->findChild<Announcer*>()->Said();
        }
        EXPECT_EQ(said, QString::fromUtf8(c.end));
        CancelPendingAnswers();
    }
}

// Between games the board is empty: the window says how to begin, with the menu's own keys.
TEST_F(Speech, WithNoGameTheWindowSaysHowToBegin) {
    const QString hint = QString::fromUtf8("Nema igre u toku. Nova igra: Alt+I, N. Poeni: F2");
    EXPECT_EQ(form_->accessibleDescription(), hint);
    SentToReaders sent;
    MakeActive();
    EXPECT_TRUE(EventuallyTrue(
        [&] {
            QCoreApplication::processEvents();
            return sent.Spoken().contains(hint);
        },
        std::chrono::seconds(5)));
    form_->Nova1->trigger();
    EXPECT_TRUE(form_->accessibleDescription().isEmpty());
}

// Each setting says what it became, however it was changed (F11 and Escape too); the script's
// name is said in the script chosen.
TEST_F(Speech, EverySettingsChangeIsConfirmed) {
    MakeActive();
    ASSERT_TRUE(form_->Muzika1->isChecked());
    struct Case {
        const char* name;
        std::function<void()> act;
        const char* heard;
    };
    const std::vector<Case> cases = {
        {"Muzika off", [&] { form_->Muzika1->trigger(); }, "Muzika isključena"},
        {"Muzika on", [&] { form_->Muzika1->trigger(); }, "Muzika uključena"},
        {"F11", [&] { QTest::keyClick(form_, Qt::Key_F11); }, "Ceo ekran"},
        {"Escape", [&] { QTest::keyClick(form_, Qt::Key_Escape); }, "Prozor"},
        {"Ceo ekran item", [&] { form_->CeoEkran1->trigger(); }, "Ceo ekran"},
        {"Ceo ekran item again", [&] { form_->CeoEkran1->trigger(); }, "Prozor"},
        {"Ćirilica", [&] { form_->Cirilica1->trigger(); }, "Ћирилица"},
        {"Latinica", [&] { form_->Latinica1->trigger(); }, "Latinica"},
    };
    for (const Case& c : cases) {
        SentToReaders sent;
        c.act();
        QCoreApplication::processEvents();
        EXPECT_EQ(sent.Spoken(), QStringList{QString::fromUtf8(c.heard)}) << c.name;
    }
}

// In Cyrillic the Latin Alt+I and Alt+P open their menus through shortcuts of the game's own; the
// menu opened with no item chosen, so Enter did nothing. As the menu's own letter does in Latin,
// the first item is chosen.
void ExpectFirstItemChosenByAltI(TForm1* form, Script script) {
    SetDisplayScript(script);
    QTest::keyClick(form, Qt::Key_I, Qt::AltModifier);
    EXPECT_TRUE(form->Igra1->isVisible());
    EXPECT_EQ(form->Igra1->activeAction(), form->Nova1);
}

TEST_F(Speech, AMenuOpenedByItsLetterHasItsFirstItemChosenInCyrillic) {
    MakeActive();
    ExpectFirstItemChosenByAltI(form_, Script::Cyrillic);
}

TEST_F(Speech, AMenuOpenedByItsLetterHasItsFirstItemChosenInLatin) {
    MakeActive();
    ExpectFirstItemChosenByAltI(form_, Script::Latin);
}

// A menu closed with Escape leaves the menu bar holding the keys, an item lit, as Alt alone does:
// the next Escape left only the bar, and full screen took a second one.
TEST_F(Speech, EscapeLeavesFullScreenAtOnceWhileTheMenuBarHoldsTheKeys) {
    // A style whose menu bar takes the keys on Alt, as the desktops' styles do.
    const std::unique_ptr<QStyle> style(QStyleFactory::create(QStringLiteral("Windows")));
    ASSERT_NE(style, nullptr);
    form_->menuBar()->setStyle(style.get());
    MakeActive();
    form_->CeoEkran1->trigger();
    ASSERT_TRUE(form_->isFullScreen());
    QTest::keyClick(form_, Qt::Key_Alt);
    QCoreApplication::processEvents();
    ASSERT_TRUE(form_->menuBar()->hasFocus()) << "the bar did not take the keys";
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(form_->isFullScreen());
    form_->menuBar()->setStyle(nullptr);
}

} // namespace
