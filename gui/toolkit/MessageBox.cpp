// Message boxes on QMessageBox.
#include "MessageBox.h"

#include "DialogButton.h"
#include "Forms.h"
#include "ScaledMessageBox.h"
#include "ScriptText.h"
#include "TextScale.h"

#include <QMessageBox>
#include <QPushButton>

namespace trivel {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
AskBoxHook& AskHook() {
    static AskBoxHook hook;
    return hook;
}

QString Caption(MessageKind kind) {
    return Shown(kind == MessageKind::Warning ? "Upozorenje" : "Greška");
}
QMessageBox::Icon IconOf(MessageKind kind) {
    return kind == MessageKind::Warning ? QMessageBox::Warning : QMessageBox::Critical;
}
} // namespace

AskBoxHook SetAskBoxHook(AskBoxHook hook) {
    AskBoxHook previous = std::move(AskHook());
    AskHook() = std::move(hook);
    return previous;
}

bool AskMessageBox(QWidget* parent, MessageKind kind, const QString& text, const QString& yes,
                   const QString& no) {
    if (AskHook()) {
        return AskHook()(kind, text);
    }
    // As large as the game it is asked over.
    ScaledMessageBox box(IconOf(kind), Caption(kind), ShownMessage(text), QMessageBox::NoButton,
                         parent, WindowScale(OwnerWindow(parent)));
    auto* yesButton = new DialogButton(Shown(yes));
    auto* noButton = new DialogButton(Shown(no));
    box.addButton(yesButton, QMessageBox::AcceptRole);
    box.addButton(noButton, QMessageBox::RejectRole);
    box.setDefaultButton(yesButton);
    box.setEscapeButton(noButton);
    ReadAsDialog(box);
    ExecOverOwner(box, OwnerWindow(parent));
    return box.clickedButton() == yesButton;
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& latinText) {
    // As large as the game it is asked over.
    ShowMessageBox(parent, kind, latinText, WindowScale(OwnerWindow(parent)));
}

void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& latinText, double factor) {
    // Every message, the system's words about a file included, in the script of display; names of
    // files and folders stay as they are.
    const QString text = ShownMessage(latinText);
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    ScaledMessageBox box(IconOf(kind), Caption(kind), text, QMessageBox::Ok, parent, factor);
    box.button(QMessageBox::Ok)->setText(Shown("OK"));
    box.setDefaultButton(QMessageBox::Ok);
    ReadAsDialog(box);
    // An error reported from deep in the game has no parent: it still belongs to the main window.
    ExecOverOwner(box, OwnerWindow(parent));
}

} // namespace trivel
