// The about box.
#include "TAboutBox.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "Colors.h"
#include "Geometry.h"
#include "PictureControl.h"
#include "PictureWindowKeys.h"
#include "ScriptText.h"

#include <QKeyEvent>

namespace trivel {

// A borderless maroon window that shows the about picture and closes by accepting the dialog when
// the picture is clicked or when ClosesPictureWindow approves a key. SetTexts sets the caption,
// the picture source and the name read by screen readers from the display script. It runs at
// construction and again on each language change, so all three follow the script. ApplyScale
// resizes the picture to the scaled client rectangle and passes the picture scale on.
TAboutBox::TAboutBox(QWidget* parent) : BorderlessForm(geometry::about::Client, parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::Maroon);
    setPalette(palette);
    setAutoFillBackground(true);

    // The picture is smaller than the window, so a strip of maroon frames it.
    GIFImage1 = new TPictureControl(this);
    GIFImage1->setGeometry(QRect(QPoint(), geometry::about::Client));
    connect(GIFImage1, &TPictureControl::Clicked, this, &TAboutBox::GIFImage1Click);
    // The picture is mostly words: a screen reader reads them as text.
    access::SetRole(GIFImage1, QAccessible::StaticText);
    SetTexts();
}

void TAboutBox::SetTexts() {
    const Script script = DisplayScript();
    setWindowTitle(Shown("O programu"));
    // The script is captured by value, so every later redraw at a new scale draws in the script of
    // the last SetTexts call, until a language change calls it again.
    GIFImage1->SetPictureSource(
        [script](double scale) { return art::AboutPicture(scale, script); });
    GIFImage1->setAccessibleName(art::AboutText(script));
}

void TAboutBox::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    BorderlessForm::changeEvent(event);
}

void TAboutBox::ApplyScale(double factor, double pictureScale) {
    GIFImage1->setGeometry(geometry::Scaled(QRect(QPoint(), geometry::about::Client), factor));
    GIFImage1->SetScale(pictureScale);
}

void TAboutBox::GIFImage1Click() {
    accept();
}

void TAboutBox::keyPressEvent(QKeyEvent* event) {
    if (ClosesPictureWindow(event)) {
        accept();
    }
    // Every key is accepted, whether or not it closes the box, so none reaches the parent.
    event->accept();
}

} // namespace trivel
