// The read-only text and its interface for screen readers.
#include "ReadOnlyText.h"

#include "Accessibility.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessibleWidget>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace trivel {

namespace {

// The document's positions are the plain text's offsets one for one: the text has no table and
// no list, and a line break or a paragraph's end is one character either way.
class ReadOnlyTextInterface : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ReadOnlyTextInterface(ReadOnlyText* text)
        : QAccessibleWidget(text, QAccessible::EditableText) {}

    void* interface_cast(QAccessible::InterfaceType t) override {
        if (t == QAccessible::TextInterface) {
            return static_cast<QAccessibleTextInterface*>(this);
        }
        return QAccessibleWidget::interface_cast(t);
    }
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) {
            return Plain();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    void selection(int selectionIndex, int* startOffset, int* endOffset) const override {
        const QTextCursor cursor = View()->textCursor();
        *startOffset = *endOffset = 0;
        if (selectionIndex == 0 && cursor.hasSelection()) {
            *startOffset = cursor.selectionStart();
            *endOffset = cursor.selectionEnd();
        }
    }
    int selectionCount() const override { return View()->textCursor().hasSelection() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override {
        setSelection(0, startOffset, endOffset);
    }
    void removeSelection(int) override {
        QTextCursor cursor = View()->textCursor();
        cursor.clearSelection();
        View()->setTextCursor(cursor);
    }
    void setSelection(int, int startOffset, int endOffset) override {
        QTextCursor cursor = View()->textCursor();
        cursor.setPosition(Bound(startOffset));
        cursor.setPosition(Bound(endOffset), QTextCursor::KeepAnchor);
        View()->setTextCursor(cursor);
    }
    int cursorPosition() const override { return View()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = View()->textCursor();
        cursor.setPosition(Bound(position));
        View()->setTextCursor(cursor);
    }
    QString text(int startOffset, int endOffset) const override {
        const int start = Bound(startOffset);
        const int end = endOffset < 0 ? characterCount() : std::max(start, Bound(endOffset));
        return Plain().mid(start, end - start);
    }
    int characterCount() const override { return int(Plain().size()); }
    QRect characterRect(int offset) const override {
        QTextCursor cursor(View()->document());
        cursor.setPosition(Bound(offset));
        QRect place = View()->cursorRect(cursor);
        const QString character = text(offset, offset + 1);
        place.setWidth(std::max(1, View()->fontMetrics().horizontalAdvance(character)));
        return QRect(View()->viewport()->mapToGlobal(place.topLeft()), place.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return View()->cursorForPosition(View()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int startIndex, int) override {
        // Shown by moving the caret there, as the player's own keys would.
        setCursorPosition(startIndex);
        View()->ensureCursorVisible();
    }
    QString attributes(int, int* startOffset, int* endOffset) const override {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }
    // A line as it is laid out on the screen, the way the caret moves.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                         int* endOffset) const override {
        if (characterCount() == 0 ||
            (boundary != QAccessible::LineBoundary && Bound(offset) >= characterCount())) {
            return AtEnd(startOffset, endOffset);
        }
        if (boundary != QAccessible::LineBoundary) {
            return QAccessibleTextInterface::textAtOffset(Bound(offset), boundary, startOffset,
                                                          endOffset);
        }
        const int at = std::min(Bound(offset), characterCount() - 1);
        const QTextBlock block = View()->document()->findBlock(at);
        const QTextLine line = block.layout() != nullptr
                                   ? block.layout()->lineForTextPosition(at - block.position())
                                   : QTextLine();
        if (!line.isValid()) {
            *startOffset = block.position();
            *endOffset = std::min(block.position() + block.length(), characterCount());
        } else {
            *startOffset = block.position() + line.textStart();
            // With the line's end: the break or the paragraph's end that closes it.
            *endOffset =
                std::min(*startOffset + line.textLength() +
                             (line.lineNumber() + 1 == block.layout()->lineCount() ? 1 : 0),
                         characterCount());
        }
        return text(*startOffset, *endOffset);
    }

    // Qt's own search for a word or a sentence never ends when asked at the text's end: nothing
    // lies after it, and nothing is asked past it.
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                            int* endOffset) const override {
        if (Bound(offset) >= characterCount()) {
            return AtEnd(startOffset, endOffset);
        }
        return QAccessibleTextInterface::textAfterOffset(Bound(offset), boundary, startOffset,
                                                         endOffset);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType boundary, int* startOffset,
                             int* endOffset) const override {
        if (characterCount() == 0) {
            return AtEnd(startOffset, endOffset);
        }
        return QAccessibleTextInterface::textBeforeOffset(Bound(offset), boundary, startOffset,
                                                          endOffset);
    }

private:
    QString AtEnd(int* startOffset, int* endOffset) const {
        *startOffset = *endOffset = characterCount();
        return {};
    }
    ReadOnlyText* View() const { return static_cast<ReadOnlyText*>(widget()); }
    QString Plain() const { return View()->document()->toPlainText(); }
    int Bound(int offset) const { return std::clamp(offset, 0, characterCount()); }
};

} // namespace

ReadOnlyText::ReadOnlyText(QWidget* parent) : QTextBrowser(parent) {
    access::RegisterInterface<ReadOnlyTextInterface, ReadOnlyText>();
    setOpenLinks(false);
    // A caret, so that a screen reader's arrow keys read the text line by line and word by word;
    // the text stays read-only.
    setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
}

} // namespace trivel
