#pragma once
// Small value types for the 2D scene: vectors, colours, rectangles and affine transforms.
// Reference-resolution units throughout; the engine's canvas space has y growing upwards.

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace Platform {

struct Vec2 {
    float x = 0, y = 0;
    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator*(Vec2 o) const { return {x * o.x, y * o.y}; }
    constexpr bool operator==(const Vec2&) const = default;
    float Length() const { return std::sqrt(x * x + y * y); }
    static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr bool operator==(const Color&) const = default;
    static constexpr Color White() { return {1, 1, 1, 1}; }
    static constexpr Color Black() { return {0, 0, 0, 1}; }
    static constexpr Color Clear() { return {0, 0, 0, 0}; }
    static constexpr Color Grey() { return {0.5f, 0.5f, 0.5f, 1}; }
    static Color Lerp(Color a, Color b, float t);
    // "#RRGGBB", "#RRGGBBAA" or a markup name ("red", "white", ...); nullopt when unreadable.
    static std::optional<Color> Parse(std::string_view text);
    std::string ToHex() const; // "#RRGGBBAA"
};

// Axis-aligned rectangle: x, y is the minimum corner.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
    constexpr bool Contains(Vec2 p) const { return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h; }
    constexpr Vec2 Center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    constexpr bool operator==(const Rect&) const = default;
};

// 2D affine map: (x, y) -> (a*x + c*y + tx, b*x + d*y + ty).
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    constexpr Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    constexpr Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
    Affine operator*(const Affine& o) const;
    Affine Inverse() const;
    static Affine Translate(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
    static Affine Scale(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
    static Affine Rotate(float degrees);
};

} // namespace Platform
