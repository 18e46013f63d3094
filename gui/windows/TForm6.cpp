// The score notice.
#include "TForm6.h"

#include "Accessibility.h"
#include "Artwork.h"
#include "Colors.h"
#include "Fonts.h"
#include "Geometry.h"
#include "PictureControl.h"
#include "PictureWindowKeys.h"
#include "ScriptText.h"

#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>

#include <cmath>

namespace trivel {

// A borderless yellow card that shows the score notice picture, with a label on top that the game
// fills with the running score before each showing. A click on the picture or on the label, or a
// key that ClosesPictureWindow approves, accepts the dialog. SetTexts chooses the picture and the
// window's accessible name by display script, at construction and on each language change.
// ApplyScale moves and scales the picture, the label's font and the label's position together, so
// the score keeps its place on the card.
TForm6::TForm6(QWidget* parent) : BorderlessForm(geometry::notice::Client, parent) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::Yellow);
    setPalette(palette);
    setAutoFillBackground(true);

    GIFImage1 = new TPictureControl(this);
    GIFImage1->setGeometry(QRect(QPoint(), geometry::notice::Client));
    connect(GIFImage1, &TPictureControl::Clicked, this, &TForm6::GIFImage1Click);
    // The card's word names the window; a screen reader reads the score from the label.
    access::KeepFromReaders(GIFImage1);

    Label1 = new QLabel(this);
    Label1->move(geometry::notice::Score);
    Label1->setFont(fonts::SansPixels(geometry::notice::ScorePixels, true));
    QPalette labelPalette = Label1->palette();
    labelPalette.setColor(QPalette::WindowText, colors::Navy);
    Label1->setPalette(labelPalette);
    // The label has no fill of its own, so the card's picture shows through around the digits.
    Label1->setAttribute(Qt::WA_TranslucentBackground);
    Label1->installEventFilter(this);
    SetTexts();
}

void TForm6::SetTexts() {
    const Script script = DisplayScript();
    // The script is captured by value, so later redraws at another scale keep it until SetTexts
    // runs again.
    GIFImage1->SetPictureSource([script](double scale) { return art::ScoreNotice(scale, script); });
    setAccessibleName(Shown("Pogodak!"));
}

void TForm6::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    BorderlessForm::changeEvent(event);
}

void TForm6::ApplyScale(double factor, double pictureScale) {
    GIFImage1->setGeometry(geometry::Scaled(QRect(QPoint(), geometry::notice::Client), factor));
    GIFImage1->SetScale(pictureScale);
    // The pixel size is rounded to a whole number: for example, 13 pixels at factor 1.5 gives
    // 19.5, which std::lround makes 20.
    Label1->setFont(fonts::SansPixels(
        static_cast<int>(std::lround(geometry::notice::ScorePixels * factor)), true));
    Label1->move(geometry::Scaled(geometry::notice::Score, factor));
}

void TForm6::GIFImage1Click() {
    accept();
}

void TForm6::Label1Click() {
    accept();
}

bool TForm6::eventFilter(QObject* watched, QEvent* event) {
    // The label lies on the picture, so a click on it closes the notice too.
    if (watched == Label1) {
        // Only a left-button release closes the card; any other event on the label goes on to the
        // base class.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            Label1Click();
            // Returning true keeps the label itself from handling the release.
            return true;
        }
    }
    return BorderlessForm::eventFilter(watched, event);
}

void TForm6::showEvent(QShowEvent* event) {
    // The label's width follows the text the game has just set.
    Label1->adjustSize();
    BorderlessForm::showEvent(event);
}

void TForm6::keyPressEvent(QKeyEvent* event) {
    if (ClosesPictureWindow(event)) {
        accept();
    }
    // Every key is accepted, whether or not it closes the card, so none reaches the parent.
    event->accept();
}

} // namespace trivel
