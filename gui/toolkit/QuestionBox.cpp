// Question boxes on QMessageBox.
#include "QuestionBox.h"

#include "DialogButton.h"
#include "Forms.h"
#include "ScaledMessageBox.h"
#include "ScriptText.h"
#include "TextScale.h"

#include <QMessageBox>
#include <QPushButton>

namespace trivel {

namespace {
QuestionBoxHook& Hook() {
    static QuestionBoxHook hook;
    return hook;
}
} // namespace

QuestionBoxHook SetQuestionBoxHook(QuestionBoxHook hook) {
    QuestionBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

bool AskQuestion(QWidget* parent, const QString& text, const QuestionTexts& texts) {
    // In the script of display, whoever asks: Cyrillic given already stays as it is.
    const QString shown = Shown(text);
    if (Hook()) {
        return Hook()(shown);
    }
    // As large as the game it is asked over.
    ScaledMessageBox box(QMessageBox::Question, Shown(texts.Caption), shown, QMessageBox::NoButton,
                         parent, WindowScale(OwnerWindow(parent)));
    auto* yes = new DialogButton(Shown(texts.Yes));
    auto* no = new DialogButton(Shown(texts.No));
    box.addButton(yes, QMessageBox::YesRole);
    box.addButton(no, QMessageBox::NoRole);
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    ReadAsDialog(box);
    ExecOverOwner(box, OwnerWindow(parent));
    return box.clickedButton() == yes;
}

} // namespace trivel
