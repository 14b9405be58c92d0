#pragma once
// Rounded rectangles and capsules rasterised once into white coverage masks and kept as
// textures, so that a frame only tints and copies them; masks are keyed by what decides their
// pixels (size, corner radius and turn, in screen pixels), and the least recently drawn go
// once the masks hold more pixels than the budget.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/TextureBudget.h"

namespace Platform::Sdl {

class ShapeCache {
public:
    // About 16 MB of textures: a few full screens of panels on a large phone.
    static constexpr size_t kDefaultPixelBudget = size_t(4) << 20;
    // Clear pixels around the shape, so its soft edge is never cut by the texture's border.
    static constexpr int kBorder = 1;

    explicit ShapeCache(SDL_Renderer* renderer, size_t pixelBudget = kDefaultPixelBudget);
    ~ShapeCache();
    ShapeCache(const ShapeCache&) = delete;
    ShapeCache& operator=(const ShapeCache&) = delete;

    // A width x height rectangle (pixels) with corners of the given radius, turned clockwise by
    // degrees on the screen and centred in the mask, whose size includes the border. Valid
    // until the next EndFrame.
    const CachedTexture& Get(int width, int height, float radius, float degrees);
    // The side of the squares at the corners of an upright mask that hold its curves: outside
    // them the shape is opaque right up to its straight edges.
    static int CornerSide(int width, int height, float radius);
    // Ends a drawn frame: past the budget, masks not drawn this frame go, oldest first.
    void EndFrame();

    size_t PixelCount() const { return pixels_; }
    size_t MaskCount() const { return entries_.size(); }
    int64_t RasterizeCount() const { return rasterizeCount_; }

private:
    struct Key {
        int width, height;
        int radiusQuarters; // quarter pixels
        int angleSteps;     // twentieths of a degree, in [0, 180°): the shape is symmetric
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    CachedTexture Rasterize(const Key& key);

    SDL_Renderer* renderer_;
    size_t budget_;
    std::unordered_map<Key, CachedTexture, KeyHash> entries_;
    size_t pixels_ = 0;
    int64_t frame_ = 0;
    int64_t rasterizeCount_ = 0;
};

} // namespace Platform::Sdl
