#pragma once
// The game's fonts for SDL_ttf: a Latin, a Thai and a CJK face in regular and bold, opened
// lazily per pixel size, and the choice of face for each character by its script.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace Platform::Sdl {

// Which family a character is drawn with; the CJK variants differ in regional glyph forms.
enum class FontFamily { Latin, Thai, CjkJapanese, CjkKorean, CjkChinese, CjkTraditional };

struct FontFace {
    FontFamily family = FontFamily::Latin;
    bool bold = false;
    auto operator<=>(const FontFace&) const = default;
};

class FontLibrary {
public:
    explicit FontLibrary(std::string fontsDir);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    // One library per fonts folder for as long as someone holds it: the measurer and every
    // renderer share the opened fonts.
    static std::shared_ptr<FontLibrary> ForFolder(const std::string& fontsDir);
    static std::shared_ptr<FontLibrary> ForResources(); // the resources' "fonts" folder

    // The font of a face at a pixel size; null (logged once per face) when its file is missing.
    TTF_Font* Get(FontFace face, int pixelSize);
    // Whether the face has a glyph for the code point (checked on a small probe size).
    bool HasGlyph(FontFace face, char32_t codePoint);

    const std::string& fontsDir() const { return fontsDir_; }

private:
    std::string fontsDir_;
    std::map<std::tuple<FontFace, int>, TTF_Font*> fonts_;
    std::map<FontFace, bool> missing_;
};

} // namespace Platform::Sdl
