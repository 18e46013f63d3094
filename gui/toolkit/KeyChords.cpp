// Telling a command chord from AltGr by what Qt delivers with the key.
#include "KeyChords.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace trivel {

namespace {

// X11 and Wayland go through XKB, where AltGr is a level of its own (ISO_Level3_Shift): Qt
// delivers its keys without Ctrl and Alt, or with the group switch.
bool AltGrIsALevel() {
    const QString platform = QGuiApplication::platformName();
    return platform.startsWith(QStringLiteral("xcb")) ||
           platform.startsWith(QStringLiteral("wayland"));
}

// The key types what it types by itself: Qt's key code of a character key is that character in
// upper case, and the text is the same character.
bool TypesItsOwnCharacter(const QKeyEvent& event) {
    const QList<uint> text = event.text().toUcs4();
    if (text.size() != 1 || event.key() == Qt::Key_unknown) {
        return false;
    }
    return static_cast<uint>(event.key()) == QChar::toUpper(static_cast<char32_t>(text.front()));
}

} // namespace

bool IsCommandChord(const QKeyEvent& event) {
    const Qt::KeyboardModifiers modifiers = event.modifiers();
    const Qt::KeyboardModifiers held =
        modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (held == 0) {
        return false;
    }
    // A group switch is AltGr (or a layout's own switch): the text is a letter of that level.
    if ((modifiers & Qt::GroupSwitchModifier) != 0) {
        return false;
    }
    if (held != (Qt::ControlModifier | Qt::AltModifier)) {
        return true;
    }
    // Ctrl+Alt. Under XKB the player's fingers are on Ctrl and Alt, since AltGr never arrives
    // this way: the key types its own character (Ctrl+Alt+; gives ";") or a control character.
    // With Ctrl held Qt may even give the key code of a Latin layout for a Cyrillic key, so the
    // key code cannot decide here. Elsewhere (a remote desktop, a system that sends AltGr as
    // Ctrl+Alt) the text of an AltGr key is its third-level character, which is not the key's
    // own: a chord is then a key whose text is the character of its key code.
    return AltGrIsALevel() || TypesItsOwnCharacter(event);
}

} // namespace trivel
