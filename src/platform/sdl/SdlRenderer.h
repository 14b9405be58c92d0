#pragma once
// Draws the scene tree with an SDL_Renderer, parents before children in sibling order: each
// active node's shadow, image (colour, sprite, nine-sliced, rounded, capsule) and text, with
// the canvas-group alpha of the nodes above it. A frame is first listed as draw commands, so
// that the window can tell an unchanged frame from one that must be drawn and presented.

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/sdl/ShapeCache.h"
#include "platform/sdl/TextCache.h"
#include "platform/sdl/TintCache.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace Platform::Core {
class EngineCore;
}

namespace Platform::Sdl {

class SdlRenderer {
public:
    SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts);
    ~SdlRenderer();
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Lists the engine's scene as the next frame; true when that frame differs from the last
    // one rendered (or nothing has been rendered yet), so it must be drawn and presented.
    bool Prepare(Core::EngineCore& engine);
    // The same for any laid-out tree: canvasSize in reference units, scale pixels per unit.
    bool Prepare(const Node& root, Vec2 canvasSize, float scale);
    // Clears the target and draws the prepared frame; the caller presents or reads it back.
    void Render();
    // Prepare and Render in one.
    void Draw(Core::EngineCore& engine);
    void Draw(const Node& root, Vec2 canvasSize, float scale);

    TextCache& textCache() { return text_; }
    ShapeCache& shapeCache() { return shapes_; }
    TintCache& tintCache() { return tints_; }

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false; // every pixel's alpha is 255
    };
    // One draw call in target pixels. Compared field by field with the last rendered frame;
    // a texture's pixels are identified by its pointer, and every cache that can put new
    // pixels behind an old pointer counts its rasterisations, which mark the frame changed.
    struct Command {
        enum class Kind : uint8_t { Fill, Copy, Quad };
        Kind kind = Kind::Fill;
        SDL_Texture* texture = nullptr; // Copy, Quad
        std::array<uint8_t, 4> color{}; // RGBA
        int flip = 0;                   // Copy: SDL_RendererFlip, applied after the turn
        int quarterTurns = 0;           // Copy: clockwise, 0-3
        Rect src;                       // Copy, Quad: texture pixels
        Rect dst;                       // Fill, Copy: whole target pixels
        std::array<Vec2, 4> corners{};  // Quad: target pixels, clockwise from the top-left
        // Copy of an upright shape mask: the side of the squares at its corners that hold the
        // curves (the rest of the shape is solid); -1 for any other copy.
        int cornerSide = -1;
        // Copy: the texture has no translucent pixels, so at full alpha it needs no blending.
        bool opaque = false;
        bool operator==(const Command&) const = default;
    };
    static Command Tinted(Color color); // a Fill until told otherwise
    void AddNode(const Node& node, float alpha);
    void AddImage(const Image& image, const Node& node, const Affine& m, Color color);
    void AddText(const Text& text, const Node& node, const Affine& m, Color color);
    // A textured rectangle given by its corners on the screen, clockwise from its top-left;
    // src in texture pixels.
    void AddPatch(SDL_Texture* texture, const Rect& src, const std::array<Vec2, 4>& corners,
                  Color color, bool opaque);
    // A plain, rounded or capsule-shaped fill; radius in local units, < 0 for a capsule.
    void AddShape(const Rect& local, float radius, const Affine& m, Color color);
    // The shape cache's mask; new pixels are not confused with tinted copies of older ones.
    const CachedTexture& ShapeMask(int width, int height, float radius, float degrees);
    void AddMask(const CachedTexture& mask, float x, float y, Color color, int cornerSide);
    void RenderCommand(const Command& command);
    void RenderCopy(const Command& command);
    // A steady tinted shape on a software target: its corners from the tinted copy, the rest
    // from a solid rectangle, which blends several times faster.
    bool RenderInParts(const Command& command, SDL_Texture* tinted);
    const Sprite* LoadSprite(const std::string& path);

    SDL_Renderer* renderer_;
    TextCache text_;
    ShapeCache shapes_;
    TintCache tints_;
    Affine toScreen_;
    float scale_ = 1;
    std::unordered_map<std::string, Sprite> sprites_; // missing ones kept as null textures
    std::vector<Command> commands_, rendered_;        // reused, so a frame allocates nothing
    std::array<int, 2> target_{}, renderedTarget_{};
    // Rasterisations by both caches when the frame was listed / last rendered.
    int64_t rasterizations_ = 0, renderedRasterizations_ = -1;
};

} // namespace Platform::Sdl
