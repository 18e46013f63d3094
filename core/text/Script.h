// The script the game is shown in, Latin or Cyrillic: the letters of each, the letter bar's order,
// the rule that picks a script from the locale, and the one transliteration of the game's Latin
// texts into Cyrillic. No Qt. The game itself knows no script: letters are indices 1..30 in both.
#pragma once

#include "LetterCell.h"

#include <array>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace trivel {

enum class Script {
    Latin,    // latinica
    Cyrillic, // ćirilica
};

// The settings file's value for a script (ScriptKey).
std::string_view ScriptSettingValue(Script script);
// The script a setting's value names; nothing for a value the game does not know.
std::optional<Script> ScriptOfSettingValue(std::string_view value);

// The script a locale name starts the game in: Cyrillic for Serbian of Serbia and for Serbian
// without a country ("sr_RS.UTF-8", "sr"), unless its modifier asks for Latin ("sr_RS@latin");
// Latin for Serbian of Montenegro ("sr_ME", unless "@cyrillic") and for every other locale, "C"
// and the empty name included.
Script ScriptOfLocale(std::string_view locale);

// The script a LANGUAGE list ("sr@latin:en") names: its first Serbian entry decides as
// ScriptOfLocale does; nothing when no entry is Serbian.
std::optional<Script> ScriptOfLanguageList(std::string_view languages);

// The script the environment starts the game in, as GNU programs pick their messages' language:
// LANGUAGE's first Serbian entry, else the locale of MessagesLocale.
Script ScriptOfEnvironment(const std::function<const char*(const char*)>& getenv);

// The locale of messages as the C library picks it: the first of LC_ALL, LC_MESSAGES and LANG
// that is set and not empty; `getenv` stands for the process's environment.
std::string MessagesLocale(const std::function<const char*(const char*)>& getenv);

// The letter's caption in `script`, UTF-8: "LJ" or "Љ" for letter 17.
std::string LetterCaption(LetterIndex letter, Script script);

// The letter at place `position` (1..30) of the letter bar: the alphabet's order in Latin
// (A B C Č Ć ...), the azbuka's in Cyrillic (А Б В Г Д Ђ ...). Every letter has one place in
// each order.
LetterIndex LetterAtBarPlace(int position, Script script);
int BarPlaceOfLetter(LetterIndex letter, Script script);

// The game's Latin text in `script`: itself in Latin; in Cyrillic, each word written in Serbian
// Latin letters transliterated letter for letter, LJ, NJ and DŽ as one letter each (Lj → Љ,
// NJ → Њ, dž → џ). A word is left as it is written when it is not Serbian: when it holds a letter
// the Serbian alphabet lacks (Q W X Y, ä, é ...) or a digit, or looks like a file, a path or a key
// ("Tabela.dat", "~/.config", "Ctrl+C", "F1", "XDG_CONFIG_HOME"). Everything between words
// (spaces, punctuation, '&' mnemonics, Cyrillic) stays, and so does rich text's markup: a tag
// from '<' to '>' and a character entity ("&gt;"), and a span between the isolate marks U+2068
// and U+2069 (a text of the system's own, marked by its caller). Text that is not UTF-8 is
// returned as it is.
std::string InScript(std::string_view latinUtf8, Script script);

// Whether a stored name is not written in Serbian spelling, and so is shown as written in either
// script: it holds a letter the Serbian alphabet lacks (q w x y, ä, é ...) or a pair of letters
// Serbian spelling never writes (th ph ck sh ch gh oo ee), or "dj", which in a name typed
// without diacritics may be Đ ("Djordje"); a name that is not UTF-8 counts as foreign.
bool IsForeignName(std::string_view latinUtf8);

// A player's name in `script`: a foreign name (IsForeignName) as written, whole ("John Smith",
// "Mr. Smith", "Müller Ana"); any other name as InScript, but a name is no file or key, so each
// run of letters is a word of its own ("Marko2" → "Марко2", "Ana-Marija" → "Ана-Марија").
std::string NameInScript(std::string_view latinUtf8, Script script);

} // namespace trivel
