// Window helpers: centring, owners and transients, and the borderless modal window.
#include "Forms.h"

#include "Accessibility.h"
#include "Announcer.h"

#include <QApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMessageBox>
#include <QPushButton>
#include <QScreen>
#include <QTimer>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <functional>

namespace trivel {

namespace {
// Under Wayland a window over the game is modal by an event filter rather than by Qt, which would
// drop the keys that arrive at the main window's surface. What the filter does with an event for
// another of the program's windows while `popup` shows: a shortcut is taken, so none fires; a key
// that reached another window's surface goes to the popup's focus, unless `keyDoneHere` says it
// was handled already; a click, a wheel turn or a close waits. Returns false for any other event,
// which goes on as usual.
bool HoldInputForPopup(QWidget& popup, QObject* watched, QEvent* event,
                       const std::function<bool(QEvent*)>& keyDoneHere = {}) {
    switch (event->type()) {
    case QEvent::ShortcutOverride:
        event->accept();
        return true;
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
        if (qobject_cast<QWindow*>(watched) != nullptr && !(keyDoneHere && keyDoneHere(event))) {
            QCoreApplication::sendEvent(
                popup.focusWidget() != nullptr ? popup.focusWidget() : &popup, event);
        }
        return true;
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::Close:
        event->ignore();
        return true;
    default:
        return false;
    }
}
} // namespace

void CenterOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(available.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

bool OnWayland() {
    return QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
}

QWidget* OwnerWindow(QWidget* parent) {
    if (parent != nullptr) {
        return parent->window();
    }
    if (QWidget* active = QApplication::activeWindow()) {
        return active;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->isVisible() && qobject_cast<QMainWindow*>(top) != nullptr) {
            return top;
        }
    }
    return nullptr;
}

void TieToOwner(QWidget* dialog, QWidget* owner) {
    if (owner == nullptr || owner == dialog || !dialog->isWindow()) {
        return;
    }
    // A dialog made with a parent is tied already; one made without gets its window now.
    if (dialog->windowHandle() == nullptr) {
        dialog->winId();
    }
    QWindow* ownerWindow = owner->window()->windowHandle();
    if (dialog->windowHandle() != nullptr && ownerWindow != nullptr &&
        dialog->windowHandle()->transientParent() == nullptr) {
        dialog->windowHandle()->setTransientParent(ownerWindow);
    }
}

namespace {
// Under Wayland the dialog is a popup of the main window that never takes the keyboard: the main
// window's surface keeps it all along, and the dialog takes its keys from there. A window of its
// own would take the keyboard, and when it closed the compositor would give it back only once its
// closing animation was over; Weston drops every key typed until then (0.3 to 1 s), so a quick
// player lost the first letters of the next title. (A popup with a grab of its own would be
// dismissed by a click on another program, leaving the table waiting for a name it cannot show.)
Qt::WindowFlags BorderlessFlags(BorderlessForm::OnWaylandAs onWayland) {
    const bool popup = OnWayland() && onWayland == BorderlessForm::OnWaylandAs::Popup;
    return (popup ? Qt::ToolTip : Qt::Dialog) | Qt::FramelessWindowHint;
}

// The widget of a window, a widget's own, or nullptr.
QWidget* WidgetOf(QObject* object) {
    if (auto* widget = qobject_cast<QWidget*>(object)) {
        return widget;
    }
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top->windowHandle() == object) {
            return top;
        }
    }
    return nullptr;
}

bool IsKey(const QEvent* event) {
    return event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
}
} // namespace

BorderlessForm::BorderlessForm(QSize clientSize, QWidget* parent, OnWaylandAs onWayland)
    : QDialog(parent, BorderlessFlags(onWayland)), designSize_(clientSize) {
    access::InstallInterfaces();
    setFixedSize(clientSize);
    setModal(true);
}

void BorderlessForm::SetScale(double factor) {
    factor = std::max(1.0, factor);
    if (factor == scale_) {
        return;
    }
    scale_ = factor;
    const double ratio =
        parentWidget() != nullptr ? parentWidget()->devicePixelRatioF() : devicePixelRatioF();
    setFixedSize(QSize(static_cast<int>(std::lround(designSize_.width() * factor)),
                       static_cast<int>(std::lround(designSize_.height() * factor))));
    ApplyScale(factor, factor * ratio);
}

void BorderlessForm::ApplyScale(double, double) {}

bool BorderlessForm::event(QEvent* event) {
    // A key that still reaches the dialog once it has closed belongs to the window below it.
    if (IsKey(event) && !isVisible() && parentWidget() != nullptr) {
        if (QWidget* owner = parentWidget()->window(); owner != this) {
            QWidget* target = owner->focusWidget() != nullptr ? owner->focusWidget() : owner;
            QCoreApplication::sendEvent(target, event);
            return true;
        }
    }
    return QDialog::event(event);
}

bool BorderlessForm::eventFilter(QObject* watched, QEvent* event) {
    // Under Wayland the dialog is modal by this filter rather than by Qt, which would drop the keys
    // that arrive at the main window's surface: they are the dialog's, and the rest of the input
    // of the other windows (clicks, shortcuts, a close) waits until the dialog closes.
    if (!isVisible()) {
        return QDialog::eventFilter(watched, event);
    }
    if (Ours(watched)) {
        return QDialog::eventFilter(watched, event);
    }
    return HoldInputForPopup(*this, watched, event) || QDialog::eventFilter(watched, event);
}

bool BorderlessForm::Ours(QObject* watched) const {
    // A window of ours, or a box shown over it (a message while the table shows).
    for (QWidget* widget = WidgetOf(watched); widget != nullptr; widget = widget->parentWidget()) {
        if (widget == this) {
            return true;
        }
    }
    return false;
}

void BorderlessForm::setVisible(bool visible) {
    if (visible && OnWayland()) {
        // exec() asks for Qt's modality; the filter above gives it instead (see BorderlessFlags).
        setAttribute(Qt::WA_ShowModal, false);
        setWindowModality(Qt::NonModal);
    }
    QDialog::setVisible(visible);
}

void BorderlessForm::showEvent(QShowEvent* event) {
    if (OnWayland()) {
        qApp->installEventFilter(this);
    }
    QWidget* owner = OwnerWindow(parentWidget());
    TieToOwner(this, owner);
    if (OnWayland() && owner != nullptr) {
        // A popup is placed relative to its parent, which is all a Wayland client may ask for. The
        // parent's own place is the compositor's secret: mapToGlobal knows it as the origin.
        move(owner->mapToGlobal(owner->rect().center()) - QPoint(width() / 2, height() / 2));
    } else if (owner != nullptr && owner != this && owner->isVisible()) {
        // Over the game, wherever the player has put its window and however large it is.
        move(owner->frameGeometry().center() - QPoint(width() / 2, height() / 2));
    } else {
        CenterOnScreen(this);
    }
    QDialog::showEvent(event);
    if (windowType() == Qt::ToolTip) {
        // A popup is never activated, so no reader hears of it unless it is given the reader's
        // focus: the dialog itself, or the place in it a reader is told has the focus.
        QTimer::singleShot(0, this, [this] {
            if (!isVisible()) {
                return;
            }
            QWidget* target = this;
            if (QAccessibleInterface* focus =
                    QAccessible::queryAccessibleInterface(this)->focusChild()) {
                if (auto* widget = qobject_cast<QWidget*>(focus->object())) {
                    target = widget;
                }
            }
            access::SetReadingFocus(target);
        });
    }
}

void BorderlessForm::hideEvent(QHideEvent* event) {
    qApp->removeEventFilter(this);
    access::ClearReadingFocus(this);
    QDialog::hideEvent(event);
    // The keys go back to the game at once, not when the window system gets round to it, and
    // so does the reader.
    if (parentWidget() != nullptr && parentWidget()->window()->isVisible()) {
        parentWidget()->window()->activateWindow();
        ReturnReadingFocus(parentWidget()->window());
    }
}

namespace {
// Under Wayland, while a box shows over its owner: the input of the other windows waits, and the
// keys that reach the owner's surface go to the box.
class BoxOverOwner : public QObject {
public:
    explicit BoxOverOwner(QDialog& box) : box_(box) { qApp->installEventFilter(this); }
    ~BoxOverOwner() override { qApp->removeEventFilter(this); }
    BoxOverOwner(const BoxOverOwner&) = delete;
    BoxOverOwner& operator=(const BoxOverOwner&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        auto* widget = qobject_cast<QWidget*>(watched);
        const bool ours =
            widget != nullptr ? widget->window() == &box_ : watched == box_.windowHandle();
        if (ours || !box_.isVisible()) {
            return false;
        }
        QWidget* focusBefore = box_.focusWidget();
        const bool held = HoldInputForPopup(box_, watched, event,
                                            [this](QEvent* key) { return PressesFocused(key); });
        // The box is never the active window, so Qt tells readers nothing of Tab: the reader is
        // told where the box's focus went.
        if (held && box_.isVisible() && box_.focusWidget() != nullptr &&
            box_.focusWidget() != focusBefore) {
            access::SetReadingFocus(box_.focusWidget());
        }
        return held;
    }

private:
    // Enter presses the focused button at once: a dialog's own Enter shows the press for 100 ms
    // first, and the letters typed meanwhile would go to the box instead of the game.
    bool PressesFocused(QEvent* event) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (event->type() != QEvent::KeyPress ||
            (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)) {
            return false;
        }
        return PressFocusedButton(box_);
    }

    QDialog& box_;
};
} // namespace

bool PressFocusedButton(QDialog& box) {
    auto* focused = qobject_cast<QAbstractButton*>(box.focusWidget());
    if (focused == nullptr || focused->window() != &box || !focused->isEnabled()) {
        auto* messageBox = qobject_cast<QMessageBox*>(&box);
        focused = messageBox != nullptr ? messageBox->defaultButton() : nullptr;
    }
    if (focused == nullptr) {
        return false;
    }
    focused->click();
    return true;
}

int ExecOverOwner(QDialog& box, QWidget* owner) {
    QWidget* ownerWindow = owner != nullptr ? owner->window() : nullptr;
    if (!OnWayland() || ownerWindow == nullptr || !ownerWindow->isVisible()) {
        TieToOwner(&box, ownerWindow);
        return box.exec();
    }
    // Qt's own modality would drop the keys arriving at the owner: the filter gives it instead,
    // and a local loop waits for the answer as exec() would.
    box.setParent(ownerWindow, Qt::ToolTip | Qt::FramelessWindowHint);
    box.setModal(false);
    box.adjustSize();
    box.move(ownerWindow->mapToGlobal(ownerWindow->rect().center()) -
             QPoint(box.width() / 2, box.height() / 2));
    BoxOverOwner over(box);
    QEventLoop loop;
    QObject::connect(&box, &QDialog::finished, &loop, &QEventLoop::quit);
    box.show();
    // A popup is never activated: a reader hears of it only when given the focus, on the button
    // that has it (the default one at first), in the box a reader names with its text.
    QTimer::singleShot(0, &box, [&box] {
        if (box.isVisible()) {
            QWidget* focus = box.focusWidget();
            if (auto* messageBox = qobject_cast<QMessageBox*>(&box);
                messageBox != nullptr && messageBox->defaultButton() != nullptr &&
                qobject_cast<QAbstractButton*>(focus) == nullptr) {
                focus = messageBox->defaultButton();
                focus->setFocus(Qt::OtherFocusReason);
            }
            access::SetReadingFocus(focus != nullptr ? focus : &box);
        }
    });
    loop.exec(QEventLoop::DialogExec);
    box.hide();
    access::ClearReadingFocus(&box);
    ownerWindow->activateWindow();
    ReturnReadingFocus(ownerWindow);
    return box.result();
}

} // namespace trivel
