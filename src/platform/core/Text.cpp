/*
 * Measures labels for layout and keeps the typeface that locale-following labels resolve to.
 * MeasureText prefers the engine's measurer and falls back to Estimate, which adds up character
 * widths and divides by the wrap width instead of breaking at words. PreferredSize measures
 * unwrapped first, and again only when a wrapping label is wider than its node.
 */
#include "platform/Text.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "platform/Engine.h"
#include "platform/Node.h"
#include "platform/Utf8.h"
#include "platform/core/EngineCore.h"
#include "platform/core/TextMetrics.h"

namespace Platform {

namespace {
// Advance of one code point in ems: ideographs and kana are square, the rest about half.
float EmWidth(char32_t cp) {
    return cp >= 0x2E80 ? 1.0f : 0.55f;
}

// Moves i past a colour tag that starts there. On false i is unchanged, so an unclosed tag or any
// other '<' is measured as ordinary characters.
bool SkipMarkup(std::string_view s, size_t& i) {
    for (std::string_view tag : {std::string_view("<color="), std::string_view("</color>")}) {
        if (s.substr(i, tag.size()) != tag) continue;
        size_t end = s.find('>', i);
        if (end == std::string_view::npos) return false;
        i = end + 1;
        return true;
    }
    return false;
}

Vec2 Estimate(const Text& text, float wrapWidth) {
    std::string_view s = text.text();
    if (s.empty()) return {};
    float em = float(text.fontSize), lineHeight = em * text.lineSpacing;
    float widest = 0, line = 0;
    int lines = 0;
    auto endLine = [&] {
        int rows = wrapWidth > 0 && line > wrapWidth ? int(std::ceil(line / wrapWidth)) : 1;
        widest = std::max(widest, wrapWidth > 0 ? std::min(line, wrapWidth) : line);
        lines += rows;
        line = 0;
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '\n') {
            endLine();
            ++i;
        } else if (!(text.richText && s[i] == '<' && SkipMarkup(s, i))) {
            line += EmWidth(Utf8::Decode(s, i)) * em;
        }
    }
    // The last line has no line break to close it; text that ends in one gets a further, empty
    // row.
    endLine();
    return {widest, lines * lineHeight};
}
} // namespace

namespace Core {
Vec2 MeasureText(const Text& text, float wrapWidth) {
    if (!text.wrap) wrapWidth = 0;
    auto* engine = EngineCore::Get();
    if (auto* measurer = engine ? engine->textMeasurer() : nullptr)
        return measurer->Measure(text, wrapWidth);
    return Estimate(text, wrapWidth);
}
} // namespace Core

Vec2 Text::PreferredSize() const {
    Vec2 unwrapped = Core::MeasureText(*this, 0);
    float width = node() ? node()->rect().w : 0;
    if (!wrap || width <= 0 || unwrapped.x <= width) return unwrapped;
    // The width stays the unwrapped one; only the height follows from wrapping at the node's
    // present width.
    return {unwrapped.x, Core::MeasureText(*this, width).y};
}

namespace {
Typeface localeTypeface = Typeface::Latin;
// The constant exists for its initialiser, which registers the reset at start-up.
[[maybe_unused]] const bool kTypefaceReset =
    Engine::RegisterReset([] { localeTypeface = Typeface::Latin; });
} // namespace

Typeface Text::LocaleTypeface() {
    return localeTypeface;
}

void Text::SetLocaleTypeface(Typeface typeface) {
    // Locale itself names no face; the labels that follow it must resolve to one.
    localeTypeface = typeface == Typeface::Locale ? Typeface::Latin : typeface;
}

// Index 5 is column 5 % 3 = 2 and row 5 / 3 = 1, giving {1, 0.5}.
Vec2 AnchorFraction(TextAnchor anchor) {
    int i = int(anchor); // the enumeration runs row by row, left to right
    return {float(i % 3) * 0.5f, float(i / 3) * 0.5f};
}

} // namespace Platform
