// The score corner and the window that holds it for screen readers.
#include "ScoreCorner.h"

#include "Accessibility.h"

#include <QMenuBar>

namespace trivel {

namespace {

// Read as a status bar, the place a reader's "read the status bar" looks for: the corner's words
// are its name and its text.
class ScoreCornerInterface : public access::TextWidgetInterface {
public:
    explicit ScoreCornerInterface(ScoreCorner* corner)
        : TextWidgetInterface(corner, QAccessible::StatusBar) {}

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Name) {
            return static_cast<ScoreCorner*>(widget())->Spoken();
        }
        return TextWidgetInterface::text(t);
    }
    // Its widget lies in the menu bar, which does not list it: the window does.
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(widget()->window());
    }
};

} // namespace

ScoreCorner::ScoreCorner(QWidget* parent) : QLabel(parent) {
    access::RegisterInterface<ScoreCornerInterface, ScoreCorner>();
    setFocusPolicy(Qt::NoFocus);
}

void ScoreCorner::SetSpoken(const QString& spoken) {
    const QString before = spoken_;
    spoken_ = spoken;
    setAccessibleName(spoken_);
    access::AnnounceTextChange(this, before, spoken_);
}

CornerWindowInterface::CornerWindowInterface(QMainWindow* window)
    : QAccessibleWidget(window, QAccessible::Window) {}

ScoreCorner* CornerWindowInterface::Corner() const {
    auto* window = static_cast<QMainWindow*>(widget());
    QMenuBar* bar =
        window->menuWidget() != nullptr ? qobject_cast<QMenuBar*>(window->menuWidget()) : nullptr;
    if (bar == nullptr) {
        return nullptr;
    }
    auto* corner = qobject_cast<ScoreCorner*>(bar->cornerWidget(Qt::TopRightCorner));
    return corner != nullptr && !corner->isHidden() ? corner : nullptr;
}

int CornerWindowInterface::childCount() const {
    return QAccessibleWidget::childCount() + (Corner() != nullptr ? 1 : 0);
}

QAccessibleInterface* CornerWindowInterface::child(int index) const {
    const int own = QAccessibleWidget::childCount();
    if (index == own) {
        if (ScoreCorner* corner = Corner()) {
            return QAccessible::queryAccessibleInterface(corner);
        }
    }
    return QAccessibleWidget::child(index);
}

int CornerWindowInterface::indexOfChild(const QAccessibleInterface* child) const {
    if (child != nullptr && Corner() != nullptr && child->object() == Corner()) {
        return QAccessibleWidget::childCount();
    }
    return QAccessibleWidget::indexOfChild(child);
}

} // namespace trivel
