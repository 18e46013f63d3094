// The speed button: its radio-group latching, its classic bevelled look, its accessible interface.
#include "SpeedButton.h"

#include "Accessibility.h"
#include "Colors.h"

#include <QMouseEvent>
#include <QPainter>

namespace trivel {

namespace {
// Light draws the top and left edges of a raised button and the bottom and right edges of a
// pressed one. Shadow and DarkShadow draw the inner and outer bottom-right edges. Latched fills a
// button that is latched down but not held by the mouse.
const QColor Light{0xFF, 0xFF, 0xFF};
const QColor Shadow{0x80, 0x80, 0x80};
const QColor DarkShadow{0x40, 0x40, 0x40};
const QColor Latched{0xEC, 0xEA, 0xE6};

// A latched or released letter is checked or not for an assistive tool.
void AnnounceLatch(TSpeedButton* button) {
    // The flags name which states changed, not their new values; an assistive tool reads those
    // values back from the interface's state().
    QAccessible::State changed;
    changed.checked = true;
    changed.pressed = true;
    QAccessibleStateChangeEvent event(button, changed);
    QAccessible::updateAccessibility(&event);
}

// A speed button: its caption as the name; latched in a group, it is checked and pressed.
class SpeedButtonInterface : public QAccessibleWidget {
public:
    explicit SpeedButtonInterface(TSpeedButton* button)
        : QAccessibleWidget(button, QAccessible::Button) {}

    TSpeedButton* Button() const { return static_cast<TSpeedButton*>(widget()); }

    QString text(QAccessible::Text t) const override {
        // An empty accessible name falls back to the caption, so the button's letter is what gets
        // read.
        if (t == QAccessible::Name && Button()->accessibleName().isEmpty()) {
            return Button()->text();
        }
        return QAccessibleWidget::text(t);
    }
    QAccessible::State state() const override {
        QAccessible::State state = access::WithReadingFocus(widget(), QAccessibleWidget::state());
        // Only buttons in a group are checkable; a button with group index 0 reports no checked
        // state.
        if (Button()->GroupIndex() != 0) {
            state.checkable = true;
            state.checked = Button()->Down();
            state.pressed = Button()->Down();
        }
        return state;
    }
    QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action == pressAction()) {
            // A disabled button ignores it, as it ignores the mouse.
            Button()->click();
            return;
        }
        QAccessibleWidget::doAction(action);
    }
};
} // namespace

// NoFocus keeps the keyboard focus wherever it was when a button is clicked; the button starts at
// its 21 by 21 size hint.
TSpeedButton::TSpeedButton(QWidget* parent) : QAbstractButton(parent) {
    access::RegisterInterface<SpeedButtonInterface, TSpeedButton>();
    setFocusPolicy(Qt::NoFocus);
    resize(sizeHint());
}

void TSpeedButton::SetDown(bool down) {
    // Releasing a button leaves its siblings alone. Only direct children of the same parent with
    // the same index count as its group, so a button without a parent has no siblings to release.
    if (down && groupIndex_ != 0 && parentWidget() != nullptr) {
        const auto siblings =
            parentWidget()->findChildren<TSpeedButton*>(Qt::FindDirectChildrenOnly);
        for (TSpeedButton* other : siblings) {
            // Only siblings that are actually down are released, repainted and announced, so
            // siblings that are already up send no events.
            if (other != this && other->groupIndex_ == groupIndex_ && other->down_) {
                other->down_ = false;
                other->update();
                AnnounceLatch(other);
            }
        }
    }
    // If the state does not change, nothing is repainted or announced. SetDown(true) on a button
    // that is already down still runs the sibling loop above.
    if (down_ != down) {
        down_ = down;
        update();
        AnnounceLatch(this);
    }
}

void TSpeedButton::SetFlat(bool flat) {
    if (flat_ != flat) {
        flat_ = flat;
        update();
    }
}

void TSpeedButton::SetFontColor(const QColor& color) {
    if (fontColor_ != color) {
        fontColor_ = color;
        update();
    }
}

void TSpeedButton::mouseReleaseEvent(QMouseEvent* event) {
    // The button latches before its click handlers run, so a handler sees it down.
    if (event->button() == Qt::LeftButton && isDown() && hitButton(event->position().toPoint()) &&
        groupIndex_ != 0) {
        // This runs only when the left button is released over the button it pressed, and only for
        // a button in a group; an ordinary button never latches.
        SetDown(true);
    }
    QAbstractButton::mouseReleaseEvent(event);
}

void TSpeedButton::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    const bool pressed = isDown() || down_; // isDown(): the mouse is held on it right now
    // A flat button shows a frame only while it is held or latched.
    const bool framed = !flat_ || pressed;

    // The lighter Latched fill is used only for an enabled button that is latched and not being
    // held; a held or disabled button gets the ordinary face colour.
    painter.fillRect(r, down_ && !isDown() && isEnabled() ? Latched : colors::ButtonFace);

    if (framed) {
        // w and h are the last pixel on each axis, so a 21 by 21 button draws its edges at 0 and
        // 20.
        const int w = r.width() - 1;
        const int h = r.height() - 1;
        if (pressed) {
            painter.setPen(Shadow);
            painter.drawLine(0, 0, w, 0);
            painter.drawLine(0, 0, 0, h);
            painter.setPen(Light);
            painter.drawLine(0, h, w, h);
            painter.drawLine(w, 0, w, h);
        } else {
            // The light edges stop one pixel short, so the dark outer edge owns the corners. The
            // bottom-right edge is two pixels thick: at 21 wide, DarkShadow is at x 20 and Shadow
            // at x 19.
            painter.setPen(Light);
            painter.drawLine(0, 0, w - 1, 0);
            painter.drawLine(0, 0, 0, h - 1);
            painter.setPen(DarkShadow);
            painter.drawLine(0, h, w, h);
            painter.drawLine(w, 0, w, h);
            painter.setPen(Shadow);
            painter.drawLine(1, h - 1, w - 1, h - 1);
            painter.drawLine(w - 1, 1, w - 1, h - 1);
        }
    }

    painter.setFont(font());
    // The caption moves one pixel down and right while pressed, sinking with the bevel.
    const QRect textRect = pressed ? r.translated(1, 1) : r;
    if (isEnabled()) {
        painter.setPen(fontColor_);
        painter.drawText(textRect, Qt::AlignCenter, text());
    } else {
        // The engraved look of a disabled caption.
        painter.setPen(Light);
        // A light copy is drawn one pixel down and right, and the shadow copy is drawn over it.
        painter.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        painter.setPen(Shadow);
        painter.drawText(textRect, Qt::AlignCenter, text());
    }
}

} // namespace trivel
