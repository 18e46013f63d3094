// The message boxes' buttons and the boxes themselves as readers see them.
#include "DialogButton.h"

#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QMessageBox>

namespace trivel {

namespace {

// A push button whose focus is its box's own: Qt tells a button focused only in the active
// window, and a popup never is one.
class DialogButtonInterface : public QAccessibleWidget {
public:
    explicit DialogButtonInterface(DialogButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    QString text(QAccessible::Text t) const override {
        const QString shown = Button()->text();
        switch (t) {
        case QAccessible::Name:
            if (!widget()->accessibleName().isEmpty()) {
                return widget()->accessibleName();
            }
            return QString(shown)
                .replace(QStringLiteral("&&"), QStringLiteral("\x01"))
                .remove(QLatin1Char('&'))
                .replace(QLatin1Char('\x01'), QLatin1Char('&'));
        case QAccessible::Accelerator:
            return QKeySequence::mnemonic(shown).toString(QKeySequence::NativeText);
        default:
            return QAccessibleWidget::text(t);
        }
    }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.focusable = true;
        state.defaultButton = Button()->isDefault();
        if (QWidget* window = widget()->window();
            window->focusWidget() == widget() && window->isVisible()) {
            state.focused = true;
        }
        return access::WithReadingFocus(widget(), state);
    }
    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override {
        if (name == pressAction() && widget()->isEnabled()) {
            Button()->click();
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    DialogButton* Button() const { return static_cast<DialogButton*>(widget()); }
};

// A dialog, named by its caption, whose text is its description: a reader says it with the
// button it comes to.
class MessageBoxInterface : public QAccessibleWidget {
public:
    explicit MessageBoxInterface(QMessageBox* box) : QAccessibleWidget(box, QAccessible::Dialog) {}
};

} // namespace

DialogButton::DialogButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    access::RegisterInterface<DialogButtonInterface, DialogButton>();
}

void ReadAsDialog(QMessageBox& box) {
    access::RegisterInterface<MessageBoxInterface, QMessageBox>();
    // Under X11 the box is an active window whose text a reader reads on its own: told as the
    // description too, it would be heard twice. Elsewhere (a popup under Wayland) it is heard only
    // as the description.
    if (!QGuiApplication::platformName().startsWith(QLatin1String("xcb"))) {
        box.setAccessibleDescription(box.text());
    }
}

} // namespace trivel
