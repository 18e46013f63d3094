// Question boxes on QMessageBox.
#include "QuestionBox.h"

#include "Forms.h"

#include <QMessageBox>
#include <QPushButton>

namespace trivel {

namespace {
QuestionBoxHook& Hook() {
    static QuestionBoxHook hook;
    return hook;
}
} // namespace

// Returns the hook it replaces, so a caller can restore it; an empty hook brings back the real
// dialog.
QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook) {
    QuestionBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool AskQuestion(QWidget* parent, const QString& text, const QuestionTexts& texts) {
    if (Hook()) {
        return Hook()(text);
    }
    // No is both the default and the escape button, so Enter, Esc or closing the box all answer
    // no; only Yes returns true.
    QMessageBox box(QMessageBox::Question, texts.Caption, text, QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(texts.Yes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(texts.No, QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    ExecOverOwner(box, OwnerWindow(parent));
    return box.clickedButton() == yes;
}

} // namespace trivel
