// The announcer: a status bar whose notification is what a screen reader speaks on its own.
#include "Announcer.h"

#include "Accessibility.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace trivel {

namespace {

class AnnouncerInterface : public QAccessibleWidget {
public:
    explicit AnnouncerInterface(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<Announcer*>(widget())->Said();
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
    explicit AnnouncementInterface(Announcement* announcement)
        : QAccessibleWidget(announcement, QAccessible::Notification) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<Announcement*>(widget())->Text();
        }
        return QAccessibleWidget::text(t);
    }
};

QAccessibleInterface* AnnouncerFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("trivel::Announcer")) {
        return new AnnouncerInterface(static_cast<Announcer*>(object));
    }
    if (className == QLatin1String("trivel::Announcement")) {
        return new AnnouncementInterface(static_cast<Announcement*>(object));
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

Announcer::Clock& SetClockValue() {
    static Announcer::Clock clock;
    return clock;
}

// The pacing clock, or an empty one when nothing is paced (no reader listens).
Announcer::Clock PaceClock() {
    if (SetClockValue()) {
        return SetClockValue();
    }
    if (!QAccessible::isActive()) {
        return {};
    }
    return [] {
        static QElapsedTimer started = [] {
            QElapsedTimer timer;
            timer.start();
            return timer;
        }();
        return started.elapsed();
    };
}

void SendNameChange(QWidget* widget) {
    // The event carries no text in Qt 6.4, but it makes readers ask for the name again.
    QAccessibleEvent name(widget, QAccessible::NameChanged);
    access::Send(name);
}

} // namespace

Announcement::Announcement(Announcer* announcer) : QWidget(announcer) {
    InstallFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    // Shown with its window, an empty notification would be read out as it opens (a reader then
    // reads the dialog around it): it stays hidden, and only the event says it has shown.
    hide();
}

Announcer::Announcer(QWidget* parent) : QWidget(parent) {
    InstallFactory();
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    for (Announcement*& notification : notifications_) {
        notification = new Announcement(this);
    }
    paceTimer_ = new QTimer(this);
    paceTimer_->setSingleShot(true);
    connect(paceTimer_, &QTimer::timeout, this, &Announcer::SpeakWhenDue);
    // The keys go to whichever widget of the window has the focus, or to the window itself.
    qApp->installEventFilter(this);
}

bool Announcer::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched->isWidgetType() &&
        static_cast<QWidget*>(watched)->window() == window()) {
        KeyPressed();
    }
    return QWidget::eventFilter(watched, event);
}

void Announcer::KeyPressed() {
    const Clock clock = PaceClock();
    if (!clock) {
        return;
    }
    const qint64 now = clock();
    // The text said since the key before, cut by this one before it could be heard (the first
    // letter of a run, or a run's results said together just as the typing went on), is said
    // again with what follows.
    if (!lastSpoken_.isEmpty() && spokenAt_ >= lastKeyAt_ && now < busyUntil_ &&
        now - spokenAt_ < TypingGap) {
        waiting_.prepend(lastSpoken_);
        lastSpoken_.clear();
        if (!paceTimer_->isActive()) {
            paceTimer_->start(static_cast<int>(TypingGap));
        }
    }
    // Within a run of typing the results wait to be said together once it ends.
    if (lastKeyAt_ < 0 || now - lastKeyAt_ >= TypingGap) {
        busyUntil_ = std::min(busyUntil_, std::max(now, renamesUntil_));
    }
    lastKeyAt_ = now;
}

void Announcer::SetClock(Clock clock) {
    SetClockValue() = std::move(clock);
}

qint64 Announcer::SpeakingTime(const QString& text) {
    // About 16 characters a second at a reader's default rate; a blank of the board is said as a
    // word of its own ("underline"). Never more than a few seconds: a long text is better cut
    // short by what follows than what follows held back long after the key.
    const qint64 blanks = text.count(QLatin1Char('_'));
    return std::min<qint64>(5000, 250 + 60 * text.size() + 250 * blanks);
}

void Announcer::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    for (Announcement* notification : notifications_) {
        notification->setGeometry(rect());
    }
}

bool Announcer::WindowIsPlayers() const {
    // A dialog speaks while it shows: under Wayland it is a popup, never active, the window under
    // it keeping the keys. A main window speaks once it is active again, after what a reader says
    // of its return.
    const QWidget* top = window();
    return top->isVisible() &&
           (top->isActiveWindow() || qobject_cast<const QDialog*>(top) != nullptr) &&
           !DialogOver(top);
}

void Announcer::Say(const QString& text) {
    said_ = text;
    waiting_ << text;
    if (!holding_ && WindowIsPlayers()) {
        Speak();
    }
}

void Announcer::SayAtOnce(const QString& text) {
    said_ = text;
    waiting_ << text;
    if (!holding_ && WindowIsPlayers()) {
        Speak(true);
    }
}

void Announcer::SayAfterRenames(const QString& text) {
    if (const Clock clock = PaceClock()) {
        renamesUntil_ = clock() + RenamesTime;
        busyUntil_ = std::max(busyUntil_, renamesUntil_);
    }
    Say(text);
}

void Announcer::SpeakWhenDue() {
    if (!waiting_.isEmpty() && !holding_ && WindowIsPlayers()) {
        Speak();
    }
}

void Announcer::Speak(bool atOnce) {
    if (waiting_.isEmpty()) {
        return;
    }
    const Clock clock = PaceClock();
    const qint64 now = clock ? clock() : 0;
    if (clock && now < busyUntil_ && !atOnce) {
        paceTimer_->start(static_cast<int>(busyUntil_ - now));
        return;
    }
    const QString text = waiting_.join(QStringLiteral(". "));
    waiting_.clear();
    busyUntil_ = now + SpeakingTime(text);
    lastSpoken_ = text;
    spokenAt_ = now;
    paceTimer_->stop();
    Announcement* notification = notifications_[next_];
    next_ = (next_ + 1) % notifications_.size();
    notification->SetText(text);
    SendNameChange(this);
    SendNameChange(notification);
    // Said to have shown, though it never is: nothing is drawn, and readers hear it.
    QAccessibleEvent shown(notification, QAccessible::ObjectShow);
    access::Send(shown);
}

void Announcer::TakeReadingFocus() {
    if (!WindowIsPlayers()) {
        return;
    }
    access::SetReadingFocus(home_ != nullptr ? home_ : this);
    if (waiting_.isEmpty() && !focusHint_.isEmpty()) {
        said_ = focusHint_;
        waiting_ << focusHint_;
    }
    Speak();
}

void Announcer::TakeReadingFocusSoon() {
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
    for (Announcer* announcer : window->findChildren<Announcer*>()) {
        if (announcer->window() == window) {
            announcer->TakeReadingFocusSoon();
            return;
        }
    }
}

} // namespace trivel
