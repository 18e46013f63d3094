// The accessible interfaces of the game's widgets: the ones their own files register, text read
// over pictures, typing places, and containers without hidden helpers.
#include "Accessibility.h"

#include <QLabel>
#include <QVariant>

#include <utility>
#include <vector>

namespace trivel::access {

namespace {

// Every mark below is a dynamic property kept on the widget it describes, so it goes with the
// widget. Setting or clearing one sends the widget a DynamicPropertyChange event, which TMojaImage
// uses to relight itself.
const char* const KeptProperty = "trivelKeptFromReaders";
const char* const RoleProperty = "trivelAccessibleRole";
const char* const TypingProperty = "trivelTyping";
const char* const TypedTextProperty = "trivelTypedText";
const char* const ReadingFocusProperty = "trivelReadingFocus";

// SetRole stores the role as an int; a widget never given one keeps the interface's own role.
QAccessible::Role RoleOf(const QWidget* widget, QAccessible::Role fallback) {
    const QVariant role = widget->property(RoleProperty);
    return role.isValid() ? static_cast<QAccessible::Role>(role.toInt()) : fallback;
}

// A label that SetTypingPlace never touched has no property, and an invalid QVariant reads as
// false.
bool Typing(const QWidget* widget) {
    return widget->property(TypingProperty).toBool();
}

// The children an assistive tool is shown: neither windows (the dialogs), nor hidden helpers, nor
// pieces of a picture read as a whole.
QList<QWidget*> ReadChildren(const QWidget* container) {
    // Built again on each call, so childCount, child and indexOfChild agree with the widgets as
    // they are at that moment, in QObject child order.
    QList<QWidget*> read;
    for (QObject* object : container->children()) {
        auto* child = qobject_cast<QWidget*>(object);
        if (child != nullptr && !child->isWindow() && !child->isHidden() &&
            !KeptFromReaders(child)) {
            read.append(child);
        }
    }
    return read;
}

// A container whose children are read without its hidden helpers.
class ContainerInterface : public QAccessibleWidget {
public:
    ContainerInterface(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    QAccessible::Role role() const override { return RoleOf(widget(), QAccessibleWidget::role()); }
    int childCount() const override { return int(ReadChildren(widget()).size()); }
    // An index outside the children read gives nullptr rather than a hidden or kept child.
    QAccessibleInterface* child(int index) const override {
        const QList<QWidget*> read = ReadChildren(widget());
        return index >= 0 && index < read.size()
                   ? QAccessible::queryAccessibleInterface(read[index])
                   : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (child == nullptr) {
            return -1;
        }
        // A hidden child, a kept child or a non-widget is not in the list, so indexOf gives -1 for
        // it.
        return int(ReadChildren(widget()).indexOf(qobject_cast<QWidget*>(child->object())));
    }
    // The first child, in child order, that is a typing place or holds the reading mark wins; only
    // when none does is Qt asked.
    QAccessibleInterface* focusChild() const override {
        // Where the player types is where the focus is, though the window takes the keys.
        for (QWidget* child : ReadChildren(widget())) {
            if (Typing(child) || HasReadingFocus(child)) {
                return QAccessible::queryAccessibleInterface(child);
            }
        }
        return QAccessibleWidget::focusChild();
    }
};

// Text read over a picture.
class ReadingTextInterface : public TextWidgetInterface {
public:
    explicit ReadingTextInterface(ReadingText* reading)
        : TextWidgetInterface(reading, QAccessible::StaticText) {}

    // The name is the text kept by ReadingText, not the widget's accessibleName.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<ReadingText*>(widget())->Text();
        }
        return TextWidgetInterface::text(t);
    }
};

// A label the player types into: editable, focused while the typing goes on, its text what has
// been typed. Its role is the one set for it (a row of a list), else text.
class TypingLabelInterface : public TextWidgetInterface {
public:
    explicit TypingLabelInterface(QLabel* label)
        : TextWidgetInterface(label, QAccessible::StaticText, QAccessible::Value) {}

    QAccessible::Role role() const override {
        return Typing(widget()) ? QAccessible::EditableText : TextWidgetInterface::role();
    }
    // An unnamed label is named by its shown text. Its value is the typed text while typing, else
    // its name: for a table row, "rank. name points".
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty()) {
            return static_cast<QLabel*>(widget())->text();
        }
        if (t == QAccessible::Value) {
            return Typing(widget()) ? widget()->property(TypedTextProperty).toString()
                                    : text(QAccessible::Name);
        }
        return TextWidgetInterface::text(t);
    }
    // A typing label reports itself focused even though the window, not the label, has Qt's focus.
    QAccessible::State state() const override {
        QAccessible::State state = TextWidgetInterface::state();
        if (Typing(widget())) {
            state.editable = true;
            state.focusable = true;
            state.focused = true;
        }
        return state;
    }
};

// The interfaces the widgets' own files made known, by the exact class name Qt asks for.
std::vector<std::pair<QLatin1String, InterfaceMaker>>& Registered() {
    // Built on first use, so it exists even when a registration runs before anything else in this
    // file.
    static std::vector<std::pair<QLatin1String, InterfaceMaker>> registered;
    return registered;
}

// Returning nullptr leaves the object to the other factories and to Qt's own interfaces.
QAccessibleInterface* GameInterfaces(const QString& className, QObject* object) {
    auto* widget = qobject_cast<QWidget*>(object);
    if (widget == nullptr) {
        return nullptr;
    }
    // The exact class name must match, and a registered name is tried before the built-in cases
    // below.
    for (const auto& [name, make] : Registered()) {
        if (className == name) {
            return make(widget);
        }
    }
    if (className == QLatin1String("trivel::ReadingText")) {
        return new ReadingTextInterface(static_cast<ReadingText*>(widget));
    }
    if (className == QLatin1String("trivel::BorderlessForm")) {
        return new ContainerInterface(widget, QAccessible::Dialog);
    }
    // Only labels that SetTypingPlace has marked, with true or false, get the typing interface;
    // other labels stay Qt's.
    if (className == QLatin1String("QLabel") && widget->property(TypingProperty).isValid()) {
        return new TypingLabelInterface(static_cast<QLabel*>(widget));
    }
    // Plain containers, such as a window's client area or a panel: what Qt would give them, less
    // their hidden helpers.
    const bool plain = className == QLatin1String(widget->metaObject()->className());
    // The name asked for must be the widget's own class, so a widget of a derived class asked
    // about as QWidget or QFrame is not taken as a plain container.
    if (plain && (className == QLatin1String("QWidget") || className == QLatin1String("QFrame"))) {
        return new ContainerInterface(widget, QAccessible::Client);
    }
    return nullptr;
}

} // namespace

// The static initializer runs once, so the factory is installed once however many helpers call
// this.
void InstallInterfaces() {
    static const bool installed = [] {
        QAccessible::installFactory(&GameInterfaces);
        return true;
    }();
    (void)installed;
}

// The first maker registered for a name wins, and a repeat is ignored. QLatin1String keeps only
// the pointer, so className must outlive the registry, as a string literal does.
void RegisterInterface(const char* className, InterfaceMaker make) {
    InstallInterfaces();
    const QLatin1String name(className);
    for (const auto& registered : Registered()) {
        if (registered.first == name) {
            return;
        }
    }
    Registered().emplace_back(name, make);
}

QAccessible::State WithReadingFocus(const QWidget* widget, QAccessible::State state) {
    if (HasReadingFocus(widget)) {
        state.focusable = true;
        state.focused = true;
    }
    return state;
}

// There is never a selection: an empty range at offset 0.
void NameAsText::selection(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = 0;
}

// Offsets are clamped to the text, and a negative end means the end. For "Ana" with start 1 and
// end -1 the result is "na"; with start 5 both offsets clamp to 3, giving "".
QString NameAsText::text(int startOffset, int endOffset) const {
    const QString all = Text();
    startOffset = qBound(0, startOffset, int(all.size()));
    endOffset = endOffset < 0 ? int(all.size()) : qBound(startOffset, endOffset, int(all.size()));
    return all.mid(startOffset, endOffset - startOffset);
}

// No attributes; the whole text is one run from 0 to its length.
QString NameAsText::attributes(int, int* startOffset, int* endOffset) const {
    *startOffset = 0;
    *endOffset = characterCount();
    return {};
}

TextWidgetInterface::TextWidgetInterface(QWidget* widget, QAccessible::Role role,
                                         QAccessible::Text read)
    : QAccessibleWidget(widget, role), text_(this, read) {}

QAccessible::Role TextWidgetInterface::role() const {
    return RoleOf(widget(), QAccessibleWidget::role());
}

QAccessible::State TextWidgetInterface::state() const {
    return WithReadingFocus(widget(), QAccessibleWidget::state());
}

// The text interface is offered only when ReadAsText allows it; otherwise Qt's own lookup answers.
void* TextWidgetInterface::interface_cast(QAccessible::InterfaceType t) {
    if (t == QAccessible::TextInterface && ReadAsText()) {
        return static_cast<QAccessibleTextInterface*>(&text_);
    }
    return QAccessibleWidget::interface_cast(t);
}

void KeepFromReaders(QWidget* widget) {
    widget->setProperty(KeptProperty, true);
}

bool KeptFromReaders(const QWidget* widget) {
    return widget->property(KeptProperty).toBool();
}

void SetRole(QWidget* widget, QAccessible::Role role) {
    widget->setProperty(RoleProperty, static_cast<int>(role));
}

// The first call on a label only sets the mark, since the state event needs an earlier value that
// differs. Focus is announced on each call that turns typing on for a visible label, even when it
// was already on.
void SetTypingPlace(QWidget* label, bool typing) {
    InstallInterfaces();
    const QVariant before = label->property(TypingProperty);
    label->setProperty(TypingProperty, typing);
    if (before.isValid() && before.toBool() != typing) {
        QAccessible::State changed;
        changed.editable = true;
        changed.focused = true;
        QAccessibleStateChangeEvent event(label, changed);
        Send(event);
    }
    if (typing && label->isVisible()) {
        QAccessibleEvent focus(label, QAccessible::Focus);
        Send(focus);
    }
}

namespace {
// Empty until SetSentHook sets one, and then Send skips it.
SentHook& Hook() {
    static SentHook hook;
    return hook;
}
} // namespace

// Gives back the hook it replaces, so a caller can put it back afterwards.
SentHook SetSentHook(SentHook hook) {
    SentHook previous = std::move(Hook());
    Hook() = std::move(hook);
    return previous;
}

// The hook sees each event before Qt passes it to assistive tools.
void Send(QAccessibleEvent& event) {
    if (Hook()) {
        Hook()(&event);
    }
    QAccessible::updateAccessibility(&event);
}

// At most one widget per window carries the mark: the previous holder loses it first. A Focus
// event is sent even when the widget already held it.
void SetReadingFocus(QWidget* widget) {
    InstallInterfaces();
    QWidget* window = widget->window();
    if (QWidget* before = ReadingFocus(window); before != nullptr && before != widget) {
        before->setProperty(ReadingFocusProperty, QVariant());
    }
    // On TMojaImage this change arrives as a DynamicPropertyChange event and relights the button.
    widget->setProperty(ReadingFocusProperty, true);
    QAccessibleEvent focus(widget, QAccessible::Focus);
    Send(focus);
}

// The window's own mark is checked first. findChildren searches all descendants, and widgets
// belonging to a child window are skipped.
QWidget* ReadingFocus(const QWidget* window) {
    if (window->property(ReadingFocusProperty).toBool()) {
        return const_cast<QWidget*>(window);
    }
    // Marked on the widget itself, so that nothing points at a widget once it is gone.
    for (QWidget* widget : window->findChildren<QWidget*>()) {
        if (widget->window() == window && widget->property(ReadingFocusProperty).toBool()) {
            return widget;
        }
    }
    return nullptr;
}

void ClearReadingFocus(const QWidget* window) {
    if (QWidget* widget = ReadingFocus(window)) {
        widget->setProperty(ReadingFocusProperty, QVariant());
    }
}

bool HasReadingFocus(const QWidget* widget) {
    return widget->property(ReadingFocusProperty).toBool();
}

void SetTypedText(QWidget* label, const QString& typed) {
    label->setProperty(TypedTextProperty, typed);
}

// Nothing is sent for an unchanged text. Otherwise a name change is sent, then a text update
// replacing the whole old text with the new from offset 0.
void AnnounceTextChange(QWidget* widget, const QString& before, const QString& after) {
    if (before == after) {
        return;
    }
    QAccessibleEvent name(widget, QAccessible::NameChanged);
    Send(name);
    QAccessibleTextUpdateEvent text(widget, 0, before, after);
    Send(text);
}

} // namespace trivel::access

namespace trivel {

// Transparent to the mouse and never focused, it exists only for assistive tools to read over a
// picture.
ReadingText::ReadingText(QWidget* parent) : QWidget(parent) {
    access::InstallInterfaces();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
}

void ReadingText::SetText(const QString& text) {
    // The old text is kept so that AnnounceTextChange can compare it and send nothing for an equal
    // text.
    const QString before = text_;
    text_ = text;
    access::AnnounceTextChange(this, before, text_);
}

} // namespace trivel
