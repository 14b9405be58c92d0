#pragma once
// A button that fires on press instead of on release: its click event runs one frame after the
// pointer goes down, exactly once per press, wherever the finger is lifted.

#include <functional>

#include "platform/Button.h"

namespace Platform {
class Image;
}

namespace App {

class FastButton : public Platform::Button {
public:
    using FUNCTION_VOID = std::function<void()>;

    FUNCTION_VOID buttonFx;               // an extra effect run on press; may be absent
    Platform::Image* m_FxImage = nullptr; // tinted grey while pressed; may be absent

    void OnPointerDown(const Platform::PointerEvent& e) override;
    void OnPointerClick(const Platform::PointerEvent& e) override;
    void OnPointerExit(const Platform::PointerEvent& e) override;

    static void Reflect();

private:
    Platform::Routine Co_Press();
    void TintFx(Platform::Color color);
};

} // namespace App
