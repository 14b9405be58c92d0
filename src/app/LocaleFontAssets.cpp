/*
 * Chooses the typeface for the current language and announces it. currentFont() finds the scene's
 * LocaleFontAssets on first need, remembers it in singleton and maps the language through FontOf;
 * without a scene object a default-constructed one answers. Refresh() hands that face to the
 * labels and then to the subscribers, who are kept in a list by id. An engine reset drops both the
 * remembered object and the list.
 */
#include "app/LocaleFontAssets.h"

#include <map>
#include <string>
#include <utility>

#include "app/AppCommon.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Node.h"

namespace App {

LocaleFontAssets* LocaleFontAssets::singleton = nullptr;

namespace {
struct Subscribers {
    // Ids start at 1, so 0 can stand for "not subscribed", as LocaleFont uses it.
    int nextId = 1;
    std::vector<std::pair<int, LocaleFontAssets::RefreshAction>> actions;
};
Subscribers& subscribers() {
    // A function-local static is built on first use, so subscribing does not depend on the
    // initialization order of source files.
    static Subscribers s;
    return s;
}

[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    LocaleFontAssets::singleton = nullptr;
    // nextId keeps counting across a reset, so an id from before it cannot match a newer
    // subscription.
    subscribers().actions.clear();
});

const LocaleFontAssets& Defaults() {
    static const LocaleFontAssets defaults;
    return defaults;
}

const std::map<std::string, Platform::Typeface> kTypefaces{
    {"Latin", Platform::Typeface::Latin},
    {"Thai", Platform::Typeface::Thai},
    {"Japanese", Platform::Typeface::Japanese},
    {"Korean", Platform::Typeface::Korean},
    {"SimplifiedChinese", Platform::Typeface::SimplifiedChinese},
    {"TraditionalChinese", Platform::Typeface::TraditionalChinese},
};
} // namespace

Platform::Typeface LocaleFontAssets::FontOf(ELanguage language) const {
    switch (language) {
    case ELanguage::Ko:
        return m_Ko;
    case ELanguage::Ja:
        return m_Ja;
    case ELanguage::Zh_Simp:
        return m_Zh_Simp;
    case ELanguage::Zh_Trad:
        return m_Zh_Trad;
    case ELanguage::Es:
        return m_Es;
    case ELanguage::Th:
        return m_Th;
    // These languages share the m_En face. Having no default label lets the compiler warn when a
    // new language is not handled.
    case ELanguage::En:
    case ELanguage::De:
    case ELanguage::Fr:
    case ELanguage::Id:
    case ELanguage::None:
        break;
    }
    return m_En;
}

Platform::Typeface LocaleFontAssets::currentFont() {
    if (!singleton) {
        std::vector<LocaleFontAssets*> found;
        if (auto* root = Platform::Engine::Root()) root->GetComponentsInChildren(found, true);
        // With several in the scene the first one found wins; if none is found, the search runs
        // again on the next call.
        if (!found.empty()) singleton = found.front();
    }
    return (singleton ? *singleton : Defaults()).FontOf(AppCommon::Language());
}

int LocaleFontAssets::SubscribeRefresh(RefreshAction action) {
    auto& s = subscribers();
    s.actions.emplace_back(s.nextId, std::move(action));
    return s.nextId++;
}

void LocaleFontAssets::UnsubscribeRefresh(int id) {
    // An unknown id, or 0, matches no entry and changes nothing.
    std::erase_if(subscribers().actions, [id](const auto& entry) { return entry.first == id; });
}

void LocaleFontAssets::Refresh() {
    Platform::Typeface font = currentFont();
    // The shared face is set before the subscribers run, so any label they touch that follows the
    // language already has the new one.
    Platform::Text::SetLocaleTypeface(font);
    // A copy: a subscriber may unsubscribe while it runs.
    auto actions = subscribers().actions;
    for (auto& [id, action] : actions)
        action(font);
}

void LocaleFontAssets::OnDestroy() {
    // Only the remembered object clears the pointer; destroying another instance leaves it alone.
    if (singleton == this) singleton = nullptr;
}

void LocaleFontAssets::Reflect() {
    Platform::ClassBuilder<LocaleFontAssets>("LocaleFontAssets", "App.LocaleFontAssets")
        .Base<Platform::Behaviour>()
        .Enum("m_En", &LocaleFontAssets::m_En, kTypefaces)
        .Enum("m_Ko", &LocaleFontAssets::m_Ko, kTypefaces)
        .Enum("m_Ja", &LocaleFontAssets::m_Ja, kTypefaces)
        .Enum("m_Zh_Simp", &LocaleFontAssets::m_Zh_Simp, kTypefaces)
        .Enum("m_Zh_Trad", &LocaleFontAssets::m_Zh_Trad, kTypefaces)
        .Enum("m_Es", &LocaleFontAssets::m_Es, kTypefaces)
        .Enum("m_Th", &LocaleFontAssets::m_Th, kTypefaces);
}

} // namespace App
