// Message boxes grown part by part from the box Qt lays out at 1.
#include "ScaledMessageBox.h"

#include "TextScale.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGridLayout>
#include <QIcon>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTextLayout>
#include <QWindow>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace trivel {

namespace {

// The width `line` takes in `font`, laid out on its own.
qreal NaturalWidth(const QString& line, const QFont& font) {
    QTextLayout layout(line, font);
    layout.beginLayout();
    qreal width = 0;
    for (QTextLine at = layout.createLine(); at.isValid(); at = layout.createLine()) {
        at.setLineWidth(1e7);
        width = std::max(width, at.naturalTextWidth());
    }
    layout.endLayout();
    return width;
}

// The least width at which `text` in `font` breaks into the lines that start at `starts`: room
// for the widest of those lines. A word the larger font has made a little narrower could still
// join the line above; then the width at 1's breaks is the one to keep all the same.
int WidthKeepingLines(const QString& text, const QFont& font, const QList<int>& starts) {
    qreal widest = 0;
    for (qsizetype i = 0; i < starts.size(); ++i) {
        const qsizetype end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        widest = std::max(widest, NaturalWidth(text.mid(starts[i], end - starts[i]), font));
    }
    const int width = static_cast<int>(std::ceil(widest)) + 1;
    for (int extra = 0; extra < 4; ++extra) {
        if (LineStarts(text, font, width + extra) == starts) {
            return width + extra;
        }
    }
    return width;
}

// The style's icon of `icon` drawn at `size`. A style that has it only as a small bitmap (Qt's
// own, 32 pixels) gives that at most: then each of its pixels grows to a block of whole pixels,
// its edges as sharp as at 1, and only the remaining fraction is smoothed; a bitmap smoothed all
// the way from 32 to 180 pixels is a blur.
QPixmap IconAt(const QWidget& box, QMessageBox::Icon icon, QSize size) {
    QStyle::StandardPixmap which = QStyle::SP_MessageBoxInformation;
    switch (icon) {
    case QMessageBox::Warning:
        which = QStyle::SP_MessageBoxWarning;
        break;
    case QMessageBox::Critical:
        which = QStyle::SP_MessageBoxCritical;
        break;
    case QMessageBox::Question:
        which = QStyle::SP_MessageBoxQuestion;
        break;
    default:
        break;
    }
    const QIcon drawn = box.style()->standardIcon(which, nullptr, &box);
    const qreal ratio = box.devicePixelRatioF();
    QPixmap pixmap = drawn.pixmap(size, ratio);
    if (pixmap.deviceIndependentSize().toSize() == size || pixmap.isNull()) {
        return pixmap;
    }
    const QImage largest = drawn.pixmap(drawn.actualSize(QSize(4096, 4096)), 1.0).toImage();
    const QSize target = size * ratio;
    const int whole = std::max(1, std::min(target.width() / std::max(1, largest.width()),
                                           target.height() / std::max(1, largest.height())));
    pixmap = QPixmap::fromImage(
        largest.scaled(largest.size() * whole, Qt::IgnoreAspectRatio, Qt::FastTransformation)
            .scaled(target, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    pixmap.setDevicePixelRatio(ratio);
    return pixmap;
}

} // namespace

QList<int> LineStarts(const QString& text, const QFont& font, double width) {
    QList<int> starts;
    int paragraphStart = 0;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        QTextLayout layout(paragraph, font);
        QTextOption option;
        option.setWrapMode(width < 0 ? QTextOption::ManualWrap : QTextOption::WordWrap);
        layout.setTextOption(option);
        layout.beginLayout();
        for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
            line.setLineWidth(width < 0 ? 1e7 : width);
            starts.append(paragraphStart + line.textStart());
        }
        layout.endLayout();
        paragraphStart += static_cast<int>(paragraph.size()) + 1;
    }
    return starts;
}

ScaledMessageBox::ScaledMessageBox(Icon icon, const QString& title, const QString& text,
                                   StandardButtons buttons, QWidget* parent, double factor)
    : QMessageBox(icon, title, text, buttons, parent), factor_(factor) {}

void ScaledMessageBox::showEvent(QShowEvent* event) {
    if (factor_ == 1.0 || grown_) {
        QMessageBox::showEvent(event);
        if (grown_) {
            Fit();
        }
        return;
    }
    // Qt sizes the box by its screen's room, and a box made before it shows is on the first
    // screen until it is centred over its owner: it is on the owner's screen from the start.
    if (const QWidget* owner = parentWidget(); owner != nullptr && windowHandle() != nullptr &&
                                               owner->screen() != windowHandle()->screen()) {
        windowHandle()->setScreen(owner->screen());
    }
    // Qt lays the box out at 1 here, the box to grow, and centres it over its owner: the grown
    // box keeps that centre.
    QMessageBox::showEvent(event);
    const QPoint centre = geometry().center();
    Grow();
    Fit();
    QRect placed(QPoint(), size());
    placed.moveCenter(centre);
    if (const QScreen* shown = screen(); shown != nullptr && windowType() != Qt::ToolTip) {
        const QRect room = shown->availableGeometry();
        placed.moveLeft(std::max(room.left(), std::min(placed.left(), room.right() - width())));
        placed.moveTop(std::max(room.top(), std::min(placed.top(), room.bottom() - height())));
    }
    // move() places the frame, which the window manager may already have given the box.
    move(pos() + (placed.topLeft() - geometry().topLeft()));
}

bool ScaledMessageBox::event(QEvent* event) {
    if (grown_ && event->type() == QEvent::LayoutRequest) {
        // QMessageBox would size itself again by its own pixel limits.
        const bool done = QDialog::event(event);
        Fit();
        return done;
    }
    return QMessageBox::event(event);
}

void ScaledMessageBox::Grow() {
    auto* grid = qobject_cast<QGridLayout*>(layout());
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    auto* iconLabel = findChild<QLabel*>(QStringLiteral("qt_msgboxex_icon_label"));
    auto* buttonBox = findChild<QDialogButtonBox*>(QStringLiteral("qt_msgbox_buttonbox"));
    if (grid == nullptr || label == nullptr || buttonBox == nullptr) {
        // A Qt that builds its box otherwise: its words grow at least.
        ScaleFont(this, factor_);
        return;
    }
    grown_ = true;
    auto scaled = [this](int pixels) { return static_cast<int>(std::lround(pixels * factor_)); };
    auto scaledSize = [&scaled](QSize size) {
        return QSize(scaled(size.width()), scaled(size.height()));
    };

    // The box at 1, as Qt has just laid it out.
    grid->activate();
    grid->setGeometry(rect());
    width_ = scaled(width());
    fontAtOne_ = label->font();
    besideLabelAtOne_ = width() - label->width();
    const bool wraps = label->wordWrap();
    const QList<int> lines =
        LineStarts(label->text(), label->font(), wraps ? label->contentsRect().width() : -1);
    std::vector<std::pair<QAbstractButton*, QSize>> buttonSizes;
    for (QAbstractButton* button : buttonBox->buttons()) {
        buttonSizes.emplace_back(button, button->size());
    }
    const QMargins margins = grid->contentsMargins();

    ScaleFont(this, factor_);
    grid->setContentsMargins(scaled(margins.left()), scaled(margins.top()), scaled(margins.right()),
                             scaled(margins.bottom()));
    // A style that spaces each pair of controls its own way says -1: its spacing is left to it.
    if (grid->horizontalSpacing() >= 0) {
        grid->setHorizontalSpacing(scaled(grid->horizontalSpacing()));
    }
    if (grid->verticalSpacing() >= 0) {
        grid->setVerticalSpacing(scaled(grid->verticalSpacing()));
    }
    // The indent between the icon and the text.
    for (int i = 0; i < grid->count(); ++i) {
        if (QSpacerItem* spacer = grid->itemAt(i)->spacerItem()) {
            const QSize indent = spacer->sizeHint();
            spacer->changeSize(scaled(indent.width()), scaled(indent.height()),
                               spacer->sizePolicy().horizontalPolicy(),
                               spacer->sizePolicy().verticalPolicy());
        }
    }
    if (iconLabel != nullptr && !iconLabel->isHidden() && icon() != NoIcon) {
        iconLabel->setPixmap(IconAt(*this, icon(), scaledSize(iconLabel->size())));
    }
    // A button's least width is fixed in pixels by the style, its margins too. A platform's font
    // for its buttons or labels takes from the box's only what the box's own font sets.
    for (const auto& [button, size] : buttonSizes) {
        ScaleFont(button, factor_);
        button->setIconSize(scaledSize(button->iconSize()));
        button->setMinimumSize(scaledSize(size));
    }
    ScaleFont(label, factor_);
    if (QLayout* row = buttonBox->layout(); row != nullptr && row->spacing() >= 0) {
        row->setSpacing(scaled(row->spacing()));
    }
    grid->setAlignment(label, Qt::AlignLeft);
    LayLines(label, wraps, lines);
    grid->invalidate();
}

void ScaledMessageBox::LayLines(QLabel* label, bool wraps, const QList<int>& starts) {
    label->setWordWrap(wraps);
    if (wraps) {
        // As wide as the lines at 1 need, left in the place the text has at 1: a wider label would
        // draw words up into the lines above.
        label->setFixedWidth(WidthKeepingLines(label->text(), label->font(), starts));
    } else {
        label->setMinimumWidth(0);
        label->setMaximumWidth(QWIDGETSIZE_MAX);
    }
}

void ScaledMessageBox::SetText(const QString& text) {
    auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
    if (!grown_ || label == nullptr) {
        setText(text);
        return;
    }
    // Qt wraps a text anywhere, even within words, when the box it wants is wider than its limit:
    // a label that asks no width keeps it to its own sizing, which Fit replaces.
    label->setMinimumWidth(0);
    label->setMaximumWidth(1);
    setText(text);
    label->setMaximumWidth(QWIDGETSIZE_MAX);
    // The text at 1 as Qt lays it: on one line up to half the screen or 500 pixels, the box's
    // width, else wrapped at that width.
    qreal widest = 0;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        widest = std::max(widest, NaturalWidth(line, fontAtOne_));
    }
    int widthAtOne = besideLabelAtOne_ + static_cast<int>(std::ceil(widest));
    const int limit =
        screen() != nullptr ? std::min(screen()->availableGeometry().width() / 2, 500) : 500;
    const bool wraps = widthAtOne > limit;
    if (wraps) {
        widthAtOne = limit;
    }
    width_ = static_cast<int>(std::lround(widthAtOne * factor_));
    LayLines(label, wraps, LineStarts(text, fontAtOne_, wraps ? limit - besideLabelAtOne_ : -1.0));
    Fit();
}

void ScaledMessageBox::Fit() {
    QLayout* grid = layout();
    grid->activate();
    int least = grid->totalMinimumSize().width();
    int width = std::max(least, width_);
    if (const QScreen* shown = screen()) {
        // A text that was as wide as a box may be at 1 (a long file name) keeps to the screen.
        const int room = shown->availableGeometry().width() * 9 / 10;
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (least > room && label != nullptr && label->wordWrap()) {
            label->setFixedWidth(std::max(1, label->minimumWidth() - (least - room)));
            grid->activate();
            least = grid->totalMinimumSize().width();
        }
        width = std::max(least, std::min(width, room));
    }
    const int height = grid->hasHeightForWidth() ? grid->totalHeightForWidth(width)
                                                 : grid->totalMinimumSize().height();
    setFixedSize(width, height);
    QCoreApplication::removePostedEvents(this, QEvent::LayoutRequest);
}

} // namespace trivel
