#pragma once
// Draws the scene tree with an SDL_Renderer, parents before children in sibling order: each
// active node's shadow, image (colour, sprite, nine-sliced, rounded, capsule) and text, with
// the canvas-group alpha of the nodes above it.

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/sdl/TextCache.h"

struct SDL_Renderer;
struct SDL_Texture;
struct SDL_Vertex;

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

    // Clears the target and draws the engine's scene; the caller presents or reads it back.
    void Draw(Core::EngineCore& engine);
    // The same for any laid-out tree: canvasSize in reference units, scale pixels per unit.
    void Draw(const Node& root, Vec2 canvasSize, float scale);

    TextCache& textCache() { return text_; }

private:
    struct Sprite {
        SDL_Texture* texture = nullptr;
        int width = 0, height = 0;
    };
    void DrawNode(const Node& node, float alpha);
    void DrawImage(const Image& image, const Node& node, const Affine& m, Color color);
    void DrawText(const Text& text, const Node& node, const Affine& m, Color color);
    // A textured rectangle given in local (y up) corners; src in texture pixels.
    void DrawPatch(SDL_Texture* texture, const Rect& src, const Rect& local, const Affine& m,
                   Color color);
    void FillRect(const Rect& local, const Affine& m, Color color);
    void FillRounded(const Rect& local, float radius, const Affine& m, Color color);
    // Fills outline_, a convex outline in screen pixels, with a one-pixel soft edge.
    void FillConvex(Color color);
    const Sprite* LoadSprite(const std::string& path);

    SDL_Renderer* renderer_;
    TextCache text_;
    Affine toScreen_;
    float scale_ = 1;
    std::unordered_map<std::string, Sprite> sprites_; // missing ones kept as null textures
    // Scratch buffers of the shape fills, kept so that drawing a frame allocates nothing.
    std::vector<Vec2> outline_, points_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

} // namespace Platform::Sdl
