// The picture control while a window's corner is dragged: the old picture scaled until the drag
// pauses, then the picture drawn for the control's size.
#include "PictureControl.h"

#include <QColor>
#include <QImage>
#include <QPixmap>
#include <gtest/gtest.h>

namespace trivel {
namespace {

QColor ShownAt(TPictureControl& control, QPoint at) {
    return control.grab().toImage().pixelColor(at);
}

TEST(PictureControl, WhileDrawingWaitsTheOldPictureShowsScaledAndANewOneShowsAtOnce) {
    int draws = 0;
    // Red at the design scale, blue at any other: which one shows tells which was drawn.
    const auto source = [&draws](double scale) {
        ++draws;
        QPixmap picture(QSize(10, 10) * scale);
        picture.fill(scale == 1.0 ? Qt::red : Qt::blue);
        return picture;
    };
    TPictureControl control;
    control.resize(10, 10);
    control.SetPictureSource(source);
    EXPECT_EQ(ShownAt(control, {5, 5}), QColor(Qt::red));
    ASSERT_EQ(draws, 1);

    control.SetScaleDrawingLater(2);
    control.resize(20, 20);
    // The whole control shows the old picture, not a corner of it nor a blank.
    EXPECT_EQ(ShownAt(control, {18, 18}), QColor(Qt::red));
    EXPECT_EQ(draws, 1) << "drawn again during the drag";
    control.SetScaleDrawingLater(3);
    control.resize(30, 30);
    EXPECT_EQ(ShownAt(control, {28, 28}), QColor(Qt::red));
    EXPECT_EQ(draws, 1);
    // Asked for, the picture is the one of the control's scale, drag or not.
    EXPECT_EQ(control.Bitmap().size(), QSize(30, 30));

    control.SetScaleDrawingLater(2);
    control.resize(20, 20);
    control.DrawNow();
    EXPECT_EQ(ShownAt(control, {18, 18}), QColor(Qt::blue));

    // A new picture during a drag (a letter found meanwhile) shows at once, never the old one.
    control.SetScaleDrawingLater(1);
    control.resize(10, 10);
    control.SetPictureSource([](double scale) {
        QPixmap picture(QSize(10, 10) * scale);
        picture.fill(Qt::green);
        return picture;
    });
    EXPECT_EQ(ShownAt(control, {5, 5}), QColor(Qt::green));
}

} // namespace
} // namespace trivel
