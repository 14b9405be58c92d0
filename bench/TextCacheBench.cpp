// Drawing cost of the desktop renderer on a busy screen (software target, 720 x 1280), against
// the floor of drawing an empty scene; steady frames must rasterise no text and no shape. Also
// what an unchanged frame costs the window, which lists it but neither draws nor presents it.
#include <benchmark/benchmark.h>

#include <string>

#include "SoftwareScreen.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Text.h"
#include "platform/sdl/SdlRenderer.h"
#include "platform/text/SdlTextMeasurer.h"
#include "platform/text/TextLayout.h"

using namespace Platform;
using namespace Platform::Sdl;

namespace {

class Screen : public SoftwareScreen {
public:
    // A stage-select-like screen: 60 rounded cells with two labels each, capsules, a panel
    // under a half-transparent group.
    void FillBusy() {
        Node* root = engine->root();
        auto* panel = root->CreateChild("Panel");
        panel->sizeDelta = {680, 1200};
        panel->AddComponent<Image>()->color = {0.95f, 0.93f, 0.9f, 1};
        panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
        for (int i = 0; i < 60; ++i) {
            Node* cell = panel->CreateChild("Cell");
            cell->anchoredPosition = {float(i % 5) * 130 - 260, float(i / 5) * 95 - 520};
            cell->sizeDelta = {120, 85};
            auto* image = cell->AddComponent<Image>();
            image->shape = i % 3 ? Image::Shape::Rounded : Image::Shape::Capsule;
            image->cornerRadius = 18;
            image->color = {0.2f, 0.45f, 0.85f, 1};
            for (int k = 0; k < 2; ++k) {
                Node* label = cell->CreateChild("Label");
                label->sizeDelta = {110, 40};
                label->anchoredPosition = {0, k ? -18.f : 18.f};
                auto* text = label->AddComponent<Text>();
                text->SetText(k ? "<color=yellow>" + std::to_string(i * 10) + "</color> coins"
                                : "Day " + std::to_string(i + 1));
                text->fontSize = 26;
            }
        }
        engine->LayoutNow();
    }
};

void BM_DrawEmptyScene(benchmark::State& state) {
    Screen screen;
    for (auto _ : state)
        screen.renderer->Draw(*screen.engine);
}
BENCHMARK(BM_DrawEmptyScene)->Unit(benchmark::kMicrosecond);

int64_t Rasterisations(SdlRenderer& renderer) {
    return renderer.textCache().RasterizeCount() + renderer.shapeCache().RasterizeCount();
}

void BM_DrawBusySceneSteady(benchmark::State& state) {
    Screen screen;
    screen.FillBusy();
    // The first frame rasterises every label and shape, the second copies the steady tints.
    screen.renderer->Draw(*screen.engine);
    screen.renderer->Draw(*screen.engine);
    int64_t before = Rasterisations(*screen.renderer);
    for (auto _ : state)
        screen.renderer->Draw(*screen.engine);
    int64_t extra = Rasterisations(*screen.renderer) - before;
    state.counters["rasterised_in_steady_frames"] = double(extra);
    state.counters["shape_masks"] = double(screen.renderer->shapeCache().MaskCount());
    if (extra != 0) state.SkipWithError("steady frames rasterised text or shapes");
}
BENCHMARK(BM_DrawBusySceneSteady)->Unit(benchmark::kMicrosecond);

// An unchanged frame in the window: listed and compared with the one on screen, not drawn.
void BM_PrepareBusySceneUnchanged(benchmark::State& state) {
    Screen screen;
    screen.FillBusy();
    screen.renderer->Draw(*screen.engine);
    int64_t changed = 0;
    for (auto _ : state)
        changed += screen.renderer->Prepare(*screen.engine);
    if (changed != 0) state.SkipWithError("an unchanged frame counted as changed");
}
BENCHMARK(BM_PrepareBusySceneUnchanged)->Unit(benchmark::kMicrosecond);

// The price of one label changing: layout plus rasterisation of a two-line text.
void BM_RasteriseChangedLabel(benchmark::State& state) {
    Screen screen;
    Node* node = screen.engine->root()->CreateChild("Label");
    node->sizeDelta = {600, 120};
    auto* text = node->AddComponent<Text>();
    screen.engine->LayoutNow();
    int n = 0;
    for (auto _ : state) {
        text->SetText("Stage " + std::to_string(++n) + " cleared! Find every hidden word to win.");
        screen.renderer->textCache().Get(*text, 600, 1);
    }
}
BENCHMARK(BM_RasteriseChangedLabel)->Unit(benchmark::kMicrosecond);

// The layout pass asks for preferred sizes every frame: answered from the measurer's memory.
void BM_MeasureRemembered(benchmark::State& state) {
    Screen screen;
    SdlTextMeasurer measurer(FontLibrary::ForResources());
    Text text;
    text.SetText("Findlet에 오신 것을 환영합니다");
    for (auto _ : state)
        benchmark::DoNotOptimize(measurer.Measure(text, 300, 1));
}
BENCHMARK(BM_MeasureRemembered);

// Laying out a wrapped Thai paragraph, where line breaks need word boundaries.
void BM_LayoutWrappedThai(benchmark::State& state) {
    Screen screen;
    auto fonts = FontLibrary::ForResources();
    TextStyle style;
    style.typeface = Typeface::Thai;
    const std::string text = "ช่วยให้คะแนน Findlet หน่อยได้ไหม ค้นหาคำศัพท์ที่ซ่อนอยู่ในตาราง"
                             "ให้ครบทุกคำเพื่อผ่านด่านและรับรางวัลประจำวัน";
    for (auto _ : state)
        benchmark::DoNotOptimize(LayoutText(*fonts, text, style, 420));
}
BENCHMARK(BM_LayoutWrappedThai)->Unit(benchmark::kMicrosecond);

} // namespace
