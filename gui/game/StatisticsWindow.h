// Igra > Statistika: the figures of the games played, as sentences a screen reader reads, a bar
// chart of the titles solved in the last games, and a reset that asks first.
#pragma once

#include "PlayStatistics.h"

#include <QDialog>

#include <string>

class QLabel;
class QPushButton;

namespace trivel {

// The chart of titles solved a game, drawn by hand in the game's colours: one bar a game, the
// oldest on the left, each with its number above it.
class StatisticsChart : public QWidget {
    Q_OBJECT
public:
    explicit StatisticsChart(QWidget* parent = nullptr);
    void SetGames(const std::vector<std::uint16_t>& solved);
    const std::vector<std::uint16_t>& Games() const { return solved_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::vector<std::uint16_t> solved_;
};

class StatisticsWindow : public QDialog {
    Q_OBJECT
public:
    // The statistics of the file at `path` (empty: no file, nothing kept), shown at `factor`
    // times the design size.
    StatisticsWindow(std::string path, double factor, QWidget* parent = nullptr);

    // Reads the file again and shows what it holds.
    void Reload();
    // Poništi: asks, then empties the file.
    void ResetClicked();

    QLabel* Figures = nullptr;
    StatisticsChart* Chart = nullptr;
    QPushButton* Reset = nullptr;
    QPushButton* Close = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    void SetTexts();

    std::string path_;
    StatisticsFigures figures_;
    // The warning of a damaged file (UTF-8), empty when none.
    std::string damaged_;
};

} // namespace trivel
