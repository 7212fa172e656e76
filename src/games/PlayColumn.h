#pragma once
// Where a game plays: on a screen up to the design width the whole screen, on a wider one a centred column
// of the design width. Every measure of play (places, ranges, speeds given per width, edges, wraps, gaps,
// gauges and the score) is the column's; what lies beside it is scenery drawn out to the screen's sides.

namespace octotap {

/// A column of the screen, in design units.
struct PlayColumn {
    /// The widest play: the design screen's width at the design height.
    static constexpr float kMaxWidth = 1536;

    /// Units from the screen's left edge to the column's.
    float left = 0;
    float width = 0;

    /// The play column of a screen `screenWidth` units wide.
    [[nodiscard]] static PlayColumn of(float screenWidth);
    /// The width of the screen the column was made for.
    [[nodiscard]] float screenWidth() const { return width + 2 * left; }
};

}  // namespace octotap
