// The "Pravila igre" window: how to play, the keys for keyboards without the Serbian letters, and
// where this run keeps its score table.
#pragma once

#include <QDialog>
#include <QMargins>
#include <QSize>
#include <QString>

class QPushButton;
class QTextBrowser;

namespace trivel {

class RulesWindow : public QDialog {
    Q_OBJECT
public:
    explicit RulesWindow(QWidget* parent = nullptr);

    // The score table file of this run, shown as it is (an installed game keeps it in the
    // player's data folder, a portable one beside the program).
    void SetScoreFile(const QString& path);

    // The rules as shown, as HTML.
    QString RulesHtml() const;

    // Opens at `factor` times its design size, its words in proportion: the main window's factor.
    void SetScale(double factor);
    double Scale() const { return scale_; }
    // The size it opens at, at factor 1.
    static constexpr QSize DesignSize{520, 460};
    // Kept free around the window on its screen at a large factor: its frame and title bar.
    static constexpr QSize FrameRoom{32, 80};

    QTextBrowser* Text = nullptr;
    QPushButton* Zatvori = nullptr;

protected:
    void changeEvent(QEvent* event) override;

private:
    // Every visible text of the window, in one place, in the script of display.
    void SetTexts();

    QString scoreFile_;
    double scale_ = 1;
    // The layout's margins and spacing and the text's margin at the design size.
    QMargins designMargins_;
    int designSpacing_ = 0;
    qreal designTextMargin_ = 0;
};

// The keys that pick a letter on a keyboard without Serbian letters, found from the key folding
// itself: for each letter that has them (Č Ć Đ Š Ž DŽ LJ NJ, in alphabet order), the printable
// ASCII keys that select it, letters as capitals, e.g. {"Š", "[ ili {"}.
struct SubstituteKeys {
    QString Letter;
    QString Keys;
};
std::vector<SubstituteKeys> SubstituteKeyTable();

} // namespace trivel
