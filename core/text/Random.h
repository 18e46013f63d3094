// The program's pseudo-random draws, behind a seam so that tests can fix them.
#pragma once

#include <cstdint>
#include <random>

namespace trivel {

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // An integer drawn evenly from 0..n-1; 0 when n is 0.
    virtual std::uint32_t Random(std::uint32_t n) = 0;
};

// The generator the game uses: seeded from the clock.
class ClockRandom final : public RandomSource {
public:
    ClockRandom();
    std::uint32_t Random(std::uint32_t n) override;

private:
    std::mt19937 engine_;
};

} // namespace trivel
