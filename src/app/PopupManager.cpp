#include "app/PopupManager.h"

#include <algorithm>

#include "app/SoundManager.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/ScriptCommands.h"

namespace MetaGame {

PopupManager* PopupManager::singleton = nullptr;

namespace {
// Static data outlives an engine reset, so the pointer is cleared there.
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { PopupManager::singleton = nullptr; });
} // namespace

namespace {
// Every popup scene darkens the screen behind its panel with a full-screen child of this name.
constexpr std::string_view kDimName = "Dim";

// Drops every underscore: a child named Popup_Alert is registered as PopupAlert, the form
// RegistryName yields.
std::string WithoutUnderscores(std::string name) {
    std::erase(name, '_');
    return name;
}
} // namespace

void PopupManager::Awake() {
    singleton = this;
    // A list that already has entries is kept, so a repeated Awake does not enter each child
    // twice.
    if (m_PopupList.empty()) FillRegistry();
}

void PopupManager::OnDestroy() {
    // Another manager may have taken the pointer since; it is then left alone.
    if (singleton == this) singleton = nullptr;
}

void PopupManager::FillRegistry() {
    for (const auto& child : node()->children()) {
        auto* popup = child->GetComponent<Popup>();
        if (!popup) {
            Platform::Log::Warning("[PopupManager] " + child->name() + " holds no popup");
            continue;
        }
        if (!popup->m_Animator) popup->m_Animator = child->GetComponent<Platform::Animator>();
        // Both lists grow together, after the skip above, so that one index serves both.
        m_PopupList.push_back(popup);
        m_PopupNameList.push_back(WithoutUnderscores(child->name()));
    }
}

// Turns MetaGame.PopupAlert into PopupAlert. An unregistered class falls back on type_info's name,
// whose spelling the C++ standard leaves open, so it need not match any child.
std::string PopupManager::RegistryName(const std::type_info& type) {
    const Platform::ClassInfo* info = Platform::ClassRegistry::Of(type);
    std::string name = info ? info->qualified : type.name();
    constexpr std::string_view prefix = "MetaGame.";
    if (auto at = name.find(prefix); at != std::string::npos) name.erase(at, prefix.size());
    return name;
}

// Gives -1 for an unknown name; of two equal names the first child wins.
int PopupManager::IndexOf(std::string_view name) const {
    auto it = std::find(m_PopupNameList.begin(), m_PopupNameList.end(), name);
    return it == m_PopupNameList.end() ? -1 : int(it - m_PopupNameList.begin());
}

Popup* PopupManager::GetPopup(std::string_view name) {
    if (!singleton) return nullptr;
    int index = singleton->IndexOf(name);
    return index < 0 ? nullptr : singleton->m_PopupList[size_t(index)];
}

Popup* PopupManager::ShowPopup(const std::string& name) {
    App::SoundManager::PlayFX(App::SoundManager::SFX_popup_open, 0);
    Popup* popup = GetPopup(name);
    if (!popup) {
        Platform::Log::Error(name);
        return nullptr;
    }
    Platform::Node* node = popup->node();
    node->SetActive(true);
    node->SetAsLastSibling();
    auto& stack = singleton->_popupStack;
    if (stack.empty() || stack.back() != name) stack.push_back(name);
    if (Platform::Animator* animator = popup->m_Animator) {
        animator->StopPlayback();
        animator->Rebind();
        animator->Play("PopupShow");
    }
    // Re-opened during its hide animation: it must stay on screen.
    popup->CancelHideSelf();
    singleton->RefreshDims();
    return popup;
}

void PopupManager::HidePopup() {
    App::SoundManager::PlayFX(App::SoundManager::SFX_popup_close, 0);
    if (!singleton || singleton->_popupStack.empty()) return;
    std::string name = std::move(singleton->_popupStack.back());
    singleton->_popupStack.pop_back();
    singleton->RefreshDims();
    Popup* popup = GetPopup(name);
    if (!popup) return;
    // An entry whose popup was already hidden (A, B, A closed in turn) has nothing to animate.
    if (!popup->m_Animator || !popup->node()->activeInHierarchy()) {
        popup->HideSelf();
        return;
    }
    popup->m_Animator->Play("PopupHide");
    // Hidden when the clip ends, so that an invisible popup never swallows taps; a closed
    // popup never stays on screen longer than 0.3 s, whatever the clip.
    constexpr float kLongestHide = 0.3f;
    popup->HideSelfAfter(std::min(popup->m_Animator->StateLength("PopupHide"), kLongestHide));
}

// One dim at a time: the topmost dialog's covers the screen and every dialog below it, so the
// screen is as dark under three stacked dialogs as under one, and the dialogs below read as
// background. With none open, a dialog still fading out keeps its own dim while it fades.
void PopupManager::RefreshDims() {
    const Popup* top = GetCurrentPopup();
    for (Popup* popup : m_PopupList) {
        if (!popup) continue;
        Platform::Node* dim = popup->node()->Find(kDimName);
        auto* image = dim ? dim->GetComponent<Platform::Image>() : nullptr;
        if (image) image->SetEnabled(top ? popup == top : popup->node()->activeSelf());
    }
}

Popup* PopupManager::GetCurrentPopup() {
    if (!singleton || singleton->_popupStack.empty()) return nullptr;
    return GetPopup(singleton->_popupStack.back());
}

int PopupManager::GetPopupCount() {
    return singleton ? int(singleton->_popupStack.size()) : 0;
}

std::vector<std::string> PopupManager::PopupStack() {
    return singleton ? singleton->_popupStack : std::vector<std::string>{};
}

void PopupManager::Reflect() {
    Platform::ClassBuilder<PopupManager>("PopupManager", "MetaGame.PopupManager")
        .Base<Platform::Behaviour>();
    Platform::Inspector::RegisterStatic(
        "PopupManager._popupStack", [] { return Platform::Json(PopupStack()); },
        "MetaGame.PopupManager._popupStack");
    Platform::Inspector::RegisterStatic(
        "PopupManager.GetPopupCount", [] { return Platform::Json(GetPopupCount()); },
        "MetaGame.PopupManager.GetPopupCount");
    Platform::ScriptCommands::AddPrint("popups", {"print popups"}, [](const auto&) {
        return Platform::Json{{"popups", PopupStack()}};
    });
}

} // namespace MetaGame
