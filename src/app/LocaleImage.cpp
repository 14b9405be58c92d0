/*
 * Puts the market's version of each picture onto its target image. Enabling an instance makes it
 * the current one and applies the pictures at once; the static Refresh() repeats that for the
 * current instance and does nothing when there is none. Apply picks one list by market and pairs
 * it with targets by index.
 */
#include "app/LocaleImage.h"

#include "app/BuildSetting.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Log.h"

namespace App {

LocaleImage* LocaleImage::_singletone = nullptr;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { LocaleImage::_singletone = nullptr; });
}

void LocaleImage::OnEnable() {
    _singletone = this;
    Refresh();
}

// An instance enabled later may have taken over the pointer, and destroying this one must not
// clear it.
void LocaleImage::OnDestroy() {
    if (_singletone == this) _singletone = nullptr;
}

void LocaleImage::Refresh() {
    if (_singletone) _singletone->Apply();
}

void LocaleImage::Apply() {
    const std::vector<std::string>* set = &m_en;
    switch (BuildSetting::market()) {
    case BuildSetting::EMarket::Korea:
        set = &m_ko;
        break;
    case BuildSetting::EMarket::Japan:
        set = &m_ja;
        break;
    case BuildSetting::EMarket::Global:
    case BuildSetting::EMarket::None:
        break;
    }
    // A slot without its picture keeps the one the scene gave it.
    if (set->size() < targets.size())
        Platform::Log::Warning("[LocaleImage] " + std::to_string(targets.size() - set->size()) +
                               " pictures of the market are missing");
    // The shorter list sets the limit: with 5 targets and 3 pictures, slots 0 to 2 change and the
    // warning counts 2. Empty targets are skipped.
    for (size_t i = 0; i < targets.size() && i < set->size(); ++i)
        if (targets[i]) targets[i]->sprite = (*set)[i];
}

void LocaleImage::Reflect() {
    Platform::ClassBuilder<LocaleImage>("LocaleImage", "App.LocaleImage")
        .Base<Platform::Behaviour>()
        .Field("targets", &LocaleImage::targets)
        .Property("m_ko", &LocaleImage::m_ko)
        .Property("m_en", &LocaleImage::m_en)
        .Property("m_ja", &LocaleImage::m_ja);
}

} // namespace App
