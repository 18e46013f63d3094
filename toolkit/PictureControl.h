// A still-picture control: shows one picture at its top-left corner and reports the mouse.
#pragma once

#include <QPixmap>
#include <QWidget>

namespace trivel {

class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(QWidget* parent = nullptr);

    // Shows a copy of the picture; the control's previous picture is released.
    void SetPicture(const QPixmap& picture);
    // The picture, owned by the control; callers copy it where they show it.
    const QPixmap& Bitmap() const { return picture_; }

signals:
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    // A press and release of the left button over the control.
    void Clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    bool leftPressed_ = false;
};

} // namespace trivel
