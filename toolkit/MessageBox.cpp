// Message boxes on QMessageBox.
#include "MessageBox.h"

#include "Forms.h"

#include <QMessageBox>

namespace trivel {

namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
} // namespace

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
    MessageBoxHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& text) {
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    const bool warning = kind == MessageKind::Warning;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Critical,
                    warning ? QStringLiteral("Upozorenje") : QStringLiteral("Greška"), text,
                    QMessageBox::Ok, parent);
    box.setDefaultButton(QMessageBox::Ok);
    // An error reported from deep in the game has no parent: it still belongs to the main window.
    ExecOverOwner(box, OwnerWindow(parent));
}

} // namespace trivel
