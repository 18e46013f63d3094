// The rules as a screen reader reads them: a read-only text with a caret, walked line by line, the
// key table among the lines, and nothing asked of it out of range.
#include "RulesWindow.h"

#include <QAccessible>
#include <QApplication>
#include <QLayout>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <gtest/gtest.h>

namespace trivel {
namespace {

QStringList& Warnings() {
    static QStringList warnings;
    return warnings;
}

void Record(QtMsgType, const QMessageLogContext&, const QString& message) {
    Warnings() << message;
}

class RulesText : public ::testing::Test {
protected:
    void SetUp() override {
        rules_.SetScoreFile(QStringLiteral("/tmp/igra/Tabela.dat"));
        rules_.show();
        QApplication::setActiveWindow(&rules_);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&rules_));
        text_ = QAccessible::queryAccessibleInterface(rules_.Text)->textInterface();
        ASSERT_NE(text_, nullptr);
    }

    RulesWindow rules_;
    QAccessibleTextInterface* text_ = nullptr;
};

// The arrow keys and Ctrl+Home/End move a caret a reader follows; the text stays as it is.
TEST_F(RulesText, HasACaretTheKeysMoveAndStaysReadOnly) {
    EXPECT_TRUE(rules_.Text->isReadOnly());
    EXPECT_TRUE(rules_.Text->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    EXPECT_EQ(QApplication::focusWidget(), rules_.Text) << "the rules open on their text";
    const QString before = rules_.Text->toPlainText();
    EXPECT_EQ(text_->cursorPosition(), 0);
    QTest::keyClick(rules_.Text, Qt::Key_Down);
    EXPECT_GT(text_->cursorPosition(), 0);
    QTest::keyClick(rules_.Text, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text_->cursorPosition(), text_->characterCount());
    QTest::keyClick(rules_.Text, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text_->cursorPosition(), 0);
    QTest::keyClicks(rules_.Text, "x");
    EXPECT_EQ(rules_.Text->toPlainText(), before);
}

// Read line by line as a reader's say-all and line keys do: each letter's keys are a line of their
// own (a table's cells were skipped), and nothing asked of the text prints a warning.
TEST_F(RulesText, ReadsLineByLineWithTheKeyTableAsLines) {
    Warnings().clear();
    const QtMessageHandler previous = qInstallMessageHandler(&Record);
    QStringList lines;
    const int count = text_->characterCount();
    for (int offset = 0; offset < count;) {
        int start = 0;
        int end = 0;
        const QString line = text_->textAtOffset(offset, QAccessible::LineBoundary, &start, &end);
        lines << line.trimmed();
        offset = std::max(end, offset + 1);
    }
    for (auto boundary :
         {QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
          QAccessible::ParagraphBoundary, QAccessible::LineBoundary}) {
        for (int offset = 0; offset <= count; ++offset) {
            int start = 0;
            int end = 0;
            text_->textAtOffset(offset, boundary, &start, &end);
            text_->textAfterOffset(offset, boundary, &start, &end);
            text_->textBeforeOffset(offset, boundary, &start, &end);
        }
    }
    // What a reader asks of each character as it reads (its look, its place, the text from it),
    // the end of the text included, where the caret rests after Ctrl+End.
    for (int offset = 0; offset <= count; ++offset) {
        int start = 0;
        int end = 0;
        text_->attributes(offset, &start, &end);
        text_->characterRect(offset);
        text_->text(offset, count);
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join('\n').toStdString();
    for (const char* expected : {"Š: [ ili {", "DŽ: X", "Ž: / ili ?",
                                 "Taster F2 izgovara poene i "
                                 "promašaje igre."}) {
        EXPECT_TRUE(lines.contains(QString::fromUtf8(expected))) << expected << "\n"
                                                                 << lines.join('\n').toStdString();
    }
}

// Over a large game the rules are the window at 1 grown: not only their words but the room around
// them, the spacing of the paragraphs, Zatvori and the scroll bar, which crowded the words at their
// design pixels; back at 1 all are as they were.
TEST_F(RulesText, GrowAsAWholeWithTheGame) {
    struct Look {
        QMargins margins;
        int spacing = 0;
        qreal textMargin = 0;
        qreal paragraphGap = 0;
        QSize zatvori;
        int scrollBar = 0;
    };
    const auto look = [this] {
        QApplication::processEvents();
        // The first paragraph after the heading.
        const QTextBlock paragraph = rules_.Text->document()->begin().next();
        return Look{rules_.layout()->contentsMargins(),
                    rules_.layout()->spacing(),
                    rules_.Text->document()->documentMargin(),
                    paragraph.blockFormat().topMargin(),
                    rules_.Zatvori->size(),
                    rules_.Text->verticalScrollBar()->sizeHint().width()};
    };
    const Look atOne = look();
    ASSERT_GT(atOne.paragraphGap, 0);
    rules_.SetScale(3);
    const Look grown = look();
    EXPECT_NEAR(grown.margins.left(), atOne.margins.left() * 3, 1);
    EXPECT_NEAR(grown.margins.bottom(), atOne.margins.bottom() * 3, 1);
    EXPECT_NEAR(grown.spacing, atOne.spacing * 3, 1);
    EXPECT_NEAR(grown.textMargin, atOne.textMargin * 3, 1);
    EXPECT_NEAR(grown.paragraphGap, atOne.paragraphGap * 3, 1);
    EXPECT_NEAR(grown.zatvori.width(), atOne.zatvori.width() * 3, 2);
    EXPECT_NEAR(grown.zatvori.height(), atOne.zatvori.height() * 3, 2);
    EXPECT_NEAR(grown.scrollBar, atOne.scrollBar * 3, 1);

    rules_.SetScale(1);
    const Look back = look();
    EXPECT_EQ(back.margins, atOne.margins);
    EXPECT_EQ(back.spacing, atOne.spacing);
    EXPECT_EQ(back.textMargin, atOne.textMargin);
    EXPECT_EQ(back.paragraphGap, atOne.paragraphGap);
    EXPECT_EQ(back.zatvori, atOne.zatvori);
    EXPECT_EQ(back.scrollBar, atOne.scrollBar);
}

} // namespace
} // namespace trivel
