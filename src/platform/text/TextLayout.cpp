#include "platform/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Utf8.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/Scripts.h"

namespace Platform::Sdl {

namespace {

struct Char {
    char32_t cp;
    int color;
};

// --- Decoding and markup ------------------------------------------------------------------

// Splits the text into characters with their colour, taking <color=…>…</color> tags out when
// rich text is on. A tag that does not read as one stays in the text as written.
std::vector<Char> ParseMarkup(std::string_view text, bool richText, std::vector<Color>& colors) {
    std::vector<Char> out;
    std::vector<int> stack;
    size_t i = 0;
    while (i < text.size()) {
        if (richText && text[i] == '<') {
            constexpr std::string_view kOpen = "<color=", kClose = "</color>";
            if (text.substr(i, kClose.size()) == kClose && !stack.empty()) {
                stack.pop_back();
                i += kClose.size();
                continue;
            }
            if (text.substr(i, kOpen.size()) == kOpen) {
                size_t end = text.find('>', i);
                if (end != std::string_view::npos) {
                    auto value = text.substr(i + kOpen.size(), end - i - kOpen.size());
                    if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
                        value = value.substr(1, value.size() - 2);
                    if (auto color = Color::Parse(value)) {
                        colors.push_back(*color);
                        stack.push_back(int(colors.size()) - 1);
                        i = end + 1;
                        continue;
                    }
                }
            }
        }
        char32_t cp = Utf8::Decode(text, i);
        if (cp == '\r') continue;
        out.push_back({cp, stack.empty() ? 0 : stack.back()});
    }
    return out;
}

// --- Character classes --------------------------------------------------------------------

using namespace Scripts;

// Spaces, digits and ASCII punctuation take the face of the text around them.
bool IsNeutral(char32_t c) {
    return IsSpace(c) || (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
}

// --- Faces --------------------------------------------------------------------------------

// The family that a face draws its own script and Latin letters with; Thai has no Latin
// letters of its own, so they fall back to the Latin face.
FontFamily PrimaryFamily(Typeface typeface) {
    switch (typeface) {
    case Typeface::Japanese:
        return FontFamily::CjkJapanese;
    case Typeface::Korean:
        return FontFamily::CjkKorean;
    case Typeface::SimplifiedChinese:
        return FontFamily::CjkChinese;
    case Typeface::TraditionalChinese:
        return FontFamily::CjkTraditional;
    case Typeface::Thai:
    case Typeface::Latin:
    case Typeface::Locale:
        break;
    }
    return FontFamily::Latin;
}

FontFamily CjkVariant(const std::vector<Char>& chars) {
    bool hangul = false;
    for (auto& c : chars) {
        if (IsKana(c.cp)) return FontFamily::CjkJapanese;
        hangul = hangul || IsHangul(c.cp);
    }
    return hangul ? FontFamily::CjkKorean : FontFamily::CjkChinese;
}

// The face of every character: by script, neutral characters joining their neighbours, and a
// face that has the glyph when the script's own lacks it (symbols, stray scripts).
// A CJK face draws the whole label, Latin letters included, so that one language's text has
// one look; a Latin or Thai face leaves Han, kana and hangul to the CJK face their text asks for.
std::vector<FontFace> AssignFaces(FontLibrary& fonts, const std::vector<Char>& chars, bool bold,
                                  Typeface typeface) {
    FontFamily primary = PrimaryFamily(typeface);
    FontFamily cjk = primary != FontFamily::Latin ? primary : CjkVariant(chars);
    std::vector<FontFace> faces(chars.size(), FontFace{primary, bold});
    std::vector<bool> neutral(chars.size());
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].cp;
        neutral[i] = IsNeutral(c) || c == '\n';
        if (IsThai(c))
            faces[i].family = FontFamily::Thai;
        else if (IsCjk(c))
            faces[i].family = cjk;
    }
    // Neutral characters follow the previous face, or the next one at the start of a line.
    for (size_t i = 0; i < chars.size(); ++i) {
        if (!neutral[i]) continue;
        if (i > 0 && chars[i - 1].cp != '\n') {
            faces[i] = faces[i - 1];
            continue;
        }
        for (size_t k = i + 1; k < chars.size() && chars[k].cp != '\n'; ++k)
            if (!neutral[k]) {
                faces[i] = faces[k];
                break;
            }
    }
    const FontFamily fallbacks[] = {FontFamily::Latin, cjk, FontFamily::Thai};
    for (size_t i = 0; i < chars.size(); ++i) {
        char32_t c = chars[i].cp;
        if (c < 0x20 || IsSpace(c) || fonts.HasGlyph(faces[i], c)) continue;
        for (FontFamily family : fallbacks)
            if (fonts.HasGlyph({family, bold}, c)) {
                faces[i].family = family;
                break;
            }
    }
    return faces;
}

// --- Line breaking ------------------------------------------------------------------------

struct Piece {
    std::string utf8;
    FontFace face;
    int color = 0;
    bool space = false;
    float width = 0;
};

// The text between two break opportunities, with the spaces that follow it.
struct Unit {
    size_t begin = 0, end = 0; // character range
    std::vector<Piece> pieces;
    float content = 0; // width without the trailing spaces
    float total = 0;
};

// The language whose UAX #14 tailoring (quotation marks) a face's text follows.
const char* BreakLanguage(Typeface typeface) {
    switch (typeface) {
    case Typeface::Japanese:
        return "ja";
    case Typeface::Korean:
        return "ko";
    case Typeface::SimplifiedChinese:
    case Typeface::TraditionalChinese:
        return "zh";
    case Typeface::Thai:
    case Typeface::Latin:
    case Typeface::Locale:
        break;
    }
    return nullptr;
}

// A last line this short (in letters and digits) reads as an accident: the lines are rebalanced
// when the box allows it.
constexpr int kShortLastLine = 2;

class LineBreaker {
public:
    LineBreaker(FontLibrary& fonts, const std::vector<Char>& chars,
                const std::vector<FontFace>& faces, int pixelSize, float wrapWidth,
                const char* language)
        : fonts_(fonts), chars_(chars), faces_(faces), px_(pixelSize), wrap_(wrapWidth),
          language_(language) {}

    std::vector<TextLine> Run() {
        size_t start = 0;
        for (size_t i = 0; i <= chars_.size(); ++i) {
            if (i < chars_.size() && chars_[i].cp != '\n') continue;
            Paragraph(start, i);
            start = i + 1;
        }
        return std::move(lines_);
    }

private:
    // One line after another, as many units as fit; a lone last word of one or two characters
    // pulls words down from the lines above, if the same number of lines can hold the text.
    void Paragraph(size_t begin, size_t end) {
        std::vector<Unit> units = Units(begin, end);
        std::vector<TextLine> lines = Fill(units, wrap_);
        if (lines.size() > 1 && VisibleLength(lines.back()) <= kShortLastLine) {
            float narrowest = NarrowestWidthFor(units, lines.size());
            std::vector<TextLine> balanced = Fill(units, narrowest);
            if (VisibleLength(balanced.back()) > VisibleLength(lines.back()))
                lines = std::move(balanced);
        }
        for (TextLine& line : lines)
            lines_.push_back(std::move(line));
    }

    // The narrowest wrap width, down to the widest unit, that still sets the units in lineCount
    // lines: the line count only grows as the width shrinks.
    float NarrowestWidthFor(const std::vector<Unit>& units, size_t lineCount) {
        float lo = 0, hi = wrap_;
        for (const Unit& unit : units)
            lo = std::max(lo, unit.content);
        if (lo >= hi) return hi;
        for (int step = 0; step < 16 && hi - lo > 0.5f; ++step) {
            float mid = (lo + hi) / 2;
            if (Fill(units, mid).size() <= lineCount)
                hi = mid;
            else
                lo = mid;
        }
        return hi;
    }

    std::vector<TextLine> Fill(const std::vector<Unit>& units, float width) {
        LineFiller filler;
        for (const Unit& unit : units) {
            bool fits = width <= 0 || filler.total + unit.content <= width + kSlack;
            if (!fits && !filler.lines.back().runs.empty()) filler.NewLine();
            if (width > 0 && unit.content > width + kSlack) {
                // A word wider than the whole line is broken between its characters.
                for (const Unit& part : WordParts(unit)) {
                    if (filler.total > 0 && filler.total + part.content > width + kSlack)
                        filler.NewLine();
                    filler.Place(part);
                }
            } else {
                filler.Place(unit);
            }
        }
        filler.Finish();
        return std::move(filler.lines);
    }

    // Letters and digits, so not spaces, marks on another character or punctuation: "す！" is a
    // last line of one character.
    static int VisibleLength(const TextLine& line) {
        int count = 0;
        for (const TextRun& run : line.runs)
            for (size_t i = 0; i < run.utf8.size();) {
                char32_t c = Utf8::Decode(run.utf8, i);
                count += IsLetterOrDigit(c);
            }
        return count;
    }

    std::vector<Unit> Units(size_t begin, size_t end) {
        std::u32string text;
        for (size_t i = begin; i < end; ++i)
            text += chars_[i].cp;
        std::vector<bool> breaks = LineBreakOpportunities(text, language_);
        return Split(begin, end, [&](size_t i) { return bool(breaks[i - begin]); });
    }

    std::vector<Unit> WordParts(const Unit& unit) {
        std::u32string text;
        for (size_t i = unit.begin; i < unit.end; ++i)
            text += chars_[i].cp;
        return Split(unit.begin, unit.end,
                     [&](size_t i) { return CanSplitWordAt(text, i - unit.begin); });
    }

    template <class BreaksBefore>
    std::vector<Unit> Split(size_t begin, size_t end, BreaksBefore breaksBefore) {
        std::vector<Unit> units;
        for (size_t i = begin; i < end; ++i) {
            if (i == begin || breaksBefore(i)) units.push_back(Unit{i, i, {}, 0, 0});
            Unit& unit = units.back();
            unit.end = i + 1;
            bool space = IsSpace(chars_[i].cp);
            if (unit.pieces.empty() || unit.pieces.back().face != faces_[i] ||
                unit.pieces.back().color != chars_[i].color || unit.pieces.back().space != space)
                unit.pieces.push_back(Piece{"", faces_[i], chars_[i].color, space, 0});
            Utf8::Append(unit.pieces.back().utf8, chars_[i].cp);
        }
        for (Unit& unit : units) {
            for (Piece& piece : unit.pieces) {
                piece.width = Width(piece.face, piece.utf8);
                unit.total += piece.width;
                if (!piece.space) unit.content = unit.total;
            }
        }
        return units;
    }

    float Width(FontFace face, const std::string& utf8) {
        TTF_Font* font = fonts_.Get(face, px_);
        int w = 0, h = 0;
        if (!font || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &w, &h) != 0) return 0;
        return float(w);
    }

    // Pieces are drawn one by one at the sum of the widths before them, exactly as measured;
    // they split only where shaping does not reach across (spaces, CJK characters, Thai words, a
    // change of face or colour), so nothing is lost by not shaping the line as a whole.
    struct LineFiller {
        std::vector<TextLine> lines{1};
        float total = 0;
        float trailingSpace = 0;

        void Place(const Unit& unit) {
            TextLine& line = lines.back();
            for (const Piece& piece : unit.pieces) {
                line.runs.push_back(
                    TextRun{piece.utf8, piece.face, piece.color, total, piece.width});
                total += piece.width;
                trailingSpace = piece.space ? trailingSpace + piece.width : 0;
            }
        }
        void NewLine() {
            Finish();
            lines.emplace_back();
            total = 0;
        }
        // Spaces at the end of a line hang outside it.
        void Finish() {
            lines.back().width = total - trailingSpace;
            trailingSpace = 0;
        }
    };

    static constexpr float kSlack = 0.01f;
    FontLibrary& fonts_;
    const std::vector<Char>& chars_;
    const std::vector<FontFace>& faces_;
    int px_;
    float wrap_;
    const char* language_;
    std::vector<TextLine> lines_;
};

} // namespace

TextStyle TextStyle::Of(const Text& text, float scale) {
    TextStyle style;
    style.bold = text.font == "bold";
    style.pixelSize = std::max(1, int(std::lround(float(text.fontSize) * scale)));
    style.richText = text.richText;
    style.lineSpacing = text.lineSpacing;
    style.alignment = text.alignment;
    style.typeface = text.ResolvedTypeface();
    return style;
}

TextLayout LayoutText(FontLibrary& fonts, std::string_view text, const TextStyle& style,
                      float wrapWidth) {
    TextLayout layout;
    layout.pixelSize = style.pixelSize;
    std::vector<Char> chars = ParseMarkup(text, style.richText, layout.colors);
    if (chars.empty()) return layout;
    std::vector<FontFace> faces = AssignFaces(fonts, chars, style.bold, style.typeface);
    layout.lines =
        LineBreaker(fonts, chars, faces, style.pixelSize, wrapWidth, BreakLanguage(style.typeface))
            .Run();

    // Every line gets the tallest metrics of the faces the text uses, so lines keep an even
    // rhythm whatever script each holds.
    std::set<FontFace> used{FontFace{FontFamily::Latin, style.bold}};
    for (auto& line : layout.lines)
        for (auto& run : line.runs)
            used.insert(run.face);
    float ascent = 0, descent = 0, skip = 0;
    for (const FontFace& face : used) {
        if (TTF_Font* font = fonts.Get(face, style.pixelSize)) {
            ascent = std::max(ascent, float(TTF_FontAscent(font)));
            descent = std::max(descent, float(-TTF_FontDescent(font)));
            skip = std::max(skip, float(TTF_FontLineSkip(font)));
        }
    }
    layout.ascent = ascent;
    layout.lineAdvance = skip * style.lineSpacing;
    layout.height = ascent + descent + layout.lineAdvance * float(layout.lines.size() - 1);
    for (auto& line : layout.lines)
        layout.width = std::max(layout.width, line.width);
    float fraction = AnchorFraction(style.alignment).x;
    for (auto& line : layout.lines)
        line.x = (layout.width - line.width) * fraction;
    return layout;
}

} // namespace Platform::Sdl
