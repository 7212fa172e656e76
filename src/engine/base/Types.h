/*
 * Defines the plain values that geometry and colour code passes around by copy, with no shared
 * state. Rect is built from a Vec2 and a Size and works out its edges on request, while Affine
 * maps Vec2 points and composes or inverts transforms. Default values are usable as they stand:
 * zero vectors, opaque white colours and the identity transform.
 */
#pragma once
// Small value types shared by the whole engine: points, sizes, rectangles, colours and 2D affine transforms.
// Units are design units (1536 x 2048 design screen), y up, angles in degrees clockwise.
#include <cmath>
#include <cstdint>

namespace eng {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2() = default;
    constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) {
        x += o.x;
        y += o.y;
        return *this;
    }
    Vec2& operator-=(Vec2 o) {
        x -= o.x;
        y -= o.y;
        return *this;
    }
    // Compares the floats exactly, so two results that differ only by rounding are unequal.
    constexpr bool operator==(const Vec2&) const = default;
    [[nodiscard]] float length() const { return std::sqrt(x * x + y * y); }
    [[nodiscard]] float distance(Vec2 o) const { return (*this - o).length(); }
};

struct Size {
    float width = 0, height = 0;
    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(const Size&) const = default;
};

struct Rect {
    // The minimum corner; the maximum edges are origin plus size, so the queries below expect
    // width and height not to be negative.
    Vec2 origin;
    Size size;
    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    [[nodiscard]] float getMinX() const { return origin.x; }
    [[nodiscard]] float getMaxX() const { return origin.x + size.width; }
    [[nodiscard]] float getMidX() const { return origin.x + size.width / 2; }
    [[nodiscard]] float getMinY() const { return origin.y; }
    [[nodiscard]] float getMaxY() const { return origin.y + size.height; }
    [[nodiscard]] float getMidY() const { return origin.y + size.height / 2; }
    [[nodiscard]] bool containsPoint(Vec2 p) const {
        // Edges count as inside: a Rect(0, 0, 10, 5) contains the point (10, 5).
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    [[nodiscard]] bool intersectsRect(const Rect& r) const {
        // Two rectangles are apart only when one ends strictly before the other begins, so
        // touching edges intersect: x ranges 0 to 10 and 10 to 15 meet at 10.
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr bool operator==(const Color3B&) const = default;
    // Only declared here because Color3B is still incomplete inside its own body; the inline
    // constexpr definitions follow the struct.
    static const Color3B WHITE, BLACK, RED, GREEN, BLUE, YELLOW;
};
inline constexpr Color3B Color3B::WHITE{255, 255, 255};
inline constexpr Color3B Color3B::BLACK{0, 0, 0};
inline constexpr Color3B Color3B::RED{255, 0, 0};
inline constexpr Color3B Color3B::GREEN{0, 255, 0};
inline constexpr Color3B Color3B::BLUE{0, 0, 255};
inline constexpr Color3B Color3B::YELLOW{255, 255, 0};

struct Color4B {
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr bool operator==(const Color4B&) const = default;
    static const Color4B WHITE, BLACK;
};
inline constexpr Color4B Color4B::WHITE{255, 255, 255, 255};
inline constexpr Color4B Color4B::BLACK{0, 0, 0, 255};

/// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    [[nodiscard]] Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    /// The transform that applies `inner` first, then this one.
    [[nodiscard]] Affine operator*(const Affine& in) const {
        // The order matters. With a move by (10, 0) on the left and a scale by 2 on the right, (1,
        // 1) becomes (2, 2) and then (12, 2).
        return {a * in.a + c * in.b, b * in.a + d * in.b,        a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    [[nodiscard]] Affine inverse() const {
        float det = a * d - b * c;
        // A transform that flattens the plane has no inverse; the identity is returned instead of
        // dividing by zero.
        if (det == 0) return {};
        float id = 1.0f / det;
        // The translation is undone through the inverted matrix. For a scale by 2 with tx = 10,
        // det is 4, the new a is 0.5 and the new tx is -20 / 4 = -5, so 12 maps back to 1.
        return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
    }
};

}  // namespace eng
