// The main window: letter bar, board, gallows, key legend and menu, showing the game the rules
// play.
#pragma once

#include "Artwork.h"
#include "GameSession.h"
#include "ScoreCorner.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QMenu;
class QTimer;

namespace trivel {

// Every miss shows one more piece of the hanged man: a rule allowing more misses needs more pieces
// drawn (art::GallowsPiece) before it compiles.
static_assert(MaxMisses == static_cast<int>(art::GallowsPieceCount),
              "each miss a game allows needs its own piece of the hanged man");

class GameReading;
class MainWindowOwner;
class MenuBarScale;
class PlayExtras;
class TMuzika;
class TPictureControl;
class TSpeedButton;

class TForm1 : public QMainWindow {
    Q_OBJECT
public:
    // Builds the window's controls; it shows and asks `session`, and reaches the other windows
    // through `windows`.
    TForm1(MainWindowOwner& windows, GameSession& session);
    ~TForm1() override;

    // The rest of the start-up once the session has read the data files: the caption with the
    // film list's count, the letter bar, the board and the idle state.
    void FormCreate();

    // Igra > Nova: a new game with its first title.
    void Nova1Click();
    // Igra > Nastavi: the game kept when the program last ended during it, played on exactly
    // where it was left (the same board and letters, misses and points); a kept game that cannot
    // go on is said in a box. Enabled only while a kept game waits.
    void Nastavi1Click();
    // Igra > Tabela: the score table, only shown (ScoreFlow::ShowTable).
    void Tabela1Click();
    // Igra > Otkrij slovo (F3): one hidden letter shown for one miss (GameSession::RevealLetter),
    // latched and read as a letter played is.
    void OtkrijSlovo1Click();
    // Igra > Naslov dana: a game of the title of the day alone (GameSession::StartDaily), asking
    // first when points would be lost; refused the second time a day.
    void NaslovDana1Click();
    // The items beyond the letters: the hint, the statistics, the sound cues, the quick notice.
    PlayExtras& Extras() const { return *extras_; }
    // Igra > Kraj: closes the window as its close box does; a game in progress is kept for
    // Igra > Nastavi, its points with it, so nothing is asked.
    void Kraj1Click();
    // O programu: the about box.
    void Oprogramu1Click();
    // Pravila igre (F1): the rules window.
    void PravilaIgre1Click();
    // Podešavanja > Muzika: the music on or off, remembered.
    void Muzika1Click(bool on);
    // Podešavanja > Sledeća pesma: the next piece at once.
    void SledecaPesma1Click();
    // Podešavanja > Ceo ekran (F11): full screen on or off; Esc leaves it too. Leaving it gives
    // back the window as it was, maximised or not.
    void CeoEkran1Click(bool on);

    // Gives the normal window `remembered` (none when invalid: the size it has) cut down to the
    // available area of the screen it opens on, never below its least size, and centres it there
    // with its title bar on the screen (FitToScreen).
    void FitToItsScreen(QSize remembered);

    // The factor the game's area is shown at: 1 at the design size, more in a larger window,
    // the same across and down.
    double Scale() const { return scale_; }
    // The largest factor whose game area fits `area`, and never less than 1.
    static double FactorFor(QSize area);
    // Lays the game's area out at `factor`, centred in the window: every control at its design
    // place times the factor, every picture drawn again for its new size (times the screen's
    // device pixel ratio), the letter bar's captions in proportion.
    void ApplyScale(double factor);
    // Brings the music items up to the music form: checked when the music is on, enabled when
    // there is music to play. Called once the music form exists and whenever it changes.
    void ShowMusicState();

    // Whether a game that would lose points is running: a title is being guessed and at least one
    // point has been scored. Nova asks before it drops such a game.
    bool GameWithPoints() const;
    // Asks whether a new game may drop the running game's points; true at once when there are
    // none. (Leaving the program drops nothing: the running game is kept.)
    bool MayDropPoints();
    // Asks whether a kept game with points may be dropped for a new game; true at once when no
    // kept game has points.
    bool MayDropKeptGame();
    // Closes the window: the session is ending (the close asks nothing either way).
    void CloseWithoutAsking();

    // Every visible text of the window, written in Latin, in one place; shown in the script of
    // display, with the letter bar in its order and the board's letters drawn in its letters.
    // Called again when the script changes.
    void SetTexts();
    // The corner's points and misses of the game, from the session.
    void ShowScore();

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
    void CrtajTrivel(const LetterResult& result);
    // The underlines of the first LetterTotal slots of `layout`, and nothing else, on the board.
    void CrtajPodlogu(const BoardLayout& layout);
    // The picture of a letter (1..30).
    const QPixmap& NadjiSlovo(LetterIndex letter) const;
    // Shows each letter at its board place.
    void Pogadjaj(const std::vector<RevealedSlot>& places);
    // Enters a row into the score table as a score that waits for its name, at the rank the
    // points take in the table as last read: that rank, or 0 when the points do not enter. The
    // loss step saves it right after, off the window's thread.
    std::uint8_t Ubaci(const std::string& nameCp1250, std::uint16_t points);
    // Answers whether the window may close. The scores that wait are saved first
    // (ScoreFlow::SaveAtClose): false meanwhile, and the window closes by itself once that is
    // over. Then the music is freed.
    bool FormCloseQuery();

    // The game as the session holds it.
    const GameState& State() const { return session_.State(); }
    // The score table as loaded and saved.
    const ScoreTable& Scores() const { return session_.Scores(); }
    // The game's area: the design client area at the window's factor, centred in the navy window
    // below the menu.
    QWidget* Client() const { return client_; }
    // The navy area below the menu, the whole window's width and height.
    QWidget* Backdrop() const { return backdrop_; }

    // The controls of the window, by the names the game uses.
    QAction* Nova1 = nullptr;
    QAction* Nastavi1 = nullptr;
    QAction* Tabela1 = nullptr;
    QAction* Kraj1 = nullptr;
    QAction* Oprogramu1 = nullptr;
    QMenu* Igra1 = nullptr;
    QMenu* Podesavanja1 = nullptr;
    // Podešavanja > Pismo: Latinica or Ćirilica, one of them checked.
    QMenu* Pismo1 = nullptr;
    QAction* Latinica1 = nullptr;
    QAction* Cirilica1 = nullptr;
    QAction* Muzika1 = nullptr;
    QAction* CeoEkran1 = nullptr;
    QAction* SledecaPesma1 = nullptr;
    QAction* PravilaIgre1 = nullptr;
    // The points and misses of the running game, in the menu bar's corner; F2 says them.
    ScoreCorner* ScoreLabel = nullptr;
    QAction* ScoreAloud = nullptr;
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

    // The gallows pieces in the order the misses reveal them (stage 1..MaxMisses).
    std::array<TPictureControl*, MaxMisses> GallowsStages() const;

signals:
    // The window was maximised, put full screen or given back its size: worth remembering.
    void WindowShapeChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    void BuildWindow();
    void BuildLetterBar();
    void BuildBoard();
    // The letter bar's captions and places, and the letters on the board, in the script of display.
    void ShowLettersInScript();
    // Draws the letter of a board slot, found or (after a loss) missed.
    void ShowLetterAt(int slot, LetterIndex letter);
    void ShowGallows(int stage);
    void ShowScoreNotice(const std::string& text);
    void ShowNextTitle();
    void EndGame();

    MainWindowOwner& windows_;
    GameSession& session_;
    QWidget* client_ = nullptr;
    // Sets a control's place in design units, remembered so that ApplyScale can scale it.
    void Place(QWidget* control, const QRect& design);
    // Moves a control placed before to another design place (the letter bar's order in a script).
    void MovePlace(QWidget* control, const QRect& design);
    // The picture of a board letter in an ink, at a scale.
    QPixmap LetterPicture(LetterIndex letter, art::LetterInk ink, double scale) const;

    std::unique_ptr<GameReading> reading_;
    // The menu bar and the score corner at the window's factor.
    std::unique_ptr<MenuBarScale> menuScale_;
    // A child of the window.
    PlayExtras* extras_ = nullptr;
    QWidget* backdrop_ = nullptr;
    std::vector<std::pair<QWidget*, QRect>> places_;
    double scale_ = 1;
    double pictureScale_ = 1;
    // A factor that follows another within DragPause is a step of a dragged corner: the pictures
    // show scaled until the drag pauses (drawAfterDrag_), then are drawn for their size.
    QElapsedTimer lastScaleChange_;
    QTimer* drawAfterDrag_ = nullptr;
    Qt::WindowState leftForFullScreen_ = Qt::WindowNoState;
    // Back from maximised or full screen, the window is told its state before it gets its normal
    // size back: the change is worth remembering once that size has come (the resize that
    // follows), or when the timer runs out for a window manager that resized it first.
    bool normalSizeAwaited_ = false;
    QTimer* normalSizeTimer_ = nullptr;
    // By art::GallowsPiece.
    std::array<TPictureControl*, art::GallowsPieceCount> pieces_{};
    // The letter shown at each board slot 1..48 (0: none), so that a change of script draws it
    // again.
    std::array<LetterIndex, 49> slotLetters_{};
    bool iconSet_ = false;
    // The scores that waited had their chance at this close: the close goes on.
    bool savedForClose_ = false;
    // The music whose settling after a start updates the menu.
    const TMuzika* watchedMusic_ = nullptr;
};

} // namespace trivel
