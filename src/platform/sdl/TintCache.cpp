/*
 * Keeps ready-made textures for a software renderer: tinted copies of a source, scaled or turned
 * parts of one, and plain rectangles. Both Get overloads and Solid build a key and go through
 * Find, which makes an unturned texture only when its key is asked for in two frames in a row;
 * until then the result is null. EndFrame must run once for each drawn frame, since it advances
 * the count behind that test and drops what is unused or over budget. Keys hold raw source
 * pointers, so Forget must run before a destroyed source's address can be reused.
 */
#include "platform/sdl/TintCache.h"

#include <SDL2/SDL.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/Log.h"

namespace Platform::Sdl {

size_t TintCache::KeyHash::operator()(const Key& k) const {
    uint32_t tint = uint32_t(k.tint[0]) << 24 | uint32_t(k.tint[1]) << 16 |
                    uint32_t(k.tint[2]) << 8 | uint32_t(k.tint[3]);
    size_t h = std::hash<const void*>()(k.source) * 31 ^ std::hash<uint32_t>()(tint);
    for (int v : {k.width, k.height, k.srcX, k.srcY, k.srcW, k.srcH, k.quarterTurns})
        h = h * 31 ^ size_t(v);
    return h;
}

TintCache::TintCache(SDL_Renderer* renderer, size_t pixelBudget)
    : renderer_(renderer), budget_(pixelBudget) {
    SDL_RendererInfo info;
    // The info is read only when the query succeeded. Unless the renderer is a software one that
    // can draw into textures, every lookup returns null.
    enabled_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
               (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

TintCache::~TintCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TintCache::Get(SDL_Texture* source, Tint tint) {
    if (!enabled_ || !source) return nullptr;
    // White at full alpha changes nothing, so the source itself is returned and takes up no entry
    // or budget.
    if (tint == Tint{255, 255, 255, 255}) return source;
    return Find(Key{source, tint});
}

SDL_Texture* TintCache::Get(SDL_Texture* source, const SDL_Rect& src, int width, int height,
                            Tint tint, int quarterTurns) {
    if (!enabled_ || !source || width <= 0 || height <= 0 || src.w <= 0 || src.h <= 0)
        return nullptr;
    // A turned part is copied at once: drawn straight from its source, a software renderer
    // places it up to half a pixel off.
    quarterTurns &= 3;
    // The mask folds turns into 0 to 3, so -1 becomes 3 and 4 counts as upright. Width and height
    // are the size after the turn.
    return Find(Key{source, tint, width, height, src.x, src.y, src.w, src.h, quarterTurns},
                quarterTurns != 0);
}

SDL_Texture* TintCache::Solid(int width, int height, Tint tint) {
    if (!enabled_ || width <= 0 || height <= 0) return nullptr;
    // The alpha is fixed at 255 in the key, so rectangles that differ only in alpha share one
    // opaque texture.
    return Find(Key{nullptr, {tint[0], tint[1], tint[2], 255}, width, height});
}

SDL_Texture* TintCache::Find(const Key& key, bool now) {
    auto [it, added] = entries_.try_emplace(key);
    CachedTexture& entry = it->second;
    // Unless now is set, a key first asked for in frame 7 gets null, even if repeated in frame 7,
    // and is made in frame 8; a tint that changes every frame thus costs no copies. The test of
    // added matters because a fresh entry's lastDrawn of 0 would pass for the previous frame when
    // frame_ is 1.
    if (!entry.texture && (now || (!added && entry.lastDrawn == frame_ - 1))) {
        int width = key.width, height = key.height;
        if (key.source && width == 0)
            SDL_QueryTexture(key.source, nullptr, nullptr, &width, &height);
        entry.texture = key.source ? Copy(key, width, height) : MakeSolid(key.tint, width, height);
        if (entry.texture) {
            entry.width = width;
            entry.height = height;
            // Counted only once made; until then the entry's size is 0, so dropping it takes
            // nothing off pixels_.
            pixels_ += entry.Pixels();
        }
    }
    entry.lastDrawn = frame_;
    return entry.texture;
}

SDL_Texture* TintCache::Copy(const Key& key, int width, int height) {
    SDL_Texture* source = key.source;
    const Tint& tint = key.tint;
    SDL_Rect part{key.srcX, key.srcY, key.srcW, key.srcH};
    // The key holds the size after the turn: a part wanted at 40 x 20 with one quarter turn is
    // drawn 20 x 40 here, then turned to 40 x 20.
    bool sideways = key.quarterTurns % 2 != 0;
    // Drawn upright first, then turned.
    if (sideways) std::swap(width, height);
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    // Replace, not blend: the copy holds the tinted colour and alpha themselves (scaled with
    // the source's own filter, as a scaled draw would).
    bool ok = copy && SDL_SetRenderTarget(renderer_, copy) == 0 &&
              SDL_SetTextureColorMod(source, tint[0], tint[1], tint[2]) == 0 &&
              SDL_SetTextureAlphaMod(source, tint[3]) == 0 &&
              SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE) == 0 &&
              SDL_RenderCopy(renderer_, source, key.width > 0 ? &part : nullptr, nullptr) == 0;
    SDL_SetTextureBlendMode(source, blend);
    if (ok && key.quarterTurns != 0) {
        // Must come before the old target is put back, because Turn reads the pixels of whichever
        // target is current.
        SDL_Texture* turned = Turn(width, height, key.quarterTurns);
        SDL_DestroyTexture(copy);
        copy = turned;
        ok = copy != nullptr;
    }
    SDL_SetRenderTarget(renderer_, target);
    if (!ok) {
        if (copy) SDL_DestroyTexture(copy);
        Disable("a tinted copy");
        return nullptr;
    }
    ++copyCount_;
    SDL_SetTextureBlendMode(copy, SDL_BLENDMODE_BLEND);
    return copy;
}

SDL_Texture* TintCache::Turn(int width, int height, int quarterTurns) {
    std::vector<Uint32> upright(size_t(width) * size_t(height));
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, upright.data(),
                             width * 4) != 0)
        return nullptr;
    bool sideways = quarterTurns % 2 != 0;
    int turnedWidth = sideways ? height : width, turnedHeight = sideways ? width : height;
    std::vector<Uint32> turned(upright.size());
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Where the pixel at (x, y) goes, turned clockwise.
            int tx = x, ty = y;
            // In a 3 x 2 image one turn sends (0, 0) to (1, 0), the top right of the 2 x 3 result,
            // and three turns send it to (0, 2), the bottom left.
            if (quarterTurns == 1) tx = height - 1 - y, ty = x;
            if (quarterTurns == 2) tx = width - 1 - x, ty = height - 1 - y;
            if (quarterTurns == 3) tx = y, ty = width - 1 - x;
            turned[size_t(ty) * size_t(turnedWidth) + size_t(tx)] =
                upright[size_t(y) * size_t(width) + size_t(x)];
        }
    SDL_Texture* result = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                            SDL_TEXTUREACCESS_STATIC, turnedWidth, turnedHeight);
    if (result && SDL_UpdateTexture(result, nullptr, turned.data(), turnedWidth * 4) != 0) {
        SDL_DestroyTexture(result);
        return nullptr;
    }
    if (result) SDL_SetTextureBlendMode(result, SDL_BLENDMODE_BLEND);
    return result;
}

SDL_Texture* TintCache::MakeSolid(Tint tint, int width, int height) {
    // This format has no alpha channel, so the texture is opaque; tint 255, 128, 0 packs to
    // 0xFF8000.
    SDL_Texture* solid = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888,
                                           SDL_TEXTUREACCESS_STATIC, width, height);
    Uint32 pixel = Uint32(tint[0]) << 16 | Uint32(tint[1]) << 8 | Uint32(tint[2]);
    std::vector<Uint32> pixels(size_t(width) * size_t(height), pixel);
    if (!solid || SDL_UpdateTexture(solid, nullptr, pixels.data(), width * 4) != 0) {
        if (solid) SDL_DestroyTexture(solid);
        Disable("a solid rectangle");
        return nullptr;
    }
    ++copyCount_;
    SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_BLEND);
    return solid;
}

// A renderer that cannot make these textures once will not later: draw tints as they come.
void TintCache::Disable(const char* what) {
    Log::Error(std::string("Cannot make ") + what + ", drawing tints directly: " + SDL_GetError());
    enabled_ = false;
}

void TintCache::Forget(SDL_Texture* source) {
    // Solid rectangles are keyed with a null source, so a null here would match and drop them all.
    if (!source) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (it->first.source != source) {
            ++it;
            continue;
        }
        pixels_ -= it->second.Pixels();
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = entries_.erase(it);
    }
}

void TintCache::EndFrame() {
    // Both calls compare with the frame just drawn, so the count goes up last. Raised earlier, a
    // key seen for the first time would be forgotten before its second frame, and textures drawn
    // in this frame could fall to the budget.
    ForgetUnmade(entries_, frame_);
    FitBudget(entries_, pixels_, budget_, frame_);
    ++frame_;
}

} // namespace Platform::Sdl
