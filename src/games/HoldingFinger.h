#pragma once
// The finger a hold belongs to, in the games played by holding a finger down (3 and 8): the first finger
// down. Other fingers that come down meanwhile neither start, restart nor end the hold; the next hold can
// start once that finger has lifted or been cancelled.
#include <optional>

#include "engine/scene/Touch.h"

namespace octotap {

class HoldingFinger {
public:
    /// True when this touch is now the holding finger (no other was down).
    [[nodiscard]] bool press(const eng::Touch& touch) {
        if (id_) return false;
        id_ = touch.getId();
        return true;
    }
    /// True when this touch was the holding finger, which is now gone.
    [[nodiscard]] bool lift(const eng::Touch& touch) {
        if (id_ != touch.getId()) return false;
        id_.reset();
        return true;
    }

private:
    std::optional<int> id_;
};

}  // namespace octotap
