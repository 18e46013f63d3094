// The buttons of the question boxes, and how readers see a message box: a dialog whose text is its
// description (a popup's text is read no other way), each button focused to readers while it holds
// the box's focus, even in a box that is never the active window (a popup under Wayland).
#pragma once

#include <QPushButton>

class QMessageBox;

namespace trivel {

class DialogButton : public QPushButton {
    Q_OBJECT
public:
    explicit DialogButton(const QString& text, QWidget* parent = nullptr);
};

// Makes `box` read as a dialog named by its caption, its text the description where a reader does
// not read the box on its own (a popup under Wayland); call before it shows. Every message box of
// the game goes through here.
void ReadAsDialog(QMessageBox& box);

} // namespace trivel
