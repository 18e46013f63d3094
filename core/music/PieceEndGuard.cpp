// The three bounds after which a piece that does not end by itself is stopped.
#include "PieceEndGuard.h"

namespace trivel {

void PieceEndGuard::Start(std::uint64_t now) {
    started_ = now;
    lastSound_ = now;
    atEnd_ = false;
    reachedEnd_ = now;
}

bool PieceEndGuard::ShouldStop(std::uint64_t now, bool pastLastTick) {
    if (lengthLimit_ > 0 && now >= started_ && now - started_ >= lengthLimit_) {
        return true;
    }
    if (silenceLimit_ > 0 && now >= lastSound_ && now - lastSound_ >= silenceLimit_) {
        return true;
    }
    if (!pastLastTick) {
        atEnd_ = false;
        return false;
    }
    if (!atEnd_) {
        atEnd_ = true;
        reachedEnd_ = now;
    }
    return endGrace_ > 0 && now - reachedEnd_ >= endGrace_;
}

} // namespace trivel
