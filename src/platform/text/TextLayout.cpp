#include "platform/text/TextLayout.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/Utf8.h"
#include "platform/text/ThaiWordBreaker.h"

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

bool InRange(char32_t c, char32_t lo, char32_t hi) {
    return c >= lo && c <= hi;
}

bool IsThai(char32_t c) {
    return InRange(c, 0x0E00, 0x0E7F);
}
bool IsThaiMark(char32_t c) {
    return c == 0x0E31 || InRange(c, 0x0E34, 0x0E3A) || InRange(c, 0x0E47, 0x0E4E);
}
bool IsThaiLeadingVowel(char32_t c) {
    return InRange(c, 0x0E40, 0x0E44);
}
// Vowels written after their consonant; sara am also puts a mark above it.
bool IsThaiFollowingVowel(char32_t c) {
    return c == 0x0E30 || c == 0x0E32 || c == 0x0E33 || c == 0x0E45;
}
bool IsHangul(char32_t c) {
    return InRange(c, 0x1100, 0x11FF) || InRange(c, 0x3130, 0x318F) || InRange(c, 0xA960, 0xA97F) ||
           InRange(c, 0xAC00, 0xD7FF);
}
bool IsKana(char32_t c) {
    return InRange(c, 0x3040, 0x30FF) || InRange(c, 0x31F0, 0x31FF);
}
bool IsIdeograph(char32_t c) {
    return InRange(c, 0x3400, 0x4DBF) || InRange(c, 0x4E00, 0x9FFF) || InRange(c, 0xF900, 0xFAFF) ||
           InRange(c, 0x20000, 0x3FFFF);
}
bool IsCjkSymbol(char32_t c) {
    return InRange(c, 0x3000, 0x303F) || InRange(c, 0x3200, 0x33FF) || InRange(c, 0xFF00, 0xFFEF);
}
bool IsCjk(char32_t c) {
    return IsHangul(c) || IsKana(c) || IsIdeograph(c) || IsCjkSymbol(c);
}
// Scripts written without spaces, where a line may break between any two characters.
bool BreaksAnywhere(char32_t c) {
    return IsKana(c) || IsIdeograph(c) || IsCjkSymbol(c);
}

bool IsSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}
bool IsCombining(char32_t c) {
    return IsThaiMark(c) || c == 0x0E33 || InRange(c, 0x0300, 0x036F) ||
           InRange(c, 0x1AB0, 0x1AFF) || InRange(c, 0x20D0, 0x20FF) || InRange(c, 0xFE00, 0xFE0F) ||
           InRange(c, 0xFE20, 0xFE2F) || c == 0x200D || InRange(c, 0x3099, 0x309A);
}
// Spaces, digits and ASCII punctuation take the face of the text around them.
bool IsNeutral(char32_t c) {
    return IsSpace(c) || (c < 0x80 && !((c | 0x20) >= 'a' && (c | 0x20) <= 'z'));
}

// Closing marks that must not start a line, and opening marks that must not end one.
bool NoBreakBefore(char32_t c) {
    static const std::set<char32_t> kSet{
        ',',    '.',    '!',    '?',    ')',    ']',    '}',    ':',    ';',    '%',    0x3001,
        0x3002, 0xFF0C, 0xFF0E, 0xFF1A, 0xFF1B, 0xFF1F, 0xFF01, 0xFF09, 0x300D, 0x300F, 0x3011,
        0x3009, 0x300B, 0x3015, 0xFF5D, 0x30FC, 0x3063, 0x3083, 0x3085, 0x3087, 0x3041, 0x3043,
        0x3045, 0x3047, 0x3049, 0x30C3, 0x30E3, 0x30E5, 0x30E7, 0x30A1, 0x30A3, 0x30A5, 0x30A7,
        0x30A9, 0x30F6, 0x30FB, 0x3005, 0x309D, 0x309E, 0x30FD, 0x30FE, 0x2026};
    return kSet.count(c) > 0;
}
bool NoBreakAfter(char32_t c) {
    static const std::set<char32_t> kSet{'(',    '[',    '{',    0xFF08, 0x300C, 0x300E,
                                         0x3010, 0x3008, 0x300A, 0x3014, 0xFF5B};
    return kSet.count(c) > 0;
}

// Whether a line may break between two characters; anywhere breaks a word wider than the line.
// Thai here breaks between clusters: never inside one, after a leading vowel or before a
// following one.
bool CanBreakBefore(char32_t prev, char32_t cur, bool anywhere) {
    if (IsCombining(cur) || IsSpace(cur)) return false;
    if (anywhere || IsSpace(prev)) return true;
    if (NoBreakBefore(cur) || NoBreakAfter(prev)) return false;
    if (BreaksAnywhere(cur) || BreaksAnywhere(prev)) return true;
    if (IsThai(cur) || IsThai(prev)) return !IsThaiLeadingVowel(prev) && !IsThaiFollowingVowel(cur);
    return false;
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

struct Unit {
    size_t begin = 0, end = 0; // character range
    std::vector<Piece> pieces;
    float content = 0; // width without the trailing spaces
    float total = 0;
};

class LineBreaker {
public:
    LineBreaker(FontLibrary& fonts, const std::vector<Char>& chars,
                const std::vector<FontFace>& faces, int pixelSize, float wrapWidth)
        : fonts_(fonts), chars_(chars), faces_(faces), px_(pixelSize), wrap_(wrapWidth) {
        if (wrap_ > 0) FindThaiWords();
    }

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
    void Paragraph(size_t begin, size_t end) {
        lines_.emplace_back();
        lineTotal_ = 0;
        for (Unit& unit : Units(begin, end, false)) {
            bool fits = wrap_ <= 0 || lineTotal_ + unit.content <= wrap_ + kSlack;
            if (!fits && !lines_.back().runs.empty()) NewLine();
            if (wrap_ > 0 && unit.content > wrap_ + kSlack) {
                // A word wider than the whole line is broken between its characters.
                for (Unit& part : Units(unit.begin, unit.end, true)) {
                    if (lineTotal_ > 0 && lineTotal_ + part.content > wrap_ + kSlack) NewLine();
                    Place(part);
                }
            } else {
                Place(unit);
            }
        }
        Finish(lines_.back());
    }

    // Marks where each word of every run of Thai starts, one dictionary lookup per run; left
    // empty when the dictionary is not available.
    void FindThaiWords() {
        ThaiWordBreaker& breaker = ThaiWordBreaker::Shared();
        if (!breaker.Available()) return;
        std::u32string run;
        for (size_t i = 0; i <= chars_.size(); ++i) {
            if (i < chars_.size() && IsThai(chars_[i].cp)) {
                run += chars_[i].cp;
                continue;
            }
            if (run.size() > 1) {
                if (thaiWordStart_.empty()) thaiWordStart_.resize(chars_.size());
                for (size_t start : breaker.WordStarts(run))
                    thaiWordStart_[i - run.size() + start] = true;
            }
            run.clear();
        }
    }

    // Inside Thai, a line breaks between words, or between clusters when one word is wider than
    // the line; elsewhere the character rules decide.
    bool CanBreakAt(size_t i, bool insideWord) const {
        char32_t prev = chars_[i - 1].cp, cur = chars_[i].cp;
        if (!thaiWordStart_.empty() && IsThai(prev) && IsThai(cur))
            return insideWord ? CanBreakBefore(prev, cur, false) : bool(thaiWordStart_[i]);
        return CanBreakBefore(prev, cur, insideWord);
    }

    std::vector<Unit> Units(size_t begin, size_t end, bool insideWord) {
        std::vector<Unit> units;
        for (size_t i = begin; i < end; ++i) {
            bool split = i == begin || CanBreakAt(i, insideWord);
            if (split) units.push_back(Unit{i, i, {}, 0, 0});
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
    void Place(Unit& unit) {
        TextLine& line = lines_.back();
        for (Piece& piece : unit.pieces) {
            line.runs.push_back(
                TextRun{piece.utf8, piece.face, piece.color, lineTotal_, piece.width});
            lineTotal_ += piece.width;
            trailingSpace_ = piece.space ? trailingSpace_ + piece.width : 0;
        }
    }

    void NewLine() {
        Finish(lines_.back());
        lines_.emplace_back();
        lineTotal_ = 0;
    }

    // Spaces at the end of a line hang outside it.
    void Finish(TextLine& line) {
        line.width = lineTotal_ - trailingSpace_;
        trailingSpace_ = 0;
    }

    static constexpr float kSlack = 0.01f;
    FontLibrary& fonts_;
    const std::vector<Char>& chars_;
    const std::vector<FontFace>& faces_;
    int px_;
    float wrap_;
    std::vector<bool> thaiWordStart_; // by character; empty without Thai or a dictionary
    std::vector<TextLine> lines_;
    float lineTotal_ = 0;
    float trailingSpace_ = 0;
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
    layout.lines = LineBreaker(fonts, chars, faces, style.pixelSize, wrapWidth).Run();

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
