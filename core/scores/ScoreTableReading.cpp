// The score table's own phrases for a screen reader.
#include "ScoreTableReading.h"

namespace trivel {

std::string NamePromptText(int rank, std::uint16_t points) {
    // As the score notice counts them: one "poen", any other number "poena".
    return "Upišite ime: " + std::to_string(rank) + ". mesto, " + std::to_string(points) +
           (points == 1 ? " poen" : " poena");
}

std::string NameSavedText() {
    return "Ime sačuvano";
}

} // namespace trivel
