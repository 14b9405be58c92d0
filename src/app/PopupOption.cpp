/*
 * Fills the settings dialog and carries out its buttons. Refresh, run whenever the dialog is
 * enabled, sets the localized labels and shows the on or the off node for music and for effects
 * according to the saved mute switches. From then on those nodes hold the visible state: a press
 * flips them, passes the result to SoundManager, and Recolor derives the label colors from them.
 * Changes to the nodes must therefore come before Recolor.
 */
#include "app/PopupOption.h"

#include "app/AppCommon.h"
#include "app/GamesService.h"
#include "app/PopupLanguage.h"
#include "app/PopupManager.h"
#include "app/SoundManager.h"
#include "app/TextCase.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace MetaGame {

namespace {
using KestrelUtil::ExtensionMethod;

void SetShown(Platform::Node* node, bool shown) {
    if (node) node->SetActive(shown);
}
// A missing node reads as hidden, so callers need no null check of their own.
bool Shown(const Platform::Node* node) {
    return node && node->activeSelf();
}
} // namespace

void PopupOption::Refresh() {
    SetLabel(m_Title, App::TextCase::ToUpper(ExtensionMethod::Locale("OPTION_TITLE")));
    SetLabel(m_Rate, ExtensionMethod::Locale("OPTION_RATE"));
    SetLabel(m_Contact, ExtensionMethod::Locale("OPTION_CONTACT"));
    SetLabel(m_Sound, ExtensionMethod::Locale("OPTION_SFX"));
    SetLabel(m_Music, ExtensionMethod::Locale("OPTION_BGM"));
    RefreshLogin();
    // Starts from the saved switches rather than the nodes, so a change made elsewhere is picked
    // up when the dialog opens.
    bool bgmMuted = App::SoundManager::IsMuteBGM();
    SetShown(m_Bgm_Off, bgmMuted);
    SetShown(m_Bgm_On, !bgmMuted);
    bool sfxMuted = App::SoundManager::IsMuteSFX();
    SetShown(m_Sfx_Off, sfxMuted);
    SetShown(m_Sfx_On, !sfxMuted);
    // Reads the nodes set just above; run earlier, it would color the labels by the previous
    // state.
    Recolor();
    // Without a known language there is no name to look up, and the label keeps its text.
    auto language = App::AppCommon::Language();
    if (language != App::ELanguage::None)
        SetLabel(m_Language, ExtensionMethod::Locale(PopupLanguage::NameKey(language)));
}

void PopupOption::RefreshLogin() {
    SetLabel(m_Login, ExtensionMethod::Locale(
                          App::GamesService::IsAuthenticated() ? "OPTION_LOGOUT" : "OPTION_LOGIN"));
}

void PopupOption::Recolor() {
    if (m_Music) m_Music->color = Shown(m_Bgm_On) ? m_EnableColor : m_DisableColor;
    if (m_Sound) m_Sound->color = Shown(m_Sfx_On) ? m_EnableColor : m_DisableColor;
}

// With the on node showing, on becomes false: the off node replaces it, SetIsMuteBGM(true) saves
// the switch and disables the music source, and the label takes m_DisableColor.
void PopupOption::OnBGM() {
    App::SoundManager::PlayFX_BTN();
    bool on = !Shown(m_Bgm_On);
    SetShown(m_Bgm_On, on);
    SetShown(m_Bgm_Off, !on);
    App::SoundManager::SetIsMuteBGM(!on);
    Recolor();
}

// Turning effects back on makes no click, because PlayFX still finds its source disabled at that
// moment.
void PopupOption::OnSFX() {
    // The click plays before the switch: turning effects off still clicks.
    App::SoundManager::PlayFX_BTN();
    bool on = !Shown(m_Sfx_On);
    SetShown(m_Sfx_On, on);
    SetShown(m_Sfx_Off, !on);
    App::SoundManager::SetIsMuteSFX(!on);
    Recolor();
}

// The language dialog goes on top of the popup stack; this one stays open beneath it.
void PopupOption::OnLanguage() {
    App::SoundManager::PlayFX_BTN();
    PopupManager::ShowPopup<PopupLanguage>();
}

void PopupOption::OnContact() {
    App::SoundManager::PlayFX_BTN();
    App::AppCommon::SendEmail();
}

void PopupOption::OnRate() {
    App::SoundManager::PlayFX_BTN();
    Platform::Device::OpenURL(App::AppCommon::REVIEW_URL());
}

void PopupOption::OnLogin() {
    App::SoundManager::PlayFX_BTN();
    if (!App::GamesService::IsAuthenticated()) App::GamesService::SignIn();
    RefreshLogin();
}

void PopupOption::Reflect() {
    Platform::ClassBuilder<PopupOption>("PopupOption", "MetaGame.PopupOption")
        .Base<Popup>()
        .Field("m_Sfx_On", &PopupOption::m_Sfx_On)
        .Field("m_Sfx_Off", &PopupOption::m_Sfx_Off)
        .Field("m_Bgm_On", &PopupOption::m_Bgm_On)
        .Field("m_Bgm_Off", &PopupOption::m_Bgm_Off)
        .Field("m_Music", &PopupOption::m_Music)
        .Field("m_Sound", &PopupOption::m_Sound)
        .Field("m_Language", &PopupOption::m_Language)
        .Field("m_Rate", &PopupOption::m_Rate)
        .Field("m_Contact", &PopupOption::m_Contact)
        .Field("m_Login", &PopupOption::m_Login)
        .Property("m_EnableColor", &PopupOption::m_EnableColor)
        .Property("m_DisableColor", &PopupOption::m_DisableColor)
        .Handler("OnBGM", &PopupOption::OnBGM)
        .Handler("OnSFX", &PopupOption::OnSFX)
        .Handler("OnLanguage", &PopupOption::OnLanguage)
        .Handler("OnContact", &PopupOption::OnContact)
        .Handler("OnRate", &PopupOption::OnRate)
        .Handler("OnLogin", &PopupOption::OnLogin);
}

} // namespace MetaGame
