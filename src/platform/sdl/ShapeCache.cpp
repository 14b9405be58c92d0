/*
 * Turns a size, radius and angle into a mask texture through one lookup: Get normalises the
 * request into a whole-number key, so that nearly equal requests share an entry, and calls
 * Rasterize only when the key is new. Each lookup stamps its entry with the current frame number,
 * and EndFrame picks what to drop by those stamps before it advances the number.
 */
#include "platform/sdl/ShapeCache.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "platform/Log.h"

namespace Platform::Sdl {

namespace {
constexpr int kStepsPerDegree = 20;
constexpr int kHalfTurnSteps = 180 * kStepsPerDegree;
} // namespace

size_t ShapeCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<int>()(k.width);
    for (int v : {k.height, k.radiusQuarters, k.angleSteps})
        h = h * 1000003u ^ std::hash<int>()(v);
    return h;
}

ShapeCache::ShapeCache(SDL_Renderer* renderer, size_t pixelBudget)
    : renderer_(renderer), budget_(pixelBudget) {}

ShapeCache::~ShapeCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

namespace {
float ClampRadius(int width, int height, float radius) {
    // The radius is at most half the shorter side: a 40 x 10 shape with radius 8 gets 5 and
    // becomes a capsule.
    return std::clamp(radius, 0.0f, float(std::max(std::min(width, height), 0)) / 2);
}
int Quarters(float radius) {
    return int(std::lround(radius * 4));
}
} // namespace

int ShapeCache::CornerSide(int width, int height, float radius) {
    // Rounds quarter pixels up to whole ones: radius 5.25 is 21 quarters, and (21 + 3) / 4 gives
    // 6. The clamp and rounding must stay the same as in Get, or the squares would not match the
    // mask's curves.
    return (Quarters(ClampRadius(width, height, radius)) + 3) / 4;
}

const CachedTexture& ShapeCache::Get(int width, int height, float radius, float degrees) {
    width = std::max(width, 0);
    height = std::max(height, 0);
    radius = ClampRadius(width, height, radius);
    int steps = int(std::lround(double(degrees) * kStepsPerDegree)) % kHalfTurnSteps;
    // The remainder keeps the sign: -90 degrees is -1800 steps, which becomes 1800 and so shares
    // the mask of 90 degrees.
    if (steps < 0) steps += kHalfTurnSteps;
    Key key{width, height, Quarters(radius), steps};
    auto [it, added] = entries_.try_emplace(key);
    CachedTexture& entry = it->second;
    if (added) {
        entry = Rasterize(key);
        pixels_ += entry.Pixels();
    }
    entry.lastDrawn = frame_;
    return entry;
}

CachedTexture ShapeCache::Rasterize(const Key& key) {
    ++rasterizeCount_;
    const double angle = double(key.angleSteps) / kStepsPerDegree * std::numbers::pi / 180;
    const double cosA = std::cos(angle), sinA = std::sin(angle);
    const double w = key.width, h = key.height, r = key.radiusQuarters / 4.0;
    // The turned rectangle's bounding box, whole pixels, plus the clear border.
    CachedTexture mask;
    // The 1e-6 absorbs rounding in the sine and cosine: a 10 x 4 shape at 90 degrees would
    // otherwise come out a pixel too wide.
    mask.width = int(std::ceil(std::abs(cosA) * w + std::abs(sinA) * h - 1e-6)) + 2 * kBorder;
    mask.height = int(std::ceil(std::abs(sinA) * w + std::abs(cosA) * h - 1e-6)) + 2 * kBorder;
    const double cx = mask.width / 2.0, cy = mask.height / 2.0;
    const double innerX = w / 2 - r, innerY = h / 2 - r;

    // Coverage from the signed distance to the outline: a pixel whose centre lies half a pixel
    // inside is opaque, half a pixel outside clear, with a linear ramp between (a one-pixel soft
    // edge). White everywhere, so that a colour modulation gives the shape its colour.
    std::vector<Uint32> pixels(size_t(mask.width) * size_t(mask.height));
    for (int y = 0; y < mask.height; ++y)
        for (int x = 0; x < mask.width; ++x) {
            double px = x + 0.5 - cx, py = y + 0.5 - cy;
            // Turns the pixel back into the rectangle's own axes and folds the four quadrants into
            // one; u and v then count from the centre of the corner arc.
            double u = std::abs(px * cosA + py * sinA) - innerX;
            double v = std::abs(py * cosA - px * sinA) - innerY;
            double outside = std::hypot(std::max(u, 0.0), std::max(v, 0.0));
            double distance = outside + std::min(std::max(u, v), 0.0) - r;
            double coverage = std::clamp(0.5 - distance, 0.0, 1.0);
            pixels[size_t(y) * size_t(mask.width) + size_t(x)] =
                Uint32(std::lround(coverage * 255)) << 24 | 0xFFFFFFu;
        }

    mask.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                     mask.width, mask.height);
    if (!mask.texture ||
        SDL_UpdateTexture(mask.texture, nullptr, pixels.data(), mask.width * 4) != 0) {
        Log::Error(std::string("Cannot create a shape texture: ") + SDL_GetError());
        if (mask.texture) SDL_DestroyTexture(mask.texture);
        mask.texture = nullptr;
        return mask;
    }
    SDL_SetTextureBlendMode(mask.texture, SDL_BLENDMODE_BLEND);
    return mask;
}

void ShapeCache::EndFrame() {
    // This comes before the increment because FitBudget spares entries stamped with the number it
    // is given.
    FitBudget(entries_, pixels_, budget_, frame_);
    ++frame_;
}

} // namespace Platform::Sdl
