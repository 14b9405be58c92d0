// What a test in the browser reads of the running game, as the headless driver's prints give
// it: a registered print ("grid", "popups"), a registered value ("LXUser.Cash"), and where a
// button wired to a handler is on the page, and the player record, so the test can touch it as a
// player would. It only reads; every answer is one JSON text (null where there is nothing to say).

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/Inspector.h"
#include "platform/ScriptCommands.h"
#include "platform/core/EngineCore.h"

namespace {

std::string answer; // kept until the next call: the page copies it out at once

const char* Answer(const nlohmann::ordered_json& value) {
    answer = value.dump();
    return answer.c_str();
}

bool Visible(const Platform::Node& node) {
    for (const Platform::Node* n = &node; n; n = n->parent())
        if (auto* group = n->GetComponent<Platform::CanvasGroup>(); group && group->alpha <= 0)
            return false;
    return true;
}

} // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* findlet_probe_print(const char* kind) {
    auto* entry = Platform::ScriptCommands::FindPrint(kind);
    if (!entry || !entry->print || entry->minArgs > 0) return Answer(nullptr);
    try {
        return Answer(entry->print({}));
    } catch (const std::exception&) {
        return Answer(nullptr);
    }
}

EMSCRIPTEN_KEEPALIVE const char* findlet_probe_static(const char* name) {
    auto* getter = Platform::Inspector::FindStatic(name);
    return Answer(getter ? (*getter)() : nullptr);
}

// The player record as the game holds it now, in its stored form.
EMSCRIPTEN_KEEPALIVE const char* findlet_probe_record() {
    return Answer(Platform::Inspector::Record());
}

// The centre, in CSS pixels of the page, of the topmost shown button wired to the handler.
EMSCRIPTEN_KEEPALIVE const char* findlet_probe_button(const char* handler) {
    auto* engine = Platform::Core::EngineCore::Get();
    if (!engine) return Answer(nullptr);
    engine->LayoutNow();
    std::vector<Platform::Button*> buttons;
    engine->root()->GetComponentsInChildren(buttons, true);
    Platform::Button* top = nullptr; // the last in drawing order is the one on top
    for (auto* b : buttons)
        if (b->onClickName == handler && b->isActiveAndEnabled() && b->IsInteractable() &&
            Visible(*b->node()))
            top = b;
    if (!top) return Answer(nullptr);
    Platform::Vec2 centre = top->node()->ScreenCenter() * engine->canvasScale();
    double ratio = emscripten_get_device_pixel_ratio();
    return Answer({{"x", centre.x / ratio}, {"y", centre.y / ratio}});
}

// Reference units to CSS pixels of the page, for positions that prints give (the grid's cells).
EMSCRIPTEN_KEEPALIVE double findlet_probe_css_per_unit() {
    auto* engine = Platform::Core::EngineCore::Get();
    return engine ? engine->canvasScale() / emscripten_get_device_pixel_ratio() : 0;
}
}
