#pragma once
// Lays a label's text out in pixels: colour markup, one face per run of characters by script,
// wrapping at the break opportunities of LineBreaks.h with no lone character or two on a last
// line where the box allows, line breaks and alignment. The measurer and the rasteriser both use
// this one routine, so measured and drawn sizes agree.

#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"
#include "platform/Text.h"
#include "platform/text/FontLibrary.h"

namespace Platform::Sdl {

struct TextStyle {
    bool bold = false;
    int pixelSize = 32;
    bool richText = true;
    float lineSpacing = 1;
    TextAnchor alignment = TextAnchor::MiddleCenter;
    Typeface typeface = Typeface::Latin; // resolved: never Locale

    // The style of a label rasterised at scale screen pixels per reference unit.
    static TextStyle Of(const Text& text, float scale);
};

// A piece of one line drawn with one face and one colour: a word, a space, a CJK character or
// a Thai word.
struct TextRun {
    std::string utf8;
    FontFace face;
    int colorIndex = 0; // into TextLayout::colors; 0 is the label's own colour
    float x = 0;        // pixels from the left of the text block
    float width = 0;
};

struct TextLine {
    std::vector<TextRun> runs;
    float x = 0;     // left edge inside the block (alignment)
    float width = 0; // trailing spaces excluded
};

struct TextLayout {
    std::vector<TextLine> lines;
    std::vector<Color> colors{Color::White()}; // markup colours after the label's own
    float width = 0;                           // widest line, pixels
    float height = 0;      // first line's height plus the advance of each further line
    float ascent = 0;      // baseline of the first line below the block's top
    float lineAdvance = 0; // baseline to baseline
    int pixelSize = 0;

    float LineBaseline(size_t line) const { return ascent + lineAdvance * float(line); }
};

// wrapWidth <= 0: no wrapping, only the text's own line breaks.
TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                      float wrapWidth);

} // namespace Platform::Sdl
