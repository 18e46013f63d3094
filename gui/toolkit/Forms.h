// Helpers for the windows: centring, the window a dialog belongs to, and the borderless modal
// window the picture windows share.
#pragma once

#include <QDialog>

namespace trivel {

// Moves a top-level window so that it is centred on the screen it is on.
void CenterOnScreen(QWidget* window);

// True under a Wayland compositor, which places the windows itself and decides the keyboard focus.
bool OnWayland();

// The window a dialog belongs to: the window of `parent`, else the active window, else the first
// visible main window; nullptr before any window shows (a message at start-up).
QWidget* OwnerWindow(QWidget* parent);

// Makes a top-level dialog a transient of `owner`'s window, so that a compositor keeps it over the
// game and a window manager treats it as the game's dialog. Call before the dialog shows.
void TieToOwner(QWidget* dialog, QWidget* owner);

// Runs a message or question box modally over `owner`'s window and returns its result. On X11
// (and with no owner) it is an ordinary dialog of the owner. Under Wayland it is shown as the
// borderless windows are: a popup of the owner's window centred over it, the owner keeping the
// keyboard and handing the box its keys (a window of its own would open where the compositor
// likes and, closed, would take the keyboard back to the game only after its closing animation,
// losing the letters typed meanwhile), the reader's focus given to it and back.
int ExecOverOwner(QDialog& box, QWidget* owner);

// Enter in a box shown over its owner under Wayland, answered at once: clicks the button that has
// the box's focus (the one the player went to with Tab), else the default one. False when the box
// has neither.
bool PressFocusedButton(QDialog& box);

// A modal window without border or title bar, with a fixed client size, shown over the window it
// belongs to: centred over that window where the program places its windows (X11), or on the
// screen when it has none; under Wayland a popup of the main window, centred over it, so that the
// compositor keeps it there, and the main window keeps the keyboard, handing the dialog its keys.
// It opens at the factor the main window is shown at (SetScale).
class BorderlessForm : public QDialog {
    Q_OBJECT
public:
    // How the window is made under Wayland: a popup of the main window (the main window keeps
    // the keyboard), or a window of its own that the compositor moves when the player drags it.
    enum class OnWaylandAs { Popup, MovableWindow };

    BorderlessForm(QSize clientSize, QWidget* parent = nullptr,
                   OnWaylandAs onWayland = OnWaylandAs::Popup);

    void setVisible(bool visible) override;

    // Shows the window at `factor` times its design size, its controls in proportion.
    void SetScale(double factor);
    double Scale() const { return scale_; }
    // The design size, at factor 1.
    QSize DesignSize() const { return designSize_; }

protected:
    // Places the controls for `factor` (the window's size is set already); pictures are drawn
    // at `pictureScale`, the factor times the screen's device pixel ratio.
    virtual void ApplyScale(double factor, double pictureScale);

    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    bool Ours(QObject* watched) const;

    QSize designSize_;
    double scale_ = 1;
};

} // namespace trivel
