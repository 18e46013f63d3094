// Every size and place of the game's windows, in design units: the pixels of each window at its
// smallest size, the size it was drawn for. Pictures, windows, screen reading and tests take their
// numbers from here; a window shown larger multiplies them by one factor (Scaled).
#pragma once

#include "Artwork.h"
#include "BoardLayout.h"
#include "LetterCell.h"
#include "ScoreTableSize.h"

#include <QPoint>
#include <QRect>
#include <QSize>

#include <algorithm>
#include <array>
#include <cmath>

namespace trivel::geometry {

// A design box at `factor` times its size: its corner and its size each rounded, so that every
// box of one design size gets the same size at a factor, the size its picture is drawn at.
inline QRect Scaled(const QRect& design, double factor) {
    auto at = [factor](int units) { return static_cast<int>(std::lround(units * factor)); };
    return {at(design.x()), at(design.y()), std::max(1, at(design.width())),
            std::max(1, at(design.height()))};
}
inline QSize Scaled(const QSize& design, double factor) {
    return Scaled(QRect(QPoint(), design), factor).size();
}
inline QPoint Scaled(const QPoint& design, double factor) {
    return Scaled(QRect(design, QSize(1, 1)), factor).topLeft();
}

// The main window's client area, below its menu.
namespace game {

inline constexpr QSize Client{636, 353};

// The letter bar: a raised panel across the top holding a button for each letter, in alphabet
// order.
inline constexpr QRect LetterBar{0, 0, Client.width(), 27};
inline constexpr QSize LetterButtonSize{21, 21};
inline constexpr int LetterButtonPitch = 21;
inline constexpr QPoint FirstLetterButton{3, 3}; // inside the bar
// The button of letter 1..LetterCount, inside the bar.
constexpr QRect LetterButton(int letter) {
    return {FirstLetterButton.x() + LetterButtonPitch * (letter - 1), FirstLetterButton.y(),
            LetterButtonSize.width(), LetterButtonSize.height()};
}
static_assert(LetterButton(LetterCount).right() < LetterBar.right(), "the bar holds every letter");
// The captions' size in points at the design size.
inline constexpr int LetterCaptionPoints = 8;

// The board: BoardColumns x BoardRows places (BoardLayout.h), each a letter over its underline.
inline constexpr QPoint BoardOrigin{50, 40};
inline constexpr QSize BoardPitch{45, 40};
inline constexpr QSize LetterSize{35, 30};
inline constexpr QSize UnderlineSize{35, 5};
inline constexpr int UnderlineDrop = 30; // from a letter's top to its underline's top
// The letter and the underline of board slot 1..BoardSlots, row by row.
constexpr QRect BoardLetter(int slot) {
    return {BoardOrigin.x() + BoardPitch.width() * ((slot - 1) % BoardColumns),
            BoardOrigin.y() + BoardPitch.height() * ((slot - 1) / BoardColumns), LetterSize.width(),
            LetterSize.height()};
}
constexpr QRect BoardUnderline(int slot) {
    const QRect letter = BoardLetter(slot);
    return {letter.x(), letter.y() + UnderlineDrop, UnderlineSize.width(), UnderlineSize.height()};
}
// Every place of the board, underlines included.
inline constexpr QRect BoardArea{
    BoardOrigin.x(), BoardOrigin.y(), BoardPitch.width() * (BoardColumns - 1) + LetterSize.width(),
    BoardPitch.height() * (BoardRows - 1) + UnderlineDrop + UnderlineSize.height()};

// Where the window keeps the pictures it copies onto the board (never shown).
inline constexpr QRect LetterSource{0, LetterBar.height(), LetterSize.width(), LetterSize.height()};
inline constexpr QRect UnderlineSource{0, LetterBar.height() + LetterSize.height(),
                                       UnderlineSize.width(), UnderlineSize.height()};

// The gallows, and the pieces of the hanged man in the order of art::GallowsPiece.
inline constexpr QRect Gallows{45, 207, 81, 140};
inline constexpr std::array<QRect, art::GallowsPieceCount> GallowsPieces = {{
    {41, 222, 19, 19}, // Glava
    {50, 241, 1, 33},  // Telo
    {51, 245, 23, 23}, // LRuka
    {27, 245, 23, 23}, // DRuka
    {51, 274, 19, 38}, // LNoga
    {31, 274, 19, 38}, // DNoga
    {45, 228, 3, 3},   // DOko
    {53, 228, 3, 3},   // LOko
    {50, 228, 1, 5},   // Nos
    {47, 235, 7, 3},   // Usta
}};
static_assert(!GallowsPieces.back().isEmpty(), "every piece of the hanged man has its place");
constexpr QRect GallowsPiecePlace(art::GallowsPiece piece) {
    return GallowsPieces[static_cast<std::size_t>(piece)];
}

// The key legend.
inline constexpr QRect KeyLegend{300, 210, 190, 120};

} // namespace game

// The score table window.
namespace table {

inline constexpr QSize Client{500, 300};
inline constexpr int RowsPerColumn = ScoreRows / 2;
// The right half repeats the left one this far across.
inline constexpr int HalfWidth = 250;
inline constexpr int RowPitch = 23;
inline constexpr int FirstRowTop = 41; // the top of the labels of the first row
inline constexpr int NameLeft = 73;
inline constexpr int PointsCentre = 212;
inline constexpr int RankRight = 52; // the rank numbers end here
inline constexpr int HeadingBaseline = 26;
// The rows' labels: Verdana at this many pixels, whatever the screen's DPI.
inline constexpr int LabelPixels = 11;

constexpr int Half(int rank) {
    return (rank - 1) / RowsPerColumn;
}
constexpr int RowTop(int rank) {
    return FirstRowTop + RowPitch * ((rank - 1) % RowsPerColumn);
}
constexpr QPoint Name(int rank) {
    return {NameLeft + HalfWidth * Half(rank), RowTop(rank)};
}
// The points are centred on this point's x.
constexpr QPoint Points(int rank) {
    return {PointsCentre + HalfWidth * Half(rank), RowTop(rank)};
}

inline constexpr QRect CloseButton{437, 267, 49, 22};
// Where the three looks of the close button are kept (never shown).
inline constexpr QRect CloseLooks{365, 267, 49, 22};

} // namespace table

// The score notice after a solved title.
namespace notice {

inline constexpr QSize Client{228, 153};
inline constexpr QPoint Score{35, 95}; // the score text's top-left
inline constexpr int ScorePixels = 12; // bold sans
inline constexpr QRect Ribbon{20, 91, 188, 22};

} // namespace notice

// The about box: the picture two units smaller than the window, so a strip of maroon frames it.
namespace about {

inline constexpr QSize Client{367, 219};
inline constexpr QSize Picture{365, 217};

} // namespace about

} // namespace trivel::geometry
