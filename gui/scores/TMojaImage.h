// TMojaImage: a button drawn from three pictures that lights up while the pointer is over it.
#pragma once

#include "PictureControl.h"

#include <QPixmap>

namespace trivel {

// Handles only the pointer entering and leaving, and the keyboard's focus coming and going (the
// reader's, which Tab moves, or the widget's own): a player who reaches it by Tab sees it lit as
// the pointer lights it. The owner handles press and release through the ordinary MouseDown and
// MouseUp signals and shows PressedPicture itself.
class TMojaImage : public TPictureControl {
    Q_OBJECT
public:
    explicit TMojaImage(QWidget* parent = nullptr);

    bool Hovered = false;      // the pointer is over the control, tracked even while not enabled
    bool HoverEnabled = false; // the picture follows the pointer
    // Copies of pictures owned by other controls; showing one copies it into the control.
    QPixmap NormalPicture;
    QPixmap HoverPicture;
    QPixmap PressedPicture;

    // The picture of the button at rest: lit while the pointer is over it or the keyboard's
    // focus is on it, and the hover follows.
    const QPixmap& RestingPicture() const;

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    bool event(QEvent* event) override;

private:
    bool KeyboardFocused() const;
    // Shows the resting picture when the hover follows; a pressed button keeps its picture.
    void ShowRest();
};

} // namespace trivel
