// A language change as the language popup's close makes it: the new language and its face,
// the screens' texts refreshed, and one frame drawn on a software target (720 x 1280) with
// every screen and dialog of the first scene shown at once, so every label is laid out and
// rasterised again in the new face. Alternates Korean and English; "labels" counts the labels
// rasterised per change. The same frame drawn without a change is the floor: the difference is
// what the language change costs.
#include <benchmark/benchmark.h>

#include <vector>

#include "SoftwareScreen.h"
#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupLanguage.h"
#include "app/PopupOption.h"
#include "platform/Node.h"

using namespace Platform;

namespace {

class EveryScreen : public SoftwareScreen {
public:
    // The first scene with each screen and each dialog of the popup manager shown.
    bool Open() {
        Node* scene = engine.LoadGame();
        if (!scene) return false;
        engine.Frames(5);
        for (auto& child : scene->children()) {
            child->SetActive(true);
            if (child->name() == "PopupManager")
                for (auto& popup : child->children())
                    popup->SetActive(true);
        }
        engine.Frames(60); // past the dialogs' show animations
        Draw();
        return true;
    }

    void ChangeLanguage(App::ELanguage language) {
        App::AppCommon::SetLanguage(language);
        App::LocaleFontAssets::Refresh();
        if (App::AppCommon::instance) App::AppCommon::instance->RefreshText();
        for (auto* option : Find<MetaGame::PopupOption>())
            option->Refresh();
        for (auto* popup : Find<MetaGame::PopupLanguage>())
            popup->Refresh();
        engine.Frames(1);
        Draw();
    }

private:
    template <class T> std::vector<T*> Find() {
        std::vector<T*> found;
        engine->root()->GetComponentsInChildren(found, true);
        return found;
    }
};

void BM_LanguageChangeRedrawsEveryScreen(benchmark::State& state) {
    EveryScreen screens;
    if (!screens.Open()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    bool korean = false;
    int64_t before = screens.TextsRasterised();
    int64_t changes = 0;
    for (auto _ : state) {
        korean = !korean;
        screens.ChangeLanguage(korean ? App::ELanguage::Ko : App::ELanguage::En);
        ++changes;
    }
    state.counters["labels"] = double(screens.TextsRasterised() - before) / double(changes);
}
BENCHMARK(BM_LanguageChangeRedrawsEveryScreen)->Unit(benchmark::kMillisecond);

void BM_EveryScreenDrawnWithoutAChange(benchmark::State& state) {
    EveryScreen screens;
    if (!screens.Open()) {
        state.SkipWithError("the first scene did not load");
        return;
    }
    for (auto _ : state) {
        screens.engine.Frames(1);
        screens.Draw();
    }
}
BENCHMARK(BM_EveryScreenDrawnWithoutAChange)->Unit(benchmark::kMillisecond);

} // namespace
