// What a player would see, checked over every language: every interface text has glyphs in the
// face of its language, and the first scene's texts fit their boxes on the screen, also in the
// quit, option and language dialogs in each of the ten languages. FINDLET_SWEEP_SHOTS names a
// folder to keep a screenshot of each dialog in each language.
#include <gtest/gtest.h>

#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupLanguage.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineClasses.h"
#include "platform/sdl/Screenshot.h"
#include "platform/text/FontLibrary.h"
#include "platform/text/SdlTextMeasurer.h"
#include "platform/text/TextLayout.h"
#include "shell/GameClasses.h"

using namespace Platform;
using Language = App::AppCommon::ELanguage;

namespace {

const char* const kColumns[] = {"en", "ko", "ja", "zh_simp", "zh_trad",
                                "de", "fr", "es", "th",      "id_"};
// The face each column draws with, in the same order.
const Typeface kFaces[] = {Typeface::Latin,
                           Typeface::Korean,
                           Typeface::Japanese,
                           Typeface::SimplifiedChinese,
                           Typeface::TraditionalChinese,
                           Typeface::Latin,
                           Typeface::Latin,
                           Typeface::Latin,
                           Typeface::Thai,
                           Typeface::Latin};

// Decodes one UTF-8 sequence; the layout has already rejected nothing, so text is valid.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(extra) + 1;
    return cp;
}

bool IsLayoutOnly(char32_t cp) {
    return cp == ' ' || cp == '\n' || cp == 0x200B || cp == 0x00A0;
}

class ScreenSweepTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fonts = Sdl::FontLibrary::ForResources();
        engine->SetTextMeasurer(std::make_unique<Sdl::SdlTextMeasurer>(fonts));
    }

    // Every text below node that is shown, with its box: wrapped texts must fit the height,
    // single-line ones the width as well (one unit of slack for rounding).
    void ExpectTextsFit(Node& node, const std::string& context) {
        std::vector<Text*> texts;
        node.GetComponentsInChildren(texts, false);
        for (Text* t : texts) {
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            ExpectGlyphs(t->text(), t->ResolvedTypeface(), context + ": " + t->node()->Path());
            const Rect& box = t->node()->rect();
            Vec2 need = engine->textMeasurer()->Measure(*t, t->wrap ? box.w : 0);
            EXPECT_LE(need.y, box.h + 1) << context << ": " << t->node()->Path() << " \""
                                         << t->text() << "\" is taller than its box";
            if (!t->wrap) {
                EXPECT_LE(need.x, box.w + 1) << context << ": " << t->node()->Path() << " \""
                                             << t->text() << "\" is wider than its box";
            }
            Vec2 c = t->node()->ScreenCenter();
            Vec2 canvas = engine->canvasSize();
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x <= canvas.x && c.y <= canvas.y)
                << context << ": " << t->node()->Path() << " lies off the screen";
        }
    }

    // Every character of the text, laid out in that face, has a glyph in the face it lands in.
    void ExpectGlyphs(const std::string& value, Typeface face, const std::string& context) {
        Sdl::TextStyle style;
        style.typeface = face;
        auto layout = Sdl::LayoutText(*fonts, value, style, 0);
        for (auto& line : layout.lines)
            for (auto& run : line.runs)
                for (size_t i = 0; i < run.utf8.size();) {
                    char32_t cp = NextCodePoint(run.utf8, i);
                    if (IsLayoutOnly(cp)) continue;
                    EXPECT_TRUE(fonts->HasGlyph(run.face, cp))
                        << context << " U+" << std::hex << uint32_t(cp) << " has no glyph";
                }
    }

    void KeepScreenshot(const std::string& name) {
        const char* folder = std::getenv("FINDLET_SWEEP_SHOTS");
        if (!folder || !*folder) return;
        EXPECT_TRUE(Sdl::SaveScreenshot(std::string(folder) + "/" + name));
    }

    std::shared_ptr<Sdl::FontLibrary> fonts;
};

} // namespace

TEST_F(ScreenSweepTest, EveryInterfaceTextHasItsGlyphs) {
    auto text = FileSystem::ReadFile(std::string(FINDLET_TEST_RESOURCES_DIR) +
                                     "/text/statics/locale1.json");
    ASSERT_TRUE(text);
    auto rows = Json::parse(*text, nullptr, false);
    ASSERT_TRUE(rows.is_array());
    for (auto& row : rows)
        for (size_t c = 0; c < std::size(kColumns); ++c)
            ExpectGlyphs(row.value(kColumns[c], ""), kFaces[c],
                         row.value("key", "") + " (" + kColumns[c] + ")");
}

TEST_F(ScreenSweepTest, EachLanguageDrawsInItsOwnFace) {
    for (size_t c = 0; c < std::size(kColumns); ++c) {
        App::AppCommon::SetLanguage(Language(c + 1));
        EXPECT_EQ(App::LocaleFontAssets::currentFont(), kFaces[c]) << kColumns[c];
    }
}

TEST_F(ScreenSweepTest, TheFirstSceneAndTheQuitDialogFitInEveryLanguage) {
    RegisterEngineClasses();
    RegisterGameClasses();
    std::vector<SceneError> errors;
    Node* scene = Scene::Load("scenes/Game", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front().ToString());
    Frames(10);
    ExpectTextsFit(*scene, "first scene");

    for (int lang = int(Language::En); lang <= int(Language::Id); ++lang) {
        App::AppCommon::SetLanguage(Language(lang));
        App::AppCommon::instance->ShowQuitPopup();
        Frames(30); // past the show animation
        ExpectTextsFit(*scene, std::string("quit dialog in ") + kColumns[lang - 1]);
        MetaGame::PopupManager::HidePopup();
        Frames(30);
    }
}

TEST_F(ScreenSweepTest, TheOptionAndLanguageDialogsFitInEveryLanguage) {
    RegisterEngineClasses();
    RegisterGameClasses();
    std::vector<SceneError> errors;
    Node* scene = Scene::Load("scenes/Game", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front().ToString());
    Frames(10);
    for (int lang = int(Language::En); lang <= int(Language::Id); ++lang) {
        std::string column = kColumns[lang - 1];
        App::AppCommon::SetLanguage(Language(lang));
        App::LocaleFontAssets::Refresh();
        ASSERT_TRUE(MetaGame::PopupManager::ShowPopup<MetaGame::PopupOption>());
        Frames(30);
        ExpectTextsFit(*scene, "option dialog in " + column);
        KeepScreenshot("option_" + column + ".png");
        ASSERT_TRUE(MetaGame::PopupManager::ShowPopup<MetaGame::PopupLanguage>());
        Frames(30);
        ExpectTextsFit(*scene, "language dialog in " + column);
        KeepScreenshot("language_" + column + ".png");
        MetaGame::PopupManager::HidePopup();
        MetaGame::PopupManager::HidePopup();
        Frames(30);
    }
}

// The in-game screen on a 12 x 12 level of each market, then its quit and report questions in
// every language.
TEST_F(ScreenSweepTest, TheInGameScreenAndItsQuestionsFitInEveryLanguage) {
    RegisterEngineClasses();
    RegisterGameClasses();
    std::vector<SceneError> errors;
    Node* scene = Scene::Load("scenes/Game", errors);
    ASSERT_TRUE(scene) << (errors.empty() ? "" : errors.front().ToString());
    Frames(10);
    for (const char* folder : {"level", "level_en", "level_ja"}) {
        std::string level = std::string("text/fixture/") + folder + "/level_12x12_1";
        ASSERT_TRUE(InGame::LevelViewer::Open(level, 12));
        Frames(30);
        ExpectTextsFit(*scene, level);
    }
    auto* header = InGame::UIController::singleton;
    ASSERT_TRUE(header);
    for (int lang = int(Language::En); lang <= int(Language::Id); ++lang) {
        App::AppCommon::SetLanguage(Language(lang));
        header->OnExit();
        Frames(30);
        ExpectTextsFit(*scene, std::string("quit question in ") + kColumns[lang - 1]);
        MetaGame::PopupManager::HidePopup();
        Frames(30);
        header->OnReport();
        Frames(30);
        ExpectTextsFit(*scene, std::string("report question in ") + kColumns[lang - 1]);
        MetaGame::PopupManager::HidePopup();
        Frames(30);
    }
}
