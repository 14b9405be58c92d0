#include "platform/sdl/TintCache.h"

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "platform/Log.h"

namespace Platform::Sdl {

size_t TintCache::KeyHash::operator()(const Key& k) const {
    uint32_t tint = uint32_t(k.tint[0]) << 24 | uint32_t(k.tint[1]) << 16 |
                    uint32_t(k.tint[2]) << 8 | uint32_t(k.tint[3]);
    size_t h = std::hash<const void*>()(k.source) * 31 ^ std::hash<uint32_t>()(tint);
    return (h * 31 ^ size_t(k.width)) * 31 ^ size_t(k.height);
}

TintCache::TintCache(SDL_Renderer* renderer, size_t pixelBudget)
    : renderer_(renderer), budget_(pixelBudget) {
    SDL_RendererInfo info;
    enabled_ = SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) &&
               (info.flags & SDL_RENDERER_TARGETTEXTURE);
}

TintCache::~TintCache() {
    for (auto& [key, entry] : entries_)
        if (entry.texture) SDL_DestroyTexture(entry.texture);
}

SDL_Texture* TintCache::Get(SDL_Texture* source, Tint tint) {
    if (!enabled_ || !source) return nullptr;
    if (tint == Tint{255, 255, 255, 255}) return source;
    return Find(Key{source, tint});
}

SDL_Texture* TintCache::Solid(int width, int height, Tint tint) {
    if (!enabled_ || width <= 0 || height <= 0) return nullptr;
    return Find(Key{nullptr, {tint[0], tint[1], tint[2], 255}, width, height});
}

SDL_Texture* TintCache::Find(const Key& key) {
    auto [it, added] = entries_.try_emplace(key);
    CachedTexture& entry = it->second;
    if (!added && !entry.texture && entry.lastDrawn == frame_ - 1) {
        int width = key.width, height = key.height;
        if (key.source) SDL_QueryTexture(key.source, nullptr, nullptr, &width, &height);
        entry.texture = key.source ? Copy(key.source, key.tint, width, height)
                                   : MakeSolid(key.tint, width, height);
        if (entry.texture) {
            entry.width = width;
            entry.height = height;
            pixels_ += entry.Pixels();
        }
    }
    entry.lastDrawn = frame_;
    return entry.texture;
}

SDL_Texture* TintCache::Copy(SDL_Texture* source, Tint tint, int width, int height) {
    SDL_Texture* copy = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                          SDL_TEXTUREACCESS_TARGET, width, height);
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    SDL_GetTextureBlendMode(source, &blend);
    // Replace, not blend: the copy holds the tinted colour and alpha themselves.
    bool ok = copy && SDL_SetRenderTarget(renderer_, copy) == 0 &&
              SDL_SetTextureColorMod(source, tint[0], tint[1], tint[2]) == 0 &&
              SDL_SetTextureAlphaMod(source, tint[3]) == 0 &&
              SDL_SetTextureBlendMode(source, SDL_BLENDMODE_NONE) == 0 &&
              SDL_RenderCopy(renderer_, source, nullptr, nullptr) == 0;
    SDL_SetTextureBlendMode(source, blend);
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

SDL_Texture* TintCache::MakeSolid(Tint tint, int width, int height) {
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
    for (auto it = entries_.begin(); it != entries_.end();)
        if (!it->second.texture && it->second.lastDrawn < frame_)
            it = entries_.erase(it);
        else
            ++it;
    FitBudget(entries_, pixels_, budget_, frame_);
    ++frame_;
}

} // namespace Platform::Sdl
