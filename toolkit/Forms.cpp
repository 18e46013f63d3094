// Window helpers.
#include "Forms.h"

#include "Accessibility.h"

#include <QGuiApplication>
#include <QScreen>

namespace trivel {

void CenterOnScreen(QWidget* window) {
    QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    const QRect available = screen->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(available.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

TBorderlessForm::TBorderlessForm(QSize clientSize, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint) {
    access::InstallInterfaces();
    setFixedSize(clientSize);
    setModal(true);
}

void TBorderlessForm::showEvent(QShowEvent* event) {
    CenterOnScreen(this);
    QDialog::showEvent(event);
}

} // namespace trivel
