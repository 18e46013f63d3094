// What assistive tools (screen readers over AT-SPI) are told about the game's own widgets: roles,
// names, states, hidden helpers left out, and text read where a picture shows it.
#pragma once

#include <QAccessible>
#include <QString>
#include <QWidget>
#include <functional>

namespace trivel::access {

// Registers the accessible interfaces of the game's widgets with Qt. The widgets call it when they
// are built, so it is in place before an assistive tool first asks; later calls do nothing.
void InstallInterfaces();

// Leaves a widget out of what assistive tools see: a piece of a picture that is read as a whole
// elsewhere (the gallows pieces, the board's letter pictures). A hidden child of one of our
// containers is left out too, without this mark.
void KeepFromReaders(QWidget* widget);
bool KeptFromReaders(const QWidget* widget);

// The role an assistive tool is told for a picture or container of ours, when it is not the
// default (a picture is a graphic, a container a client area).
void SetRole(QWidget* widget, QAccessible::Role role);

// Marks a label as the place where the player types (the score table's row waiting for a name):
// its interface is then editable, and focused while `typing`. The first call must come before an
// assistive tool sees the label, that is when the label is made.
void SetTypingPlace(QWidget* label, bool typing);
// What has been typed into a typing place so far: its text to readers while the typing goes on
// (the label also shows the cursor; the name then says what to type).
void SetTypedText(QWidget* label, const QString& typed);

// The reading focus: the object a screen reader follows, which is not always the widget that takes
// the keys (the main window takes every key, while the reader follows the game's announcements;
// the score table takes the name while the reader is on its row or on "Zatvori"). The widget
// marked, one per window, is told to readers as focused and focusable, and a focus event is sent.
void SetReadingFocus(QWidget* widget);
// The widget of `window` that holds its reading focus, or nullptr.
QWidget* ReadingFocus(const QWidget* window);
// Drops the mark without moving a reader's focus elsewhere (the window closes).
void ClearReadingFocus(const QWidget* window);
bool HasReadingFocus(const QWidget* widget);

// Sends an event to assistive tools. Every event the game sends itself goes through here, so that
// tests can see them without a tool listening (Qt drops events then).
void Send(QAccessibleEvent& event);
// While set, the hook sees each event Send sends. Returns the previous hook.
using SentHook = std::function<void(QAccessibleEvent* event)>;
SentHook SetSentHook(SentHook hook);

// Tells assistive tools that the widget's text changed from `before` to its current text.
void AnnounceTextChange(QWidget* widget, const QString& before, const QString& after);

} // namespace trivel::access

namespace trivel {

// Text that only assistive tools read, standing over a picture that shows the same thing (the
// board's letters): it draws nothing, lets the mouse through and never takes the focus.
class TReadingText : public QWidget {
    Q_OBJECT
public:
    explicit TReadingText(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    // Sets the text and announces the change to assistive tools.
    void SetText(const QString& text);

private:
    QString text_;
};

} // namespace trivel
