// Message boxes on QMessageBox.
#include "MessageBox.h"

#include "Forms.h"
#include "ScriptText.h"

#include <QMessageBox>
#include <QPushButton>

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

void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& latinText) {
    // Every message, the system's words about a file included, in the script of display; names of
    // files and folders stay as they are.
    const QString text = ShownMessage(latinText);
    if (Hook()) {
        Hook()(kind, text);
        return;
    }
    const bool warning = kind == MessageKind::Warning;
    QMessageBox box(warning ? QMessageBox::Warning : QMessageBox::Critical,
                    Shown(warning ? QStringLiteral("Upozorenje") : QStringLiteral("Greška")), text,
                    QMessageBox::Ok, parent);
    box.button(QMessageBox::Ok)->setText(Shown(QStringLiteral("OK")));
    // An error reported from deep in the game has no parent: it still belongs to the main window.
    TieToOwner(&box, OwnerWindow(parent));
    box.exec();
}

} // namespace trivel
