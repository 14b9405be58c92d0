#pragma once
// Preferred text sizes for the layout pass, from the same layout routine that draws the text,
// at the screen's pixel scale. Needs no window: the headless build measures with it too.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/Text.h"
#include "platform/core/Services.h"
#include "platform/text/FontLibrary.h"

namespace Platform::Sdl {

class SdlTextMeasurer : public Core::TextMeasurer {
public:
    explicit SdlTextMeasurer(std::shared_ptr<FontLibrary> fonts);
    // Measures at the running engine's pixel scale (1 without an engine).
    Vec2 Measure(const Text& text, float wrapWidth) override;
    // The same at a given scale, in reference units.
    Vec2 Measure(const Text& text, float wrapWidth, float scale);

private:
    // The layout pass asks for the same sizes every frame; remembered answers keep it cheap,
    // and a lookup by a view of the label's text copies nothing.
    struct Key {
        std::string text;
        bool bold;
        int pixelSize;
        bool richText;
        float lineSpacing;
        float wrapPixels;
        Typeface typeface;
    };
    struct KeyView {
        std::string_view text;
        bool bold;
        int pixelSize;
        bool richText;
        float lineSpacing;
        float wrapPixels;
        Typeface typeface;
    };
    // Compares stored keys and views alike, through one tuple type (comparing tuples of
    // different element types does not build with every standard library and compiler).
    struct KeyLess {
        using is_transparent = void;
        template <class A, class B> bool operator()(const A& a, const B& b) const {
            return Tie(a) < Tie(b);
        }
        template <class K> static auto Tie(const K& k) {
            return std::tuple<std::string_view, bool, int, bool, float, float, Typeface>(
                k.text, k.bold, k.pixelSize, k.richText, k.lineSpacing, k.wrapPixels, k.typeface);
        }
    };
    std::map<Key, Vec2, KeyLess> cache_;
    std::shared_ptr<FontLibrary> fonts_;
};

} // namespace Platform::Sdl
