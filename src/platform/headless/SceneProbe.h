#pragma once
// How scripts find things in the running scene by the names the game uses: the button wired to
// a handler ("Dialog.OnOk") and the node bound to a field ("Dialog.m_Title[2]").

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/Button.h"

namespace Platform::Core {
class EngineCore;
}

namespace Platform::Headless {

class SceneProbe {
public:
    explicit SceneProbe(Core::EngineCore& engine) : engine_(engine) {}

    // The topmost visible, interactable button wired to the handler whose centre a press
    // reaches; null with the reason in error otherwise. Needs a current layout.
    Button* FindTappableButton(std::string_view handler, std::string& error) const;
    // Whether a press at the button's centre reaches it: shown, interactable and not covered;
    // the reason in error otherwise, naming the button as `what`. Needs a current layout.
    bool Reaches(Button& button, std::string_view what, std::string& error) const;

    // The `print field` object for "Class.m_Field" or "Class.m_Field[i]": `exists` false when
    // no live node is bound to it (never bound, or destroyed). Null JSON with the reason in
    // error for an unknown class or a member name the class does not have.
    nlohmann::ordered_json DescribeField(std::string_view request, std::string& error) const;

private:
    Core::EngineCore& engine_;
};

} // namespace Platform::Headless
