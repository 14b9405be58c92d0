#include "platform/sdl/SdlRenderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "platform/CanvasGroup.h"
#include "platform/Log.h"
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

// Pixels per local unit, for choosing how finely to draw curves.
float PixelScale(const Affine& m) {
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

// Segments for a quarter circle that stay within a quarter pixel of the true arc.
int ArcSegments(float radiusPixels) {
    if (radiusPixels <= 1) return 2;
    float step = std::acos(std::max(0.0f, 1 - 0.25f / radiusPixels));
    return std::clamp(int(std::ceil(std::numbers::pi_v<float> / 2 / step)), 2, 64);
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
} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, std::shared_ptr<FontLibrary> fonts)
    : renderer_(renderer), text_(renderer, std::move(fonts)) {}

SdlRenderer::~SdlRenderer() {
    for (auto& [path, sprite] : sprites_)
        if (sprite.texture) SDL_DestroyTexture(sprite.texture);
}

void SdlRenderer::Draw(Core::EngineCore& engine) {
    Draw(*engine.root(), engine.canvasSize(), engine.canvasScale());
}

void SdlRenderer::Draw(const Node& root, Vec2 canvasSize, float scale) {
    scale_ = scale;
    // Canvas space is y up from the bottom-left corner; the screen is y down from the top.
    toScreen_ = Affine{scale, 0, 0, -scale, 0, canvasSize.y * scale};
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    DrawNode(root, 1);
    text_.EndFrame();
}

void SdlRenderer::DrawNode(const Node& node, float alpha) {
    if (!node.activeSelf() || node.IsDestroyed()) return;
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
        if (shadow) DrawImage(*image, node, shadowM, shadowColor(*image));
        DrawImage(*image, node, m, WithAlpha(image->color, alpha));
    }
    if (text) {
        if (shadow && !image) DrawText(*text, node, shadowM, shadowColor(*text));
        DrawText(*text, node, m, WithAlpha(text->color, alpha));
    }
    for (auto& child : node.children())
        DrawNode(*child, alpha);
}

void SdlRenderer::DrawImage(const Image& image, const Node& node, const Affine& m, Color color) {
    if (color.a <= 0) return;
    const Rect& r = node.rect();
    if (const Sprite* sprite = image.sprite.empty() ? nullptr : LoadSprite(image.sprite)) {
        float tw = float(sprite->width), th = float(sprite->height);
        if (image.type == Image::Type::Simple) {
            Rect dest = image.preserveAspect ? FitAspect(r, tw / th) : r;
            DrawPatch(sprite->texture, {0, 0, tw, th}, dest, m, color);
            return;
        }
        // Nine slices: corners keep their size (the border in reference units), edges stretch
        // one way, the middle both; a rectangle smaller than two borders shrinks them.
        float b = std::clamp(image.sliceBorder, 0.0f, std::min(tw, th) / 2);
        float bx = std::min(b, r.w / 2), by = std::min(b, r.h / 2);
        float sx[4] = {0, b, tw - b, tw}, sy[4] = {0, b, th - b, th};
        float dx[4] = {r.x, r.x + bx, r.x + r.w - bx, r.x + r.w};
        float dy[4] = {r.y + r.h, r.y + r.h - by, r.y + by, r.y}; // top to bottom, as the source
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 3; ++col) {
                Rect src{sx[col], sy[row], sx[col + 1] - sx[col], sy[row + 1] - sy[row]};
                Rect dst{dx[col], dy[row + 1], dx[col + 1] - dx[col], dy[row] - dy[row + 1]};
                if (src.w > 0 && src.h > 0 && dst.w > 0 && dst.h > 0)
                    DrawPatch(sprite->texture, src, dst, m, color);
            }
        return;
    }
    float shortSide = std::min(r.w, r.h) / 2;
    float radius = image.shape == Image::Shape::Capsule   ? shortSide
                   : image.shape == Image::Shape::Rounded ? std::min(image.cornerRadius, shortSide)
                                                          : 0;
    if (radius > 0)
        FillRounded(r, radius, m, color);
    else
        FillRect(r, m, color);
}

void SdlRenderer::DrawText(const Text& text, const Node& node, const Affine& m, Color color) {
    if (color.a <= 0 || text.text().empty()) return;
    const Rect& r = node.rect();
    const TextCache::Label& label = text_.Get(text, text.wrap ? r.w * scale_ : 0, scale_);
    if (!label.texture) return;
    float w = float(label.width) / scale_, h = float(label.height) / scale_;
    // Canvas space is y up: a block anchored at the top sits at the rectangle's high edge.
    Vec2 anchor = AnchorFraction(text.alignment);
    Rect block{r.x + (r.w - w) * anchor.x, r.y + (r.h - h) * (1 - anchor.y), w, h};
    Color tint = label.tintable ? color : Color{1, 1, 1, color.a};
    DrawPatch(label.texture, {0, 0, float(label.width), float(label.height)}, block, m, tint);
}

void SdlRenderer::DrawPatch(SDL_Texture* texture, const Rect& src, const Rect& local,
                            const Affine& m, Color color) {
    SDL_Color c = ToSdl(color);
    Vec2 corners[4] = {m.Apply({local.x, local.y + local.h}),
                       m.Apply({local.x + local.w, local.y + local.h}),
                       m.Apply({local.x + local.w, local.y}), m.Apply({local.x, local.y})};
    if (AxisAligned(m)) {
        // Whole pixels: labels stay sharp and neighbouring slices meet without seams.
        float x0 = std::round(std::min(corners[0].x, corners[2].x));
        float x1 = std::round(std::max(corners[0].x, corners[2].x));
        float y0 = std::round(std::min(corners[0].y, corners[2].y));
        float y1 = std::round(std::max(corners[0].y, corners[2].y));
        if (x1 <= x0 || y1 <= y0) return;
        SDL_Rect s{int(src.x), int(src.y), int(src.w), int(src.h)};
        SDL_FRect d{x0, y0, x1 - x0, y1 - y0};
        int flip = (m.a < 0 ? SDL_FLIP_HORIZONTAL : 0) | (m.d > 0 ? SDL_FLIP_VERTICAL : 0);
        SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(texture, c.a);
        SDL_RenderCopyExF(renderer_, texture, &s, &d, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    float u0 = src.x / float(tw), u1 = (src.x + src.w) / float(tw);
    float v0 = src.y / float(th), v1 = (src.y + src.h) / float(th);
    SDL_Vertex v[4] = {{{corners[0].x, corners[0].y}, c, {u0, v0}},
                       {{corners[1].x, corners[1].y}, c, {u1, v0}},
                       {{corners[2].x, corners[2].y}, c, {u1, v1}},
                       {{corners[3].x, corners[3].y}, c, {u0, v1}}};
    static const int kQuad[6] = {0, 1, 2, 0, 2, 3};
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    SDL_RenderGeometry(renderer_, texture, v, 4, kQuad, 6);
}

void SdlRenderer::FillRect(const Rect& local, const Affine& m, Color color) {
    if (AxisAligned(m)) {
        Vec2 a = m.Apply({local.x, local.y}), b = m.Apply({local.x + local.w, local.y + local.h});
        SDL_Rect d{int(std::round(std::min(a.x, b.x))), int(std::round(std::min(a.y, b.y))), 0, 0};
        d.w = int(std::round(std::max(a.x, b.x))) - d.x;
        d.h = int(std::round(std::max(a.y, b.y))) - d.y;
        if (d.w <= 0 || d.h <= 0) return;
        SDL_Color c = ToSdl(color);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRect(renderer_, &d);
        return;
    }
    outline_.assign({m.Apply({local.x, local.y}), m.Apply({local.x + local.w, local.y}),
                     m.Apply({local.x + local.w, local.y + local.h}),
                     m.Apply({local.x, local.y + local.h})});
    FillConvex(color);
}

void SdlRenderer::FillRounded(const Rect& local, float radius, const Affine& m, Color color) {
    int segments = ArcSegments(radius * PixelScale(m));
    struct Corner {
        float cx, cy, start;
    };
    constexpr float kPi = std::numbers::pi_v<float>;
    const Corner corners[4] = {{local.x + local.w - radius, local.y + radius, -kPi / 2},
                               {local.x + local.w - radius, local.y + local.h - radius, 0},
                               {local.x + radius, local.y + local.h - radius, kPi / 2},
                               {local.x + radius, local.y + radius, kPi}};
    outline_.clear();
    for (const Corner& k : corners)
        for (int i = 0; i <= segments; ++i) {
            float angle = k.start + kPi / 2 * float(i) / float(segments);
            outline_.push_back(
                m.Apply({k.cx + radius * std::cos(angle), k.cy + radius * std::sin(angle)}));
        }
    FillConvex(color);
}

void SdlRenderer::FillConvex(Color color) {
    // Drop repeated points (a capsule's straight sides can have zero length).
    std::vector<Vec2>& pts = points_;
    pts.clear();
    for (Vec2 p : outline_)
        if (pts.empty() || (p - pts.back()).Length() > 0.01f) pts.push_back(p);
    while (pts.size() > 1 && (pts.front() - pts.back()).Length() <= 0.01f)
        pts.pop_back();
    size_t n = pts.size();
    if (n < 3) return;
    float area = 0;
    for (size_t i = 0; i < n; ++i) {
        Vec2 a = pts[i], b = pts[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    if (std::abs(area) < 0.01f) return;
    float side = area > 0 ? 1.0f : -1.0f;
    auto outward = [&](Vec2 from, Vec2 to) {
        Vec2 e = to - from;
        float len = e.Length();
        return Vec2{e.y / len * side, -e.x / len * side};
    };

    SDL_Color solid = ToSdl(color), clear = solid;
    clear.a = 0;
    vertices_.clear();
    indices_.clear();
    // Each outline point becomes an inner (opaque) and an outer (clear) vertex half a pixel
    // either side of the edge: the colour ramp between them is the anti-aliased border.
    for (size_t i = 0; i < n; ++i) {
        Vec2 n1 = outward(pts[(i + n - 1) % n], pts[i]), n2 = outward(pts[i], pts[(i + 1) % n]);
        Vec2 normal = n1 + n2;
        float len = normal.Length();
        normal = len > 1e-4f ? normal * (1 / len) : n2;
        float reach = 0.5f / std::max(0.5f, normal.x * n2.x + normal.y * n2.y);
        Vec2 inner = pts[i] - normal * reach, outer = pts[i] + normal * reach;
        vertices_.push_back({{inner.x, inner.y}, solid, {0, 0}});
        vertices_.push_back({{outer.x, outer.y}, clear, {0, 0}});
    }
    auto inner = [](size_t i) { return int(2 * i); };
    for (size_t i = 0; i < n; ++i) {
        size_t k = (i + 1) % n;
        indices_.insert(indices_.end(),
                        {inner(i), inner(i) + 1, inner(k) + 1, inner(i), inner(k) + 1, inner(k)});
    }
    // The inside in horizontal slabs from the top down, walking both sides of the outline:
    // software rasterisers visit each triangle's bounding box, which a fan from the centre
    // would make many times larger than the shape.
    size_t top = 0;
    for (size_t i = 1; i < n; ++i)
        if (pts[i].y < pts[top].y) top = i;
    size_t left = top, right = top;
    for (size_t placed = 1; placed < n; ++placed) {
        size_t nextLeft = (left + n - 1) % n, nextRight = (right + 1) % n;
        if (pts[nextLeft].y < pts[nextRight].y) {
            indices_.insert(indices_.end(), {inner(left), inner(right), inner(nextLeft)});
            left = nextLeft;
        } else {
            indices_.insert(indices_.end(), {inner(left), inner(right), inner(nextRight)});
            right = nextRight;
        }
    }
    SDL_RenderGeometry(renderer_, nullptr, vertices_.data(), int(vertices_.size()), indices_.data(),
                       int(indices_.size()));
}

const SdlRenderer::Sprite* SdlRenderer::LoadSprite(const std::string& path) {
    auto [it, added] = sprites_.try_emplace(path);
    Sprite& sprite = it->second;
    if (added) {
        auto file = Resources::FindFile(path);
        SDL_Surface* surface = file ? IMG_Load(file->c_str()) : nullptr;
        if (!surface) {
            Log::Warning("Picture not found or unreadable: " + path);
        } else {
            sprite.texture = SDL_CreateTextureFromSurface(renderer_, surface);
            sprite.width = surface->w;
            sprite.height = surface->h;
            SDL_FreeSurface(surface);
            if (sprite.texture) {
                SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(sprite.texture, SDL_ScaleModeLinear);
            }
        }
    }
    return sprite.texture ? &sprite : nullptr;
}

} // namespace Platform::Sdl
