#pragma once
// The memory bound shared by the renderer's texture caches: entries keep their size and the
// frame they were last drawn in, and past the budget the least recently drawn go first.

#include <SDL2/SDL_render.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace Platform::Sdl {

struct CachedTexture {
    SDL_Texture* texture = nullptr; // null when the texture could not be made
    int width = 0, height = 0;      // pixels
    int64_t lastDrawn = 0;          // frame number

    size_t Pixels() const { return size_t(width) * size_t(height); }
};

// Drops entries (a map to CachedTexture) not drawn in frame `current`, oldest first, until the
// pixels they hold fit the budget; entries drawn in the current frame always stay.
template <class Map> void FitBudget(Map& entries, size_t& pixels, size_t budget, int64_t current) {
    if (pixels <= budget) return;
    std::vector<std::pair<int64_t, typename Map::key_type>> old;
    for (auto& [key, entry] : entries)
        if (entry.lastDrawn < current) old.emplace_back(entry.lastDrawn, key);
    std::sort(old.begin(), old.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (auto& [lastDrawn, key] : old) {
        if (pixels <= budget) break;
        auto it = entries.find(key);
        pixels -= it->second.Pixels();
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        entries.erase(it);
    }
}

// Drops the entries that hold no texture (a key seen once, kept so that a second sighting
// makes it) and were not drawn in frame `current`.
template <class Map> void ForgetUnmade(Map& entries, int64_t current) {
    for (auto it = entries.begin(); it != entries.end();)
        if (!it->second.texture && it->second.lastDrawn < current)
            it = entries.erase(it);
        else
            ++it;
}

} // namespace Platform::Sdl
