// The about box.
#include "TAboutBox.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "Colors.h"
#include "Geometry.h"
#include "PictureControl.h"
#include "PictureWindowKeys.h"

#include <QKeyEvent>

namespace trivel {

TAboutBox::TAboutBox(QWidget* parent) : TBorderlessForm(geometry::about::Client, parent) {
    setWindowTitle(QStringLiteral("O programu"));
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::Maroon);
    setPalette(palette);
    setAutoFillBackground(true);

    // The picture is smaller than the window, so a strip of maroon frames it.
    GIFImage1 = new TPictureControl(this);
    GIFImage1->setGeometry(QRect(QPoint(), geometry::about::Client));
    GIFImage1->SetPictureSource(art::AboutPicture);
    connect(GIFImage1, &TPictureControl::Clicked, this, &TAboutBox::GIFImage1Click);
    // The picture is mostly words: a screen reader reads them as text.
    access::SetRole(GIFImage1, QAccessible::StaticText);
    GIFImage1->setAccessibleName(art::AboutText());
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
    event->accept();
}

} // namespace trivel
