/*
 * Keeps nine-sliced panels as ready textures, keyed by sprite, border and sizes. Get notes the
 * frame in which a key was asked for and calls Make once the key returns in the following frame;
 * until then the caller gets null. EndFrame must close each frame, because both that test and the
 * trimming to the pixel budget compare lastDrawn with frame_.
 */
#include "platform/sdl/PanelCache.h"

#include <SDL2/SDL.h>

#include <functional>

namespace Platform::Sdl {

size_t PanelCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.sprite) * 31 ^ std::hash<float>()(k.border);
    for (int v : {k.width, k.height, k.left, k.right, k.top, k.bottom})
        h = h * 31 ^ size_t(v);
    return h;
}

PanelCache::PanelCache(SDL_Renderer* renderer, size_t pixelBudget)
    : renderer_(renderer), budget_(pixelBudget) {}

// The textures belong to the renderer, so the cache must be destroyed before it.
PanelCache::~PanelCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* PanelCache::Get(const Key& key) {
    if (!key.sprite || key.width <= 0 || key.height <= 0) return nullptr;
    auto [it, added] = entries_.try_emplace(key);
    CachedTexture& entry = it->second;
    // Asked for in frames 7 and 8, a panel is made in 8; a second request within 7 makes nothing,
    // as lastDrawn is already 7. A failed Make leaves the texture null, so the next frame tries
    // again.
    if (!entry.texture && !added && entry.lastDrawn == frame_ - 1) {
        entry.texture = Make(key);
        if (entry.texture) {
            entry.width = key.width;
            entry.height = key.height;
            pixels_ += entry.Pixels();
        }
    }
    entry.lastDrawn = frame_;
    return entry.texture;
}

SDL_Texture* PanelCache::Make(const Key& key) {
    SDL_Texture* panel = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                           SDL_TEXTUREACCESS_TARGET, key.width, key.height);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(key.sprite, &blend);
    // The first failure skips the remaining steps and the slices. Neutral colour and alpha keep
    // the sprite's current tint or fade out of the stored pixels.
    bool ok = panel && SDL_SetRenderTarget(renderer_, panel) == 0 &&
              SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE) == 0 &&
              SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 0) == 0 &&
              SDL_RenderClear(renderer_) == 0 &&
              SDL_SetTextureColorMod(key.sprite, 255, 255, 255) == 0 &&
              SDL_SetTextureAlphaMod(key.sprite, 255) == 0 &&
              SDL_SetTextureBlendMode(key.sprite, SDL_BLENDMODE_NONE) == 0;
    // The slices meet without overlapping, so each replaces what lies under it (colour and
    // alpha as they are, scaled with the sprite's own filter, as drawn one by one).
    int tw = 0, th = 0;
    SDL_QueryTexture(key.sprite, nullptr, nullptr, &tw, &th);
    // A 64 pixel wide sprite with border 16 is cut at 0, 16, 48, 64; drawn 200 wide with left and
    // right 20, it lands at 0, 20, 180, 200, so the middle stretches from 32 to 160 pixels.
    float sx[4] = {0, key.border, float(tw) - key.border, float(tw)};
    float sy[4] = {0, key.border, float(th) - key.border, float(th)};
    int dx[4] = {0, key.left, key.width - key.right, key.width};
    int dy[4] = {0, key.top, key.height - key.bottom, key.height};
    for (int row = 0; row < 3 && ok; ++row)
        for (int col = 0; col < 3 && ok; ++col) {
            SDL_Rect src{int(sx[col]), int(sy[row]), int(sx[col + 1] - sx[col]),
                         int(sy[row + 1] - sy[row])};
            SDL_Rect dst{dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]};
            if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                ok = SDL_RenderCopy(renderer_, key.sprite, &src, &dst) == 0;
        }
    // Restored on failure too, as the sprite and the render target are the caller's.
    SDL_SetTextureBlendMode(key.sprite, blend);
    SDL_SetRenderTarget(renderer_, target);
    if (!ok) {
        if (panel) SDL_DestroyTexture(panel);
        return nullptr;
    }
    ++makeCount_;
    SDL_SetTextureBlendMode(panel, SDL_BLENDMODE_BLEND);
    return panel;
}

void PanelCache::EndFrame() {
    ForgetUnmade(entries_, frame_);
    FitBudget(entries_, pixels_, budget_, frame_);
    // Moved on last, since both calls above judge entries against the frame just drawn.
    ++frame_;
}

} // namespace Platform::Sdl
