// What assistive tools (screen readers over AT-SPI) are told about the game's own widgets: roles,
// names, states, hidden helpers left out, and text read where a picture shows it.
#pragma once

#include <QAccessible>
#include <QAccessibleWidget>
#include <QString>
#include <QWidget>
#include <functional>

namespace trivel::access {

// Registers the accessible interfaces of the game's widgets with Qt. The widgets call it when they
// are built, so it is in place before an assistive tool first asks; later calls do nothing.
void InstallInterfaces();

// The interface of a widget class of ours, made by the widget's own file, where its class is
// known: the game's interfaces give it to every widget whose class is exactly `className` (a
// subclass is asked for by its own name first, then by this one). The widget registers it when
// it is built, which also installs the game's interfaces; later calls for a class do nothing.
using InterfaceMaker = QAccessibleInterface* (*)(QWidget* widget);
void RegisterInterface(const char* className, InterfaceMaker make);
// The same for `Interface`, made from the `Widget` it is asked for.
template <typename Interface, typename Widget> void RegisterInterface() {
    RegisterInterface(Widget::staticMetaObject.className(),
                      [](QWidget* widget) -> QAccessibleInterface* {
                          return new Interface(static_cast<Widget*>(widget));
                      });
}

// The state, focused and focusable when the widget holds its window's reading focus.
QAccessible::State WithReadingFocus(const QWidget* widget, QAccessible::State state);

// The plain text of an interface's name (or of another of its texts), for the objects that are
// read as text.
class NameAsText : public QAccessibleTextInterface {
public:
    explicit NameAsText(const QAccessibleInterface* owner,
                        QAccessible::Text which = QAccessible::Name)
        : owner_(owner), which_(which) {}

    void selection(int, int* startOffset, int* endOffset) const override;
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QString text(int startOffset, int endOffset) const override;
    int characterCount() const override { return int(Text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* startOffset, int* endOffset) const override;

private:
    QString Text() const { return owner_->text(which_); }
    const QAccessibleInterface* owner_;
    QAccessible::Text which_;
};

// A widget of ours that may be read as text (a picture, text over a picture, a typing place):
// its role the one set with SetRole, else `role`; focused while it holds its window's reading
// focus; and, while ReadAsText says so, read as the text `read` of the interface.
class TextWidgetInterface : public QAccessibleWidget {
public:
    TextWidgetInterface(QWidget* widget, QAccessible::Role role,
                        QAccessible::Text read = QAccessible::Name);

    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType t) override;

protected:
    virtual bool ReadAsText() const { return true; }

private:
    NameAsText text_;
};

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
class ReadingText : public QWidget {
    Q_OBJECT
public:
    explicit ReadingText(QWidget* parent = nullptr);

    const QString& Text() const { return text_; }
    // Sets the text and announces the change to assistive tools.
    void SetText(const QString& text);

private:
    QString text_;
};

} // namespace trivel
