#pragma once
// Rasterised text labels kept as textures: a label is rasterised again only when what it shows
// changes (text, font, size, wrap width, pixel scale, or its colour when markup bakes colours
// in), and what it showed before is kept a while, so that a recycled list row that shows an
// item again gets back the very texture it had (and the renderer's cached drawing of the row
// with it); labels not drawn for a while are dropped.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Math.h"
#include "platform/Text.h"
#include "platform/text/TextLayout.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Sdl {

class TextCache {
public:
    TextCache(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~TextCache();
    TextCache(const TextCache&) = delete;
    TextCache& operator=(const TextCache&) = delete;

    struct Label {
        SDL_Texture* texture = nullptr; // null when there is nothing to draw
        int width = 0, height = 0;      // pixels
        // Rasterised in white, so the label's colour goes on as a colour modulation and colour
        // tweens cost nothing; labels with colour markup carry their colours instead.
        bool tintable = true;
    };

    // The label of a Text as it must look now, laid out at wrapWidth pixels (<= 0: no wrap)
    // with scale screen pixels per reference unit.
    const Label& Get(const Text& text, float wrapWidth, float scale);
    // Ends a drawn frame: labels that were not drawn for a while give their textures back.
    void EndFrame();

    int64_t RasterizeCount() const { return rasterizeCount_; }
    size_t LabelCount() const { return entries_.size(); }

private:
    struct Key {
        std::string text;
        TextStyle style;
        float wrapWidth = 0;
        Color color; // compared only for labels whose colours are baked in
    };
    struct Entry {
        Key key;
        Label label;
        int64_t lastDrawn = 0;
    };
    static bool Matches(const Entry& entry, const Key& key);
    // Puts entry's label aside, for a Text that shows the same again.
    void Retire(Entry& entry);
    // Gives entry a label put aside for key; false when there is none.
    bool Reclaim(Entry& entry, const Key& key);
    void Rasterize(Entry& entry);
    void Release(Entry& entry);
    void Evict();

    SDL_Renderer* renderer_;
    std::shared_ptr<FontLibrary> fonts_;
    std::unordered_map<const Text*, Entry> entries_;
    std::vector<Entry> retired_; // labels a Text showed before it changed
    int64_t frame_ = 0;
    int64_t rasterizeCount_ = 0;
};

} // namespace Platform::Sdl
