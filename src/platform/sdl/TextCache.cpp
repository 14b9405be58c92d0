/*
 * Turns labels into textures and keeps one live entry for each Text address, plus a list of
 * retired entries. Get compares what the Text shows now with the entry's key; on a difference it
 * retires the old texture and takes back a matching retired one, and only failing that lays out
 * and draws the text afresh. A texture belongs to one entry at a time, live or retired, and is
 * destroyed through Release. Get stamps entries with the current frame and EndFrame advances it,
 * so ages count in calls to EndFrame.
 */
#include "platform/sdl/TextCache.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Log.h"
#include "platform/sdl/SdlColor.h"

namespace Platform::Sdl {

namespace {
constexpr int64_t kIdleFrames = 300; // about five seconds at 60 frames per second
// With a sweep every 60 frames, an idle label goes 301 to 360 frames after it was last drawn,
// unless a count limit drops it earlier.
constexpr int64_t kSweepEveryFrames = 60;
constexpr size_t kMaxLabels = 1024;
// Labels put aside when their Text changed (a counter that ticks puts one aside a frame).
constexpr size_t kMaxRetired = 256;

// Source-over of a non-premultiplied ARGB surface onto another. SDL's own blend darkens glyph
// edges that land on transparent pixels, which shows as grey fringes once the label is blended
// onto the screen.
void Composite(SDL_Surface* src, SDL_Surface* dst, int dx, int dy) {
    // Clips to the overlap of both surfaces: with dx -2, a source 10 wide and a target 5 wide, x
    // runs from 2 to 6 and lands on 0 to 4.
    int x0 = std::max(0, -dx), y0 = std::max(0, -dy);
    int x1 = std::min(src->w, dst->w - dx), y1 = std::min(src->h, dst->h - dy);
    for (int y = y0; y < y1; ++y) {
        auto* s = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(src->pixels) +
                                                  y * src->pitch);
        auto* d =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(dst->pixels) + (y + dy) * dst->pitch);
        for (int x = x0; x < x1; ++x) {
            Uint32 sp = s[x], &dp = d[x + dx];
            float sa = float(sp >> 24) / 255, da = float(dp >> 24) / 255;
            // Skipping clear source pixels also keeps oa above zero for the division below.
            if (sa <= 0) continue;
            float oa = sa + da * (1 - sa);
            Uint32 out = Uint32(std::lround(oa * 255)) << 24;
            for (int shift : {16, 8, 0}) {
                float sc = float((sp >> shift) & 0xFF), dc = float((dp >> shift) & 0xFF);
                // On a clear target da is 0, so oc comes out as sc: a white edge pixel at alpha
                // 128 stays white at alpha 128.
                float oc = (sc * sa + dc * da * (1 - sa)) / oa;
                out |= Uint32(std::lround(std::min(oc, 255.0f))) << shift;
            }
            dp = out;
        }
    }
}

bool Blank(const std::string& utf8) {
    return std::all_of(utf8.begin(), utf8.end(), [](char c) { return c == ' ' || c == '\t'; });
}

// Draws a laid-out text into a new surface; each run in its own colour, or white when tinted.
SDL_Surface* Draw(FontLibrary& fonts, const TextLayout& layout, Color base, bool tinted) {
    int w = int(std::ceil(layout.width)), h = int(std::ceil(layout.height));
    if (w <= 0 || h <= 0) return nullptr;
    SDL_Surface* canvas = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!canvas) return nullptr;
    SDL_FillRect(canvas, nullptr, 0);
    for (size_t i = 0; i < layout.lines.size(); ++i) {
        const TextLine& line = layout.lines[i];
        for (const TextRun& run : line.runs) {
            TTF_Font* font = fonts.Get(run.face, layout.pixelSize);
            if (!font || Blank(run.utf8)) continue;
            SDL_Color color = tinted           ? SDL_Color{255, 255, 255, 255}
                              : run.colorIndex ? ToSdl(layout.colors[run.colorIndex])
                                               : ToSdl(Color{base.r, base.g, base.b, 1});
            SDL_Surface* glyphs = TTF_RenderUTF8_Blended(font, run.utf8.c_str(), color);
            if (!glyphs) continue;
            SDL_Surface* argb = glyphs->format->format == SDL_PIXELFORMAT_ARGB8888
                                    ? glyphs
                                    : SDL_ConvertSurfaceFormat(glyphs, SDL_PIXELFORMAT_ARGB8888, 0);
            if (argb) {
                int x = int(std::lround(line.x + run.x));
                // The rendered surface has its baseline one font ascent below its top, so a
                // baseline at 30 with an ascent of 24 puts the top at row 6.
                int y = int(std::lround(layout.LineBaseline(i))) - TTF_FontAscent(font);
                Composite(argb, canvas, x, y);
                if (argb != glyphs) SDL_FreeSurface(argb);
            }
            SDL_FreeSurface(glyphs);
        }
    }
    return canvas;
}
} // namespace

TextCache::TextCache(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), fonts_(std::move(fonts)) {}

TextCache::~TextCache() {
    for (auto& [text, entry] : entries_)
        Release(entry);
    for (Entry& entry : retired_)
        Release(entry);
}

bool TextCache::Matches(const Entry& entry, const Key& key) {
    const Key& k = entry.key;
    const TextStyle &a = k.style, &b = key.style;
    // Tintability is read from the entry because it is known only after layout; the wanted key
    // cannot tell whether its text holds colour markup.
    return k.text == key.text && a.bold == b.bold && a.pixelSize == b.pixelSize &&
           a.richText == b.richText && a.lineSpacing == b.lineSpacing &&
           a.alignment == b.alignment && a.typeface == b.typeface && k.wrapWidth == key.wrapWidth &&
           (entry.label.tintable || k.color == key.color);
}

const TextCache::Label& TextCache::Get(const Text& text, float wrapWidth, float scale) {
    Key key{text.text(), TextStyle::Of(text, scale), wrapWidth, text.color};
    // The address proves nothing about the content: a new Text at the address of a destroyed one
    // finds the old entry, and Matches then treats it as a changed label.
    auto [it, added] = entries_.try_emplace(&text);
    Entry& entry = it->second;
    // Stamped before Retire, so that a label put aside gets its full idle time counted from the
    // frame of the change.
    entry.lastDrawn = frame_;
    if (added || !Matches(entry, key)) {
        Retire(entry);
        if (!Reclaim(entry, key)) {
            entry.key = std::move(key);
            Rasterize(entry);
        }
    }
    return entry.label;
}

void TextCache::Retire(Entry& entry) {
    if (!entry.label.texture) return;
    retired_.push_back(std::move(entry));
    // Moving an entry only copies the raw texture pointer, so it is cleared here; otherwise two
    // entries would own the texture and it would be destroyed twice.
    entry.label = Label{};
}

bool TextCache::Reclaim(Entry& entry, const Key& key) {
    auto it = std::find_if(retired_.begin(), retired_.end(),
                           [&key](const Entry& old) { return Matches(old, key); });
    if (it == retired_.end()) return false;
    int64_t lastDrawn = entry.lastDrawn;
    entry = std::move(*it);
    // Keeps the current frame's stamp; the retired entry's older one could get the label evicted
    // at the end of this very frame.
    entry.lastDrawn = lastDrawn;
    retired_.erase(it);
    return true;
}

void TextCache::Rasterize(Entry& entry) {
    Release(entry);
    ++rasterizeCount_;
    TextLayout layout = LayoutText(*fonts_, entry.key.text, entry.key.style, entry.key.wrapWidth);
    bool tinted = layout.colors.size() == 1;
    entry.label = Label{};
    entry.label.tintable = tinted;
    SDL_Surface* surface = Draw(*fonts_, layout, entry.key.color, tinted);
    // The key stays in place without a texture, so an empty or failed label matches on the next
    // Get and is not laid out again every frame.
    if (!surface) return;
    entry.label.texture = SDL_CreateTextureFromSurface(renderer_, surface);
    entry.label.width = surface->w;
    entry.label.height = surface->h;
    SDL_FreeSurface(surface);
    if (!entry.label.texture) {
        Log::Error(std::string("Cannot create a text texture: ") + SDL_GetError());
        return;
    }
    SDL_SetTextureBlendMode(entry.label.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.label.texture, SDL_ScaleModeLinear);
}

void TextCache::Release(Entry& entry) {
    if (entry.label.texture) SDL_DestroyTexture(entry.label.texture);
    entry.label.texture = nullptr;
}

void TextCache::EndFrame() {
    ++frame_;
    if (frame_ % kSweepEveryFrames == 0 || entries_.size() > kMaxLabels ||
        retired_.size() > kMaxRetired)
        Evict();
}

void TextCache::Evict() {
    // Labels put aside go first: those idle for a while, then the oldest past the bound.
    std::erase_if(retired_, [this](Entry& entry) {
        bool old = entry.lastDrawn < frame_ - kIdleFrames;
        if (old) Release(entry);
        return old;
    });
    if (retired_.size() > kMaxRetired) {
        // Newest first, so the surplus starts at index 256; it must be released before resize
        // discards the pointers.
        std::sort(retired_.begin(), retired_.end(),
                  [](const Entry& a, const Entry& b) { return a.lastDrawn > b.lastDrawn; });
        for (size_t i = kMaxRetired; i < retired_.size(); ++i)
            Release(retired_[i]);
        retired_.resize(kMaxRetired);
    }
    auto dropOlderThan = [&](int64_t lastDrawn) {
        for (auto it = entries_.begin(); it != entries_.end();) {
            if (it->second.lastDrawn < lastDrawn) {
                Release(it->second);
                it = entries_.erase(it);
            } else {
                ++it;
            }
        }
    };
    dropOlderThan(frame_ - kIdleFrames);
    if (entries_.size() <= kMaxLabels) return;
    // Still too many labels drawn recently: drop the least recently drawn.
    std::vector<int64_t> ages;
    for (auto& [text, entry] : entries_)
        ages.push_back(entry.lastDrawn);
    // Finds the stamp at which the newest 1024 begin: with 1030 labels, index 6 in ascending
    // order. The comparison is strict, so labels tied at that stamp stay, and the map can remain
    // above the limit when many were drawn in the same frame.
    std::nth_element(ages.begin(), ages.begin() + (ages.size() - kMaxLabels), ages.end());
    dropOlderThan(ages[ages.size() - kMaxLabels]);
}

} // namespace Platform::Sdl
