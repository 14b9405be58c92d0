#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

#include "platform/CanvasGroup.h"
#include "platform/Log.h"
#include "platform/RenderCache.h"
#include "platform/Resources.h"
#include "platform/Shadow.h"
#include "platform/Text.h"
#include "platform/core/EngineCore.h"
#include "platform/sdl/SdlColor.h"

namespace Platform::Sdl {

namespace {
Color WithAlpha(Color c, float alpha) {
    return {c.r, c.g, c.b, c.a * alpha};
}

bool AxisAligned(const Affine& m) {
    return m.b == 0 && m.c == 0;
}

// A local (y up) rectangle's corners on the screen, clockwise from its top-left.
std::array<Vec2, 4> Corners(const Rect& local, const Affine& m) {
    return {m.Apply({local.x, local.y + local.h}), m.Apply({local.x + local.w, local.y + local.h}),
            m.Apply({local.x + local.w, local.y}), m.Apply({local.x, local.y})};
}

// Inside a rectangle, a smaller one of the given aspect, centred (preserveAspect).
Rect FitAspect(const Rect& r, float aspect) {
    if (r.w <= 0 || r.h <= 0 || aspect <= 0) return r;
    if (r.w / r.h > aspect) {
        float w = r.h * aspect;
        return {r.x + (r.w - w) / 2, r.y, w, r.h};
    }
    float h = r.w / aspect;
    return {r.x, r.y + (r.h - h) / 2, r.w, h};
}

// Layers held past this many pixels go, least recently drawn first (about four screens).
constexpr size_t kLayerPixelBudget = size_t(4) << 20;
// At most this many rectangles are drawn again; more are merged, and a frame whose changes
// leave more than this share of the target to draw in full is drawn whole.
constexpr size_t kMaxDamageRects = 32;
constexpr double kMaxDamageShare = 0.6;

int64_t Area(const SDL_Rect& r) {
    return int64_t(r.w) * r.h;
}

SDL_Rect Union(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect u;
    SDL_UnionRect(&a, &b, &u);
    return u;
}

// Adds what of a lies outside b, as up to four rectangles.
void SubtractRect(const SDL_Rect& a, const SDL_Rect& b, std::vector<SDL_Rect>& out) {
    SDL_Rect cut;
    if (!SDL_IntersectRect(&a, &b, &cut)) {
        out.push_back(a);
        return;
    }
    auto add = [&out](int x, int y, int w, int h) {
        if (w > 0 && h > 0) out.push_back({x, y, w, h});
    };
    add(a.x, a.y, a.w, cut.y - a.y);                             // above
    add(a.x, cut.y + cut.h, a.w, a.y + a.h - cut.y - cut.h);     // below
    add(a.x, cut.y, cut.x - a.x, cut.h);                         // left
    add(cut.x + cut.w, cut.y, a.x + a.w - cut.x - cut.w, cut.h); // right
}

// Merges rectangles that overlap, then the pair whose union grows least, until at most
// kMaxDamageRects remain.
void MergeRects(std::vector<SDL_Rect>& rects) {
    if (rects.size() > 64) {
        SDL_Rect all = rects[0];
        for (const SDL_Rect& r : rects)
            all = Union(all, r);
        rects.assign(1, all);
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < rects.size() && !merged; ++i)
            for (size_t j = i + 1; j < rects.size() && !merged; ++j) {
                if (!SDL_HasIntersection(&rects[i], &rects[j])) continue;
                rects[i] = Union(rects[i], rects[j]);
                rects.erase(rects.begin() + ptrdiff_t(j));
                merged = true;
            }
    }
    while (rects.size() > kMaxDamageRects) {
        size_t bi = 0, bj = 1;
        int64_t best = -1;
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                int64_t growth = Area(Union(rects[i], rects[j])) - Area(rects[i]) - Area(rects[j]);
                if (best < 0 || growth < best) best = growth, bi = i, bj = j;
            }
        rects[bi] = Union(rects[bi], rects[bj]);
        rects.erase(rects.begin() + ptrdiff_t(bj));
    }
}

// Whether every pixel of an ARGB8888 surface is opaque.
bool Opaque(const SDL_Surface& surface) {
    for (int y = 0; y < surface.h; ++y) {
        auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface.pixels) +
                                                    ptrdiff_t(y) * surface.pitch);
        for (int x = 0; x < surface.w; ++x)
            if ((row[x] >> 24) != 0xFF) return false;
    }
    return true;
}
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), text_(renderer, std::move(fonts)), shapes_(renderer), tints_(renderer),
      panels_(renderer), targetFormat_(SDL_PIXELFORMAT_ARGB8888) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [path, sprite] : sprites_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
    for (auto& [id, layer] : layers_)
        if (layer.texture) SDL_DestroyTexture(layer.texture);
}
SDL_Rect SdlRenderer::Covers(const Command& command) {
    if (command.color[3] != 255 || command.kind == Command::Kind::Quad) return {0, 0, 0, 0};
    const Rect& d = command.dst;
    if (command.kind == Command::Kind::Fill || command.opaque)
        return {int(d.x), int(d.y), int(d.w), int(d.h)};
    if (command.cornerSide < 0) return {0, 0, 0, 0};
    // An upright shape is solid but for the squares at its corners: of the two bands between
    // them, the larger (across a tall panel, down a wide card).
    constexpr int kBorder = ShapeCache::kBorder;
    int c = command.cornerSide;
    int x = int(d.x) + kBorder, y = int(d.y) + kBorder;
    int w = int(d.w) - 2 * kBorder, h = int(d.h) - 2 * kBorder;
    SDL_Rect across{x, y + c, w, std::max(0, h - 2 * c)};
    SDL_Rect down{x + c, y, std::max(0, w - 2 * c), h};
    return Area(across) >= Area(down) ? across : down;
}

SDL_Rect SdlRenderer::Bounds(const Command& command) {
    if (command.kind != Command::Kind::Quad) {
        const Rect& d = command.dst; // whole pixels
        return {int(d.x), int(d.y), int(d.w), int(d.h)};
    }
    float x0 = command.corners[0].x, y0 = command.corners[0].y, x1 = x0, y1 = y0;
    for (const Vec2& p : command.corners) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // A pixel of margin for the edges that the quad's sampling smooths.
    int left = int(std::floor(x0)) - 1, top = int(std::floor(y0)) - 1;
    return {left, top, int(std::ceil(x1)) + 1 - left, int(std::ceil(y1)) + 1 - top};
}

void SdlRenderer::Offset(Command& command, float dx, float dy) {
    command.dst.x += dx;
    command.dst.y += dy;
    for (Vec2& p : command.corners)
        p = {p.x + dx, p.y + dy};
}

size_t SdlRenderer::LayerHash(const std::vector<Command>& commands,
                              const std::array<uint8_t, 4>& background, int width, int height) {
    size_t h = 1469598103934665603u;
    auto mix = [&h](auto value) { h = (h ^ std::hash<decltype(value)>()(value)) * 1099511628211u; };
    auto color = [&](const std::array<uint8_t, 4>& c) {
        mix(uint32_t(c[0]) << 24 | uint32_t(c[1]) << 16 | uint32_t(c[2]) << 8 | c[3]);
    };
    color(background);
    mix(width);
    mix(height);
    for (const Command& c : commands) {
        mix(int(c.kind));
        mix(static_cast<const void*>(c.texture));
        color(c.color);
        mix(c.flip * 4 + c.quarterTurns);
        for (float v : {c.src.x, c.src.y, c.src.w, c.src.h, c.dst.x, c.dst.y, c.dst.w, c.dst.h})
            mix(v);
        for (const Vec2& p : c.corners)
            mix(p.x), mix(p.y);
    }
    return h;
}

bool SdlRenderer::Prepare(Core::EngineCore& engine) {
    return Prepare(*engine.root(), engine.canvasSize(), engine.canvasScale());
}

bool SdlRenderer::Prepare(const Node& root, Vec2 canvasSize, float scale) {
    scale_ = scale;
    // Canvas space is y up from the bottom-left corner; the screen is y down from the top.
    toScreen_ = Affine{scale, 0, 0, -scale, 0, canvasSize.y * scale};
    SDL_GetRendererOutputSize(renderer_, &target_[0], &target_[1]);
    ++frame_;
    commands_.clear();
    AddNode(root, 1);
    // Both caches keep what this frame lists; what they drop was not listed.
    text_.EndFrame();
    shapes_.EndFrame();
    panels_.EndFrame();
    FitBudget(layers_, layerPixels_, kLayerPixelBudget, frame_);
    lastNodeLayers_.swap(nodeLayers_);
    nodeLayers_.clear();
    return target_ != renderedTarget_ || commands_ != rendered_;
}

void SdlRenderer::Render() {
    drawCalls_ = 0;
    RenderLayers();
    damage_.clear();
    drewAll_ = !keepsPixels_ || invalid_ || target_ != renderedTarget_ || !FindDamage();
    invalid_ = false;
    if (drewAll_) {
        damage_.clear();
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Command& command : commands_)
            RenderCommand(command);
    } else {
        for (const SDL_Rect& rect : damage_)
            RenderWithin(rect);
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    tints_.EndFrame();
    rendered_ = commands_;
    // Drawn, a fresh texture is an old one for the next frame.
    for (Command& command : rendered_)
        command.fresh = false;
    renderedTarget_ = target_;
}

void SdlRenderer::Draw(Core::EngineCore& engine) {
    Prepare(engine);
    Render();
}

void SdlRenderer::Draw(const Node& root, Vec2 canvasSize, float scale) {
    Prepare(root, canvasSize, scale);
    Render();
}

SdlRenderer::Command SdlRenderer::Tinted(Color color) {
    SDL_Color c = ToSdl(color);
    Command command;
    command.color = {c.r, c.g, c.b, c.a};
    return command;
}

void SdlRenderer::AddNode(const Node& node, float alpha) {
    if (!node.activeSelf() || node.IsDestroyed()) return;
    if (!inLayer_) {
        auto* cache = node.GetComponent<RenderCache>();
        if (cache && cache->enabled() && AddLayer(node, alpha, cache->background)) return;
    }
    const Image* image = nullptr;
    const Text* text = nullptr;
    const Shadow* shadow = nullptr;
    for (auto& component : node.components()) {
        const Component* c = component.get();
        if (!c->enabled()) continue;
        if (auto* group = dynamic_cast<const CanvasGroup*>(c))
            alpha *= group->alpha;
        else if (auto* i = dynamic_cast<const Image*>(c))
            image = image ? image : i;
        else if (auto* t = dynamic_cast<const Text*>(c))
            text = text ? text : t;
        else if (auto* s = dynamic_cast<const Shadow*>(c))
            shadow = shadow ? shadow : s;
    }
    if (alpha <= 0) return; // nothing below can show through a transparent group

    Affine m = toScreen_ * node.worldMatrix();
    Affine shadowM = shadow ? m * Affine::Translate(shadow->effectDistance) : m;
    auto shadowColor = [&](const Graphic& g) {
        return WithAlpha(shadow->effectColor, g.color.a * alpha);
    };
    // The shadow belongs to the node's first graphic: its image, or its text when it has none.
    if (image) {
        if (shadow) AddImage(*image, node, shadowM, shadowColor(*image));
        AddImage(*image, node, m, WithAlpha(image->color, alpha));
    }
    if (text) {
        if (shadow && !image) AddText(*text, node, shadowM, shadowColor(*text));
        AddText(*text, node, m, WithAlpha(text->color, alpha));
    }
    for (auto& child : node.children())
        AddNode(*child, alpha);
}

void SdlRenderer::AddImage(const Image& image, const Node& node, const Affine& m, Color color) {
    if (color.a <= 0) return;
    const Rect& r = node.rect();
    if (const Sprite* sprite = image.sprite.empty() ? nullptr : LoadSprite(image.sprite)) {
        float tw = float(sprite->width), th = float(sprite->height);
        if (image.type == Image::Type::Simple) {
            Rect dest = image.preserveAspect ? FitAspect(r, tw / th) : r;
            AddPatch(sprite->texture, {0, 0, tw, th}, Corners(dest, m), color, sprite->opaque);
            return;
        }
        // Nine slices: corners keep their size (the border in reference units), edges stretch
        // one way, the middle both; a rectangle smaller than two borders shrinks them.
        float b = std::clamp(image.sliceBorder, 0.0f, std::min(tw, th) / 2);
        float bx = std::min(b, r.w / 2), by = std::min(b, r.h / 2);
        float sx[4] = {0, b, tw - b, tw}, sy[4] = {0, b, th - b, th};
        float dx[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
        float dy[4] = {r.y + r.h, r.y + r.h - by, r.y + by, r.y}; // top to bottom, as the source
        // Neighbouring slices share their corners exactly, so that they round alike and meet
        // without a gap or an overlap.
        Vec2 grid[4][4];
        for (int row = 0; row < 4; ++row)
            for (int col = 0; col < 4; ++col)
                grid[row][col] = m.Apply({dx[col], dy[row]});
        if (AxisAligned(m) && m.a > 0 && m.d < 0) {
            // Each slice would be placed at its corners rounded to whole pixels.
            std::array<int, 4> x{}, y{};
            for (int i = 0; i < 4; ++i) {
                x[size_t(i)] = int(std::round(grid[0][i].x));
                y[size_t(i)] = int(std::round(grid[i][0].y));
            }
            if (AddPanel(*sprite, b, x, y, color)) return;
        }
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                if (src.w > 0 && src.h > 0 && dx[col + 1] > dx[col] && dy[row] > dy[row + 1])
                    AddPatch(sprite->texture, src,
                             {grid[row][col], grid[row][col + 1], grid[row + 1][col + 1],
                              grid[row + 1][col]},
                             color, sprite->opaque);
            }
        return;
    }
    float radius = image.shape == Image::Shape::Capsule   ? -1
                   : image.shape == Image::Shape::Rounded ? image.cornerRadius
                                                          : 0;
    AddShape(r, radius, m, color);
}

bool SdlRenderer::AddPanel(const Sprite& sprite, float border, const std::array<int, 4>& x,
                           const std::array<int, 4>& y, Color color) {
    int64_t made = panels_.MakeCount();
    SDL_Texture* panel = panels_.Get({sprite.texture, border, x[3] - x[0], y[3] - y[0], x[1] - x[0],
                                      x[3] - x[2], y[1] - y[0], y[3] - y[2]});
    if (!panel) return false;
    if (panels_.MakeCount() != made) {
        NewTexture(panel);
        freshTexture_ = true;
    }
    // An empty middle slice leaves a hole in an opaque sprite's panel.
    bool whole =
        int(float(sprite.width) - 2 * border) > 0 && int(float(sprite.height) - 2 * border) > 0;
    float x0 = float(x[0]), y0 = float(y[0]), x1 = float(x[3]), y1 = float(y[3]);
    AddPatch(panel, {0, 0, x1 - x0, y1 - y0}, {Vec2{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}, color,
             sprite.opaque && whole);
    freshTexture_ = false;
    return true;
}

void SdlRenderer::AddText(const Text& text, const Node& node, const Affine& m, Color color) {
    if (color.a <= 0 || text.text().empty()) return;
    const Rect& r = node.rect();
    int64_t rasterized = text_.RasterizeCount();
    const TextCache::Label& label = text_.Get(text, text.wrap ? r.w * scale_ : 0, scale_);
    if (text_.RasterizeCount() != rasterized) {
        NewTexture(label.texture);
        freshTexture_ = true;
    }
    if (!label.texture) {
        freshTexture_ = false;
        return;
    }
    float w = float(label.width) / scale_, h = float(label.height) / scale_;
    // Canvas space is y up: a block anchored at the top sits at the rectangle's high edge.
    Vec2 anchor = AnchorFraction(text.alignment);
    Rect block{r.x + (r.w - w) * anchor.x, r.y + (r.h - h) * (1 - anchor.y), w, h};
    Color tint = label.tintable ? color : Color{1, 1, 1, color.a};
    AddPatch(label.texture, {0, 0, float(label.width), float(label.height)}, Corners(block, m),
             tint, false);
    freshTexture_ = false;
}

void SdlRenderer::AddPatch(SDL_Texture* texture, const Rect& src,
                           const std::array<Vec2, 4>& corners, Color color, bool opaque) {
    Command command = Tinted(color);
    command.texture = texture;
    command.src = src;
    command.opaque = opaque;
    command.fresh = freshTexture_;
    // A patch turned by a multiple of a quarter (within a rounding error) is copied, not
    // sampled as a quad: whole pixels, filtered, and its slices meet without seams.
    auto near = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    const auto& c = corners;
    bool upright = near(c[0].y, c[1].y) && near(c[1].x, c[2].x) && near(c[2].y, c[3].y) &&
                   near(c[3].x, c[0].x);
    bool sideways = near(c[0].x, c[1].x) && near(c[1].y, c[2].y) && near(c[2].x, c[3].x) &&
                    near(c[3].y, c[0].y);
    if (upright || sideways) {
        float x0 = std::round(std::min(c[0].x, c[2].x)), x1 = std::round(std::max(c[0].x, c[2].x));
        float y0 = std::round(std::min(c[0].y, c[2].y)), y1 = std::round(std::max(c[0].y, c[2].y));
        if (x1 <= x0 || y1 <= y0) return;
        command.kind = Command::Kind::Copy;
        command.dst = {x0, y0, x1 - x0, y1 - y0};
        // Where the texture's top-left corner lands once turned, against where it must be.
        bool right = c[0].x > c[2].x, low = c[0].y > c[2].y;
        if (upright) {
            command.flip = (right ? SDL_FLIP_HORIZONTAL : 0) | (low ? SDL_FLIP_VERTICAL : 0);
        } else if (c[1].y > c[0].y) { // its top edge runs down the screen: a clockwise quarter
            command.quarterTurns = 1;
            command.flip = right ? 0 : SDL_FLIP_HORIZONTAL;
        } else {
            command.quarterTurns = 3;
            command.flip = right ? SDL_FLIP_HORIZONTAL : 0;
        }
    } else {
        command.kind = Command::Kind::Quad;
        command.corners = corners;
    }
    commands_.push_back(command);
}

void SdlRenderer::AddShape(const Rect& local, float radius, const Affine& m, Color color) {
    // Pixels per local unit along each axis, and the turn of the local x axis on the screen.
    float sx = std::hypot(m.a, m.b), sy = std::hypot(m.c, m.d);
    auto radiusPixels = [&](int w, int h) {
        return radius < 0 ? float(std::min(w, h)) / 2 : radius * std::min(sx, sy);
    };
    if (AxisAligned(m)) {
        Vec2 a = m.Apply({local.x, local.y}), b = m.Apply({local.x + local.w, local.y + local.h});
        float x0 = std::round(std::min(a.x, b.x)), y0 = std::round(std::min(a.y, b.y));
        int w = int(std::round(std::max(a.x, b.x)) - x0);
        int h = int(std::round(std::max(a.y, b.y)) - y0);
        if (w <= 0 || h <= 0) return;
        if (radius == 0) {
            Command fill = Tinted(color);
            fill.dst = {x0, y0, float(w), float(h)};
            commands_.push_back(fill);
            return;
        }
        float r = radiusPixels(w, h);
        const CachedTexture& mask = ShapeMask(w, h, r, 0);
        AddMask(mask, x0 - ShapeCache::kBorder, y0 - ShapeCache::kBorder, color,
                ShapeCache::CornerSide(w, h, r));
        return;
    }
    // Turned: the mask is rasterised at this turn and placed by its centre.
    int w = int(std::lround(local.w * sx)), h = int(std::lround(local.h * sy));
    if (w <= 0 || h <= 0) return;
    float degrees = std::atan2(m.b, m.a) * 180 / std::numbers::pi_v<float>;
    const CachedTexture& mask = ShapeMask(w, h, radiusPixels(w, h), degrees);
    Vec2 centre = m.Apply(local.Center());
    AddMask(mask, std::round(centre.x - float(mask.width) / 2),
            std::round(centre.y - float(mask.height) / 2), color, -1);
}

const CachedTexture& SdlRenderer::ShapeMask(int width, int height, float radius, float degrees) {
    int64_t rasterized = shapes_.RasterizeCount();
    const CachedTexture& mask = shapes_.Get(width, height, radius, degrees);
    if (shapes_.RasterizeCount() != rasterized) {
        NewTexture(mask.texture);
        freshTexture_ = true;
    }
    return mask;
}

void SdlRenderer::AddMask(const CachedTexture& mask, float x, float y, Color color,
                          int cornerSide) {
    bool fresh = std::exchange(freshTexture_, false);
    if (!mask.texture) return;
    float w = float(mask.width), h = float(mask.height);
    Command copy = Tinted(color);
    copy.fresh = fresh;
    copy.kind = Command::Kind::Copy;
    copy.texture = mask.texture;
    copy.src = {0, 0, w, h};
    copy.dst = {x, y, w, h};
    copy.cornerSide = cornerSide;
    commands_.push_back(copy);
}

bool SdlRenderer::AddLayer(const Node& node, float alpha, Color background) {
    Affine m = toScreen_ * node.worldMatrix();
    if (!AxisAligned(m) || m.a <= 0 || m.d >= 0) return false;
    if (alpha <= 0) return true;
    // Listed from the node's top-left corner, so that its commands stay the same as it moves.
    const Rect& r = node.rect();
    Vec2 corner = m.Apply({r.x, r.y + r.h});
    Affine screen = toScreen_;
    toScreen_ = Affine::Translate({-corner.x, -corner.y}) * toScreen_;
    std::swap(commands_, layerScratch_);
    commands_.clear();
    inLayer_ = true;
    AddNode(node, 1);
    inLayer_ = false;
    std::swap(commands_, layerScratch_);
    toScreen_ = screen;
    if (layerScratch_.empty()) return true;
    // A texture with new pixels has already dropped the drawings made of its old ones.
    for (Command& command : layerScratch_)
        command.fresh = false;

    SDL_Rect box = Bounds(layerScratch_[0]);
    for (const Command& command : layerScratch_)
        box = Union(box, Bounds(command));
    for (Command& command : layerScratch_)
        Offset(command, -float(box.x), -float(box.y));
    auto ground = Tinted(background).color;
    float x = std::round(corner.x) + float(box.x), y = std::round(corner.y) + float(box.y);
    Layer* layer = LayerShowing(node, box.w, box.h, ground);
    if (!layer) {
        // No texture to spare: the subtree is listed as usual.
        for (Command& command : layerScratch_) {
            Offset(command, x, y);
            if (alpha < 1) command.color[3] = uint8_t(std::lround(command.color[3] * alpha));
            commands_.push_back(command);
        }
        return true;
    }
    Command copy = Tinted({1, 1, 1, alpha});
    copy.kind = Command::Kind::Copy;
    copy.texture = layer->texture;
    copy.src = {0, 0, float(box.w), float(box.h)};
    copy.dst = {x, y, float(box.w), float(box.h)};
    copy.version = layer->version;
    copy.opaque = ground[3] == 255;
    commands_.push_back(copy);
    return true;
}

SdlRenderer::Layer* SdlRenderer::LayerShowing(const Node& node, int width, int height,
                                              const std::array<uint8_t, 4>& ground) {
    size_t hash = LayerHash(layerScratch_, ground, width, height);
    auto shown = [&](uint32_t id, Layer& layer) {
        layer.lastDrawn = frame_;
        nodeLayers_[&node] = id;
        return &layer;
    };
    for (auto& [id, layer] : layers_)
        if (layer.hash == hash && layer.width == width && layer.height == height &&
            layer.background == ground && layer.commands == layerScratch_)
            return shown(id, layer);
    // A subtree that changed in the last frame too (an animation) is drawn again over its
    // drawing of then; one that held still keeps its drawing for when it shows that again. A
    // drawing another node showed in this frame is left to it.
    auto own = layers_.end();
    if (auto last = lastNodeLayers_.find(&node); last != lastNodeLayers_.end()) {
        own = layers_.find(last->second);
        if (own != layers_.end() &&
            (own->second.made != frame_ - 1 || own->second.lastDrawn == frame_))
            own = layers_.end();
    }
    uint32_t id = own != layers_.end() ? own->first : ++layersMade_;
    Layer& layer = layers_[id];
    if (!LayerTexture(layer, width, height, ground[3] == 255)) {
        layers_.erase(id);
        return nullptr;
    }
    layer.commands.swap(layerScratch_);
    layer.background = ground;
    layer.hash = hash;
    layer.made = frame_;
    layer.stale = true;
    layer.version = ++layerRenders_;
    return shown(id, layer);
}

SDL_Texture* SdlRenderer::LayerTexture(Layer& layer, int width, int height, bool opaque) {
    if (layer.texture && layer.width == width && layer.height == height && layer.opaque == opaque)
        return layer.texture;
    if (layer.texture) {
        SDL_DestroyTexture(layer.texture);
        layerPixels_ -= layer.Pixels();
    }
    layer.opaque = opaque;
    layer.texture =
        SDL_CreateTexture(renderer_, opaque ? targetFormat_ : uint32_t(SDL_PIXELFORMAT_ARGB8888),
                          SDL_TEXTUREACCESS_TARGET, width, height);
    layer.width = layer.texture ? width : 0;
    layer.height = layer.texture ? height : 0;
    layerPixels_ += layer.Pixels();
    layer.stale = true;
    if (layer.texture) {
        SDL_SetTextureBlendMode(layer.texture, SDL_BLENDMODE_BLEND);
        tints_.Forget(layer.texture);
    }
    return layer.texture;
}

void SdlRenderer::NewTexture(SDL_Texture* texture) {
    tints_.Forget(texture);
    for (auto it = layers_.begin(); it != layers_.end();) {
        const auto& commands = it->second.commands;
        bool uses = std::any_of(commands.begin(), commands.end(),
                                [texture](const Command& c) { return c.texture == texture; });
        if (!uses) {
            ++it;
            continue;
        }
        layerPixels_ -= it->second.Pixels();
        if (it->second.texture) SDL_DestroyTexture(it->second.texture);
        it = layers_.erase(it);
    }
}

void SdlRenderer::RenderLayers() {
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);
    std::vector<uint32_t> pixels;
    for (auto& [id, layer] : layers_) {
        if (!layer.stale || layer.lastDrawn != frame_ || !layer.texture) continue;
        layer.stale = false;
        tints_.Forget(layer.texture);
        if (SDL_SetRenderTarget(renderer_, layer.texture) != 0) continue;
        auto [r, g, b, a] = layer.background;
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderClear(renderer_);
        for (const Command& command : layer.commands)
            RenderCommand(command);
        if (a == 255) continue;
        // Blending onto a transparent texture leaves its colours multiplied by their alpha;
        // divided back out, the layer blends onto the screen as its parts would have.
        pixels.resize(layer.Pixels());
        int pitch = layer.width * 4;
        if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(),
                                 pitch) != 0)
            continue;
        for (uint32_t& p : pixels) {
            uint32_t a = p >> 24;
            if (a == 0 || a == 255) continue;
            auto channel = [&](int shift) {
                return std::min<uint32_t>(255, (((p >> shift) & 0xFF) * 255 + a / 2) / a) << shift;
            };
            p = (a << 24) | channel(16) | channel(8) | channel(0);
        }
        SDL_UpdateTexture(layer.texture, nullptr, pixels.data(), pitch);
    }
    SDL_SetRenderTarget(renderer_, target);
}

size_t SdlRenderer::FirstShown(const SDL_Rect& rect, bool& covered) const {
    // What lies under an opaque command that covers the whole rectangle cannot show.
    size_t first = commands_.size();
    covered = false;
    while (first > 0 && !covered) {
        SDL_Rect cover = Covers(commands_[--first]), inside;
        covered = SDL_IntersectRect(&cover, &rect, &inside) && SDL_RectEquals(&inside, &rect);
    }
    return first;
}

void SdlRenderer::RenderWithin(const SDL_Rect& rect) {
    bool covered = false;
    size_t first = FirstShown(rect, covered);
    SDL_RenderSetClipRect(renderer_, &rect);
    if (!covered) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderFillRect(renderer_, &rect);
    }
    for (size_t i = first; i < commands_.size(); ++i) {
        SDL_Rect bounds = Bounds(commands_[i]);
        if (SDL_HasIntersection(&bounds, &rect)) RenderCommand(commands_[i]);
    }
}

bool SdlRenderer::FindDamage() {
    // Where a command went, and where it was less what it covers now (a row that moves by a
    // few pixels leaves a strip to draw again in full, and itself), or where a command came or
    // went. Commands pair up in order by their texture, so that one row entering the list
    // does not count every row after it as new.
    auto changed = [this](const Command& now, const Command* before) {
        damage_.push_back(Bounds(now));
        if (before) SubtractRect(Bounds(*before), Covers(now), damage_);
    };
    auto gone = [this](const Command& before) { damage_.push_back(Bounds(before)); };
    constexpr size_t kLookAhead = 64;
    size_t old = 0;
    for (const Command& command : commands_) {
        size_t match = old;
        while (
            match < rendered_.size() && match < old + kLookAhead &&
            (rendered_[match].kind != command.kind || rendered_[match].texture != command.texture))
            ++match;
        if (match == rendered_.size() || match == old + kLookAhead) {
            changed(command, nullptr); // came
            continue;
        }
        for (; old < match; ++old)
            gone(rendered_[old]);
        if (!(rendered_[old] == command)) changed(command, &rendered_[old]);
        ++old;
    }
    for (; old < rendered_.size(); ++old)
        gone(rendered_[old]);
    SDL_Rect screen{0, 0, target_[0], target_[1]};
    std::erase_if(damage_, [&](SDL_Rect& r) {
        SDL_Rect inside;
        if (!SDL_IntersectRect(&r, &screen, &inside)) return true;
        r = inside;
        return false;
    });
    // A rectangle that one opaque copy covers is drawn from that copy up and costs little;
    // the rest is drawn in full, so it loses what such rectangles hold (a row that moved by
    // more than the gap between rows leaves only strips beside the rows' new places).
    std::vector<SDL_Rect> covered, rest;
    for (const SDL_Rect& r : damage_) {
        bool cover = false;
        FirstShown(r, cover);
        (cover ? covered : rest).push_back(r);
    }
    for (const SDL_Rect& cover : covered) {
        if (rest.size() > 256) break; // cut finely enough
        std::vector<SDL_Rect> pieces;
        for (const SDL_Rect& r : rest)
            SubtractRect(r, cover, pieces);
        rest.swap(pieces);
    }
    MergeRects(rest);
    int64_t area = 0;
    for (const SDL_Rect& r : rest)
        area += Area(r);
    damage_ = std::move(covered);
    damage_.insert(damage_.end(), rest.begin(), rest.end());
    SplitAtCovers();
    return double(area) <= kMaxDamageShare * double(Area(screen));
}

void SdlRenderer::SplitAtCovers() {
    // A rectangle that an opaque command above its first shown one covers in good part is
    // drawn in two: that part from the command up, the rest around it as before (a row that
    // leaves the list under the panel's rounded foot draws the panel, not the screen below).
    constexpr size_t kMaxPieces = 2 * kMaxDamageRects;
    std::vector<SDL_Rect> pending;
    pending.swap(damage_);
    while (!pending.empty()) {
        SDL_Rect rect = pending.back();
        pending.pop_back();
        bool covered = false;
        size_t first = FirstShown(rect, covered);
        SDL_Rect part{0, 0, 0, 0};
        for (size_t i = commands_.size();
             i-- > first + 1 && damage_.size() + pending.size() < kMaxPieces;) {
            SDL_Rect cover = Covers(commands_[i]);
            if (SDL_IntersectRect(&cover, &rect, &part) && 2 * Area(part) >= Area(rect)) break;
            part = {0, 0, 0, 0};
        }
        if (Area(part) == 0) {
            damage_.push_back(rect);
            continue;
        }
        damage_.push_back(part);
        SubtractRect(rect, part, pending);
    }
}

void SdlRenderer::RenderCommand(const Command& command) {
    ++drawCalls_;
    auto [r, g, b, a] = command.color;
    switch (command.kind) {
    case Command::Kind::Fill: {
        const Rect& d = command.dst;
        SDL_FRect dst{d.x, d.y, d.w, d.h};
        if (a == 255) {
            // An opaque fill needs no blending, which a software target does far faster.
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        } else if (SDL_Texture* solid = tints_.Solid(int(d.w), int(d.h), command.color)) {
            SDL_SetTextureAlphaMod(solid, a);
            SDL_SetTextureBlendMode(solid, SDL_BLENDMODE_BLEND);
            SDL_RenderCopyF(renderer_, solid, nullptr, &dst);
            return;
        } else {
            SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
        }
        SDL_SetRenderDrawColor(renderer_, r, g, b, a);
        SDL_RenderFillRectF(renderer_, &dst);
        return;
    }
    case Command::Kind::Copy:
        RenderCopy(command);
        return;
    case Command::Kind::Quad: {
        int tw = 0, th = 0;
        SDL_QueryTexture(command.texture, nullptr, nullptr, &tw, &th);
        const Rect& s = command.src;
        float u0 = s.x / float(tw), u1 = (s.x + s.w) / float(tw);
        float v0 = s.y / float(th), v1 = (s.y + s.h) / float(th);
        const auto& p = command.corners;
        SDL_Color c{r, g, b, a};
        SDL_Vertex v[4] = {{{p[0].x, p[0].y}, c, {u0, v0}},
                           {{p[1].x, p[1].y}, c, {u1, v0}},
                           {{p[2].x, p[2].y}, c, {u1, v1}},
                           {{p[3].x, p[3].y}, c, {u0, v1}}};
        static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
        SDL_SetTextureColorMod(command.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(command.texture, 255);
        SDL_RenderGeometry(renderer_, command.texture, v, 4, kQuad, 6);
        return;
    }
    }
}

void SdlRenderer::RenderCopy(const Command& command) {
    const Rect& s = command.src;
    SDL_Rect src{int(s.x), int(s.y), int(s.w), int(s.h)};
    int width = int(command.dst.w), height = int(command.dst.h);
    SDL_Texture* texture = command.texture;
    TintCache::Tint tint = command.color;
    int turns = command.quarterTurns;
    constexpr TintCache::Tint kPlain{255, 255, 255, 255};
    if (turns == 0 && src.w == width && src.h == height) {
        if (SDL_Texture* plain = tints_.Get(command.texture, command.color)) {
            if (RenderInParts(command, plain)) return;
            texture = plain;
            tint = kPlain;
        }
    } else if (SDL_Texture* copy = tints_.Get(command.texture, src, width, height, tint, turns)) {
        texture = copy;
        tint = kPlain;
        src = {0, 0, width, height};
        turns = 0;
    }
    SDL_SetTextureColorMod(texture, tint[0], tint[1], tint[2]);
    SDL_SetTextureAlphaMod(texture, tint[3]);
    // Filtering an opaque picture keeps it opaque, so a scaled copy may skip blending too.
    bool replace = command.opaque && command.color[3] == 255;
    if (replace) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_FRect dst{command.dst.x, command.dst.y, command.dst.w, command.dst.h};
    if (turns != 0) {
        // Turned about the centre of the rectangle it covers unturned; SDL flips before it
        // turns, so a flip across the screen is one across the other axis of the texture.
        float w = dst.h, h = dst.w;
        SDL_FRect upright{dst.x + (dst.w - w) / 2, dst.y + (dst.h - h) / 2, w, h};
        int flip = (command.flip & SDL_FLIP_HORIZONTAL ? SDL_FLIP_VERTICAL : 0) |
                   (command.flip & SDL_FLIP_VERTICAL ? SDL_FLIP_HORIZONTAL : 0);
        SDL_RenderCopyExF(renderer_, texture, &src, &upright, 90.0 * turns, nullptr,
                          SDL_RendererFlip(flip));
    } else if (command.flip == SDL_FLIP_NONE) {
        SDL_RenderCopyF(renderer_, texture, &src, &dst);
    } else {
        SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                          SDL_RendererFlip(command.flip));
    }
    if (replace) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
}

bool SdlRenderer::RenderInParts(const Command& command, SDL_Texture* tinted) {
    if (command.cornerSide < 0) return false;
    constexpr int kBorder = ShapeCache::kBorder;
    int w = int(command.src.w) - 2 * kBorder, h = int(command.src.h) - 2 * kBorder;
    SDL_Texture* solid = tints_.Solid(w, h, command.color);
    if (!solid) return false;
    SDL_SetTextureColorMod(tinted, 255, 255, 255);
    SDL_SetTextureAlphaMod(tinted, 255);
    SDL_SetTextureAlphaMod(solid, command.color[3]);
    // The solid has no alpha channel: at full alpha it is copied, which a software renderer
    // does many times faster than a blend (SDL blends such a texture pixel by pixel).
    SDL_SetTextureBlendMode(solid,
                            command.color[3] == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    int x0 = int(command.dst.x) + kBorder, y0 = int(command.dst.y) + kBorder;
    // A rectangle of the shape (its own pixels, top-left origin), from the solid or the copy.
    auto draw = [&](SDL_Texture* texture, int left, int top, int right, int bottom) {
        if (right <= left || bottom <= top) return;
        int border = texture == solid ? 0 : kBorder;
        SDL_Rect src{left + border, top + border, right - left, bottom - top};
        SDL_Rect dst{x0 + left, y0 + top, right - left, bottom - top};
        SDL_RenderCopy(renderer_, texture, &src, &dst);
    };

    // Along each axis: the curved ends and the straight middle between them, when the shape
    // is long enough to have one. A part in a straight column or row is solid.
    struct Span {
        int from, to;
        bool outerFrom, outerTo, straight;
    };
    int c = command.cornerSide;
    auto spans = [c](int size, std::array<Span, 3>& out) {
        if (size < 2 * c) {
            out[0] = {0, size, true, true, false};
            return 1;
        }
        out = {Span{0, c, true, false, false}, Span{c, size - c, false, false, true},
               Span{size - c, size, false, true, false}};
        return 3;
    };
    std::array<Span, 3> xs{}, ys{};
    int columns = spans(w, xs), rows = spans(h, ys);
    // In a curved part, what lies this far in from its outer edges is covered whatever the
    // curve (the block's nearest corner is inside the arc); a large block goes solid too.
    constexpr int kSolidBlockPixels = 1024;
    int inset = int(std::ceil((float(c) - 0.5f) * (1 - std::numbers::sqrt2_v<float> / 2)));
    for (int row = 0; row < rows; ++row)
        for (int column = 0; column < columns; ++column) {
            const Span &x = xs[size_t(column)], &y = ys[size_t(row)];
            if (x.straight || y.straight) {
                draw(solid, x.from, y.from, x.to, y.to);
                continue;
            }
            int left = x.from + (x.outerFrom ? inset : 0), right = x.to - (x.outerTo ? inset : 0);
            int top = y.from + (y.outerFrom ? inset : 0), bottom = y.to - (y.outerTo ? inset : 0);
            if ((right - left) * (bottom - top) < kSolidBlockPixels || right <= left) {
                draw(tinted, x.from, y.from, x.to, y.to);
                continue;
            }
            draw(solid, left, top, right, bottom);
            draw(tinted, x.from, y.from, x.to, top);  // above the block
            draw(tinted, x.from, bottom, x.to, y.to); // below it
            draw(tinted, x.from, top, left, bottom);  // left of it
            draw(tinted, right, top, x.to, bottom);   // right of it
        }
    return true;
}

const SdlRenderer::Sprite* SdlRenderer::LoadSprite(const std::string& path) {
    auto [it, added] = sprites_.try_emplace(path);
    Sprite& sprite = it->second;
    if (added) {
        auto file = Resources::FindFile(path);
        SDL_Surface* loaded = file ? IMG_Load(file->c_str()) : nullptr;
        // In the format of the drawing target, which a software renderer blends fastest.
        SDL_Surface* surface =
            loaded ? SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0) : nullptr;
        if (loaded) SDL_FreeSurface(loaded);
        if (!surface) {
            Log::Warning("Picture not found or unreadable: " + path);
        } else {
            sprite.opaque = Opaque(*surface);
            // An opaque picture goes in the target's own format, copied without converting.
            if (sprite.opaque && targetFormat_ != surface->format->format) {
                if (SDL_Surface* same = SDL_ConvertSurfaceFormat(surface, targetFormat_, 0)) {
                    SDL_FreeSurface(surface);
                    surface = same;
                }
            }
            sprite.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            sprite.width = surface->w;
            sprite.height = surface->h;
            SDL_FreeSurface(surface);
            if (sprite.texture) {
                NewTexture(sprite.texture);
                SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
            }
        }
    }
    return sprite.texture ? &sprite : nullptr;
}

} // namespace Platform::Sdl
