// The script of display and the texts shown in it.
#include "ScriptText.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace trivel {

namespace {
// One for the program, as the application's locale is: every window shows the same script.
Script& CurrentScript() {
    static Script script = Script::Latin;
    return script;
}
} // namespace

Script DisplayScript() {
    return CurrentScript();
}

void SetDisplayScript(Script script) {
    CurrentScript() = script;
    // A widget passes the event on to its children, dialogs that are children of the main window
    // included; windows without a parent are reached one by one.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->parentWidget() == nullptr) {
            QEvent change(QEvent::LanguageChange);
            QCoreApplication::sendEvent(window, &change);
        }
    }
}

QString Shown(std::string_view latinUtf8) {
    return QString::fromStdString(InScript(latinUtf8, CurrentScript()));
}

QString Shown(const QString& latin) {
    if (CurrentScript() == Script::Latin) {
        return latin;
    }
    return Shown(latin.toStdString());
}

QString ShownName(const QString& latin) {
    if (CurrentScript() == Script::Latin) {
        return latin;
    }
    return QString::fromStdString(NameInScript(latin.toStdString(), CurrentScript()));
}

} // namespace trivel
