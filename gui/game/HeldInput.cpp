// Input held in a queue of its own while a save runs, posted again when it ends.
#include "HeldInput.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>
#include <QWindow>

namespace trivel {

namespace {

bool IsUserInput(QEvent::Type type) {
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

} // namespace

HeldInput::~HeldInput() {
    Release();
}

void HeldInput::Hold() {
    // A second Hold neither installs the filter twice nor drops the input already held.
    if (holding_) {
        return;
    }
    holding_ = true;
    // A window let through during an earlier hold does not carry over.
    through_ = nullptr;
    QCoreApplication::instance()->installEventFilter(this);
}

void HeldInput::LetThrough(QWidget* window) {
    through_ = window;
}

void HeldInput::Release() {
    if (!holding_) {
        return;
    }
    holding_ = false;
    through_ = nullptr;
    if (QCoreApplication* application = QCoreApplication::instance()) {
        application->removeEventFilter(this);
    }
    // The held events are taken out first, so held_ is already empty when they are handed back.
    auto held = std::move(held_);
    held_.clear();
    for (auto& [receiver, event] : held) {
        // QPointer is null once the receiver was destroyed; its event is then dropped and deleted
        // with the vector.
        if (receiver != nullptr) {
            QCoreApplication::postEvent(receiver, event.release());
        }
    }
}

bool HeldInput::eventFilter(QObject* watched, QEvent* event) {
    // Other events, such as painting and timers, pass, so windows still redraw during the wait.
    if (!holding_ || !IsUserInput(event->type())) {
        return false;
    }
    if (through_ != nullptr) {
        // Input can arrive addressed to a widget or to its native window, so both are checked
        // against the window let through.
        if (auto* widget = qobject_cast<QWidget*>(watched);
            widget != nullptr && widget->window() == through_) {
            return false;
        }
        if (auto* window = qobject_cast<QWindow*>(watched);
            window != nullptr && window == through_->windowHandle()) {
            return false;
        }
    }
    // The filter does not own the event and returning true consumes it, so a clone is kept to post
    // again later.
    held_.emplace_back(watched, std::unique_ptr<QEvent>(event->clone()));
    return true;
}

} // namespace trivel
