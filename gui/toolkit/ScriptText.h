// The script every window shows its texts in, and the one way a window turns its Latin text into
// what it shows. Each window sets its visible texts in one function, called when it is built and
// again on QEvent::LanguageChange, which a change of script sends to every window.
#pragma once

#include "Script.h"

#include <QLocale>
#include <QString>

#include <string_view>

namespace trivel {

// The script of display; Latin until set.
Script DisplayScript();

// The application's locale for a script: Serbian of Serbia, Cyrillic ("sr") or Latin ("sr-Latn").
QLocale LocaleOfScript(Script script);

// Changes the script of display and the application's default locale with it and sends
// QEvent::LanguageChange to every window (and through them to every widget), so that each sets its
// texts again at once. Nothing else changes.
void SetDisplayScript(Script script);

// A text of the game, written in Latin in the code, in the script of display: in Cyrillic the
// catalogue's text (core/catalogue/Texts.txt), and letter for letter what the catalogue does not
// hold (a name, a system's words). A span between the
// isolate marks U+2068 and U+2069 stays as written, and the marks themselves are not shown.
QString Shown(std::string_view latinUtf8);
QString Shown(const char* latinUtf8);
QString Shown(const QString& latin);

// A message in the script of display, the system's own words in it (the texts of errno, "No such
// file or directory") left as the system wrote them.
QString ShownMessage(const QString& latin);

// A player's name (Latin, as the score table stores it) in the script of display.
QString ShownName(const QString& latin);

} // namespace trivel
