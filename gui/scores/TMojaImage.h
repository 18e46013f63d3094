// TMojaImage: a button drawn from three pictures that lights up while the pointer is over it.
#pragma once

#include "PictureControl.h"

#include <QPixmap>

namespace trivel {

// Handles only the pointer entering and leaving; the owner handles press and release through the
// ordinary MouseDown and MouseUp signals and shows PressedPicture itself.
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

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
};

} // namespace trivel
