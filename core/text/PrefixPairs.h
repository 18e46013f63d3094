// Where a prefix meets a root so that Latin N J or D Ž are two letters, not one (IN|JEKCIJA,
// NAD|ŽIVETI): known to the film-list tool and to the transliteration of the game's texts alike.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace trivel {

// The word beginnings where a prefix meets a root that starts with J or Ž, so that Latin N J or
// D Ž there are two letters (IN|JEKCIJA, KON|JUNKTURA, NAD|ŽIVETI, POD|ŽANR, OD|ŽALITI), written
// with the bar where they meet; and the words that begin the same way but hold the one letter
// (ODŽAK, NADŽAK). No Serbian prefix ends in L, so L J has no entry.
extern const std::vector<std::string_view> PrefixPairs;
extern const std::vector<std::string_view> OneLetterWordBeginnings;

// Where, in a word of Latin capitals (UTF-8, "NADŽIVETI"), its prefix ends before a root that
// starts with J or Ž: the count of UTF-8 bytes before the bar (3 for NAD|ŽIVETI), or 0 when the
// word begins with no such prefix or is one of OneLetterWordBeginnings.
std::size_t PrefixPairSplit(std::string_view capitals);

} // namespace trivel
