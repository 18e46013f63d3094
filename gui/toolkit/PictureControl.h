// A still-picture control: shows one picture at its top-left corner and reports the mouse.
#pragma once

#include <QPixmap>
#include <QWidget>
#include <functional>

namespace trivel {

class TPictureControl : public QWidget {
    Q_OBJECT
public:
    explicit TPictureControl(QWidget* parent = nullptr);

    // Shows a copy of the picture; the control's previous picture is released.
    void SetPicture(const QPixmap& picture);
    // Shows the picture the source draws, drawing it only when it is first painted or handed
    // out: windows that are created at start-up but shown later cost nothing until then.
    void SetPictureSource(std::function<QPixmap()> source);
    // The same for a picture drawn at any scale (pixels per design unit): the control asks for it
    // again, at its own scale, whenever SetScale changes that.
    void SetPictureSource(std::function<QPixmap(double scale)> source);
    // The pixels per design unit the control's pictures are drawn at: the window's factor times
    // the screen's device pixel ratio. A picture drawn at the scale covers the control exactly.
    void SetScale(double scale);
    // The same while a window's corner is being dragged: until DrawNow (or until someone asks for
    // Bitmap) the control shows the picture it had, smoothly scaled to its new size, rather than
    // drawing the picture again at every step of the drag.
    void SetScaleDrawingLater(double scale);
    // Ends SetScaleDrawingLater: the picture is drawn for the control's scale when next painted.
    void DrawNow();
    // The picture, owned by the control; callers copy it where they show it.
    const QPixmap& Bitmap() const;

signals:
    void MouseDown(QMouseEvent* event);
    void MouseMove(QMouseEvent* event);
    void MouseUp(QMouseEvent* event);
    // A press and release of the left button over the control.
    void Clicked();
    // The press action of an assistive tool, for a picture that is a button.
    void Activated();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    mutable QPixmap picture_;
    mutable std::function<QPixmap()> source_;
    std::function<QPixmap(double)> scaledSource_;
    double scale_ = 1;
    // The picture shown, scaled, while drawing waits (SetScaleDrawingLater).
    QPixmap waiting_;
    bool leftPressed_ = false;
};

} // namespace trivel
