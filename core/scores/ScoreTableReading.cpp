// The score table's own phrases for a screen reader.
#include "ScoreTableReading.h"

#include "Plural.h"

namespace trivel {

std::string NamePromptText(int rank, std::uint16_t points) {
    // Counted as the score notice counts them.
    return "Upišite ime: " + std::to_string(rank) + ". mesto, " + Counted(points, PointForms);
}

std::string NameSavedText() {
    return "Ime sačuvano";
}

} // namespace trivel
