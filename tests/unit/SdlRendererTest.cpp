// The desktop renderer drawing small trees into a software surface: placement, sibling order,
// canvas-group alpha, rotation, shapes, nine slices, text tint, and the offscreen screenshot.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <unistd.h>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/core/EngineCore.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"

using namespace Platform;
using namespace Platform::Sdl;
namespace fs = std::filesystem;

namespace {

struct Rgba {
    int r, g, b, a;
};

Rgba PixelOf(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

bool Near(Rgba p, Rgba want, int tolerance = 3) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

std::ostream& operator<<(std::ostream& os, Rgba p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255};

// 360 x 640 pixels: half a pixel per reference unit. Resources hold the fonts and one picture:
// 40 x 40 with a 16-pixel red border around a green middle.
class RendererTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "findlet-render-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        fs::create_directories(dir / "res/art");
        fs::create_directory_symlink(fs::path(FINDLET_TEST_RESOURCES_DIR) / "fonts",
                                     dir / "res/fonts");
        SDL_Surface* art = SDL_CreateRGBSurfaceWithFormat(0, 40, 40, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 255, 0, 0, 255));
        SDL_Rect middle{16, 16, 8, 8};
        SDL_FillRect(art, &middle, SDL_MapRGBA(art->format, 0, 255, 0, 255));
        IMG_SavePNG(art, (dir / "res/art/frame.png").c_str());
        SDL_FreeSurface(art);

        Core::EngineConfig config;
        config.resourcesDir = (dir / "res").string();
        config.dataDir = (dir / "data").string();
        config.headless = true;
        config.screenPixels = {360, 640};
        engine = &Core::EngineCore::Create(config);
        target = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
        sdl = SDL_CreateSoftwareRenderer(target);
        renderer = std::make_unique<SdlRenderer>(sdl, FontLibrary::ForResources());
    }
    void TearDown() override {
        renderer.reset();
        SDL_DestroyRenderer(sdl);
        SDL_FreeSurface(target);
        Core::EngineCore::Destroy();
        fs::remove_all(dir);
    }

    // A box by its bottom-left corner and size in the parent's space (reference units, y up).
    Node* Box(Node* parent, Rect r, std::optional<Color> color = std::nullopt) {
        Node* n = parent->CreateChild("Box");
        n->anchorMin = n->anchorMax = n->pivot = {0, 0};
        n->anchoredPosition = {r.x, r.y};
        n->sizeDelta = {r.w, r.h};
        if (color) n->AddComponent<Image>()->color = *color;
        return n;
    }
    void Draw() {
        engine->LayoutNow();
        renderer->Draw(*engine);
    }
    // The drawn pixel at a canvas point (reference units, y up).
    Rgba At(float x, float y) { return PixelOf(target, int(x * 0.5f), int((1280 - y) * 0.5f)); }

    fs::path dir;
    Core::EngineCore* engine = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

TEST_F(RendererTest, SiblingOrderGroupAlphaActiveFlagsAndRotation) {
    Node* root = engine->root();
    Node* first = Box(root, {0, 0, 400, 400}, Color{1, 0, 0, 1});
    Box(first, {40, 40, 80, 80}, Color{0, 1, 0, 1});    // a child covers its parent
    Box(root, {200, 200, 400, 400}, Color{0, 0, 1, 1}); // the later sibling covers the earlier
    Node* group = Box(root, {0, 800, 400, 400});
    group->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Box(group, {0, 0, 400, 400}, Color{1, 1, 1, 0.5f}); // alphas multiply: a quarter of white
    Box(root, {600, 1100, 100, 100}, Color{1, 1, 0, 1})->SetActive(false);
    Node* bar = Box(root, {540, 700, 400, 24}, Color{1, 0, 1, 1});
    bar->pivot = {0.5f, 0.5f};
    bar->rotation = 45;
    Draw();

    EXPECT_TRUE(Near(At(20, 20), kRed)) << At(20, 20);
    EXPECT_TRUE(Near(At(80, 80), kGreen)) << At(80, 80);
    EXPECT_TRUE(Near(At(300, 300), kBlue)) << At(300, 300);
    EXPECT_TRUE(Near(At(500, 500), kBlue)) << At(500, 500);
    EXPECT_TRUE(Near(At(200, 1000), {64, 64, 64, 255})) << At(200, 1000);
    EXPECT_TRUE(Near(At(650, 1150), kBlack)) << "an inactive node was drawn";
    EXPECT_TRUE(Near(At(540 + 100, 700 + 100), {255, 0, 255, 255})) << At(640, 800);
    EXPECT_TRUE(Near(At(540 + 150, 700), kBlack)) << "the bar was not rotated";
}

TEST_F(RendererTest, RoundedShapesAreCutAndSmoothAndSlicesKeepTheirBorders) {
    Node* root = engine->root();
    Box(root, {100, 100, 400, 100}, Color{1, 1, 1, 1})->GetComponent<Image>()->shape =
        Image::Shape::Capsule;
    auto* rounded = Box(root, {500, 100, 200, 200}, Color{1, 1, 1, 1})->GetComponent<Image>();
    rounded->shape = Image::Shape::Rounded;
    rounded->cornerRadius = 60;
    for (auto type : {Image::Type::Sliced, Image::Type::Simple}) {
        auto* image = Box(root, {100, type == Image::Type::Sliced ? 600.f : 900.f, 400, 200},
                          Color{1, 1, 1, 1})
                          ->GetComponent<Image>();
        image->sprite = "art/frame";
        image->type = type;
        image->sliceBorder = 16;
    }
    Draw();

    EXPECT_TRUE(Near(At(300, 150), {255, 255, 255, 255}));
    EXPECT_TRUE(Near(At(104, 104), kBlack)) << "capsule end not round";
    EXPECT_TRUE(Near(At(106, 150), {255, 255, 255, 255})) << "capsule end cut too far";
    EXPECT_TRUE(Near(At(504, 104), kBlack)) << "rounded corner not cut";
    EXPECT_TRUE(Near(At(560, 160), {255, 255, 255, 255}));
    int softEdge = 0;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x)
            if (int r = PixelOf(target, x, y).r; r > 30 && r < 225) ++softEdge;
    EXPECT_GT(softEdge, 20) << "edges are not anti-aliased";

    // Sliced: the border stays 16 units wide; stretched, it grows to 160.
    EXPECT_TRUE(Near(At(108, 700), kRed)) << At(108, 700);
    EXPECT_TRUE(Near(At(140, 700), kGreen)) << At(140, 700);
    EXPECT_TRUE(Near(At(300, 606), kRed)) << At(300, 606);
    EXPECT_TRUE(Near(At(140, 1000), kRed)) << At(140, 1000);
    EXPECT_TRUE(Near(At(300, 1000), kGreen)) << At(300, 1000);
}

TEST_F(RendererTest, TextIsTintedAndStaysInsideItsBox) {
    Node* box = Box(engine->root(), {100, 600, 500, 300});
    auto* text = box->AddComponent<Text>();
    text->SetText("Findlet 환영 ยินดี");
    text->fontSize = 48;
    text->alignment = TextAnchor::UpperLeft;
    text->color = {0, 1, 0, 1};
    Draw();

    int minX = 360, minY = 640, maxX = -1, maxY = -1;
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x) {
            Rgba p = PixelOf(target, x, y);
            if (p.r + p.g + p.b == 0) continue;
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.b, 0);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Box in pixels: x 50..300, y 190..340; the text hugs its upper-left corner.
    EXPECT_GE(minX, 50);
    EXPECT_LE(minX, 55);
    EXPECT_GE(minY, 190);
    EXPECT_LE(minY, 205);
    EXPECT_LE(maxX, 300);
    EXPECT_LE(maxY, 340);
}

TEST_F(RendererTest, ScreenshotWorksWithoutADisplay) {
    Box(engine->root(), {0, 0, 360, 640}, Color{1, 0, 0, 1});
    std::string png = (dir / "shot.png").string();
    ASSERT_TRUE(SaveScreenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 640);
    EXPECT_TRUE(Near(PixelOf(shot, 10, 630), kRed));
    EXPECT_TRUE(Near(PixelOf(shot, 300, 10), kBlack));
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);
}

} // namespace
