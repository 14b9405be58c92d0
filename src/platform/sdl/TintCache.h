#pragma once
// Textures with a colour modulation applied once, for renderers that modulate slowly pixel by
// pixel (SDL's software renderer, where a tinted copy costs several times a plain blend): a
// tinted label or shape that held still since the last frame is copied in its colour, and the
// copy is then drawn with a plain blend. Likewise solid rectangles of one colour without an
// alpha channel, which that renderer blends at a constant alpha fastest of all. A part of a
// picture drawn at another size is copied at that size too, so that a steady frame neither
// rescales it nor allocates the scratch surface that a scaled blend needs, and a part turned
// by a quarter is copied at its turn. Tints and sizes that change every frame (tweens) are
// never copied, turned parts aside.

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

    // Works only where the renderer draws tints in software; elsewhere Get and Solid say no.
    explicit TintCache(SDL_Renderer* renderer, size_t pixelBudget = kDefaultPixelBudget);
    ~TintCache();
    TintCache(const TintCache&) = delete;
    TintCache& operator=(const TintCache&) = delete;

    // What to draw for source in tint with a plain blend (a tinted copy, or source itself when
    // the tint is opaque white), or null: draw source modulated. Call only while the renderer
    // draws to its own target: a copy is made there.
    SDL_Texture* Get(SDL_Texture* source, Tint tint);
    // For the part src of source (texture pixels) drawn at width x height pixels, turned
    // clockwise by quarterTurns (0-3) quarters: a copy of that part at that size and turn in
    // tint, to draw unscaled with a plain blend; null when not made (yet): draw the part
    // scaled and modulated. A turned copy is made on first sight.
    SDL_Texture* Get(SDL_Texture* source, const SDL_Rect& src, int width, int height, Tint tint,
                     int quarterTurns = 0);
    // A width x height rectangle in the tint's colour with no alpha channel, to draw with the
    // tint's alpha as alpha modulation; null when not made (yet). Alpha changes reuse it.
    SDL_Texture* Solid(int width, int height, Tint tint);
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
        SDL_Texture* source; // null for a solid
        Tint tint;
        int width = 0, height = 0; // the copy's size; 0 for a copy of all of source
        int srcX = 0, srcY = 0, srcW = 0, srcH = 0; // a scaled part of source
        int quarterTurns = 0;
        bool operator==(const Key&) const = default;
    };
    // The entry of key: made on its second frame in a row (or its first, now), a candidate
    // before.
    SDL_Texture* Find(const Key& key, bool now = false);
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    SDL_Texture* Copy(const Key& key, int width, int height);
    // The renderer's current target (width x height) turned clockwise, as a new texture; null
    // when its pixels cannot be read.
    SDL_Texture* Turn(int width, int height, int quarterTurns);
    SDL_Texture* MakeSolid(Tint tint, int width, int height);
    void Disable(const char* what);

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
