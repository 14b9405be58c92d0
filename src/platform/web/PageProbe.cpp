// What a test or a benchmark in the browser asks of the running game, as the headless driver's
// prints and commands give it: a registered print ("grid", "popups"), a registered value
// ("LXUser.Cash"), the player record, where a button wired to a handler is on the page (so the
// test touches it as a player would), and a module's script command ("level RESOURCE SIZE")
// run on the browser's own frames. Every answer is one JSON text (null where there is none).

#include <emscripten/emscripten.h>

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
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

// A script command's host in the page: the browser runs the frames, so a command's own frames
// are the ones to come; its touches go to the engine like a finger's.
class PageHost : public Platform::ScriptHost {
public:
    bool Started() const override { return true; }
    void RunFrames(int64_t) override {}
    void Touch(Platform::TouchPhase phase, int pointer, Platform::Vec2 at) override {
        auto* engine = Platform::Core::EngineCore::Get();
        if (phase == Platform::TouchPhase::Down) engine->PointerDown(pointer, at);
        if (phase == Platform::TouchPhase::Move) engine->PointerMove(pointer, at);
        if (phase == Platform::TouchPhase::Up) engine->PointerUp(pointer, at);
    }
    // Down and up on the button's centre; the browser's next frames deliver them.
    void Tap(Platform::Button& button, std::string_view) override {
        Platform::Vec2 at = button.node()->ScreenCenter();
        Touch(Platform::TouchPhase::Down, 0, at);
        Touch(Platform::TouchPhase::Up, 0, at);
    }
    void Emit(const nlohmann::ordered_json&) override {}
};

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
    if (!entry || !entry->print) return Answer(nullptr);
    try {
        PageHost host;
        Platform::ScriptCommands::Check(kind, entry->spec, {}, host);
        return Answer(entry->print({}));
    } catch (const std::exception&) {
        return Answer(nullptr);
    }
}

// A module's command with its arguments (a JSON array of texts): null once it ran, else the
// reason it could not.
EMSCRIPTEN_KEEPALIVE const char* findlet_probe_command(const char* name, const char* argsJson) {
    auto* entry = Platform::ScriptCommands::FindCommand(name);
    auto args = nlohmann::json::parse(argsJson, nullptr, false);
    if (!entry || !entry->command || !args.is_array() || !Platform::Core::EngineCore::Get())
        return Answer("no such command, or its arguments are not a list of texts");
    Platform::ScriptCommands::Args texts;
    for (auto& a : args)
        texts.push_back(a.is_string() ? a.get<std::string>() : a.dump());
    try {
        PageHost host;
        Platform::ScriptCommands::Run(name, texts, host);
        return Answer(nullptr);
    } catch (const std::exception& e) {
        return Answer(e.what());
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
