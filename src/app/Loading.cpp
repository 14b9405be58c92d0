#include "app/Loading.h"

#include "kestrel/ExtensionMethod.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"

namespace App {

namespace {
constexpr float kStep = 0.5f;
constexpr int kMaxDots = 5;
constexpr float kRunFor = 5.0f;
} // namespace

void Loading::OnEnable() {
    StartRoutine(Co_Loading());
}

// One dot more every half second; after the fifth the dots start over while less than five
// seconds have passed, and otherwise the caption stays as it is.
Platform::Routine Loading::Co_Loading() {
    int dots = 1;
    float elapsed = 0;
    ShowDots(dots);
    while (true) {
        co_await Platform::WaitSeconds{kStep};
        elapsed += kStep;
        if (dots < kMaxDots)
            ++dots;
        else if (elapsed < kRunFor)
            dots = 1;
        else
            break;
        ShowDots(dots);
    }
}

void Loading::ShowDots(int dots) {
    if (m_Loading)
        m_Loading->SetText(KestrelUtil::ExtensionMethod::Locale("LOADING") +
                           std::string(size_t(dots), '.'));
}

void Loading::Reflect() {
    Platform::ClassBuilder<Loading>("Loading", "App.Loading")
        .Base<Platform::Behaviour>()
        .Field("m_Loading", &Loading::m_Loading);
}

} // namespace App
