// The hover picture button.
#include "TMojaImage.h"

#include "Accessibility.h"

#include <QEvent>

namespace trivel {

TMojaImage::TMojaImage(QWidget* parent) : TPictureControl(parent) {}

bool TMojaImage::KeyboardFocused() const {
    return access::HasReadingFocus(this) || hasFocus();
}

const QPixmap& TMojaImage::RestingPicture() const {
    return HoverEnabled && (Hovered || KeyboardFocused()) ? HoverPicture : NormalPicture;
}

void TMojaImage::ShowRest() {
    if (HoverEnabled) {
        SetPicture(RestingPicture());
    }
}

void TMojaImage::enterEvent(QEnterEvent* event) {
    TPictureControl::enterEvent(event);
    // A second enter without a leave must not show the hover picture again.
    if (!Hovered && HoverEnabled) {
        SetPicture(HoverPicture);
    }
    Hovered = true;
}

void TMojaImage::leaveEvent(QEvent* event) {
    TPictureControl::leaveEvent(event);
    const bool wasHovered = Hovered;
    Hovered = false;
    // Still lit when the keyboard's focus is on it.
    if (wasHovered) {
        ShowRest();
    }
}

bool TMojaImage::event(QEvent* event) {
    const bool handled = TPictureControl::event(event);
    switch (event->type()) {
    // The reader's focus is a mark on the widget: its coming and going is a property change.
    case QEvent::DynamicPropertyChange:
    case QEvent::FocusIn:
    case QEvent::FocusOut:
        ShowRest();
        break;
    default:
        break;
    }
    return handled;
}

} // namespace trivel
