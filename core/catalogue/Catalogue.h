// The one catalogue of the game's texts: every text the game shows, keyed by its Latin, with the
// Cyrillic the build made from it (transliteration plus the hand-written corrections).
#pragma once

#include "Script.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace trivel {

// One text of the catalogue as Texts.txt writes it. A key may hold, besides its words:
//   {n}            a number (a run of digits), written in the Cyrillic as it is;
//   {one|few|many} a noun counted by the number before it: the Latin text may hold any of the
//                  three forms, the Cyrillic takes the one Serbian counting asks for (Plural.h);
//   {*}            any text: a film's letters, a path, a system's message, or a text of the
//                  catalogue itself; shown as TextInScript shows it.
struct CatalogueText {
    std::string_view Latin;
    std::string_view Cyrillic;
};

// Every text of the catalogue, in Texts.txt's order.
const std::vector<CatalogueText>& CatalogueTexts();

// The catalogue's Cyrillic for a Latin text the game shows, its numbers, counted nouns and
// other parts filled in; nothing when no key of the catalogue matches the text.
std::optional<std::string> CatalogueCyrillic(std::string_view latinUtf8);

// A Latin text in `script`: itself in Latin; in Cyrillic the catalogue's, and for a text that is
// no text of the game's (a name, a message of the system, a message composed at run time, a {*}
// part) InScript's letter-for-letter one with the word corrections of CyrillicCorrections.txt
// put in, so that a word the catalogue keeps Latin (MIDI, FIFO, KiB) stays Latin there too.
std::string TextInScript(std::string_view latinUtf8, Script script);

} // namespace trivel
