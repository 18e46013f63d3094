// What the fuzz targets share: an invariant check that stops the run, a scratch folder, and a
// random source drawn from the input.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "Random.h"

// A broken invariant is a finding like a crash: print it and abort, so libFuzzer keeps the input.
#define FUZZ_CHECK(condition)                                                                      \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            std::fprintf(stderr, "%s:%d: invariant broken: %s\n", __FILE__, __LINE__, #condition); \
            std::abort();                                                                          \
        }                                                                                          \
    } while (false)

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace trivel::fuzz {

// A folder of this process, made on first use and emptied by the targets as they go.
const std::string& ScratchFolder();

// Writes bytes to a file of the scratch folder (through the test's own write, not the file layer
// under test) and returns its path.
std::string WriteScratchFile(const std::string& name, std::string_view bytes);

// Draws from a fixed sequence made from the input, so that a finding replays exactly.
class InputRandom final : public RandomSource {
public:
    explicit InputRandom(std::uint32_t seed) : state_(seed | 1u) {}
    std::uint32_t Random(std::uint32_t n) override {
        // xorshift32: tiny and enough to wander over the titles.
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return n == 0 ? 0 : state_ % n;
    }

private:
    std::uint32_t state_;
};

} // namespace trivel::fuzz
