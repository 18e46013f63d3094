// Window helpers: centring, owners and transients, and the borderless modal window.
#include "Forms.h"

#include "Accessibility.h"

#include <QApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QScreen>
#include <QWindow>

namespace trivel {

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
// Under Wayland the dialog is a popup of the main window: the main window's surface keeps the
// keyboard all along. A dialog of its own takes the keyboard, and when it closes the compositor
// gives the keyboard back only once its closing animation is over; Weston drops every key typed
// until then (0.3 to 1 s), so a quick player lost the first letters of the next title.
Qt::WindowFlags BorderlessFlags() {
    return (OnWayland() ? Qt::Popup : Qt::Dialog) | Qt::FramelessWindowHint;
}
} // namespace

TBorderlessForm::TBorderlessForm(QSize clientSize, QWidget* parent)
    : QDialog(parent, BorderlessFlags()) {
    access::InstallInterfaces();
    setFixedSize(clientSize);
    setModal(true);
}

bool TBorderlessForm::event(QEvent* event) {
    // A key that still reaches the dialog once it has closed belongs to the window below it.
    if ((event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease) &&
        !isVisible() && parentWidget() != nullptr) {
        if (QWidget* owner = parentWidget()->window(); owner != this) {
            QWidget* target = owner->focusWidget() != nullptr ? owner->focusWidget() : owner;
            QCoreApplication::sendEvent(target, event);
            return true;
        }
    }
    return QDialog::event(event);
}

void TBorderlessForm::showEvent(QShowEvent* event) {
    QWidget* owner = OwnerWindow(parentWidget());
    TieToOwner(this, owner);
    if (OnWayland() && owner != nullptr) {
        // A popup is placed relative to its parent, which is all a Wayland client may ask for. The
        // parent's own place is the compositor's secret: mapToGlobal knows it as the origin.
        move(owner->mapToGlobal(owner->rect().center()) - QPoint(width() / 2, height() / 2));
    } else {
        CenterOnScreen(this);
    }
    QDialog::showEvent(event);
}

void TBorderlessForm::hideEvent(QHideEvent* event) {
    QDialog::hideEvent(event);
    // The keys go back to the game at once, not when the window system gets round to it.
    if (parentWidget() != nullptr && parentWidget()->window()->isVisible()) {
        parentWidget()->window()->activateWindow();
    }
}

} // namespace trivel
