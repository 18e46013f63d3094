// The other script's letters for the menus' mnemonics: shortcuts on the bar that follow the
// items' texts, a key filter on each menu.
#include "CyrillicMnemonics.h"

#include "CodePage1250.h"
#include "Script.h"
#include "SerbianLetters.h"

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>

#include <map>

namespace trivel {

namespace {

// The letter of the other script that stands for `letter` (one character, upper case): Н for N,
// N for Н, Ћ for Ć. Null for a letter the other script writes with two (Љ is LJ) or not at all.
QChar OtherScriptLetter(QChar letter) {
    const char32_t ch = letter.toUpper().unicode();
    if (const std::string latin = SerbianLatinCp1250(ch); !latin.empty()) {
        const std::string utf8 = Cp1250ToUtf8(latin);
        const QString text = QString::fromStdString(utf8).toUpper();
        return text.size() == 1 ? text.front() : QChar();
    }
    const QString cyrillic =
        QString::fromStdString(InScript(EncodeUtf8(ch), Script::Cyrillic)).toUpper();
    return cyrillic.size() == 1 && cyrillic.front() != QChar(ch) ? cyrillic.front() : QChar();
}

// The mnemonic letter of a menu's text, upper case, or null.
QChar MnemonicOf(const QString& text) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(text);
    if (mnemonic.isEmpty()) {
        return {};
    }
    return QChar(static_cast<char16_t>(mnemonic[0].key() & 0xFFFF)).toUpper();
}

// An open menu takes the other script's letter of one of its items as that item's own letter: the
// menu's mnemonic handling then chooses the item, closing the menus as it always does.
class OtherScriptFilter : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* menu = qobject_cast<QMenu*>(watched);
        if (menu == nullptr || event->type() != QEvent::KeyPress) {
            return false;
        }
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->text().size() != 1) {
            return false;
        }
        const QChar typed = key->text().front().toUpper();
        const QChar other = OtherScriptLetter(typed);
        if (other.isNull()) {
            return false;
        }
        bool ownLetter = false;
        bool otherLetter = false;
        for (QAction* action : menu->actions()) {
            const QChar mnemonic = MnemonicOf(action->text());
            ownLetter = ownLetter || mnemonic == typed;
            otherLetter = otherLetter || mnemonic == other;
        }
        if (ownLetter || !otherLetter) {
            return false;
        }
        QKeyEvent asOther(QEvent::KeyPress, other.unicode(), key->modifiers(),
                          QString(other.toLower()));
        QCoreApplication::sendEvent(watched, &asOther);
        return true;
    }
};

// One shortcut for each item of the bar, on the other script's letter of its mnemonic, moved as
// the item's text changes.
class OtherScriptShortcuts : public QObject {
public:
    explicit OtherScriptShortcuts(QMenuBar* bar) : QObject(bar), bar_(bar) {
        for (QAction* action : bar->actions()) {
            connect(action, &QAction::changed, this, [this, action] { Follow(action); });
            Follow(action);
        }
    }

private:
    void Follow(QAction* action) {
        const QChar other = OtherScriptLetter(MnemonicOf(action->text()));
        QShortcut*& shortcut = shortcuts_[action];
        if (other.isNull()) {
            if (shortcut != nullptr) {
                shortcut->setKey(QKeySequence());
            }
            return;
        }
        const QKeySequence keys(
            QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(other.unicode())));
        if (shortcut == nullptr) {
            shortcut = new QShortcut(keys, bar_->window());
            connect(shortcut, &QShortcut::activated, bar_, [bar = bar_, action] {
                if (QMenu* menu = action->menu()) {
                    bar->setActiveAction(action);
                    // As the menu's own letter does: its first item is chosen, so that Enter
                    // and a reader have something to act on.
                    for (QAction* item : menu->actions()) {
                        if (!item->isSeparator() && item->isVisible() && item->isEnabled()) {
                            menu->setActiveAction(item);
                            break;
                        }
                    }
                } else {
                    action->trigger();
                }
            });
        } else if (shortcut->key() != keys) {
            shortcut->setKey(keys);
        }
    }

    QMenuBar* bar_;
    std::map<QAction*, QShortcut*> shortcuts_;
};

} // namespace

void AddCyrillicMnemonics(QMenuBar* bar) {
    auto* filter = new OtherScriptFilter(bar);
    for (QMenu* menu : bar->findChildren<QMenu*>()) {
        menu->installEventFilter(filter);
    }
    new OtherScriptShortcuts(bar);
}

} // namespace trivel
