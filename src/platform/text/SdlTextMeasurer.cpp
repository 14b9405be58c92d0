/*
 * Measures a label by running the drawing layout in pixels, then divides the result by the scale
 * to return reference units. Results are cached in pixels under every input that can change the
 * size.
 */
#include "platform/text/SdlTextMeasurer.h"

#include "platform/core/EngineCore.h"
#include "platform/text/TextLayout.h"

namespace Platform::Sdl {

namespace {
constexpr size_t kMaxRemembered = 4096;
}

SdlTextMeasurer::SdlTextMeasurer(std::shared_ptr<FontLibrary> fonts) : fonts_(std::move(fonts)) {}

Vec2 SdlTextMeasurer::Measure(const Text& text, float wrapWidth) {
    auto* engine = Core::EngineCore::Get();
    return Measure(text, wrapWidth, engine ? engine->canvasScale() : 1.0f);
}

Vec2 SdlTextMeasurer::Measure(const Text& text, float wrapWidth, float scale) {
    TextStyle style = TextStyle::Of(text, scale);
    // The drawn label wraps at its rectangle's width in pixels: the same product here.
    float wrapPixels = wrapWidth > 0 ? wrapWidth * scale : 0;
    // At scale 2 a wrap width of 120 is keyed as 240, and a stored width of 90 pixels returns as
    // 45. Alignment is left out of the key because it shifts lines without changing the overall
    // size. The view borrows the label's text, which is copied only when a new entry is stored.
    KeyView key{text.text(),       style.bold, style.pixelSize, style.richText,
                style.lineSpacing, wrapPixels, style.typeface};
    if (auto it = cache_.find(key); it != cache_.end()) return it->second * (1 / scale);
    TextLayout layout = LayoutText(*fonts_, text.text(), style, wrapPixels);
    Vec2 pixels{layout.width, layout.height};
    // A full cache is emptied outright, so labels still in use are laid out once more.
    if (cache_.size() >= kMaxRemembered) cache_.clear();
    cache_.emplace(Key{std::string(key.text), key.bold, key.pixelSize, key.richText,
                       key.lineSpacing, key.wrapPixels, key.typeface},
                   pixels);
    return pixels * (1 / scale);
}

} // namespace Platform::Sdl
