// The score table as a screen reader gets it: one row per rank as "rank. name points", read in
// rank order, the row waiting for a name an editable, focused field named with what to type, a
// close button by its name that Tab reaches, and the saved name said.
#include "AccessibleTree.h"

#include "Accessibility.h"
#include "Announcer.h"
#include "ScoreTable.h"
#include "TForm4.h"
#include "TMojaImage.h"

#include <QTest>
#include <gtest/gtest.h>

using namespace trivel;
using namespace trivel::test;

namespace {

// The default table with a name and points in the first three rows.
ScoreTable TopThree() {
    ScoreTable table = DefaultScoreTable();
    table[0].SetName("Mira");
    table[0].SetPoints(12);
    table[1].SetName("\x8A"
                     "ana"); // "Šana" in code page 1250
    table[1].SetPoints(7);
    table[2].SetName("Pera");
    table[2].SetPoints(3);
    return table;
}

// The fields being typed into, as "name: text so far".
QStringList TypingRows(QWidget* window) {
    QStringList rows;
    for (QAccessibleInterface* row : ReadRole(window, QAccessible::EditableText)) {
        EXPECT_TRUE(row->state().editable);
        EXPECT_TRUE(row->state().focused);
        QAccessibleTextInterface* text = row->textInterface();
        rows << row->text(QAccessible::Name) + ": " +
                    (text != nullptr ? text->text(0, text->characterCount()) : "(no text)");
    }
    return rows;
}

class ScoreReading : public ::testing::Test {
protected:
    void Open(std::uint8_t newRank) {
        form_.SetTable(TopThree(), newRank);
        form_.show();
        QCoreApplication::processEvents();
    }
    void TearDown() override { form_.hide(); }

    TForm4 form_;
};

TEST_F(ScoreReading, ShownTableReadsEachRowWithItsRankAndNothingEditable) {
    Open(0);
    const QStringList rows = ReadNames(&form_, QAccessible::ListItem);
    ASSERT_EQ(rows.size(), 20);
    EXPECT_EQ(rows.mid(0, 4), (QStringList{"1. Mira 12", QString::fromUtf8("2. Šana 7"),
                                           "3. Pera 3", "4. Bezimenko 0"}));
    EXPECT_EQ(rows[10], QString("11. Bezimenko 0"));
    EXPECT_EQ(rows[19], QString("20. Bezimenko 0"));
    EXPECT_TRUE(TypingRows(&form_).isEmpty());
    // No loose labels, which a reader would read by their places (1, 11, 2, 12, ...): the window's
    // description reads the rows in rank order.
    EXPECT_TRUE(ReadRole(&form_, QAccessible::StaticText).empty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form_)->text(QAccessible::Description),
              rows.join(", "));
    // The close button is the one button, and the background is no picture to read.
    EXPECT_EQ(ReadNames(&form_, QAccessible::Button), QStringList{"Zatvori"});
    EXPECT_TRUE(ReadRole(&form_, QAccessible::Graphic).empty());
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form_)->text(QAccessible::Name),
              QString("Tabela"));
}

TEST_F(ScoreReading, RowWaitingForANameIsEditableFocusedAndFollowsTheTyping) {
    // A new second place: the rows below have moved down already.
    ScoreTable table = TopThree();
    InsertScore(table, "", 9, 2);
    form_.SetTable(table, 2);
    SentToReaders sent;
    form_.show();
    QCoreApplication::processEvents();
    const QString prompt = QString::fromUtf8("Upišite ime: 2. mesto, 9 poena");
    EXPECT_EQ(TypingRows(&form_), QStringList{prompt + ": "});
    EXPECT_EQ(QAccessible::queryAccessibleInterface(&form_)->focusChild()->text(QAccessible::Name),
              prompt);
    EXPECT_TRUE(sent.Focused().contains(prompt)) << sent.Focused().join('|').toStdString();
    // The other rows stay rows of the list, the one being named among them.
    EXPECT_EQ(ReadNames(&form_, QAccessible::ListItem).size(), 19);

    QTest::keyClicks(&form_, "Ana");
    EXPECT_EQ(TypingRows(&form_), QStringList{prompt + ": Ana"});
    QTest::keyClick(&form_, Qt::Key_Backspace);
    EXPECT_EQ(TypingRows(&form_), QStringList{prompt + ": An"});

    // The close button's press does nothing while the name is awaited, and closes once it is in.
    QAccessibleInterface* close = ReadNamed(&form_, QAccessible::Button, "Zatvori");
    ASSERT_NE(close, nullptr);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_TRUE(form_.isVisible());

    sent.Clear();
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_TRUE(TypingRows(&form_).isEmpty());
    EXPECT_EQ(ReadNames(&form_, QAccessible::ListItem).mid(0, 3),
              (QStringList{"1. Mira 12", "2. An 9", QString::fromUtf8("3. Šana 7")}));
    // Heard: the reader is on what is left to do, and with it that the name is saved; nothing
    // else is said (a notification in a dialog would have the whole table read again first).
    EXPECT_EQ(sent.Spoken(), QStringList{});
    EXPECT_EQ(sent.Focused(), QStringList{"Zatvori"});
    EXPECT_EQ(close->text(QAccessible::Description), QString::fromUtf8("Ime sačuvano"));
    EXPECT_TRUE(close->state().focused);
    close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_FALSE(form_.isVisible());
}

// Tab and Shift+Tab move the reader between the place being typed into and "Zatvori"; the keys
// still type the name, and Enter there still enters the name first.
TEST_F(ScoreReading, TabReachesTheCloseButtonAndEnterThereClosesOnceTheNameIsIn) {
    ScoreTable table = TopThree();
    InsertScore(table, "", 9, 2);
    form_.SetTable(table, 2);
    form_.show();
    QCoreApplication::processEvents();
    const QString prompt = QString::fromUtf8("Upišite ime: 2. mesto, 9 poena");
    QAccessibleInterface* close = ReadNamed(&form_, QAccessible::Button, "Zatvori");
    ASSERT_NE(close, nullptr);

    SentToReaders sent;
    QTest::keyClick(&form_, Qt::Key_Tab);
    EXPECT_TRUE(close->state().focused);
    QTest::keyClick(&form_, Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_FALSE(close->state().focused);
    QTest::keyClick(&form_, Qt::Key_Tab);
    EXPECT_EQ(sent.Focused(), (QStringList{"Zatvori", prompt, "Zatvori"}));

    QTest::keyClicks(&form_, "Ivo");
    QTest::keyClick(&form_, Qt::Key_Escape);
    EXPECT_TRUE(form_.isVisible()) << "Escape closes only once the name is in";
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_TRUE(form_.isVisible()) << "the first Enter enters the name";
    EXPECT_EQ(form_.TypedName(), "Ivo");
    QTest::keyClick(&form_, Qt::Key_Return);
    EXPECT_FALSE(form_.isVisible());

    // A table only shown: Tab goes to "Zatvori" and back to the first row, and Space presses it.
    Open(0);
    sent.Clear();
    QTest::keyClick(&form_, Qt::Key_Tab);
    QTest::keyClick(&form_, Qt::Key_Tab);
    QTest::keyClick(&form_, Qt::Key_Tab);
    EXPECT_EQ(sent.Focused(), (QStringList{"Zatvori", "1. Mira 12", "Zatvori"}));
    QTest::keyClick(&form_, Qt::Key_Space);
    EXPECT_FALSE(form_.isVisible());
}

} // namespace
