// Modal message boxes of the warning and error kinds, with a seam for tests to answer them.
#pragma once

#include <QString>
#include <functional>

class QWidget;

namespace trivel {

enum class MessageKind { Warning, Error };

// Shows a modal box with the kind's icon and caption and one OK button; returns when it closes.
// The text, the caption and the button are shown in the script of display (the hook gets the text
// as shown).
void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& text);
// The same box at `factor`: at start-up, before the main window shows, no window yet holds the
// factor the game opens at.
void ShowMessageBox(QWidget* parent, MessageKind kind, const QString& text, double factor);

// Shows a modal box with the kind's icon and caption and two buttons, `yes` (the default) and
// `no`; true when `yes` closed it. Esc and the close box answer `no`.
bool AskMessageBox(QWidget* parent, MessageKind kind, const QString& text, const QString& yes,
                   const QString& no);

// While set, AskMessageBox hands the question to the hook, whose answer it returns.
using AskBoxHook = std::function<bool(MessageKind kind, const QString& text)>;
AskBoxHook SetAskBoxHook(AskBoxHook hook);

// While set, ShowMessageBox hands the box to the hook instead of showing it (tests record and
// answer boxes this way). Returns the previous hook.
using MessageBoxHook = std::function<void(MessageKind kind, const QString& text)>;
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

} // namespace trivel
