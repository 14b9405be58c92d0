#pragma once
// Preferred text sizes for the layout pass, from the same layout routine that draws the text,
// at the screen's pixel scale. Needs no window: the headless build measures with it too.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>

#include "platform/core/Services.h"
#include "platform/sdl/FontLibrary.h"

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
    using Key = std::tuple<std::string, bool, int, bool, float, float>;
    using KeyView = std::tuple<std::string_view, bool, int, bool, float, float>;
    std::map<Key, Vec2, std::less<>> cache_;
    std::shared_ptr<FontLibrary> fonts_;
};

} // namespace Platform::Sdl
