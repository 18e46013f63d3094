// The clock-seeded generator.
#include "Random.h"

#include <chrono>

namespace trivel {

// The clock's tick count, cut to its low 32 bits, seeds the engine, so two generators made at the
// same tick draw alike.
ClockRandom::ClockRandom()
    : engine_(static_cast<std::uint32_t>(
          std::chrono::high_resolution_clock::now().time_since_epoch().count())) {}

std::uint32_t ClockRandom::Random(std::uint32_t n) {
    // For n 0, n - 1 would wrap to the largest value and the draw would span every 32-bit integer,
    // so 0 is returned instead.
    if (n == 0) {
        return 0;
    }
    return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(engine_);
}

} // namespace trivel
