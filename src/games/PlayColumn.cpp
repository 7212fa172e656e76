/*
 * Caps and centres the play width.
 */
#include "games/PlayColumn.h"

#include <algorithm>

namespace octotap {

PlayColumn PlayColumn::of(float screenWidth) {
    const float width = std::min(screenWidth, kMaxWidth);
    // A 2048-unit screen gives {256, 1536}.
    return {(screenWidth - width) / 2, width};
}

}  // namespace octotap
