#pragma once
// The animated caption of the loading indicator: "LOADING" followed by one to five dots at
// half-second steps, twice over, each time the indicator is shown.

#include "platform/Component.h"

namespace Platform {
class Text;
}

namespace App {

class Loading : public Platform::Behaviour {
public:
    Platform::Text* m_Loading = nullptr;

    void OnEnable() override;
    static void Reflect();

private:
    Platform::Routine Co_Loading();
    void ShowDots(int dots);
};

} // namespace App
