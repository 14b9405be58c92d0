#pragma once
// Nine-sliced pictures (rounded panels, bars) drawn once at a size into a texture of their own,
// so that a steady frame copies a panel in one draw rather than in nine slices. A panel is
// made on its second frame in a row at one size, so one whose size changes every frame (a
// tween) is drawn in slices; past the budget the least recently drawn panels go.

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/TextureBudget.h"

namespace Platform::Sdl {

class PanelCache {
public:
    static constexpr size_t kDefaultPixelBudget = size_t(4) << 20;

    // A sprite sliced border pixels in from each edge, drawn width x height pixels with its
    // corner slices left, right, top and bottom pixels wide or high.
    struct Key {
        SDL_Texture* sprite = nullptr;
        float border = 0;
        int width = 0, height = 0;
        int left = 0, right = 0, top = 0, bottom = 0;
        bool operator==(const Key&) const = default;
    };

    explicit PanelCache(SDL_Renderer* renderer, size_t pixelBudget = kDefaultPixelBudget);
    ~PanelCache();
    PanelCache(const PanelCache&) = delete;
    PanelCache& operator=(const PanelCache&) = delete;

    // The panel's texture, or null when it is not made (yet): draw the slices. Makes it by
    // drawing into a texture, so call it while nothing else is being drawn.
    SDL_Texture* Get(const Key& key);
    // Ends a listed frame: panels not asked for in it are no longer candidates; past the
    // budget panels not drawn in it go, oldest first.
    void EndFrame();

    size_t PixelCount() const { return pixels_; }
    int64_t MakeCount() const { return makeCount_; }

private:
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    SDL_Texture* Make(const Key& key);

    SDL_Renderer* renderer_;
    size_t budget_;
    // A null texture marks a panel seen once (in the frame of lastDrawn), not made yet.
    std::unordered_map<Key, CachedTexture, KeyHash> entries_;
    size_t pixels_ = 0;
    int64_t frame_ = 0;
    int64_t makeCount_ = 0;
};

} // namespace Platform::Sdl
