// The main window's spoken phrases.
#include "SpokenPhrases.h"

#include "BoardReading.h"
#include "Script.h"
#include "ScriptText.h"

namespace trivel {

// Shown turns only the template's words into the display script; the numbers are filled in after
// it, so their digits pass unchanged.
QString ScorePhrase(int points, int misses) {
    return Shown(QStringLiteral("Poeni: %1, promašaji: %2 od %3"))
        .arg(points)
        .arg(misses)
        .arg(MaxMisses);
}

QString MissedLettersPhrase(const TCellString& title, const std::array<bool, 31>& triedLetters) {
    return Shown(MissedLettersText(title, triedLetters, DisplayScript()));
}

// The multi-argument arg fills %1, %2 and %3 in one pass, so a key text holding a percent sign is
// not substituted again.
QString NoGamePhrase(const QString& menuKey, const QString& itemKey) {
    return Shown(QStringLiteral("Nema igre u toku. Nova igra: Alt+%1, %2. Poeni: %3"))
        .arg(menuKey, itemKey, QString::fromLatin1(ScoreKeyName));
}

QString MusicPhrase(bool on) {
    return Shown(on ? "Muzika uključena" : "Muzika isključena");
}

QString WindowShapePhrase(bool fullScreen) {
    return Shown(fullScreen ? "Ceo ekran" : "Prozor");
}

// Only Cyrillic is tested: any other Script value is said as "Latinica".
QString ScriptPhrase(Script script) {
    return Shown(script == Script::Cyrillic ? "Ćirilica" : "Latinica");
}

} // namespace trivel
