// The main window: letter bar, board, gallows, key legend and menu, showing the game the rules
// play.
#pragma once

#include "FilmList.h"
#include "GameRules.h"
#include "ScoreKeeping.h"

#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class QAction;
class QFrame;

namespace trivel {

class GameReading;
class ProgramWindows;
class RandomSource;
class TPictureControl;
class TSpeedButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // The player's own files of an installed game, away from the films.
    struct PlayerFolders {
        // Tabela.dat and Muzika.dir, ending in "/"; made on the first start.
        std::string Folder;
        // The folder that must already be there for Folder to be made below it (the home).
        std::string FolderBase;
        // The music folder a new Muzika.dir names, ending in "/".
        std::string DefaultMusicFolder;
    };
    struct Options {
        // The folder of the data files, ending in "/".
        std::string ProgramFolder;
        // The draws of titles; empty: a generator seeded from the clock.
        std::shared_ptr<RandomSource> Random;
        // Unset: the player's files are in ProgramFolder too, with its Muzika/.
        std::optional<PlayerFolders> Player;
    };

    // Builds the window's controls; the other windows are reached through `windows`.
    TForm1(ProgramWindows& windows, Options options);
    ~TForm1() override;

    // The start-up sequence: film list, score table, music setting, letter bar, board, idle
    // state. False when the program must end at once (a message box has been shown).
    bool FormCreate();
    // The exit code after a failed start-up: 0 for the two warnings, 1 for a file error.
    int StartupExitCode() const { return startupExitCode_; }
    // The music folder settled by the start-up, ending in "/"; empty for no music.
    const std::string& MusicFolder() const { return musicFolder_; }

    // Igra > Nova: a new game with its first title.
    void Nova1Click();
    // Igra > Tabela: the score table, only shown.
    void Tabela1Click();
    // Igra > Kraj: closes the window as its close box does.
    void Kraj1Click();
    // O programu: the about box.
    void Oprogramu1Click();

    // A letter (1..30) chosen by mouse or key, whether or not a game is running.
    void DugmeClick(LetterIndex letter);
    // A typed character (Latin, Serbian Cyrillic, a digraph or a substitute key), as Unicode.
    void FormKeyPress(char32_t key);

    // Enables the letter bar and raises it (true), or disables and flattens it (false); every
    // letter is released and navy again either way.
    void InitDugmice(bool value);
    // Draws the next title and lays it out on the board with the letter bar enabled.
    void InitAll();
    // Shows what a letter did: its places on the board, the gallows, and a solved title's notice
    // and next title or a lost game's end.
    void CrtajTrivel(LetterIndex letter, GuessOutcome outcome);
    // The underlines of the current title's letters, and nothing else, on the board.
    void CrtajPodlogu();
    // The picture of a letter (1..30).
    const QPixmap& NadjiSlovo(LetterIndex letter) const;
    // Shows the letter in every board place that holds it; after the tenth miss, every letter.
    void Pogadjaj(LetterIndex letter);
    // Puts a row into the score table as the file holds it now, at the rank the points take
    // there, and saves the table: that rank, or 0 when the points do not enter.
    std::uint8_t Ubaci(const std::string& nameCp1250, std::uint16_t points);
    // Frees the music first; answers whether the window may close.
    bool FormCloseQuery();

    // The game as the rules hold it.
    const GameState& State() const { return state_; }
    // For tests that start from a given score or number of misses.
    GameState& MutableState() { return state_; }
    // The score table as loaded and saved.
    const ScoreTable& Scores() const { return scores_->Table(); }
    // The navy client area below the menu.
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
    void ShowGallows();
    void ShowScoreNotice();
    void ShowNextTitle();
    void EndGame();
    void EnterScore();
    std::string ScoreFilePath() const;

    ProgramWindows& windows_;
    std::string programFolder_;
    std::optional<PlayerFolders> player_;
    std::shared_ptr<RandomSource> random_;
    std::optional<FilmList> films_;
    std::optional<ScoreKeeping> scores_;
    std::string musicFolder_;
    GameState state_;
    int startupExitCode_ = 0;
    QWidget* client_ = nullptr;
    std::unique_ptr<GameReading> reading_;
};

} // namespace trivel
