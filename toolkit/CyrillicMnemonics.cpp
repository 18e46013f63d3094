// Cyrillic letters for the menus' Latin mnemonics: shortcuts on the bar, a key filter on each menu.
#include "CyrillicMnemonics.h"

#include "SerbianLetters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

namespace trivel {

namespace {

// The Latin letter of a typed Serbian Cyrillic letter written with one letter, in upper case.
QChar LatinOf(const QString& text) {
    const QList<uint> chars = text.toUcs4();
    if (chars.size() != 1) {
        return {};
    }
    const std::string latin = SerbianLatinCp1250(static_cast<char32_t>(chars.front()));
    if (latin.size() != 1 || static_cast<unsigned char>(latin[0]) >= 0x80) {
        return {}; // mnemonics are ASCII letters
    }
    return QChar::fromLatin1(latin[0]).toUpper();
}

// The Cyrillic capital whose Latin letter is `latin` (an ASCII capital), or 0.
char32_t CyrillicOf(QChar latin) {
    for (char32_t ch = U'Ѐ'; ch <= U'Я'; ++ch) {
        if (LatinOf(QString::fromUcs4(&ch, 1)) == latin) {
            return ch;
        }
    }
    return 0;
}

// An open menu takes a Cyrillic letter as its Latin letter: the menu's own mnemonic handling then
// chooses the item, closing the menus as it always does.
class LatinLetterFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        const QChar latin = LatinOf(key->text());
        if (latin.isNull()) {
            return false;
        }
        QKeyEvent asLatin(QEvent::KeyPress, latin.unicode(), key->modifiers(),
                          QString(latin.toLower()));
        QCoreApplication::sendEvent(watched, &asLatin);
        return true;
    }
};

} // namespace

void AddCyrillicMnemonics(QMenuBar* bar) {
    auto* filter = new LatinLetterFilter(bar);
    for (QAction* action : bar->actions()) {
        if (QMenu* menu = action->menu()) {
            menu->installEventFilter(filter);
        }
        const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
        if (mnemonic.isEmpty()) {
            continue;
        }
        const char32_t cyrillic = CyrillicOf(QChar(mnemonic[0].key()));
        if (cyrillic == 0) {
            continue;
        }
        auto* shortcut = new QShortcut(
            QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(cyrillic))),
            bar->window());
        QObject::connect(shortcut, &QShortcut::activated, bar, [bar, action] {
            if (action->menu() != nullptr) {
                bar->setActiveAction(action);
            } else {
                action->trigger();
            }
        });
    }
}

} // namespace trivel
