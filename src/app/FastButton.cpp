#include "app/FastButton.h"

#include "platform/ClassRegistry.h"
#include "platform/Image.h"

namespace App {

void FastButton::OnPointerDown(const Platform::PointerEvent& e) {
    Button::OnPointerDown(e);
    StartRoutine(Co_Press());
}

Platform::Routine FastButton::Co_Press() {
    if (buttonFx) buttonFx();
    TintFx(Platform::Color::Grey());
    co_await Platform::NextFrame{};
    // A button destroyed or hidden meanwhile never gets here: its routines end with it.
    Click();
}

// The release only restores the tint: the click already fired from the press.
void FastButton::OnPointerClick(const Platform::PointerEvent&) {
    TintFx(Platform::Color::White());
}

void FastButton::OnPointerExit(const Platform::PointerEvent& e) {
    Button::OnPointerExit(e);
    TintFx(Platform::Color::White());
}

void FastButton::TintFx(Platform::Color color) {
    if (m_FxImage) m_FxImage->color = color;
}

void FastButton::Reflect() {
    Platform::ClassBuilder<FastButton>("FastButton", "App.FastButton")
        .Base<Platform::Button>()
        .Field("m_FxImage", &FastButton::m_FxImage);
}

} // namespace App
