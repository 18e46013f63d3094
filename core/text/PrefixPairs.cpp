// The prefixes that meet a root starting with J or Ž, and the words that only look as if they did.
#include "PrefixPairs.h"

#include <algorithm>

namespace trivel {

// Prefixes in front of a root that starts with J or Ž. A loan word with IN-, KON- or VAN- is
// named by its root, since KONJ (a horse) and INJE (hoarfrost) hold NJ; NAD-, POD-, OD- and
// PRED- meet native roots (žaliti, živeti, žanr, želudac, žeti), and only a few words that begin
// the same way hold DŽ.
const std::vector<std::string_view> PrefixPairs = {
    "IN|JEK",   // injekcija, injektor
    "IN|JUNK",  // injunkcija
    "KON|JUG",  // konjugacija
    "KON|JUNK", // konjunktura, konjunkcija, konjunktiva
    "VAN|JEZ",  // vanjezički
    "NAD|Ž",    // nadživeti, nadžnjeti
    "POD|Ž",    // podžanr, podželudačni
    "OD|Ž",     // odžaliti, odživeti, odžuboriti
    "PRED|Ž",   // predžetveni
};
const std::vector<std::string_view> OneLetterWordBeginnings = {
    "NADŽAK", "NADŽAC",          // nadžak, nadžaci: a war hammer
    "ODŽAK",  "ODŽAC",  "ODŽAČ", // odžak, odžaci, odžačar: a chimney and its sweep
};

std::size_t PrefixPairSplit(std::string_view capitals) {
    const bool oneLetter =
        std::any_of(OneLetterWordBeginnings.begin(), OneLetterWordBeginnings.end(),
                    [&](std::string_view word) { return capitals.starts_with(word); });
    if (oneLetter) {
        return 0;
    }
    for (const std::string_view pair : PrefixPairs) {
        const std::size_t bar = pair.find('|');
        const std::string_view prefix = pair.substr(0, bar);
        const std::string_view root = pair.substr(bar + 1);
        if (capitals.starts_with(prefix) && capitals.substr(prefix.size()).starts_with(root)) {
            return bar;
        }
    }
    return 0;
}

} // namespace trivel
