// The script of display and the texts shown in it.
#include "ScriptText.h"

#include "Catalogue.h"

#include <QApplication>
#include <QEvent>
#include <QLocale>
#include <QWidget>
#include <algorithm>
#include <vector>

#include <cerrno>
#include <cstring>
#include <string>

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

QLocale LocaleOfScript(Script script) {
    return script == Script::Cyrillic
               ? QLocale(QLocale::Serbian, QLocale::CyrillicScript, QLocale::Serbia)
               : QLocale(QLocale::Serbian, QLocale::LatinScript, QLocale::Serbia);
}

void SetDisplayScript(Script script) {
    CurrentScript() = script;
    // Assistive technologies ask the application's locale which language its texts are in: Serbian
    // in the script they are shown in, so that a reader picks its Serbian voice.
    QLocale::setDefault(LocaleOfScript(script));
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
    // The game's own texts come from the catalogue; anything else (a name, a system's words) is
    // transliterated letter for letter.
    QString shown = QString::fromStdString(TextInScript(latinUtf8, CurrentScript()));
    // The marks only tell the transliteration what to pass by; nothing shows them.
    shown.remove(QChar(0x2068));
    shown.remove(QChar(0x2069));
    return shown;
}

QString Shown(const char* latinUtf8) {
    return Shown(std::string_view(latinUtf8));
}

QString Shown(const QString& latin) {
    if (CurrentScript() == Script::Latin) {
        return latin;
    }
    return Shown(latin.toStdString());
}

QString ShownMessage(const QString& latin) {
    if (CurrentScript() == Script::Latin) {
        return latin;
    }
    // The system's words are marked off so that the transliteration passes them by; the marks go
    // again after it. The longest texts first, so that none is found inside another.
    std::string text = latin.toStdString();
    std::vector<std::string> system;
    for (int code = 1; code < 134; ++code) {
        system.emplace_back(std::strerror(code));
    }
    std::sort(system.begin(), system.end(),
              [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    const std::string open = "\u2068";
    const std::string close = "\u2069";
    for (const std::string& words : system) {
        for (std::size_t at = text.find(words); at != std::string::npos;
             at = text.find(words, at + 1)) {
            const std::size_t lastOpen = text.rfind(open, at);
            const std::size_t lastClose = text.rfind(close, at);
            const bool inside = lastOpen != std::string::npos &&
                                (lastClose == std::string::npos || lastClose < lastOpen);
            if (!inside) {
                text.insert(at + words.size(), close);
                text.insert(at, open);
                at += open.size() + words.size();
            }
        }
    }
    return Shown(text);
}

QString ShownName(const QString& latin) {
    if (CurrentScript() == Script::Latin) {
        return latin;
    }
    return QString::fromStdString(NameInScript(latin.toStdString(), CurrentScript()));
}

} // namespace trivel
