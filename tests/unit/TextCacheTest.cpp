// Text on the desktop: the shared layout routine (faces by script, wrapping, markup), the
// measurer agreeing with what is drawn, and the label cache rasterising only what changed.
#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>

#include "EngineFixture.h"
#include "TextLines.h"
#include "platform/Log.h"
#include "platform/Text.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/SdlTextMeasurer.h"
#include "platform/text/TextLayout.h"
#include "platform/text/ThaiWordBreaker.h"

using namespace Platform;
using namespace Platform::Sdl;

namespace {

// Lays out real strings with the real fonts and compares the resulting lines, runs and sizes with
// what is expected. Wrap limits come from prefixes measured by the same LayoutText routine, so the
// cases don't depend on the metrics of one font version. The last two tests go further and
// rasterise through a software renderer on a memory surface, so no window is needed. There the
// cache or renderer under test lives in an inner scope and is gone before the SDL renderer and
// surface it draws with are destroyed.
class TextTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fonts = FontLibrary::ForResources();
    }
    // Only the size is set. The tests rely on the other defaults, such as rich text being on.
    TextStyle Style(int px = 32) {
        TextStyle style;
        style.pixelSize = px;
        return style;
    }
    std::shared_ptr<FontLibrary> fonts;
};

TEST_F(TextTest, EachRunUsesAFaceThatHasItsGlyphs) {
    struct Case {
        std::string text;
        std::vector<FontFamily> families; // of the runs in order, repeats merged
    };
    // Digits, spaces and punctuation follow their surroundings: the 5 between kana has to stay in
    // the Japanese face, or that case would list more than one family.
    const Case cases[] = {
        {"Findlet", {FontFamily::Latin}},
        {"Findlet에 오신 것을 환영합니다", {FontFamily::Latin, FontFamily::CjkKorean}},
        {"ステージ 5 をクリア！", {FontFamily::CjkJapanese}},
        {"每日奖励", {FontFamily::CjkChinese}},
        {"ยินดีต้อนรับสู่ Findlet", {FontFamily::Thai, FontFamily::Latin}},
        {"Grüße, Spieler — ß", {FontFamily::Latin}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = LayoutText(*fonts, c.text, Style(), 0);
        // A wrap width of 0 means no wrapping, so one line is expected. The loop below reads only
        // that line.
        ASSERT_EQ(layout.lines.size(), 1u);
        std::vector<FontFamily> families;
        for (const TextRun& run : layout.lines[0].runs) {
            // Merges neighbours only: a family that returns after another one is listed again, so
            // the order of faces is checked as well as the set.
            if (families.empty() || families.back() != run.face.family)
                families.push_back(run.face.family);
            TTF_Font* font = fonts->Get(run.face, layout.pixelSize);
            ASSERT_NE(font, nullptr);
            // The family alone would not show a missing glyph, so the opened font is asked about
            // each code point of the run, spaces included.
            for (char32_t cp : Decode(run.utf8))
                EXPECT_TRUE(TTF_GlyphIsProvided32(font, cp)) << "U+" << std::hex << unsigned(cp);
        }
        EXPECT_EQ(families, c.families);
    }
}

TEST_F(TextTest, WrapsAtWordsAndBetweenCjkOrThaiCharacters) {
    // Width without wrapping, in the same style as the layouts below, so that a limit means "as
    // wide as this prefix".
    auto width = [&](const std::string& s) { return LayoutText(*fonts, s, Style(), 0).width; };
    struct Case {
        std::string text;
        float wrap;
        std::vector<std::string> lines; // empty: only check that every line fits
    };
    // The first case leaves one pixel to spare, less than a space, so the space at the break must
    // not count towards the line. The Korean case has no slack at all: a line exactly as wide as
    // the limit must stay whole. The Japanese text has 12 characters at 5 to a line, which would
    // fall as 5, 5 and 2; the expected result is 5, 4 and 3.
    const Case cases[] = {
        {"Hello wonderful world", width("Hello wonderful") + 1, {"Hello wonderful", "world"}},
        {"one\ntwo\n\nthree", 0, {"one", "two", "", "three"}},
        {"Unbreakableword", width("Unbreak"), {}},
        // A last line of two characters takes one more from the line above.
        {"ステージをクリアしました", width("ステージを"), {"ステージを", "クリアし", "ました"}},
        {"ยินดีต้อนรับสู่เกมค้นหาคำศัพท์", width("ยินดีต้อนรับ"), {}},
        {"오늘의 보너스를 받으세요", width("오늘의 보너스를"), {"오늘의 보너스를", "받으세요"}},
        // Thai breaks between dictionary words: the last line keeps เกม whole, where breaking
        // between clusters would leave ม alone on it.
        {"ยินดีต้อนรับสู่เกม", width("ยินดีต้อนรับสู่เก"), {"ยินดีต้อนรับสู่", "เกม"}},
        {"ช่วยให้คะแนน Findlet หน่อยได้ไหม",
         width("ช่วยให้คะแนน Findlet หน่อ"),
         {"ช่วยให้คะแนน Findlet", "หน่อยได้ไหม"}},
        {"เล่นFindletทุกวัน", width("เล่นFindletทุกวั"), {"เล่นFindletทุก", "วัน"}},
        // One Thai word wider than the line still breaks, between its clusters.
        {"ประชาธิปไตย", width("ประชา"), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextLayout layout = LayoutText(*fonts, c.text, Style(), c.wrap);
        std::vector<std::string> lines;
        for (auto& line : layout.lines) {
            lines.push_back(LineText(line));
            // The 0.01 allows for float rounding when a line fills its limit exactly.
            if (c.wrap > 0) {
                EXPECT_LE(line.width, c.wrap + 0.01f) << lines.back();
            }
            // A Thai mark never starts a line: it belongs to the consonant before it.
            char32_t first = lines.back().empty() ? 0 : Decode(lines.back())[0];
            // An empty line, such as the third one of "one\ntwo\n\nthree", gives 0 here, which
            // lies outside the ranges tested and avoids indexing an empty string.
            EXPECT_FALSE(first == 0x0E31 || (first >= 0x0E34 && first <= 0x0E3A) ||
                         (first >= 0x0E47 && first <= 0x0E4E));
            // Nor does a following vowel, and a leading vowel never ends one.
            EXPECT_FALSE(first == 0x0E30 || first == 0x0E32 || first == 0x0E33 || first == 0x0E45);
            // LineText has dropped trailing spaces, so this is the last visible character. The
            // vowels U+0E40 to U+0E44 are written before their consonant and must stay with it.
            char32_t last = lines.back().empty() ? 0 : Decode(lines.back()).back();
            EXPECT_FALSE(last >= 0x0E40 && last <= 0x0E44);
        }
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        // Each wrap limit in the table is narrower than its whole text, so a single line means
        // that no break was made. The case with wrap 0 breaks at its newlines only.
        if (c.wrap > 0) {
            EXPECT_GT(layout.lines.size(), 1u);
        }
    }
}

// WordStarts gives code point indices, not bytes, and leaves out the start at 0. The four words
// have 3, 2, 2 and 5 code points, so the later ones start at 3, 5 and 7.
TEST_F(TextTest, ThaiWordsComeFromTheDictionaryOrNotAtAll) {
    ThaiWordBreaker& shared = ThaiWordBreaker::Shared();
    // Ends the test at once, as an unavailable dictionary would give empty results that say
    // nothing about the breaking.
    ASSERT_TRUE(shared.Available());
    // ค้น|หา|คำ|ศัพท์
    EXPECT_EQ(shared.WordStarts(U"ค้นหาคำศัพท์"), (std::vector<size_t>{3, 5, 7}));
    EXPECT_TRUE(shared.WordStarts(U"").empty());

    std::vector<std::string> warnings;
    // The handler writes to a local vector by reference, so it has to be removed before this test
    // returns.
    int handler = Log::AddHandler([&](LogType type, const std::string& text, const std::string&) {
        if (type == LogType::Warning) warnings.push_back(text);
    });
    // Only this constructor runs while the handler is attached, so the single warning counted
    // below must come from the failed load and not from the WordStarts call after it.
    ThaiWordBreaker missing("no-such-dictionary.tri");
    Log::RemoveHandler(handler);
    EXPECT_FALSE(missing.Available());
    EXPECT_TRUE(missing.WordStarts(U"ค้นหาคำศัพท์").empty());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("Thai word breaking is off"), std::string::npos);
}

TEST_F(TextTest, ColourMarkupIsTakenOutOfTheText) {
    // Index 0 is the label's own colour, and each opening tag adds one. The closing tag goes back
    // to 0 for "let", while the second tag is never closed and colours the text to its end.
    TextLayout layout =
        LayoutText(*fonts, "<color=red>Find</color>let <color=#00FF00>go", Style(), 0);
    ASSERT_EQ(layout.colors.size(), 3u);
    EXPECT_EQ(layout.colors[1], (Color{1, 0, 0, 1}));
    EXPECT_EQ(layout.colors[2], (Color{0, 1, 0, 1}));
    std::vector<std::pair<std::string, int>> runs;
    for (auto& run : layout.lines[0].runs)
        runs.emplace_back(run.utf8, run.colorIndex);
    // "let" and the space after it share a colour yet are separate runs, so a change in how words
    // are split shows up here too.
    EXPECT_EQ(runs, (std::vector<std::pair<std::string, int>>{
                        {"Find", 1}, {"let", 0}, {" ", 0}, {"go", 2}}));

    // Not markup: unreadable colours, and any tag when rich text is off, stay as written.
    EXPECT_EQ(LineText(LayoutText(*fonts, "<color=nope>x", Style(), 0).lines[0]), "<color=nope>x");
    TextStyle plain = Style();
    plain.richText = false;
    EXPECT_EQ(LineText(LayoutText(*fonts, "<color=red>x</color>", plain, 0).lines[0]),
              "<color=red>x</color>");
}

TEST_F(TextTest, MeasuredSizeIsTheDrawnSize) {
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(target);
    {
        // The scope ends the cache before SDL_DestroyRenderer, which frees the textures that
        // belong to the renderer.
        TextCache cache(renderer, fonts);
        SdlTextMeasurer measurer(fonts);
        const char* texts[] = {"Play", "Findlet에 오신 것을 환영합니다",
                               "<color=red>10</color> coins", "ยินดีต้อนรับสู่เกมค้นหาคำศัพท์",
                               "一行目\n二行目が少し長い"};
        for (const char* s : texts)
            for (float scale : {1.0f, 0.75f, 1.5f})
                for (float wrap : {0.0f, 150.0f}) {
                    SCOPED_TRACE(testing::Message() << s << " scale " << scale << " wrap " << wrap);
                    Text text;
                    text.SetText(s);
                    text.fontSize = 30;
                    // The measurer takes and returns unscaled units, while the cache takes its
                    // wrap width in pixels, hence wrap * scale in the next call.
                    Vec2 measured = measurer.Measure(text, wrap, scale);
                    const TextCache::Label& label = cache.Get(text, wrap * scale, scale);
                    // A texture has whole pixels, so the size is rounded up. Taking off 1e-3 first
                    // keeps float noise from adding a pixel: 45.0004 becomes 44.9994 and gives 45,
                    // not 46.
                    EXPECT_EQ(label.width, int(std::ceil(measured.x * scale - 1e-3f)));
                    EXPECT_EQ(label.height, int(std::ceil(measured.y * scale - 1e-3f)));
                    if (wrap > 0) {
                        EXPECT_LE(measured.x, wrap + 0.01f);
                    }
                }
    }
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(target);
}

TEST_F(TextTest, OnlyALabelThatChangedIsRasterisedAgain) {
    engine->SetScreenPixels({180, 320});
    SDL_Surface* target = SDL_CreateRGBSurfaceWithFormat(0, 180, 320, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(target);
    {
        SdlRenderer renderer(sdl, fonts);
        std::vector<Text*> labels;
        for (const char* s : {"Coins", "<color=yellow>3</color> hints", "Stage 1"}) {
            Node* n = engine->root()->CreateChild(s);
            n->sizeDelta = {400, 80};
            labels.push_back(n->AddComponent<Text>());
            labels.back()->SetText(s);
        }
        // Returns the running total of rasterisations, not those of this frame, so the checks
        // below compare it with an earlier total.
        auto draw = [&] {
            engine->Frame(1.0 / 60);
            renderer.Draw(*engine);
            return renderer.textCache().RasterizeCount();
        };
        // Three labels cost three rasterisations: the one with two colours is still a single
        // texture.
        int64_t count = draw();
        EXPECT_EQ(count, 3);
        for (int i = 0; i < 30; ++i)
            draw();
        EXPECT_EQ(draw(), count) << "a steady frame rasterised text";

        struct Change {
            const char* what;
            std::function<void()> apply;
            int expected; // rasterisations it costs
        };
        // The changes are applied in order to the same labels and build on each other: "text back
        // as before" costs nothing only because the first draw already rasterised "Coins".
        const Change changes[] = {
            {"text", [&] { labels[0]->SetText("Coins!"); }, 1},
            // What a label showed before comes back without rasterising (a recycled row).
            {"text back as before", [&] { labels[0]->SetText("Coins"); }, 0},
            {"size", [&] { labels[2]->fontSize = 40; }, 1},
            {"font", [&] { labels[2]->font = "bold"; }, 1},
            {"wrap width",
             [&] {
                 labels[0]->node()->sizeDelta = {60, 80};
             },
             1},
            {"colour of a label with markup", [&] { labels[1]->color = Color::Grey(); }, 1},
            // Plain labels are tinted when drawn, so colour and alpha tweens cost nothing.
            {"colour of a plain label",
             [&] {
                 labels[2]->color = {1, 0, 0, 0.5f};
             },
             0},
            {"scale",
             [&] {
                 // Doubles the 180 x 320 screen, so the text scale changes and each of the three
                 // labels needs a new texture.
                 engine->SetScreenPixels({360, 640});
             },
             3},
        };
        for (const Change& change : changes) {
            SCOPED_TRACE(change.what);
            change.apply();
            EXPECT_EQ(draw(), count + change.expected);
            count += change.expected;
            // A second draw without a change must cost nothing, which shows that the new texture
            // was kept.
            EXPECT_EQ(draw(), count);
        }

        // A hidden label's texture goes after a while; it is rasterised again when shown.
        labels[0]->node()->SetActive(false);
        // 400 frames of 1/60 s are about 6.7 seconds, long enough for unused textures to be
        // dropped. The two labels still showing account for the count of 2.
        for (int i = 0; i < 400; ++i)
            draw();
        EXPECT_EQ(renderer.textCache().LabelCount(), 2u);
        labels[0]->node()->SetActive(true);
        EXPECT_EQ(draw(), count + 1);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(target);
}

} // namespace
