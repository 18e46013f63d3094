// The still-picture control, and what assistive tools are told of it.
#include "PictureControl.h"

#include "Accessibility.h"

#include <QMouseEvent>
#include <QPainter>

namespace trivel {

namespace {

// A picture: a graphic by default; a button (pressed through Activated) or text when marked so.
class PictureInterface : public access::TextWidgetInterface {
public:
    explicit PictureInterface(TPictureControl* picture)
        : TextWidgetInterface(picture, QAccessible::Graphic) {}

    QStringList actionNames() const override {
        return role() == QAccessible::Button ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& action) override {
        if (action == pressAction() && role() == QAccessible::Button) {
            emit static_cast<TPictureControl*>(widget())->Activated();
        }
    }

protected:
    bool ReadAsText() const override { return role() == QAccessible::StaticText; }
};

} // namespace

TPictureControl::TPictureControl(QWidget* parent) : QWidget(parent) {
    access::RegisterInterface<PictureInterface, TPictureControl>();
    setFocusPolicy(Qt::NoFocus);
}

void TPictureControl::SetPicture(const QPixmap& picture) {
    waiting_ = QPixmap();
    source_ = nullptr;
    scaledSource_ = nullptr;
    picture_ = picture;
    update();
}

void TPictureControl::SetPictureSource(std::function<QPixmap()> source) {
    waiting_ = QPixmap();
    scaledSource_ = nullptr;
    source_ = std::move(source);
    picture_ = QPixmap();
    update();
}

void TPictureControl::SetPictureSource(std::function<QPixmap(double scale)> source) {
    waiting_ = QPixmap();
    scaledSource_ = std::move(source);
    source_ = [this] { return scaledSource_(scale_); };
    picture_ = QPixmap();
    update();
}

void TPictureControl::SetScale(double scale) {
    if (scale == scale_) {
        return;
    }
    scale_ = scale;
    if (scaledSource_) {
        // Drawn again at the new scale when next painted or handed out.
        source_ = [this] { return scaledSource_(scale_); };
        picture_ = QPixmap();
        update();
    }
}

void TPictureControl::SetScaleDrawingLater(double scale) {
    if (scale == scale_ || !scaledSource_) {
        SetScale(scale);
        return;
    }
    if (waiting_.isNull()) {
        waiting_ = picture_;
    }
    SetScale(scale);
}

void TPictureControl::DrawNow() {
    if (!waiting_.isNull()) {
        waiting_ = QPixmap();
        update();
    }
}

const QPixmap& TPictureControl::Bitmap() const {
    if (source_) {
        picture_ = source_();
        source_ = nullptr;
    }
    return picture_;
}

void TPictureControl::paintEvent(QPaintEvent*) {
    if (!waiting_.isNull() && source_) {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(rect(), waiting_);
        return;
    }
    waiting_ = QPixmap();
    const QPixmap& picture = Bitmap();
    if (picture.isNull()) {
        return;
    }
    QPainter painter(this);
    if (scale_ == 1.0 || picture.devicePixelRatio() != 1.0) {
        painter.drawPixmap(0, 0, picture);
        return;
    }
    // Drawn for this control's size at the screen's pixel ratio: its pixels map one to one onto
    // the screen's, never stretched.
    QPixmap shown = picture;
    shown.setDevicePixelRatio(devicePixelRatioF());
    painter.drawPixmap(0, 0, shown);
}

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
