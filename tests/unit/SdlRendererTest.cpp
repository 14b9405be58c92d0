// The desktop renderer drawing small trees into a software surface: placement, sibling order,
// canvas-group alpha, rotation, shapes, nine slices and panels made of them, text tint, the
// offscreen screenshot, the shape and tint caches never showing stale pixels, which frames count as
// changed, frames drawn only where they changed, and subtrees drawn once into textures of their
// own.
#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/RenderCache.h"
#include "platform/Shadow.h"
#include "platform/Text.h"
#include "platform/core/EngineCore.h"
#include "platform/sdl/RendererChoice.h"
#include "platform/sdl/Screenshot.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/sdl/ShapeCache.h"
#include "platform/sdl/TintCache.h"

using namespace Platform;
using namespace Platform::Sdl;
namespace fs = std::filesystem;

namespace {

struct Rgba {
    int r, g, b, a;
};

// Counts x and y from the top-left corner. The pitch is the row length in bytes, so it is divided
// by the four bytes of a pixel before use as an index; the surface must therefore have 32-bit
// pixels, and the point must lie inside it.
Rgba PixelOf(SDL_Surface* s, int x, int y) {
    Uint32 p = static_cast<const Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(p, s->format, &r, &g, &b, &a);
    return {r, g, b, a};
}

// Compares colour only and ignores alpha, since what the tests judge is the blended result. The
// tolerance takes up rounding, such as a half-covered channel that ends as 127 or 128.
bool Near(Rgba p, Rgba want, int tolerance = 3) {
    return std::abs(p.r - want.r) <= tolerance && std::abs(p.g - want.g) <= tolerance &&
           std::abs(p.b - want.b) <= tolerance;
}

// The largest difference of a colour channel between two surfaces of the same size.
int LargestDifference(SDL_Surface* a, SDL_Surface* b) {
    int largest = 0;
    for (int y = 0; y < a->h; ++y)
        for (int x = 0; x < a->w; ++x) {
            Rgba p = PixelOf(a, x, y), q = PixelOf(b, x, y);
            largest =
                std::max({largest, std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
        }
    return largest;
}

std::ostream& operator<<(std::ostream& os, Rgba p) {
    return os << "(" << p.r << ", " << p.g << ", " << p.b << ")";
}

constexpr Rgba kBlack{0, 0, 0, 255}, kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255},
    kBlue{0, 0, 255, 255};

// 360 x 640 pixels: half a pixel per reference unit. Resources hold the fonts and one picture:
// 40 x 40 with a 16-pixel red border around a green middle, and 40 x 40 of white inside a
// clear outline, like a bar's soft edge.
class RendererTest : public ::testing::Test {
protected:
    // The resource files are written before the engine is created with their directory, and the
    // engine exists before FontLibrary is asked for fonts. The software renderer draws into
    // target's own memory, which is how PixelOf can read the result.
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "findlet-render-XXXXXX").string();
        // mkdtemp replaces the X's in place, so it needs a writable string, and it gives each test
        // a directory of its own.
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
        // The bar picture is 200 x 192 with a clear rim one pixel wide. A slice border of 96 takes
        // 192 of its 200 columns and all its rows, leaving 8 columns to stretch along the bar.
        art = SDL_CreateRGBSurfaceWithFormat(0, 200, 192, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(art, nullptr, SDL_MapRGBA(art->format, 0, 0, 0, 0));
        SDL_Rect inside{1, 1, 198, 190};
        SDL_FillRect(art, &inside, SDL_MapRGBA(art->format, 255, 255, 255, 255));
        IMG_SavePNG(art, (dir / "res/art/bar.png").c_str());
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
    // Tears down in reverse: SdlRenderer works through sdl, and sdl draws into target, so each
    // goes before what it uses. remove_all deletes the fonts link itself, not the directory it
    // points to.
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
        // With both anchors and the pivot at the parent's bottom-left, anchoredPosition is the
        // box's own corner and sizeDelta its full size. A test that moves the pivot to the middle
        // afterwards turns the same position into the box's centre.
        n->anchorMin = n->anchorMax = n->pivot = {0, 0};
        n->anchoredPosition = {r.x, r.y};
        n->sizeDelta = {r.w, r.h};
        // Without a colour the node gets no Image, so it draws nothing itself and can serve as a
        // group or carry a Text.
        if (color) n->AddComponent<Image>()->color = *color;
        return n;
    }
    void Draw() {
        // Layout comes first so that changes made to nodes since the last frame have their places
        // before they are drawn.
        engine->LayoutNow();
        renderer->Draw(*engine);
    }
    // The drawn pixel at a canvas point (reference units, y up).
    Rgba At(float x, float y) { return PixelOf(target, int(x * 0.5f), int((1280 - y) * 0.5f)); }
    // Columns (target pixels) of the leftmost and rightmost pixel that is not black.
    std::pair<int, int> InkColumns() {
        // The start values lie outside the picture and crossed over. If nothing was drawn, {360,
        // -1} comes back and the width is negative, so a check for a minimum width fails as it
        // should.
        int minX = 360, maxX = -1;
        for (int y = 0; y < 640; ++y)
            for (int x = 0; x < 360; ++x)
                if (Rgba p = PixelOf(target, x, y); p.r + p.g + p.b > 0)
                    minX = std::min(minX, x), maxX = std::max(maxX, x);
        return {minX, maxX};
    }

    fs::path dir;
    Core::EngineCore* engine = nullptr;
    SDL_Surface* target = nullptr;
    SDL_Renderer* sdl = nullptr;
    std::unique_ptr<SdlRenderer> renderer;
};

// Each box is placed so that one point tells right from wrong drawing. At (300, 300) the red and
// blue boxes overlap and blue must win; the group's 0.5 times the box's 0.5 leaves 0.25 of 255,
// about 64.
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
    // The bar now turns about its centre, (540, 700).
    bar->pivot = {0.5f, 0.5f};
    bar->rotation = 45;
    Draw();

    // At turns units into pixels by halving them and flipping y: (20, 20) is column 10, row 630. A
    // y of 0 would give row 640, one past the last, so the points keep clear of the lower edge.
    EXPECT_TRUE(Near(At(20, 20), kRed)) << At(20, 20);
    EXPECT_TRUE(Near(At(80, 80), kGreen)) << At(80, 80);
    EXPECT_TRUE(Near(At(300, 300), kBlue)) << At(300, 300);
    EXPECT_TRUE(Near(At(500, 500), kBlue)) << At(500, 500);
    EXPECT_TRUE(Near(At(200, 1000), {64, 64, 64, 255})) << At(200, 1000);
    EXPECT_TRUE(Near(At(650, 1150), kBlack)) << "an inactive node was drawn";
    // (640, 800) is 141 units up the diagonal, within the bar's half length of 200, and would be
    // far above the bar if it lay flat. (690, 700) is on the flat bar but 106 units from the
    // turned one's axis, beyond its half width of 12.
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
    // The capsule is 100 units high, so its left end is a half circle of radius 50 around (150,
    // 150). The point (104, 104) is 65 units from there and outside; (106, 150) is 44 away and
    // inside.
    EXPECT_TRUE(Near(At(104, 104), kBlack)) << "capsule end not round";
    EXPECT_TRUE(Near(At(106, 150), {255, 255, 255, 255})) << "capsule end cut too far";
    // The corner's circle has radius 60 around (560, 160), and (504, 104) is 79 units from it.
    EXPECT_TRUE(Near(At(504, 104), kBlack)) << "rounded corner not cut";
    EXPECT_TRUE(Near(At(560, 160), {255, 255, 255, 255}));
    int softEdge = 0;
    // The flat colours drawn here have red at 0 or 255, so a value between 30 and 225 comes from a
    // blended pixel.
    for (int y = 0; y < 640; ++y)
        for (int x = 0; x < 360; ++x)
            if (int r = PixelOf(target, x, y).r; r > 30 && r < 225) ++softEdge;
    EXPECT_GT(softEdge, 20) << "edges are not anti-aliased";

    // Sliced: the border stays 16 units wide; stretched, it grows to 160.
    EXPECT_TRUE(Near(At(108, 700), kRed)) << At(108, 700);
    // This point is 40 units in from the left, past a border of 16. In the stretched picture
    // below, 16 of 40 pixels become 160 of 400 units, so the same distance at height 1000 is still
    // red.
    EXPECT_TRUE(Near(At(140, 700), kGreen)) << At(140, 700);
    EXPECT_TRUE(Near(At(300, 606), kRed)) << At(300, 606);
    EXPECT_TRUE(Near(At(140, 1000), kRed)) << At(140, 1000);
    EXPECT_TRUE(Near(At(300, 1000), kGreen)) << At(300, 1000);
}

// A bar of nine slices, scaled down as the word bars are and turned as a word runs: every
// pixel along its middle has the bar's colour, in the first frame and in steady ones (drawn
// from copies at the drawn size and turn).
TEST_F(RendererTest, TurnedAndScaledSlicesMeetWithoutSeams) {
    struct Case {
        const char* name;
        float degrees;
    };
    for (Case c : {Case{"rightwards", 0}, Case{"upwards", 90}, Case{"leftwards", 180},
                   Case{"downwards", -90}}) {
        SCOPED_TRACE(c.name);
        // A unit is half a pixel, so these shifts put the bar's edges at different fractions of a
        // pixel, 0.3 at 0.15 for instance. Slices that round their edges separately could meet at
        // one shift and leave a gap at another.
        for (float shift : {0.0f, 0.3f, 0.5f, 1.0f, 1.3f}) {
            SCOPED_TRACE("shift " + std::to_string(shift));
            Node* bar = Box(engine->root(), {360 + shift, 640 + shift, 710, 192});
            bar->pivot = {0.5f, 0.5f};
            bar->localScale = {0.71875f, 0.71875f};
            bar->rotation = c.degrees;
            auto* image = bar->AddComponent<Image>();
            image->sprite = "art/bar";
            image->type = Image::Type::Sliced;
            image->sliceBorder = 96;
            image->color = Color{0, 0, 1, 1};
            bool vertical = c.degrees == 90 || c.degrees == -90;
            // Half the bar's length, 255 units, less its soft ends; 0.5 pixels a unit.
            int centreX = int((360 + shift) * 0.5f), centreY = int((1280 - 640 - shift) * 0.5f);
            // The first frame has a tint and size not seen before; the later ones can use the
            // cached copies. Both ways of drawing have to be free of gaps.
            for (int frame = 0; frame < 3; ++frame) {
                Draw();
                // 710 units scaled by 0.71875 are 510, or 255 pixels, about 127 to each side of
                // the centre. Stopping at 125 keeps the walk off the clear rim at the ends.
                for (int along = -125; along <= 125; ++along) {
                    int x = vertical ? centreX : centreX + along;
                    int y = vertical ? centreY + along : centreY;
                    // An assertion, so that one seam stops the test instead of reporting every
                    // pixel along it.
                    ASSERT_TRUE(Near(PixelOf(target, x, y), kBlue))
                        << "frame " << frame << " at " << x << ", " << y << ": "
                        << PixelOf(target, x, y);
                }
            }
            // A bar left in place would lie under the next one and could show its blue through a
            // seam.
            bar->Destroy();
        }
    }
}

// A nine-sliced panel that holds still is drawn from its own texture in one copy, which shows
// what its slices showed; at a new size it is drawn in slices again until that size holds.
TEST_F(RendererTest, ASteadySlicedPanelIsOneCopyOfWhatItsSlicesDrew) {
    Node* node = Box(engine->root(), {101.3f, 600.7f, 400, 200}, Color{0.4f, 0.8f, 1, 0.8f});
    auto* image = node->GetComponent<Image>();
    image->sprite = "art/frame";
    image->type = Image::Type::Sliced;
    image->sliceBorder = 16;
    for (float grow : {0.0f, 37.4f}) {
        SCOPED_TRACE("grown by " + std::to_string(grow));
        node->sizeDelta.x += grow;
        Draw();
        EXPECT_EQ(renderer->drawCalls(), 9);
        SDL_Surface* slices = SDL_DuplicateSurface(target);
        for (int frame = 0; frame < 3; ++frame) {
            Draw();
            EXPECT_EQ(renderer->drawCalls(), 1) << "frame " << frame;
            EXPECT_LE(LargestDifference(target, slices), 3) << "frame " << frame;
        }
        SDL_FreeSurface(slices);
    }
    EXPECT_EQ(renderer->panelCache().MakeCount(), 2);
}

TEST_F(RendererTest, TextIsTintedAndStaysInsideItsBox) {
    Node* box = Box(engine->root(), {100, 600, 500, 300});
    auto* text = box->AddComponent<Text>();
    // The text mixes Latin, Korean and Thai letters, so drawing it takes glyphs from three
    // scripts.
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
            // Soft glyph edges over black may only weaken the green. Any red or blue would mean
            // that the tint was not applied to that pixel.
            EXPECT_EQ(p.r, 0);
            EXPECT_EQ(p.b, 0);
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Box in pixels: x 50..300, y 190..340; the text hugs its upper-left corner.
    EXPECT_GE(minX, 50);
    // The upper bounds also catch an empty picture, where minX would still be 360.
    EXPECT_LE(minX, 55);
    EXPECT_GE(minY, 190);
    EXPECT_LE(minY, 205);
    EXPECT_LE(maxX, 300);
    EXPECT_LE(maxY, 340);
}

// Shapes and labels come from caches (masks, and on this software target tinted copies made
// once a tint holds still): every change must draw new pixels, never a stale texture.
TEST_F(RendererTest, CachedShapesAndLabelsRedrawWhatChanged) {
    Node* node = Box(engine->root(), {200, 200, 200, 200}, Color{1, 0, 0, 1});
    auto* image = node->GetComponent<Image>();
    image->shape = Image::Shape::Rounded;
    image->cornerRadius = 20;
    Node* caption = Box(engine->root(), {0, 1000, 720, 120});
    auto* text = caption->AddComponent<Text>();
    text->SetText("I");
    text->fontSize = 80;
    text->color = {0, 1, 0, 0.5f};

    // The changes run in order on the same nodes and build on each other: the half-clear blue set
    // by "alpha" is why later steps expect {0, 0, 128}. Moving or dropping a step changes what the
    // following ones must see.
    struct Change {
        const char* what;
        std::function<void()> apply;
        std::function<void()> check;
    };
    const Change changes[] = {
        {"colour",
         [&] {
             image->color = {0, 0, 1, 1};
         },
         [&] { EXPECT_TRUE(Near(At(300, 300), kBlue)) << At(300, 300); }},
        {"alpha",
         [&] {
             image->color = {0, 0, 1, 0.5f};
         },
         [&] {
             EXPECT_TRUE(Near(At(300, 300), {0, 0, 128, 255})) << At(300, 300);
         }},
        {"larger",
         [&] {
             // The box now spans 200 to 500, so (450, 300) lies in the part it has just gained.
             // The next step shrinks it to 200 to 300 and looks at (350, 250), which only the
             // larger shapes covered.
             node->sizeDelta = {300, 300};
         },
         [&] {
             EXPECT_TRUE(Near(At(450, 300), {0, 0, 128, 255})) << At(450, 300);
         }},
        {"smaller",
         [&] {
             node->sizeDelta = {100, 100};
         },
         [&] { EXPECT_TRUE(Near(At(350, 250), kBlack)) << At(350, 250); }},
        {"rounder",
         [&] {
             // A radius of half the side makes a circle around (300, 300), and (220, 220) is 113
             // units from its centre, outside the radius of 100.
             node->sizeDelta = {200, 200};
             image->cornerRadius = 100;
         },
         [&] { EXPECT_TRUE(Near(At(220, 220), kBlack)) << "corner of a circle " << At(220, 220); }},
        {"capsule",
         [&] {
             // The ends have radius 50 around (250, 250) and (450, 250). The three points test the
             // cut corner, the tip of the end, and the straight lower edge, which must stay
             // filled.
             node->sizeDelta = {300, 100};
             image->shape = Image::Shape::Capsule;
         },
         [&] {
             EXPECT_TRUE(Near(At(204, 204), kBlack)) << "end not round " << At(204, 204);
             EXPECT_TRUE(Near(At(206, 250), {0, 0, 128, 255})) << At(206, 250);
             EXPECT_TRUE(Near(At(350, 204), {0, 0, 128, 255})) << At(350, 204);
         }},
        {"rect",
         [&] {
             // cornerRadius is still 100 here, so the filled corner also shows that a Rect does
             // not use it.
             node->sizeDelta = {200, 200};
             image->shape = Image::Shape::Rect;
         },
         [&] {
             EXPECT_TRUE(Near(At(204, 204), {0, 0, 128, 255})) << At(204, 204);
         }},
        {"turned",
         [&] {
             // The new position keeps the centre at (300, 300) once the pivot is in the middle.
             // Turned, the square reaches 141 units along the axes, so its old corner region at
             // (204, 204) is empty.
             node->pivot = {0.5f, 0.5f};
             node->anchoredPosition = {300, 300};
             node->rotation = 45;
         },
         [&] {
             EXPECT_TRUE(Near(At(210, 300), {0, 0, 128, 255})) << At(210, 300);
             EXPECT_TRUE(Near(At(204, 204), kBlack)) << At(204, 204);
         }},
        {"text of a tinted label",
         [&] {
             // InkColumns measures everything that is not black, so the box has to be hidden for
             // the width to be the label's alone.
             node->SetActive(false);
             text->SetText("WWWW");
         },
         [&] {
             auto [minX, maxX] = InkColumns();
             EXPECT_GT(maxX - minX, 100) << "the old label was drawn";
         }},
        {"tint of a label",
         [&] {
             text->color = {1, 0, 0, 1};
         },
         [&] {
             int red = 0, green = 0;
             for (int y = 0; y < 640; ++y)
                 for (int x = 0; x < 360; ++x) {
                     Rgba p = PixelOf(target, x, y);
                     red += p.r > 200, green += p.g > 20;
                 }
             EXPECT_GT(red, 50);
             EXPECT_EQ(green, 0) << "the old tint was drawn";
         }},
    };
    for (int i = 0; i < 3; ++i)
        Draw(); // long enough for every tint to be copied
    // Shows that tinted copies are in use before the changes start; without them the steps below
    // would not test whether a copy goes stale.
    EXPECT_GT(renderer->tintCache().CopyCount(), 0);
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // The first draw follows the change directly, and the next two give a tint that now holds
        // still time to be copied. A stale texture could appear at either stage.
        for (int i = 0; i < 3; ++i) {
            Draw();
            change.check();
        }
    }
}

TEST(ShapeCacheTest, StaysWithinItsBudgetButKeepsWhatTheFrameDraws) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        constexpr size_t kBudget = 20000;
        ShapeCache cache(sdl, kBudget);
        // A window being resized: a new size every frame, each mask about 50 x 50.
        for (int frame = 0; frame < 100; ++frame) {
            cache.Get(40 + frame, 40, 8, 0);
            cache.EndFrame();
            EXPECT_LE(cache.PixelCount(), kBudget) << "frame " << frame;
        }
        // A hundred sizes were asked for, so a count below ten means that masks no longer drawn
        // were let go.
        EXPECT_LT(cache.MaskCount(), 10u);

        // One frame may need more than the budget: none of its masks goes while it draws.
        const CachedTexture& first = cache.Get(120, 120, 10, 0);
        SDL_Texture* texture = first.texture;
        // By area alone, 120 x 120 and 130 x 130 make 31,300 pixels against a budget of 20,000.
        // Both belong to the frame being ended, so EndFrame must keep them.
        cache.Get(130, 130, 10, 0);
        cache.EndFrame();
        EXPECT_GT(cache.PixelCount(), kBudget);
        // The count is compared as well as the pointer, since a new texture could happen to get
        // the old one's address.
        int64_t rasterized = cache.RasterizeCount();
        EXPECT_EQ(cache.Get(120, 120, 10, 0).texture, texture);
        EXPECT_EQ(cache.RasterizeCount(), rasterized) << "a mask was rasterised again";
        // The first call ends the frame that used the 120 mask. The second ends a frame that drew
        // nothing, so no mask is protected and the budget must hold again.
        cache.EndFrame();
        cache.EndFrame();
        EXPECT_LE(cache.PixelCount(), kBudget);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

TEST(TintCacheTest, CopiesATintThatHeldStillAndForgetsASourceWithNewPixels) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    SDL_Texture* source =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 4);
    {
        std::vector<Uint32> white(16, 0xFFFFFFFF);
        // White pixels take on the tint unchanged, so the copy's colour can be read off directly.
        // The last argument is the row length in bytes: 4 pixels of 4 bytes.
        SDL_UpdateTexture(source, nullptr, white.data(), 16);
        TintCache cache(sdl);
        // With the cache off, Get would have no copies to test, so the test stops here.
        ASSERT_TRUE(cache.enabled());
        const TintCache::Tint red{255, 0, 0, 128}, blue{0, 0, 255, 255};
        EXPECT_EQ(cache.Get(source, red), nullptr) << "a tint seen once is drawn as it comes";
        cache.EndFrame();
        SDL_Texture* copy = cache.Get(source, red);
        ASSERT_NE(copy, nullptr);
        // Null tells the caller to draw the source with the tint itself. Asking for a second tint
        // must not push out the first, whose copy is still returned a frame later.
        EXPECT_EQ(cache.Get(source, blue), nullptr);
        cache.EndFrame();
        EXPECT_EQ(cache.Get(source, red), copy);
        cache.EndFrame();

        // The copy holds the tinted pixels: drawn with a plain blend over black, half red.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        SDL_RenderCopy(sdl, copy, nullptr, nullptr);
        // SDL may hold back render commands in a batch; the flush makes them reach target before
        // its pixels are read.
        SDL_RenderFlush(sdl);
        Rgba p = PixelOf(target, 4, 4);
        EXPECT_TRUE(Near(p, {128, 0, 0, 255})) << p;

        // The cache knows a source by its texture pointer, which stays the same when the pixels
        // are replaced, so it has to be told. The tint then counts as seen for the first time
        // again.
        cache.Forget(source);
        EXPECT_EQ(cache.Get(source, red), nullptr) << "a copy of the old pixels survived";
        EXPECT_EQ(cache.PixelCount(), 0u);
    }
    SDL_DestroyTexture(source);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

// The window presents a frame only when Prepare says it changed: every visible change must
// say so, and a frame like the one on screen must not.
// A part of a picture drawn at another size or a quarter turn is copied at that size and turn
// (a scaled one once it held still, a turned one at once), and the copies keep to the budget.
TEST(TintCacheTest, CopiesScaledAndTurnedPartsWithinItsBudget) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    // 4 x 2: a red top row over a green bottom row.
    SDL_Texture* source =
        SDL_CreateTexture(sdl, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, 2);
    {
        std::vector<Uint32> pixels{0xFFFF0000, 0xFFFF0000, 0xFFFF0000, 0xFFFF0000,
                                   0xFF00FF00, 0xFF00FF00, 0xFF00FF00, 0xFF00FF00};
        SDL_UpdateTexture(source, nullptr, pixels.data(), 16);
        TintCache cache(sdl, 200);
        const TintCache::Tint plain{255, 255, 255, 255};
        const SDL_Rect all{0, 0, 4, 2};
        EXPECT_EQ(cache.Get(source, all, 8, 4, plain), nullptr);
        cache.EndFrame();
        SDL_Texture* scaled = cache.Get(source, all, 8, 4, plain);
        ASSERT_NE(scaled, nullptr);
        // The size asked for is the one after the turn: the 4 x 2 part stands 2 wide and 4 high.
        // The last argument, 1, is a quarter turn clockwise.
        SDL_Texture* turned = cache.Get(source, all, 2, 4, plain, 1);
        ASSERT_NE(turned, nullptr) << "a turned part waited for a second frame";
        int w = 0, h = 0;
        SDL_QueryTexture(scaled, nullptr, nullptr, &w, &h);
        EXPECT_EQ(std::pair(w, h), std::pair(8, 4));
        SDL_QueryTexture(turned, nullptr, nullptr, &w, &h);
        EXPECT_EQ(std::pair(w, h), std::pair(2, 4));

        // Turned clockwise, the top row is the right column.
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
        // Drawn at the copy's own size, so no scaling mixes the two columns. A turn the other way
        // would put red in column 0.
        SDL_Rect dst{0, 0, 2, 4};
        SDL_RenderCopy(sdl, turned, nullptr, &dst);
        SDL_RenderFlush(sdl);
        EXPECT_TRUE(Near(PixelOf(target, 1, 2), kRed)) << PixelOf(target, 1, 2);
        EXPECT_TRUE(Near(PixelOf(target, 0, 2), kGreen)) << PixelOf(target, 0, 2);
        cache.EndFrame();

        // Sizes that change every frame stay within the budget.
        for (int size = 9; size < 40; ++size) {
            // Turned parts are copied at once, so each pass adds a copy. Kept together they would
            // come to 20,336 pixels.
            cache.Get(source, all, size, size, plain, 1);
            cache.EndFrame();
        }
        // The copy the last frame used may stand on top of the budget, hence the allowance of 39 x
        // 39.
        EXPECT_LE(cache.PixelCount(), 200u + 39u * 39u);
        cache.Forget(source);
        EXPECT_EQ(cache.PixelCount(), 0u);
    }
    SDL_DestroyTexture(source);
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

TEST_F(RendererTest, OnlyAFrameThatLooksDifferentCountsAsChanged) {
    Node* root = engine->root();
    Node* group = Box(root, {0, 0, 720, 1280});
    auto* canvas = group->AddComponent<CanvasGroup>();
    Node* box = Box(group, {100, 100, 200, 200}, Color{1, 0, 0, 1});
    auto* image = box->GetComponent<Image>();
    image->shape = Image::Shape::Rounded;
    image->cornerRadius = 20;
    Node* picture = Box(group, {400, 100, 100, 100}, Color{1, 1, 1, 1});
    auto* sprite = picture->GetComponent<Image>();
    Node* caption = Box(group, {0, 800, 720, 100});
    auto* text = caption->AddComponent<Text>();
    text->SetText("Coins");

    // changed is what Prepare must return after apply. The steps add up on one tree, so each is
    // compared with the frame rendered by the step before it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool changed;
    };
    const Change changes[] = {
        {"nothing", [] {}, false},
        {"text", [&] { text->SetText("Coins!"); }, true},
        {"text colour",
         [&] {
             text->color = {0, 1, 0, 1};
         },
         true},
        {"image colour",
         [&] {
             image->color = {0, 0, 1, 1};
         },
         true},
        {"group alpha", [&] { canvas->alpha = 0.5f; }, true},
        {"position", [&] { box->anchoredPosition.x += 20; }, true},
        {"a move of a tenth of a pixel", [&] { box->anchoredPosition.x += 0.2f; }, false},
        {"size",
         [&] {
             box->sizeDelta = {240, 200};
         },
         true},
        {"corner radius", [&] { image->cornerRadius = 40; }, true},
        {"rotation", [&] { box->rotation = 10; }, true},
        {"sprite", [&] { sprite->sprite = "art/frame"; }, true},
        {"shadow", [&] { box->AddComponent<Shadow>(); }, true},
        {"inactive", [&] { caption->SetActive(false); }, true},
        {"active again", [&] { caption->SetActive(true); }, true},
        {"disabled image", [&] { image->SetEnabled(false); }, true},
        {"screen size",
         [&] {
             engine->SetScreenPixels({180, 320});
         },
         true},
    };
    // Puts a first frame on record; without it the "nothing" step would have no drawn frame to
    // match.
    Draw();
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        change.apply();
        // Does the work of Draw in separate steps, so that the answer from Prepare can be read
        // before Render makes this frame the one to compare with.
        engine->LayoutNow();
        EXPECT_EQ(renderer->Prepare(*engine), change.changed);
        // Until it is rendered, a changed frame stays changed.
        EXPECT_EQ(renderer->Prepare(*engine), change.changed);
        renderer->Render();
        EXPECT_FALSE(renderer->Prepare(*engine)) << "the rendered frame still counts as changed";
    }
}

// A list of rows (each cached on the panel's colour, or on nothing, with rounded cards, shadows
// and labels) over a backdrop, a translucent dim and a panel, changed step by step: a target
// that keeps its pixels and is drawn only where the frame changed shows, at every step, what a
// fresh renderer draws whole with no subtree cached.
TEST_F(RendererTest, ChangedRectanglesAndCachedRowsShowWhatAWholeFrameShows) {
    renderer->SetKeepsPixels(true);
    Node* root = engine->root();
    Box(root, {0, 0, 720, 1280}, Color{0.9f, 0.6f, 0.3f, 1});
    Box(root, {0, 0, 720, 1280}, Color{0.1f, 0.1f, 0.2f, 0.5f});
    Node* panel = Box(root, {40, 100, 640, 1080}, Color{1, 0.99f, 0.97f, 1});
    panel->GetComponent<Image>()->shape = Image::Shape::Rounded;
    panel->GetComponent<Image>()->cornerRadius = 40;
    std::vector<Node*> rows;
    std::vector<Text*> labels;
    for (int i = 0; i < 5; ++i) {
        Node* row = Box(panel, {20, 880 - 170.0f * float(i), 600, 150});
        auto* cache = row->AddComponent<RenderCache>();
        if (i % 2 == 0) cache->background = {1, 0.99f, 0.97f, 1};
        Node* card = Box(row, {0, 0, 600, 150}, Color{1, 0.95f, 0.9f, 1});
        card->GetComponent<Image>()->shape = Image::Shape::Rounded;
        card->GetComponent<Image>()->cornerRadius = 28;
        Node* face = Box(row, {30, 20, 96, 96}, Color{1, 0.5f, 0.36f, 1});
        face->GetComponent<Image>()->shape = Image::Shape::Rounded;
        face->GetComponent<Image>()->cornerRadius = 24;
        face->AddComponent<Shadow>()->effectColor = {0.2f, 0.2f, 0.4f, 0.3f};
        Node* caption = Box(row, {150, 40, 400, 60});
        labels.push_back(caption->AddComponent<Text>());
        labels.back()->SetText("Day " + std::to_string(i + 1));
        rows.push_back(row);
    }
    Node* badge = Box(root, {300, 1200, 60, 60}, Color{0.3f, 0.7f, 0.6f, 1});
    badge->GetComponent<Image>()->shape = Image::Shape::Capsule;

    SDL_Surface* whole = SDL_CreateRGBSurfaceWithFormat(0, 360, 640, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* wholeSdl = SDL_CreateSoftwareRenderer(whole);
    auto reference = std::make_unique<SdlRenderer>(wholeSdl, FontLibrary::ForResources());
    auto setCached = [&](bool on) {
        for (Node* row : rows)
            row->GetComponent<RenderCache>()->SetEnabled(on);
    };
    struct Step {
        const char* what;
        std::function<void()> apply;
    };
    const Step steps[] = {
        {"first frame", [] {}},
        {"the rows move up",
         [&] {
             for (Node* row : rows)
                 row->anchoredPosition.y += 7;
         }},
        {"and again, by part of a pixel",
         [&] {
             for (Node* row : rows)
                 row->anchoredPosition.y += 3.3f;
         }},
        {"a row shows another day", [&] { labels[2]->SetText("Day 30"); }},
        {"a row goes", [&] { rows[4]->SetActive(false); }},
        {"and comes back", [&] { rows[4]->SetActive(true); }},
        {"the badge bounces", [&] { badge->anchoredPosition.y -= 9; }},
        {"a row fades", [&] { rows[1]->AddComponent<CanvasGroup>()->alpha = 0.5f; }},
        {"the rows move down",
         [&] {
             for (Node* row : rows)
                 row->anchoredPosition.y -= 41;
         }},
    };
    bool partial = false;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.apply();
        Draw();
        partial = partial || !renderer->drewAll();
        setCached(false);
        reference->Draw(*engine);
        setCached(true);
        EXPECT_LE(LargestDifference(target, whole), 3);
    }
    EXPECT_TRUE(partial) << "every frame was drawn whole";

    // A frame in which only the badge moved draws little more than the badge.
    badge->anchoredPosition.y += 9;
    Draw();
    ASSERT_FALSE(renderer->drewAll());
    int64_t pixels = 0;
    for (const SDL_Rect& r : renderer->drawnRects())
        pixels += int64_t(r.w) * r.h;
    EXPECT_LT(pixels, 2 * 31 * 36);
    // Rows that only move are copies: no shape or label of theirs is drawn again.
    for (Node* row : rows)
        row->anchoredPosition.y += 5;
    Draw();
    EXPECT_LT(renderer->drawCalls(), 40);
    // A row that shows again what it showed before (a recycled row scrolled back) is copied
    // from its earlier drawing, and that drawing is what a whole frame shows.
    labels[2]->SetText("Day 31");
    Draw();
    int64_t redrawn = renderer->drawCalls();
    labels[2]->SetText("Day 3");
    Draw();
    EXPECT_LT(renderer->drawCalls(), redrawn);
    EXPECT_LE(renderer->drawCalls(), 2);
    setCached(false);
    reference->Draw(*engine);
    setCached(true);
    EXPECT_LE(LargestDifference(target, whole), 3);

    reference.reset();
    SDL_DestroyRenderer(wholeSdl);
    SDL_FreeSurface(whole);
}

TEST(RendererChoiceTest, OnlyRasterisersOnTheProcessorCountAsSoftware) {
    const std::pair<const char*, bool> cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Mesa Software Rasterizer swrast", true},
        {"SWRAST", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.6, DRM 3.49)", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"", false},
    };
    for (auto [name, software] : cases)
        EXPECT_EQ(IsSoftwareRasteriser(name), software) << name;
}

// Neither Draw nor LayoutNow is called, so SaveScreenshot has to lay out and draw the new box
// itself, apart from the fixture's renderer and target.
TEST_F(RendererTest, ScreenshotWorksWithoutADisplay) {
    Box(engine->root(), {0, 0, 360, 640}, Color{1, 0, 0, 1});
    std::string png = (dir / "shot.png").string();
    ASSERT_TRUE(SaveScreenshot(png));
    SDL_Surface* loaded = IMG_Load(png.c_str());
    ASSERT_NE(loaded, nullptr);
    // A PNG may load with 24-bit pixels, which PixelOf cannot read, so the picture is converted
    // first.
    SDL_Surface* shot = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    EXPECT_EQ(shot->w, 360);
    EXPECT_EQ(shot->h, 640);
    // The box fills the lower left quarter, columns 0 to 179 and rows 320 to 639. An upside-down
    // picture would have black at (10, 630).
    EXPECT_TRUE(Near(PixelOf(shot, 10, 630), kRed));
    EXPECT_TRUE(Near(PixelOf(shot, 300, 10), kBlack));
    SDL_FreeSurface(shot);
    SDL_FreeSurface(loaded);
}

} // namespace
