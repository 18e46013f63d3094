// The Podešavanja menu as a screen reader reads it through Qt's accessible interfaces: a script
// not chosen is heard as not chosen, and a disabled item says why.
#include "GameTestSupport.h"
#include "TestSupport.h"

#include "ProgramWindows.h"
#include "Script.h"
#include "ScriptText.h"
#include "TForm1.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

using namespace trivel;
using namespace trivel::testing;
using namespace trivel::test;

namespace {

class MenuReading : public ::testing::Test {
protected:
    void SetUp() override {
        // No music folder: Muzika and Sledeća pesma are disabled, with a reason.
        WriteFile(folder_ + "Muzika.dir", "\r\n");
        WriteFilmList(folder_ + "Filmovi.dat", {TitleOf({{"S", "T", "A", "R", "I"}})});
    }
    void TearDown() override {
        CancelPendingAnswers();
        windows_.reset();
        SetDisplayScript(Script::Latin);
    }

    bool Start(const std::string& locale) {
        windows_.reset();
        windows_ = std::make_unique<ProgramWindows>(
            ProgramWindows::Options{folder_, std::make_shared<FixedRandom>(0), locale});
        Form1 = &windows_->Form1();
        return windows_->Create();
    }

    // The item of `action` as its menu's interface gives it to a reader.
    static QAccessibleInterface* ItemOf(QMenu* menu, QAction* action) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(menu);
        for (int i = 0; read != nullptr && i < read->childCount(); ++i) {
            QAccessibleInterface* item = read->child(i);
            if (item != nullptr && item->object() == action) {
                return item;
            }
        }
        return nullptr;
    }

    TempFolder dir_;
    std::string folder_ = dir_.Path() + "/";
    std::unique_ptr<ProgramWindows> windows_;
    TForm1* Form1 = nullptr;
};

// Both scripts are radio items whatever the chosen one: the one not chosen is checkable and not
// checked, so a reader says "not checked" for it, as it says "checked" for the other. Earlier it
// was a plain menu item, read with its name only. The items are found both ways in the tree (an
// item's index in its menu, the submenu under its item), so a reader can walk them.
TEST_F(MenuReading, ScriptNotChosenIsReadAsNotChecked) {
    struct Case {
        const char* Locale;
        bool Cyrillic;
    };
    for (const Case c : {Case{"C.UTF-8", false}, Case{"sr_RS.UTF-8", true}}) {
        SCOPED_TRACE(c.Locale);
        ASSERT_TRUE(Start(c.Locale));
        QAction* chosen = c.Cyrillic ? Form1->Cirilica1 : Form1->Latinica1;
        QAction* other = c.Cyrillic ? Form1->Latinica1 : Form1->Cirilica1;
        for (QAction* action : {chosen, other}) {
            QAccessibleInterface* item = ItemOf(Form1->Pismo1, action);
            ASSERT_NE(item, nullptr) << action->text().toStdString();
            EXPECT_EQ(item->role(), QAccessible::RadioButton);
            EXPECT_TRUE(item->state().checkable);
            EXPECT_EQ(item->state().checked, action == chosen);
            EXPECT_EQ(item->text(QAccessible::Name), action->text().remove('&'));
            QAccessibleInterface* menu = item->parent();
            ASSERT_NE(menu, nullptr);
            EXPECT_EQ(menu->object(), Form1->Pismo1);
            EXPECT_EQ(menu->indexOfChild(item), Form1->Pismo1->actions().indexOf(action));
        }
        QAccessibleInterface* pismo = ItemOf(Form1->Podesavanja1, Form1->Pismo1->menuAction());
        ASSERT_NE(pismo, nullptr);
        ASSERT_EQ(pismo->childCount(), 1);
        EXPECT_EQ(pismo->child(0)->object(), Form1->Pismo1);
        EXPECT_EQ(pismo->child(0)->parent(), pismo);
    }
}

// A reader picks the script not chosen through the item's own action, as it would with the keys.
TEST_F(MenuReading, ScriptNotChosenIsChosenThroughItsAction) {
    ASSERT_TRUE(Start("C.UTF-8"));
    QAccessibleInterface* item = ItemOf(Form1->Pismo1, Form1->Cirilica1);
    ASSERT_NE(item, nullptr);
    ASSERT_NE(item->actionInterface(), nullptr);
    item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(DisplayScript(), Script::Cyrillic);
    EXPECT_TRUE(item->state().checked);
    QAccessibleInterface* latin = ItemOf(Form1->Pismo1, Form1->Latinica1);
    ASSERT_NE(latin, nullptr);
    EXPECT_FALSE(latin->state().checked);
    EXPECT_TRUE(latin->state().checkable);
}

// A disabled Sledeća pesma is described with the reason its tooltip shows, in either script;
// earlier the reason was only in the tooltip, which a reader never hears. An item that can be
// used has no description.
TEST_F(MenuReading, DisabledNextSongIsDescribedWithItsReason) {
    for (const char* locale : {"C.UTF-8", "sr_RS.UTF-8"}) {
        SCOPED_TRACE(locale);
        ASSERT_TRUE(Start(locale));
        QAccessibleInterface* next = ItemOf(Form1->Podesavanja1, Form1->SledecaPesma1);
        ASSERT_NE(next, nullptr);
        EXPECT_TRUE(next->state().disabled);
        const QString why = next->text(QAccessible::Description);
        EXPECT_TRUE(why.contains(QStringLiteral("Muzika.dir"))) << why.toStdString();
        EXPECT_EQ(why, Form1->SledecaPesma1->toolTip());
        EXPECT_EQ(next->text(QAccessible::Name), Form1->SledecaPesma1->text().remove('&'));
        QAccessibleInterface* fullScreen = ItemOf(Form1->Podesavanja1, Form1->CeoEkran1);
        ASSERT_NE(fullScreen, nullptr);
        EXPECT_FALSE(fullScreen->state().disabled);
        EXPECT_TRUE(fullScreen->text(QAccessible::Description).isEmpty());
    }
}

} // namespace
