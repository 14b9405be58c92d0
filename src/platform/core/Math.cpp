/*
 * Composes and inverts 2D affine transforms and converts colours to and from text.
 */
#include "platform/Math.h"

#include <algorithm>
#include <array>
#include <cstdio>

namespace Platform {

// The right-hand transform applies first: a shift by (10, 0) times a rotation by 90 degrees takes
// (1, 0) to (0, 1) and then to (10, 1).
Affine Affine::operator*(const Affine& o) const {
    return {a * o.a + c * o.b,         b * o.a + d * o.b,         a * o.c + c * o.d,
            b * o.c + d * o.d,         a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
}

Affine Affine::Inverse() const {
    float det = a * d - b * c;
    // A transform that flattens the plane has no inverse; the all-zero result sends every point to
    // the origin instead of dividing by zero.
    if (det == 0) return {0, 0, 0, 0, 0, 0};
    float id = 1 / det;
    return {d * id, -b * id, -c * id, a * id, (c * ty - d * tx) * id, (b * tx - a * ty) * id};
}

Affine Affine::Rotate(float degrees) {
    float r = degrees * 3.14159265358979f / 180.0f;
    float cs = std::cos(r), sn = std::sin(r);
    return {cs, sn, -sn, cs, 0, 0};
}

// t is not clamped, so values outside 0 to 1 extrapolate past the two colours.
Color Color::Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

static int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Accepts an exact lower-case name, or # with six or eight hex digits in either case; anything
// else gives nullopt.
std::optional<Color> Color::Parse(std::string_view text) {
    struct Named {
        std::string_view name;
        Color color;
    };
    // The names that text markup commonly uses.
    static constexpr std::array<Named, 12> kNames{{
        {"red", {1, 0, 0, 1}},          {"green", {0, 0.5f, 0, 1}},
        {"blue", {0, 0, 1, 1}},         {"white", {1, 1, 1, 1}},
        {"black", {0, 0, 0, 1}},        {"yellow", {1, 0.92f, 0.016f, 1}},
        {"orange", {1, 0.65f, 0, 1}},   {"grey", {0.5f, 0.5f, 0.5f, 1}},
        {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"cyan", {0, 1, 1, 1}},
        {"magenta", {1, 0, 1, 1}},      {"lime", {0, 1, 0, 1}},
    }};
    for (auto& n : kNames)
        if (n.name == text) return n.color;
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    std::array<float, 4> ch{1, 1, 1, 1};
    // Runs three times for 7 characters and four times for 9, so alpha keeps its 1 when it is not
    // given. In "#FF8000" the second pass reads 8 and 0, giving 128 / 255.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        ch[i] = float(hi * 16 + lo) / 255.0f;
    }
    return Color{ch[0], ch[1], ch[2], ch[3]};
}

std::string Color::ToHex() const {
    // Clamping keeps each channel to two digits, so the text and its terminator fill exactly the
    // 10 bytes of buf. Adding 0.5 rounds to nearest: 0.5 becomes 128, written as 80.
    auto byte = [](float v) { return int(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    char buf[10];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", byte(r), byte(g), byte(b), byte(a));
    return buf;
}

} // namespace Platform
