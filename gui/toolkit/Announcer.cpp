// The announcer: a status bar whose notification is what a screen reader speaks on its own.
#include "Announcer.h"

#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QTimer>

namespace trivel {

namespace {

class AnnouncerInterface : public QAccessibleWidget {
public:
    explicit AnnouncerInterface(TAnnouncer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<TAnnouncer*>(widget())->Said();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        return access::WithReadingFocus(widget(), QAccessibleWidget::state());
    }
    // The notifications are never shown: a reader hears of each only by the event that says it
    // has shown, and finds nothing to read in the tree.
    int childCount() const override { return 0; }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
};

class AnnouncementInterface : public QAccessibleWidget {
public:
    explicit AnnouncementInterface(TAnnouncement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<TAnnouncement*>(widget())->Text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("trivel::TAnnouncer")) {
        return new AnnouncerInterface(static_cast<TAnnouncer*>(object));
    }
    if (className == QLatin1String("trivel::TAnnouncement")) {
        return new AnnouncementInterface(static_cast<TAnnouncement*>(object));
    }
    return nullptr;
}

void InstallFactory() {
    static const bool installed = [] {
        QAccessible::installFactory(&AnnouncerFactory);
        return true;
    }();
    (void)installed;
}

// A dialog of ours, a message box or any modal window showing over `window`.
bool DialogOver(const QWidget* window) {
    for (QWidget* top : QApplication::topLevelWidgets()) {
        if (top != window && top->isVisible() &&
            (top->isModal() || qobject_cast<QDialog*>(top) != nullptr)) {
            return true;
        }
    }
    return false;
}

void SendNameChange(QWidget* widget) {
    // The event carries no text in Qt 6.4, but it makes readers ask for the name again.
    QAccessibleEvent name(widget, QAccessible::NameChanged);
    access::Send(name);
}

} // namespace

TAnnouncement::TAnnouncement(TAnnouncer* announcer) : QWidget(announcer) {
    InstallFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Shown with its window, an empty notification would be read out as it opens (a reader then
    // reads the dialog around it): it stays hidden, and only the event says it has shown.
    hide();
}

TAnnouncer::TAnnouncer(QWidget* parent) : QWidget(parent) {
    InstallFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (TAnnouncement*& notification : notifications_) {
        notification = new TAnnouncement(this);
    }
}

void TAnnouncer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (TAnnouncement* notification : notifications_) {
        notification->setGeometry(rect());
    }
}

bool TAnnouncer::WindowIsPlayers() const {
    // A dialog speaks while it shows: under Wayland it is a popup, never active, the window under
    // it keeping the keys. A main window speaks once it is active again, after what a reader says
    // of its return.
    const QWidget* top = window();
    return top->isVisible() &&
           (top->isActiveWindow() || qobject_cast<const QDialog*>(top) != nullptr) &&
           !DialogOver(top);
}

void TAnnouncer::Say(const QString& text) {
    said_ = text;
    waiting_ = true;
    if (!holding_ && WindowIsPlayers()) {
        Speak();
    }
}

void TAnnouncer::Speak() {
    waiting_ = false;
    TAnnouncement* notification = notifications_[next_];
    next_ = (next_ + 1) % notifications_.size();
    notification->SetText(said_);
    SendNameChange(this);
    SendNameChange(notification);
    // Said to have shown, though it never is: nothing is drawn, and readers hear it.
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    access::Send(shown);
}

void TAnnouncer::TakeReadingFocus() {
    if (!WindowIsPlayers()) {
        return;
    }
    access::SetReadingFocus(home_ != nullptr ? home_ : this);
    if (waiting_) {
        Speak();
    }
}

void TAnnouncer::TakeReadingFocusSoon() {
    holding_ = true;
    QTimer::singleShot(0, this, [this] {
        holding_ = false;
        TakeReadingFocus();
    });
}

void ReturnReadingFocus(QWidget* window) {
    if (window == nullptr) {
        return;
    }
    // The window's own, not one of a dialog it owns.
    for (TAnnouncer* announcer : window->findChildren<TAnnouncer*>()) {
        if (announcer->window() == window) {
            announcer->TakeReadingFocusSoon();
            return;
        }
    }
}

} // namespace trivel
