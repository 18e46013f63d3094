// The score in the menu bar's corner, read by screen readers as the window's status: a menu bar
// tells readers of its items only, so the window itself holds the corner among its children.
#pragma once

#include <QAccessibleWidget>
#include <QLabel>
#include <QMainWindow>
#include <QString>

namespace trivel {

class ScoreCorner : public QLabel {
    Q_OBJECT
public:
    explicit ScoreCorner(QWidget* parent = nullptr);

    // What a reader is told the corner says; a change is announced to readers.
    void SetSpoken(const QString& spoken);
    const QString& Spoken() const { return spoken_; }

private:
    QString spoken_;
};

// The interface of a main window whose menu bar has a ScoreCorner: its own children, then the
// corner. Registered for the window's class before the window is first read.
class CornerWindowInterface : public QAccessibleWidget {
public:
    explicit CornerWindowInterface(QMainWindow* window);

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    ScoreCorner* Corner() const;
};

} // namespace trivel
