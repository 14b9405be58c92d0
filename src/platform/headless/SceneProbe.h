#pragma once
// How scripts find things in the running scene by the names the game uses: the button wired to
// a handler ("PopupAlert.OnOk") and the node bound to a field ("PopupAlert.m_Title[2]").

#include <set>
#include <string>
#include <string_view>
#include <tuple>

#include <nlohmann/json.hpp>

#include "platform/Button.h"

namespace Platform::Core {
class EngineCore;
}

namespace Platform {
struct ClassInfo;
}

namespace Platform::Headless {

class SceneProbe {
public:
    explicit SceneProbe(Core::EngineCore& engine) : engine_(engine) {}

    // The topmost visible, interactable button wired to the handler whose centre a press
    // reaches; null with the reason in error otherwise. Needs a current layout.
    Button* FindTappableButton(std::string_view handler, std::string& error) const;

    // Remembers which fields the scenes have bound so far, so that a field whose node has gone
    // reads as not existing rather than as a typo. Cheap; the driver calls it after each command.
    void NoteBindings();

    // The `print field` object for "Class.m_Field" or "Class.m_Field[i]"; null JSON with the
    // reason in error for an unknown class or a field that no scene has bound.
    nlohmann::ordered_json DescribeField(std::string_view request, std::string& error);

private:
    using FieldKey = std::tuple<const ClassInfo*, std::string, int>;
    Core::EngineCore& engine_;
    std::set<FieldKey> seen_;
};

} // namespace Platform::Headless
