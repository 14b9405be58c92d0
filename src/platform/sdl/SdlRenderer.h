#pragma once
// Draws the scene tree with an SDL_Renderer, parents before children in sibling order: each
// active node's shadow, image (colour, sprite, nine-sliced, rounded, capsule) and text, with
// the canvas-group alpha of the nodes above it. A frame is first listed as draw commands, so
// that the window can tell an unchanged frame from one that must be drawn and presented, and
// on a target that keeps its pixels, draw again only the rectangles where the two differ. A
// subtree with a RenderCache is drawn into a texture of its own when its drawing changes and
// copied from there otherwise.

#include <SDL2/SDL_rect.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/sdl/PanelCache.h"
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
    // Draws the prepared frame: all of it, or on a target that keeps its pixels only where it
    // differs from the last one rendered; the caller presents or reads it back.
    void Render();
    // Whether the target keeps its pixels from one frame to the next (SDL's software renderer
    // drawing into a surface or a window surface); a GPU's back buffer does not.
    void SetKeepsPixels(bool keeps) { keepsPixels_ = keeps; }
    // The target's pixel format (an SDL_PixelFormatEnum; ARGB8888 unless told): opaque
    // pictures and layers are kept in it, so that a software renderer copies them as they are
    // rather than converting every pixel (a window surface is often RGB888).
    void SetTargetFormat(uint32_t format) { targetFormat_ = format; }
    // The next Render draws everything: the target's pixels were lost (expose, resize).
    void Invalidate() { invalid_ = true; }
    // What the last Render drew: everything, or these rectangles of target pixels.
    bool drewAll() const { return drewAll_; }
    const std::vector<SDL_Rect>& drawnRects() const { return damage_; }
    // Draw calls of the last Render, for benchmarks.
    int64_t drawCalls() const { return drawCalls_; }
    // Prepare and Render in one.
    void Draw(Core::EngineCore& engine);
    void Draw(const Node& root, Vec2 canvasSize, float scale);

    TextCache& textCache() { return text_; }
    ShapeCache& shapeCache() { return shapes_; }
    TintCache& tintCache() { return tints_; }
    PanelCache& panelCache() { return panels_; }

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
        bool opaque = false; // every pixel's alpha is 255
    };
    // One draw call in target pixels. Compared field by field with the last rendered frame;
    // a texture's pixels are identified by its pointer, and a command whose texture was
    // rasterised while the frame was listed is marked fresh, since a texture made again may
    // come back at an old address.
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
        // Copy of a cached subtree: which drawing of its texture it shows.
        uint32_t version = 0;
        bool fresh = false; // its texture was rasterised in this frame
        bool operator==(const Command&) const = default;
    };
    // A drawing of a cached subtree in a texture of its own; commands in the texture's pixels.
    // Drawings are kept by what they show, not by whose they are, so that a recycled list row
    // scrolled back to an item it showed before is copied, not drawn anew.
    struct Layer : CachedTexture {
        std::vector<Command> commands;
        bool opaque = false;                 // kept in the target's format, without alpha
        std::array<uint8_t, 4> background{}; // RGBA; opaque makes the texture opaque
        size_t hash = 0;                     // of the commands, the background and the size
        uint32_t version = 0;                // tells every drawing of every layer apart
        int64_t made = 0;                    // the frame its commands were set in
        bool stale = true;                   // its texture must be drawn again before the frame
    };
    static Command Tinted(Color color);             // a Fill until told otherwise
    static SDL_Rect Bounds(const Command& command); // the target pixels it may touch
    // The target pixels it covers wholly, or an empty rectangle: all of an opaque copy or fill,
    // the band between the corners of an upright shape at full alpha.
    static SDL_Rect Covers(const Command& command);
    static void Offset(Command& command, float dx, float dy);
    static size_t LayerHash(const std::vector<Command>& commands,
                            const std::array<uint8_t, 4>& background, int width, int height);
    void AddNode(const Node& node, float alpha);
    // Lists node's subtree as one copy of its layer; false when it cannot be cached (turned or
    // flipped), and the subtree is then listed as usual.
    bool AddLayer(const Node& node, float alpha, Color background);
    // The drawing that shows the subtree just listed (layerScratch_, width x height pixels on
    // ground) for node: one that shows the same, or one drawn for it now; null when no texture
    // can be made.
    Layer* LayerShowing(const Node& node, int width, int height,
                        const std::array<uint8_t, 4>& ground);
    SDL_Texture* LayerTexture(Layer& layer, int width, int height, bool opaque);
    // A texture was just made, perhaps where an old one was: tinted copies and drawings made
    // of the old one's pixels go.
    void NewTexture(SDL_Texture* texture);
    void RenderLayers();
    // Where the prepared frame differs from the rendered one, as a few rectangles; false when
    // that is most of the target, which is then drawn whole.
    bool FindDamage();
    // Cuts the damage rectangles where opaque commands cover them, so that each part is drawn
    // from the highest command that covers it.
    void SplitAtCovers();
    // The first command that shows within rect: the last that covers all of it, or the first.
    size_t FirstShown(const SDL_Rect& rect, bool& covered) const;
    // Draws the prepared frame within rect, from the first command that shows there.
    void RenderWithin(const SDL_Rect& rect);
    void AddImage(const Image& image, const Node& node, const Affine& m, Color color);
    // A nine-sliced sprite drawn upright and unflipped as one copy of its panel texture;
    // false when that is not made (yet), and the slices are listed instead. Screen pixels
    // where its columns (x) and rows (y) of slices begin and end, left to right, top down.
    bool AddPanel(const Sprite& sprite, float border, const std::array<int, 4>& x,
                  const std::array<int, 4>& y, Color color);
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
    PanelCache panels_;
    Affine toScreen_;
    float scale_ = 1;
    std::unordered_map<std::string, Sprite> sprites_; // missing ones kept as null textures
    std::vector<Command> commands_, rendered_;        // reused, so a frame allocates nothing
    std::array<int, 2> target_{}, renderedTarget_{};
    bool freshTexture_ = false; // the texture of the next command was just rasterised
    std::unordered_map<uint32_t, Layer> layers_; // by a number given when made
    uint32_t layersMade_ = 0;
    // The drawing each cached node showed in this frame, and in the last.
    std::unordered_map<const Node*, uint32_t> nodeLayers_, lastNodeLayers_;
    std::vector<Command> layerScratch_;
    size_t layerPixels_ = 0;
    uint32_t layerRenders_ = 0;
    bool inLayer_ = false;
    int64_t frame_ = 0;
    bool keepsPixels_ = false, invalid_ = true, drewAll_ = true;
    uint32_t targetFormat_;
    std::vector<SDL_Rect> damage_;
    int64_t drawCalls_ = 0;
};

} // namespace Platform::Sdl
