// The still-picture control.
#include "PictureControl.h"

#include <QMouseEvent>
#include <QPainter>

namespace trivel {

// No focus, so a click on the picture leaves the keyboard focus where it was.
TPictureControl::TPictureControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void TPictureControl::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TPictureControl::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) {
        return;
    }
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

// leftPressed_ records a left press that began on this control, which a release needs before it
// counts as a click.
void TPictureControl::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = true;
    }
    emit MouseDown(event);
}

void TPictureControl::mouseDoubleClickEvent(QMouseEvent* event) {
    // The second press of a double click is still a press; handlers tell it apart by the type.
    emit MouseDown(event);
}

void TPictureControl::mouseMoveEvent(QMouseEvent* event) {
    emit MouseMove(event);
}

// A click needs the press, the release and the pointer all on the control: pressed at (5,5) and
// released at (200,5) on a 100-wide control, it emits MouseUp but not Clicked. The flag is cleared
// before either signal is emitted.
void TPictureControl::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = leftPressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    if (event->button() == Qt::LeftButton) {
        leftPressed_ = false;
    }
    emit MouseUp(event);
    if (click) {
        emit Clicked();
    }
}

} // namespace trivel
