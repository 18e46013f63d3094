// The main window: letter bar, board, gallows, key legend and menu, and the game played on them.
#pragma once

#include "FilmList.h"
#include "GameRules.h"
#include "Random.h"
#include "ScoreTable.h"

#include <QMainWindow>
#include <array>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;

namespace trivel {

class TPictureControl;
class TSpeedButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    struct Options {
        // The folder of the data files, ending in "/"; empty: the executable's own folder.
        std::string ProgramFolder;
        // The draws of titles; empty: a generator seeded from the clock.
        std::shared_ptr<RandomSource> Random;
    };

    explicit TForm1(Options options = {});
    ~TForm1() override;

    // The start-up sequence. False when the program must end at once (a message box has been
    // shown); the exit code is then StartupExitCode().
    bool FormCreate();
    int StartupExitCode() const { return startupExitCode_; }

    // Menu commands.
    void Nova1Click();
    void Tabela1Click();
    void Kraj1Click();
    void Oprogramu1Click();

    // A letter chosen by mouse or key; sender is the letter's button.
    void DugmeClick(TSpeedButton* sender);
    // A typed character, in code page 1250.
    void FormKeyPress(std::uint8_t key);

    void InitDugmice(bool value);
    void InitAll(bool enable);
    void CrtajTrivel(LetterIndex letter, TSpeedButton* sender);
    void CrtajPodlogu();
    const QPixmap& NadjiSlovo(LetterIndex letter) const;
    void Pogadjaj(LetterIndex letter);
    void Ubaci(const std::string& nameCp1250, std::uint16_t points, std::uint8_t rank);
    // Frees the music first; answers whether the window may close.
    bool FormCloseQuery();

    const GameState& State() const { return state_; }
    GameState& MutableState() { return state_; }
    const trivel::ScoreTable& Scores() const { return scoreTable_; }
    std::uint8_t& NewRank() { return state_.NewRank; }
    trivel::ScoreTable& ScoreTableRef() { return scoreTable_; }
    QWidget* Client() const { return client_; }

    // The controls of the window, by the names the game uses.
    QAction* Nova1 = nullptr;
    QAction* Tabela1 = nullptr;
    QAction* Kraj1 = nullptr;
    QAction* Oprogramu1 = nullptr;
    QFrame* Panel1 = nullptr;
    TPictureControl* GIFImage1 = nullptr; // the gallows
    TPictureControl* Glava = nullptr;
    TPictureControl* Telo = nullptr;
    TPictureControl* LRuka = nullptr;
    TPictureControl* DRuka = nullptr;
    TPictureControl* LNoga = nullptr;
    TPictureControl* DNoga = nullptr;
    TPictureControl* DOko = nullptr;
    TPictureControl* LOko = nullptr;
    TPictureControl* Nos = nullptr;
    TPictureControl* Usta = nullptr;
    TPictureControl* GIFPodloga = nullptr;
    TPictureControl* Image1 = nullptr; // the key legend
    // By letter index 1..30 (element 0 unused).
    std::array<TPictureControl*, 31> LetterSources{};
    std::array<TSpeedButton*, 31> LetterButtons{};
    std::array<TSpeedButton*, 31> PartnerButtons{};
    // By board slot 1..48 (element 0 unused).
    std::array<TPictureControl*, 49> LetterPictures{};
    std::array<TPictureControl*, 49> UnderlineTiles{};

    // The gallows pieces in the order the misses reveal them (stage 1..10).
    std::array<TPictureControl*, 10> GallowsStages() const;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildWindow();
    void BuildLetterBar();
    void BuildBoard();
    void EndGame();
    void ShowScoreNotice();

    std::string programFolder_;
    std::shared_ptr<RandomSource> random_;
    std::optional<FilmList> films_;
    trivel::ScoreTable scoreTable_{};
    GameState state_;
    int startupExitCode_ = 0;
    QWidget* client_ = nullptr;
};

} // namespace trivel
