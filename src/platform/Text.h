#pragma once
// A UTF-8 text label with a font role, size, colour, alignment and the colour markup
// <color=red>…</color>. Its preferred size comes from the frontend's text measurer.

#include <string>

#include "platform/Graphic.h"

namespace Platform {

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Where an anchor sits inside a box, as fractions from the left and from the top:
// UpperLeft (0, 0), MiddleCenter (0.5, 0.5), LowerRight (1, 1).
Vec2 AnchorFraction(TextAnchor anchor);

// The face family a label draws with. Each has every glyph of its languages; Han characters
// take the regional forms of the face. Locale follows the interface language's face, which the
// game sets for every such label at once (Text::SetLocaleTypeface).
enum class Typeface {
    Locale,
    Latin,
    Thai,
    Japanese,
    Korean,
    SimplifiedChinese,
    TraditionalChinese
};

class Text;
// Sets a label's text; a label the scene left unbound (null) is skipped, as a missing binding
// has been reported when the scene loaded.
void SetLabel(Text* label, std::string text);

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    std::string font = "regular"; // font role: "regular" or "bold"
    int fontSize = 32;            // reference units
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;     // wrap at the rectangle's width
    bool richText = true; // honour <color=…> markup
    float lineSpacing = 1.0f;
    Typeface typeface = Typeface::Locale;

    // The face of labels that follow the language; Latin until the game sets one.
    static Typeface LocaleTypeface();
    static void SetLocaleTypeface(Typeface typeface);
    // The face this label draws with now.
    Typeface ResolvedTypeface() const {
        return typeface == Typeface::Locale ? LocaleTypeface() : typeface;
    }

    // The size the text needs: unwrapped width, and the height at the current width.
    Vec2 PreferredSize() const;

private:
    std::string text_;
};

inline void SetLabel(Text* label, std::string text) {
    if (label) label->SetText(std::move(text));
}

} // namespace Platform
