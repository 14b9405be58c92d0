#pragma once
// Textures with a colour modulation applied once, for renderers that modulate slowly pixel by
// pixel (SDL's software renderer, where a tinted copy costs several times a plain blend): a
// tinted label or shape that held still since the last frame is copied in its colour, and the
// copy is then drawn with a plain blend. Tints that change every frame (colour and alpha
// tweens) are never copied.

#include <array>
#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "platform/sdl/TextureBudget.h"

namespace Platform::Sdl {

class TintCache {
public:
    using Tint = std::array<uint8_t, 4>; // RGBA
    static constexpr size_t kDefaultPixelBudget = size_t(4) << 20;

    // Copies only where the renderer draws tints in software; elsewhere Get always says no.
    explicit TintCache(SDL_Renderer* renderer, size_t pixelBudget = kDefaultPixelBudget);
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // The tinted copy of source to draw with a plain blend, or null: draw source modulated.
    // Call between frames' EndFrame calls only while the renderer draws to its own target.
    SDL_Texture* Get(SDL_Texture* source, Tint tint);
    // Source has new pixels (a texture made again may come back at the same address).
    void Forget(SDL_Texture* source);
    // Ends a rendered frame: tints not drawn in it are no longer candidates; past the budget
    // copies not drawn in it go, oldest first.
    void EndFrame();

    bool enabled() const { return enabled_; }
    size_t PixelCount() const { return pixels_; }
    int64_t CopyCount() const { return copyCount_; }

private:
    struct Key {
        SDL_Texture* source;
        Tint tint;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    SDL_Texture* Copy(SDL_Texture* source, Tint tint, int width, int height);

    SDL_Renderer* renderer_;
    size_t budget_;
    bool enabled_ = false;
    // A null texture marks a tint seen once (in the frame of lastDrawn), not copied yet.
    std::unordered_map<Key, CachedTexture, KeyHash> entries_;
    size_t pixels_ = 0;
    int64_t frame_ = 0;
    int64_t copyCount_ = 0;
};

} // namespace Platform::Sdl
