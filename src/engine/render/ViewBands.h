#pragma once
// The bands beside a scene shown at a shape other than the frame's (a game kept at its shape after the
// window changed, a screen wider or narrower than every layout): each band carries on the scene's own
// picture at that edge, row by row or column by column, so the screen never ends in a flat colour that
// does not match.
#include <cstddef>

#include "engine/base/Types.h"

namespace eng {

class DrawList;

/// A rectangle in output pixels, y down.
struct PixelRect {
    float left = 0, top = 0, right = 0, bottom = 0;
};

/// Appends the bands between `scene` (where the scene's quads, from batch `firstBatch` on, are shown) and
/// the edges of a frame of `frame` pixels. Each band stretches the pixels of the topmost quad that covers
/// the whole of the scene's edge on that side (its background), one texel wide, out to the frame's edge;
/// where none does, it takes the mean colour of the first quad's picture on that edge.
void drawViewBands(DrawList& list, size_t firstBatch, PixelRect scene, Size frame);

}  // namespace eng
