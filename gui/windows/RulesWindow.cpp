// The rules window: one read-only text with a caret, readable by screen readers, and a close
// button.
#include "RulesWindow.h"

#include "Forms.h"
#include "KeyFolding.h"
#include "LetterCell.h"
#include "ReadOnlyText.h"
#include "ScoreTable.h"
#include "ScriptText.h"
#include "TextScale.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QScreen>
#include <QTextBlock>
#include <QTextBrowser>
#include <QTextCursor>
#include <QVBoxLayout>

#include <cmath>
#include <map>

namespace trivel {

std::vector<SubstituteKeys> SubstituteKeyTable() {
    std::map<LetterIndex, QStringList> keys;
    for (char32_t c = 0x21; c < 0x7F; ++c) {
        const bool letter = (c >= U'A' && c <= U'Z') || (c >= U'a' && c <= U'z');
        if ((c >= U'a' && c <= U'z') || (c >= U'0' && c <= U'9')) {
            continue; // a capital stands for both cases; digits pick nothing
        }
        const LetterIndex index = LetterOfTypedChar(c);
        if (index == 0) {
            continue;
        }
        // A key that types its own letter needs no table.
        const std::string caption = LetterCaption(index);
        if (letter && caption.size() == 1 && static_cast<char32_t>(caption[0]) == c) {
            continue;
        }
        keys[index] << QString(QChar(static_cast<char16_t>(c)));
    }
    std::vector<SubstituteKeys> table;
    for (const auto& [index, list] : keys) {
        table.push_back(
            {QString::fromStdString(LetterCaption(index)), list.join(QStringLiteral(" ili "))});
    }
    return table;
}

RulesWindow::RulesWindow(QWidget* parent) : QDialog(parent) {
    setModal(true);
    resize(DesignSize);
    // Read by a screen reader's caret keys, line by line.
    Text = new ReadOnlyText(this);
    Text->setOpenLinks(false);
    Text->setFocus();
    Zatvori = new QPushButton(this);
    Zatvori->setDefault(true);
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Zatvori, 0, Qt::AlignRight);
    designMargins_ = layout->contentsMargins();
    designSpacing_ = layout->spacing();
    designTextMargin_ = Text->document()->documentMargin();
    SetTexts();
}

void RulesWindow::SetScale(double factor) {
    if (factor == scale_) {
        return;
    }
    scale_ = factor;
    ScaleFont(this, factor);
    // The room around the text and Zatvori, the text's own margin and Zatvori's size are pixels of
    // the design size, as is the spacing of the paragraphs (SetTexts): they grow with the words,
    // which they would crowd otherwise.
    auto scaled = [factor](double pixels) {
        return static_cast<int>(std::lround(pixels * factor));
    };
    layout()->setContentsMargins(scaled(designMargins_.left()), scaled(designMargins_.top()),
                                 scaled(designMargins_.right()), scaled(designMargins_.bottom()));
    if (designSpacing_ >= 0) {
        layout()->setSpacing(scaled(designSpacing_));
    }
    Text->document()->setDocumentMargin(designTextMargin_ * factor);
    ScaleScrollBars(Text, factor);
    Zatvori->setMinimumSize(QSize());
    if (factor != 1.0) {
        // Its size at 1, a button of its words in the window's font at 1.
        QPushButton atOne(Zatvori->text(), this);
        atOne.setFont(QApplication::font(Zatvori));
        atOne.setDefault(Zatvori->isDefault());
        const QSize hint = atOne.sizeHint();
        Zatvori->setMinimumSize(scaled(hint.width()), scaled(hint.height()));
    }
    SetTexts();
    QSize size(static_cast<int>(std::lround(DesignSize.width() * factor)),
               static_cast<int>(std::lround(DesignSize.height() * factor)));
    // Never beyond the screen the game is on, its frame included: Zatvori stays in reach, and
    // the text scrolls.
    const QWidget* game = parentWidget() != nullptr ? parentWidget()->window() : this;
    if (const QScreen* screen = game->screen()) {
        size = size.boundedTo(screen->availableGeometry().size() - FrameRoom);
    }
    resize(size);
}

void RulesWindow::SetScoreFile(const QString& path) {
    scoreFile_ = path;
    SetTexts();
}

QString RulesWindow::RulesHtml() const {
    return Text->toHtml();
}

void RulesWindow::SetTexts() {
    setWindowTitle(Shown("Pravila igre"));
    Zatvori->setText(Shown("&Zatvori"));
    Text->setAccessibleName(Shown("Pravila igre"));

    // The rows in the order of the script shown: the alphabet's in Latin, the azbuka's in
    // Cyrillic.
    const std::vector<SubstituteKeys> rows = SubstituteKeyTable();
    const QString orWord = QLatin1Char(' ') + Shown("ili") + QLatin1Char(' ');
    QString keyRows;
    for (int place = 1; place <= LetterCount; ++place) {
        const LetterIndex letter = LetterAtBarPlace(place, DisplayScript());
        const QString latin = QString::fromStdString(LetterCaption(letter));
        for (const SubstituteKeys& row : rows) {
            if (row.Letter == latin) {
                // One line for each letter: a reader reads lines, where it would skip a table's
                // cells.
                keyRows +=
                    QStringLiteral("%1%2: %3")
                        .arg(keyRows.isEmpty() ? QString() : QStringLiteral("<br>"))
                        .arg(QString::fromStdString(LetterCaption(letter, DisplayScript()))
                                 .toHtmlEscaped(),
                             row.Keys.split(QStringLiteral(" ili ")).join(orWord).toHtmlEscaped());
            }
        }
    }
    const QString scoreFile =
        scoreFile_.isEmpty() ? Shown("(nije otvorena)") : scoreFile_.toHtmlEscaped();
    // Each paragraph is a text of the catalogue; numbers, the key table and the file's path are
    // put in after the words are shown in the script: a path stays as it is.
    Text->setHtml(
        Shown("<h3>Pravila igre</h3>") +
        Shown("<p><b>Igra &gt; Nova</b> postavlja naslov filma na tablu kao prazna mesta. Birajte "
              "slova mišem na traci gore ili ih kucajte. Izabrano slovo se pojavljuje na svakom "
              "mestu na kom stoji u naslovu; svako pogrešno slovo dodaje deo obešenog "
              "čoveka.</p>") +
        Shown("<p>Pogođen naslov donosi jedan poen i odmah sledi novi, a obešeni čovek ostaje "
              "kakav je bio. Igra se završava desetim pogrešnim slovom, računajući sve naslove, i "
              "tada se pokazuje naslov; slova koja niste pronašli su u drugoj boji.</p>") +
        Shown("<p>Rezultat bolji od poslednjeg od %1 najboljih ulazi u tabelu (<b>Igra &gt; "
              "Tabela</b>); tamo upišite ime i pritisnite Enter.</p>")
            .arg(ScoreRows) +
        Shown("<p>Igra u toku se čuva kad izađete iz programa; <b>Igra &gt; Nastavi</b> je "
              "vraća. Nijedan naslov se ne ponavlja dok se ne odigraju svi naslovi spiska. "
              "<b>Igra &gt; Otkrij slovo</b> (F3) pokazuje jedno skriveno slovo naslova po ceni "
              "jednog pogrešnog slova; ne može se uzeti kada bi to bio poslednji deo obešenog "
              "čoveka. <b>Igra &gt; Statistika</b> pokazuje odigrane igre i najbolje rezultate. "
              "<b>Igra &gt; Naslov dana</b> je jedan naslov dnevno, isti za sve igrače, sa svojih "
              "deset pogrešnih slova; ne ulazi u tabelu.</p>") +
        Shown("<p>Abeceda ima %1 slova; DŽ, LJ i NJ su po jedno slovo. Na tastaturi bez srpskih "
              "slova:</p>")
            .arg(LetterCount) +
        QStringLiteral("<p>%1</p>").arg(keyRows) +
        Shown("<p>Taster <b>F2</b> izgovara poene i promašaje igre.</p>") +
        Shown("<p>Tabela rezultata je u datoteci:<br><code>%1</code></p>").arg(scoreFile));
    if (scale_ != 1.0) {
        // The parser spaces headings and paragraphs in pixels of the design size.
        QTextCursor cursor(Text->document());
        for (QTextBlock block = Text->document()->begin(); block.isValid(); block = block.next()) {
            QTextBlockFormat format = block.blockFormat();
            format.setTopMargin(format.topMargin() * scale_);
            format.setBottomMargin(format.bottomMargin() * scale_);
            cursor.setPosition(block.position());
            cursor.setBlockFormat(format);
        }
    }
}

void RulesWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QDialog::changeEvent(event);
}

} // namespace trivel
