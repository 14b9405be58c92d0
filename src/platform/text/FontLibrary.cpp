/*
 * Opens font files on demand and keeps them, keyed by face and pixel size, until the library is
 * destroyed. A face is first mapped to a file, an index and a script tag, then opened and tagged
 * before it is stored. The glyph check goes through the same lookup, so it shares the cache and
 * the record of missing faces.
 */
#include "platform/text/FontLibrary.h"

#include <SDL2/SDL_ttf.h>

#include "platform/Log.h"
#include "platform/Resources.h"

namespace Platform::Sdl {

namespace {
struct FaceFile {
    const char* file;
    long index;         // face inside a collection
    const char* script; // ISO 15924 tag for HarfBuzz shaping
};

FaceFile FileOf(FontFace face) {
    switch (face.family) {
    case FontFamily::Thai:
        return {face.bold ? "NotoSansThai-Bold.ttf" : "NotoSansThai-Regular.ttf", 0, "Thai"};
    case FontFamily::CjkJapanese:
        // The four CJK families share one collection file per weight, so the index, 0 to 3, is
        // what selects the regional forms. "Hani" alone would not tell Japanese from Chinese.
        return {face.bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", 0, "Hani"};
    case FontFamily::CjkKorean:
        return {face.bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", 1, "Hang"};
    case FontFamily::CjkChinese:
        return {face.bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", 2, "Hani"};
    case FontFamily::CjkTraditional:
        return {face.bold ? "NotoSansCJK-Bold.ttc" : "NotoSansCJK-Regular.ttc", 3, "Hani"};
    case FontFamily::Latin:
        break;
    }
    return {face.bold ? "NotoSans-Bold.ttf" : "NotoSans-Regular.ttf", 0, "Latn"};
}

constexpr int kProbeSize = 16;
} // namespace

FontLibrary::FontLibrary(std::string fontsDir) : fontsDir_(std::move(fontsDir)) {
    if (TTF_Init() != 0) Log::Error(std::string("SDL_ttf could not start: ") + TTF_GetError());
}

FontLibrary::~FontLibrary() {
    // Fonts must be closed before TTF_Quit shuts the library down. Pointers handed out by Get end
    // here too, so their users must hold the shared library.
    for (auto& [key, font] : fonts_)
        if (font) TTF_CloseFont(font);
    TTF_Quit();
}

std::shared_ptr<FontLibrary> FontLibrary::ForFolder(const std::string& fontsDir) {
    // Weak pointers let the fonts close with their last holder. The expired slot stays in the map
    // and is refilled by the next call for that folder.
    static std::map<std::string, std::weak_ptr<FontLibrary>> libraries;
    auto& slot = libraries[fontsDir];
    if (auto existing = slot.lock()) return existing;
    auto library = std::make_shared<FontLibrary>(fontsDir);
    slot = library;
    return library;
}

std::shared_ptr<FontLibrary> FontLibrary::ForResources() {
    return ForFolder(Resources::Root() + "/fonts");
}

TTF_Font* FontLibrary::Get(FontFace face, int pixelSize) {
    auto key = std::make_tuple(face, pixelSize);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    // Failure is remembered by face, not by size: after one failed open, no further size of that
    // face is tried. Sizes opened earlier are still returned by the lookup above.
    if (missing_.count(face)) return nullptr;
    FaceFile file = FileOf(face);
    std::string path = fontsDir_ + "/" + file.file;
    TTF_Font* font = TTF_OpenFontIndex(path.c_str(), pixelSize, file.index);
    if (!font) {
        Log::Error("Font not found or unreadable: " + path + " (" + TTF_GetError() + ")");
        missing_[face] = true;
        return nullptr;
    }
    TTF_SetFontScriptName(font, file.script);
    fonts_[key] = font;
    return font;
}

bool FontLibrary::HasGlyph(FontFace face, char32_t codePoint) {
    // Which glyphs a face has does not depend on size, so one probe font answers for all sizes. A
    // face that cannot be opened counts as having none.
    TTF_Font* probe = Get(face, kProbeSize);
    return probe && TTF_GlyphIsProvided32(probe, codePoint) != 0;
}

} // namespace Platform::Sdl
