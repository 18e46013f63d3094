// The hover picture button.
#include "TMojaImage.h"

namespace trivel {

TMojaImage::TMojaImage(QWidget* parent) : TPictureControl(parent) {}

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
    if (Hovered && HoverEnabled) {
        SetPicture(NormalPicture);
    }
    Hovered = false;
}

} // namespace trivel
