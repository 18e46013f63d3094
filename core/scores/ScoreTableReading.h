// What the score table says to a screen reader of its own: the name asked for a new row and the
// word that it is in.
#pragma once

#include <cstdint>
#include <string>

namespace trivel {

// The name asked for a row of the score table: "Upišite ime: 1. mesto, 3 poena".
std::string NamePromptText(int rank, std::uint16_t points);

// "Ime sačuvano": the name typed has been entered into its row.
std::string NameSavedText();

} // namespace trivel
