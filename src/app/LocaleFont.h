#pragma once
// Pins its label to the current language's face while it is enabled, and to each new face as
// it is announced. Labels follow the language without it; it serves a label whose typeface a
// screen sets by code and that must still change with the language.

#include "platform/Component.h"
#include "platform/Text.h"

namespace App {

class LocaleFont : public Platform::Behaviour {
public:
    void RefreshFont(Platform::Typeface font);

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();

private:
    Platform::Routine Co_WaitForApplication();
    Platform::Text* Label();

    Platform::Text* _text = nullptr;
    int _subscription = 0;
};

} // namespace App
