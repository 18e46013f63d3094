// The rules window: one read-only text, readable by screen readers, and a close button.
#include "RulesWindow.h"

#include "Forms.h"
#include "KeyFolding.h"
#include "LetterCell.h"
#include "ScoreTable.h"
#include "ScriptText.h"

#include <QEvent>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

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
    resize(520, 460);
    Text = new QTextBrowser(this);
    Text->setOpenLinks(false);
    Zatvori = new QPushButton(this);
    Zatvori->setDefault(true);
    connect(Zatvori, &QPushButton::clicked, this, &QDialog::accept);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Text);
    layout->addWidget(Zatvori, 0, Qt::AlignRight);
    SetTexts();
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

    QString keyRows;
    for (const SubstituteKeys& row : SubstituteKeyTable()) {
        keyRows += QStringLiteral("<tr><td>%1</td><td>%2</td></tr>")
                       .arg(Shown(row.Letter).toHtmlEscaped(), Shown(row.Keys).toHtmlEscaped());
    }
    const QString scoreFile =
        scoreFile_.isEmpty() ? Shown("(nije otvorena)") : scoreFile_.toHtmlEscaped();
    // The file's path is put in after the words are shown in the script: a path stays as it is.
    Text->setHtml(
        Shown(
            QStringLiteral(
                "<h3>Pravila igre</h3>"
                "<p><b>Igra &gt; Nova</b> postavlja naslov filma na tablu kao prazna mesta. "
                "Birajte "
                "slova mišem na traci gore ili ih kucajte. Svako mesto sa izabranim slovom ga "
                "pokazuje; svako pogrešno slovo dodaje deo obešenog čoveka.</p>"
                "<p>Pogođen naslov donosi jedan poen i odmah sledi novi, a obešeni čovek ostaje "
                "kakav "
                "je bio. Deseto pogrešno slovo cele igre je završava i pokazuje naslov; slova koja "
                "niste pronašli su tada u drugoj boji.</p>"
                "<p>Rezultat bolji od poslednjeg od %1 najboljih ulazi u tabelu (<b>Igra &gt; "
                "Tabela</b>), gde upišete ime i pritisnete Enter.</p>"
                "<p>Nijedan naslov se ne ponavlja dok se ne odigraju svi naslovi spiska. "
                "<b>Igra &gt; Otkrij slovo</b> (F3) pokazuje jedno skriveno slovo naslova po "
                "ceni jednog pogrešnog slova; ne može se uzeti kada bi to bio poslednji deo "
                "obešenog čoveka. <b>Igra &gt; Statistika</b> pokazuje odigrane igre i najbolje "
                "rezultate. <b>Igra &gt; Naslov dana</b> je jedan naslov dnevno, isti za sve "
                "igrače, sa svojih deset pogrešnih slova; ne ulazi u tabelu.</p>"
                "<p>Abeceda ima %2 slova; DŽ, LJ i NJ su jedno slovo. Na tastaturi bez srpskih "
                "slova:</p>"
                "<table border=\"1\" cellpadding=\"3\"><tr><th>slovo</th><th>taster</th></tr>"
                "%3</table>"
                "<p>Tabela rezultata je u datoteci:<br><code>%4</code></p>"))
            .arg(ScoreRows)
            .arg(LetterCount)
            .arg(keyRows, scoreFile));
}

void RulesWindow::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LanguageChange) {
        SetTexts();
    }
    QDialog::changeEvent(event);
}

} // namespace trivel
