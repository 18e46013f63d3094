// The statistics window: the figures as sentences, the bar chart drawn with QPainter, the reset.
#include "StatisticsWindow.h"

#include "Colors.h"
#include "FileError.h"
#include "Fonts.h"
#include "Geometry.h"
#include "MessageBox.h"
#include "QuestionBox.h"
#include "ScriptText.h"
#include "TextScale.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>

#include <algorithm>

namespace trivel {

namespace {

// The window's design size and places, multiplied by the main window's factor as every window of
// the game is.
constexpr QSize WindowSize{460, 330};
constexpr QRect FiguresPlace{12, 10, 436, 92};
constexpr QRect ChartPlace{12, 108, 436, 176};
constexpr QRect ResetPlace{12, 294, 140, 26};
constexpr QRect ClosePlace{348, 294, 100, 26};
constexpr int TextPoints = 10;
constexpr int ChartNumberPoints = 8;

} // namespace

StatisticsChart::StatisticsChart(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
}

void StatisticsChart::SetGames(const std::vector<std::uint16_t>& solved) {
    solved_ = solved;
    // Read in words: a picture says nothing to a screen reader.
    QString read = Shown("Pogođeni naslovi u poslednjim igrama, od najstarije: ");
    for (std::size_t g = 0; g < solved_.size(); ++g) {
        read += (g == 0 ? QString() : QStringLiteral(", ")) + QString::number(solved_[g]);
    }
    setAccessibleName(Shown("Grafikon"));
    setAccessibleDescription(solved_.empty() ? Shown("Nema odigranih igara.") : read + '.');
    update();
}

void StatisticsChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), colors::Navy);
    const double unit = height() / static_cast<double>(ChartPlace.height());
    QFont font = fonts::Serif(ChartNumberPoints);
    font.setPointSizeF(font.pointSizeF() * unit);
    painter.setFont(font);
    const int numberHeight = painter.fontMetrics().height();
    const QRect area = rect().adjusted(static_cast<int>(6 * unit), numberHeight + 2,
                                       -static_cast<int>(6 * unit), -static_cast<int>(6 * unit));
    painter.setPen(colors::White);
    painter.drawLine(area.bottomLeft(), area.bottomRight());
    if (solved_.empty()) {
        painter.drawText(rect(), Qt::AlignCenter, Shown("Nema odigranih igara."));
        return;
    }
    const int most = std::max<int>(1, *std::max_element(solved_.begin(), solved_.end()));
    // Room for twenty bars whatever their number, so a bar keeps its width as games are added.
    const double pitch = area.width() / static_cast<double>(RecentGames);
    for (std::size_t g = 0; g < solved_.size(); ++g) {
        const int barHeight =
            static_cast<int>(area.height() * solved_[g] / static_cast<double>(most));
        const int left = area.left() + static_cast<int>(g * pitch + pitch * 0.15);
        const int width = std::max(1, static_cast<int>(pitch * 0.7));
        const QRect bar(left, area.bottom() - barHeight, width, barHeight);
        painter.fillRect(bar, g + 1 == solved_.size() ? colors::Lime : colors::Yellow);
        painter.drawText(QRect(left - width, bar.top() - numberHeight - 1, width * 3, numberHeight),
                         Qt::AlignHCenter | Qt::AlignBottom, QString::number(solved_[g]));
    }
}

StatisticsWindow::StatisticsWindow(std::string path, double factor, QWidget* parent)
    : QDialog(parent), path_(std::move(path)) {
    setFixedSize(geometry::Scaled(WindowSize, factor));
    // Its question and warnings are as large as the window, whoever owns it.
    SetWindowScale(this, factor);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colors::Navy);
    palette.setColor(QPalette::WindowText, colors::White);
    setPalette(palette);
    setAutoFillBackground(true);

    QFont font = fonts::Serif(TextPoints);
    font.setPointSizeF(font.pointSizeF() * factor);
    Figures = new QLabel(this);
    Figures->setGeometry(geometry::Scaled(FiguresPlace, factor));
    Figures->setWordWrap(true);
    Figures->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Figures->setFont(font);
    Figures->setTextFormat(Qt::PlainText);
    // Tab reaches the sentences, so that a screen reader reads them whole.
    Figures->setFocusPolicy(Qt::StrongFocus);
    Figures->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    Chart = new StatisticsChart(this);
    Chart->setGeometry(geometry::Scaled(ChartPlace, factor));
    Reset = new QPushButton(this);
    Reset->setGeometry(geometry::Scaled(ResetPlace, factor));
    Close = new QPushButton(this);
    Close->setGeometry(geometry::Scaled(ClosePlace, factor));
    Close->setDefault(true);
    for (QPushButton* button : {Reset, Close}) {
        QFont buttonFont = button->font();
        buttonFont.setPointSizeF(buttonFont.pointSizeF() * factor);
        button->setFont(buttonFont);
    }
    connect(Reset, &QPushButton::clicked, this, &StatisticsWindow::ResetClicked);
    connect(Close, &QPushButton::clicked, this, &QDialog::accept);
    Reload();
}

void StatisticsWindow::Reload() {
    StatisticsRead read;
    damaged_.clear();
    if (!path_.empty()) {
        try {
            read = ReadStatistics(path_);
        } catch (const FileError& error) {
            damaged_ = SerbianFileSentence("Datoteka statistike ne može da se pročita", error);
        }
    }
    if (read.DamagedLines > 0) {
        // One warning for the whole file, naming it and its first bad line.
        damaged_ = "Datoteka " + path_ + " ima oštećene redove (" +
                   std::to_string(read.DamagedLines) + ", prvi je red " +
                   std::to_string(read.FirstDamagedLine) + "); preskočeni su.";
    }
    figures_ = FiguresOf(read.Games);
    // Damaged lines are emptied by the reset too: a file holding only them is warned of every time
    // the window opens, and the reset is the player's one way to clear it.
    Reset->setEnabled(!path_.empty() && (figures_.Games > 0 || read.DamagedLines > 0));
    SetTexts();
}

void StatisticsWindow::SetTexts() {
    setWindowTitle(Shown("Statistika"));
    QString text = Shown(StatisticsSentences(figures_));
    if (!damaged_.empty()) {
        text += QStringLiteral("\n") + ShownMessage(QString::fromStdString(damaged_));
    }
    Figures->setText(text);
    Figures->setAccessibleName(Shown("Statistika"));
    Figures->setAccessibleDescription(text);
    Chart->SetGames(figures_.Recent);
    // With no game the sentences say so already: an empty chart saying it too was read twice.
    Chart->setHidden(figures_.Recent.empty());
    Reset->setText(Shown("&Poništi statistiku"));
    Close->setText(Shown("&Zatvori"));
}

void StatisticsWindow::ResetClicked() {
    if (path_.empty() ||
        !AskQuestion(this, QString::fromUtf8("Obrisati statistiku svih odigranih igara? To ne "
                                             "može da se vrati."))) {
        return;
    }
    try {
        LockControl control{StatisticsLockWait};
        ResetStatistics(path_, control);
    } catch (const FileError& error) {
        ShowMessageBox(
            this, MessageKind::Warning,
            QString::fromStdString(SerbianFileSentence("Statistika ne može da se obriše", error)));
    }
    Reload();
}

void StatisticsWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QDialog::changeEvent(event);
}

} // namespace trivel
