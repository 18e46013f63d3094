// The main window's spoken phrases.
#include "SpokenPhrases.h"

#include "CellString.h"
#include "LetterCell.h"
#include "Script.h"
#include "ScriptText.h"

#include <QStringList>

namespace trivel {

QString ScorePhrase(int points, int misses) {
    return Shown(QStringLiteral("Poeni: %1, promašaji: %2 od %3"))
        .arg(points)
        .arg(misses)
        .arg(MaxMisses);
}

QString MissedLettersPhrase(const TCellString& title, const std::array<bool, 31>& triedLetters) {
    std::array<bool, 31> missed{};
    const int length = SLength(title);
    for (int c = 1; c <= length; ++c) {
        const LetterIndex letter = SOrd(title.Cell(c));
        if (letter != 0 && !triedLetters[letter]) {
            missed[letter] = true;
        }
    }
    const Script script = DisplayScript();
    QStringList letters;
    for (int place = 1; place <= LetterCount; ++place) {
        const LetterIndex letter = LetterAtBarPlace(place, script);
        if (missed[letter]) {
            letters << QString::fromStdString(LetterCaption(letter, script));
        }
    }
    if (letters.isEmpty()) {
        return {};
    }
    return Shown("Nepronađena slova: ") + letters.join(QStringLiteral(", "));
}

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

QString ScriptPhrase(Script script) {
    return Shown(script == Script::Cyrillic ? "Ćirilica" : "Latinica");
}

} // namespace trivel
