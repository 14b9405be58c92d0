#include "app/AppCommon.h"

#include "app/AdManager.h"
#include "app/AdUnits.h"
#include "app/PopupConfirm.h"
#include "app/PopupManager.h"
#include "app/TextCase.h"
#include "data/Locale.h"
#include "data/Systems.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Application.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace App {

AppCommon* AppCommon::instance = nullptr;
float AppCommon::_prvAdsTime = 0;
float AppCommon::_pauseTime = 0;

namespace {
[[maybe_unused]] const bool kResetRegistered =
    Platform::Engine::RegisterReset([] { AppCommon::instance = nullptr; });
} // namespace

namespace {
constexpr const char* kLanguageKey = "AppCommon.Language";
constexpr int kLanguageCount = 11; // None and the ten interface languages
// The development phone that the ads network serves test adverts to.
constexpr const char* kAdTestDevice = "5C1A9E7B3D2F4A6B8C0D1E2F3A4B5C6D";
constexpr float kInterstitialWait = 10;    // seconds an interstitial may take to load
constexpr float kRewardVideoWait = 20;     // seconds a rewarded video may take to load
constexpr float kPauseAdInterval = 30;     // seconds after an interstitial with no pause advert
constexpr float kFocusSettleTime = 5;      // focus changes right after loading are ignored
constexpr float kBackgroundThreshold = 10; // seconds away that count as a pause

void SetLabel(Platform::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}
} // namespace

AppCommon::ELanguage AppCommon::Language() {
    return Statics::Locale::CurrentLanguage();
}

void AppCommon::SetLanguage(ELanguage language) {
    Statics::Locale::SetCurrentLanguage(language);
    Platform::PlayerPrefs::SetInt(kLanguageKey, int(language));
    Platform::PlayerPrefs::Save(); // writes only when the value changed
}

void AppCommon::SetLanguage() {
    int stored = Platform::PlayerPrefs::GetInt(kLanguageKey, 0);
    // A damaged preference file must not pick a column that does not exist.
    if (stored < 0 || stored >= kLanguageCount) stored = 0;
    SetLanguage(ELanguage(stored));
    if (Language() != ELanguage::None) return;
    auto locale = Platform::Device::SystemLocale();
    SetLanguage(LanguageOf(locale.language, locale.region));
}

AppCommon::ELanguage AppCommon::LanguageOf(const std::string& language, const std::string& region) {
    if (language == "zh") {
        bool traditional = region == "TW" || region == "HK" || region == "MO" || region == "Hant";
        return traditional ? ELanguage::Zh_Trad : ELanguage::Zh_Simp;
    }
    if (language == "fr") return ELanguage::Fr;
    if (language == "de") return ELanguage::De;
    if (language == "id" || language == "in") return ELanguage::Id;
    if (language == "ja") return ELanguage::Ja;
    if (language == "ko") return ELanguage::Ko;
    if (language == "es") return ELanguage::Es;
    if (language == "th") return ELanguage::Th;
    return ELanguage::En;
}

void AppCommon::InitSystem() {
    Platform::Application::SetTargetFrameRate(60);
    SetLanguage();
}

void AppCommon::OnDestroy() {
    if (instance == this) instance = nullptr;
}

std::string AppCommon::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

std::string AppCommon::DEVICE_UID() {
    std::string id = Platform::Device::UniqueIdentifier();
    std::erase(id, '-');
    return id;
}

int AppCommon::GetPopupCount() {
    return MetaGame::PopupManager::GetPopupCount();
}

void AppCommon::CloseCurrentPopup() {
    if (auto* popup = MetaGame::PopupManager::GetCurrentPopup()) popup->OnClose();
}

void AppCommon::Update() {
    if (!Platform::Input::GetKeyDown(Platform::Key::Back)) return;
    if (IsSupportLoadingQuit()) CloseLoading();
    if (GetPopupCount() > 0) {
        CloseCurrentPopup();
        return;
    }
    if (IsIngamePlaying()) {
        ShowIngamePause();
        return;
    }
    ShowQuitPopup();
}

void AppCommon::ShowQuitPopup() {
    // Whatever the player set is on disk before they can leave through the dialog.
    Platform::PlayerPrefs::Save();
    auto* popup = MetaGame::PopupManager::ShowPopup<MetaGame::PopupConfirm>();
    if (!popup) return;
    using KestrelUtil::ExtensionMethod;
    SetLabel(popup->m_Title, TextCase::ToUpper(ExtensionMethod::Locale("MAIN_TITLE")));
    SetLabel(popup->m_Contents, ExtensionMethod::Locale("QUIT_CONTENTS"));
    SetLabel(popup->m_Label_BtnRight, ExtensionMethod::Locale("QUIT_QUIT"));
    SetLabel(popup->m_Label_BtnLeft, ExtensionMethod::Locale("QUIT_CANCEL"));
    popup->event_left = [popup] { popup->OnClose(); };
    popup->event_right = [this] { DelayCall([] { Platform::Application::Quit(); }, 0.5f); };
}

void AppCommon::OnApplicationFocus(bool hasFocus) {
    float now = Platform::Time::realtimeSinceStartup();
    if (Platform::Time::timeSinceLevelLoad() < kFocusSettleTime) return;
    if (!hasFocus) {
        _pauseTime = now;
        return;
    }
    if (now - _pauseTime <= kBackgroundThreshold) return;
    if (skipPauseAd) {
        Platform::Log::Info("_______skipPauseAd___________");
        return;
    }
    ShowAd_OnPauseScreen();
}

// ---- Adverts ----

void AppCommon::InitAdManager() {
    using Statics::SystemsID;
    AdManager::Init(kAdTestDevice, Platform::AdGender::Unknown,
                    Platform::DateTime::FromCivil(1985, 1, 1), "game", "", "", "", "", "",
                    Statics::Systems::Get(SystemsID::APP_LOVIN_SDK_KEY));
    AdManager::RequestInterstitial(Statics::Systems::Get(SystemsID::AD_ID_STAGE_CLEAR_AOS));
}

void AppCommon::ShowAdBanner() {
    AdManager::RequestBanner(AdUnits::Get(AdUnits::Use::Banner, BuildSetting::EMarket::Korea),
                             Platform::AdPosition::Bottom);
}

void AppCommon::HideAdBanner() {
    AdManager::CloseBanner();
}

void AppCommon::ShowAd_OnGameClear() {
    ShowInterstitial(AdUnits::Get(AdUnits::Use::StageClear, BuildSetting::EMarket::Korea));
}

void AppCommon::RequestRewardAd() {
    AdManager::RequestRewardBasedVideo(
        AdUnits::Get(AdUnits::Use::Reward, BuildSetting::EMarket::Korea));
}

void AppCommon::ShowInterstitial(const std::string& adsId) {
    if (adsId.empty()) return;
    StopRoutine(_interstitialRoutine);
    _interstitialRoutine = StartRoutine(Co_ShowInterstitial(adsId));
}

Platform::Routine AppCommon::Co_ShowInterstitial(std::string adsId) {
    skipPauseAd = true;
    float timer = kInterstitialWait;
    while (true) {
        if (AdManager::IsLoadedInterstitial(adsId)) {
            AdManager::ShowInterstitial(adsId, [this] {
                skipPauseAd = false;
                SetAdsTimeForPause();
            });
            co_return;
        }
        timer -= Platform::Time::deltaTime();
        if (timer < 0) {
            HideLoading();
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void AppCommon::ShowRewardBasedVideo(CALLBACK_BOOLEAN callback) {
    if (!AdManager::IsLoadedRewardBasedVideo()) RequestRewardAd();
    // The earlier attempt's callback is dropped with it: only the last button pressed answers.
    StopRoutine(_rewardVideoRoutine);
    _rewardVideoRoutine = StartRoutine(Co_ShowRewardBasedVideo(std::move(callback)));
}

Platform::Routine AppCommon::Co_ShowRewardBasedVideo(CALLBACK_BOOLEAN callback) {
    ShowLoading();
    float timer = kRewardVideoWait;
    while (true) {
        if (AdManager::IsLoadedRewardBasedVideo()) {
            HideLoading();
            co_await Platform::NextFrame{};
            AdManager::ShowRewardBasedVideo(std::move(callback));
            co_return;
        }
        timer -= Platform::Time::deltaTime();
        if (timer < 0) {
            HideLoading();
            AdManager::CancelRewardBasedVideo();
            if (callback) callback(false);
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void AppCommon::SetAdsTimeForPause() {
    _prvAdsTime = Platform::Time::realtimeSinceStartup();
}

void AppCommon::ShowAd_OnPauseScreen() {
    if (Platform::Time::realtimeSinceStartup() - _prvAdsTime < kPauseAdInterval) return;
    Platform::Log::Info("[[__ShowAd_OnPauseScreen__]]");
}

void AppCommon::Reflect() {
    Platform::ClassBuilder<AppCommon>("AppCommon", "App.AppCommon").Base<Platform::Behaviour>();
    Platform::Inspector::RegisterStatic(
        "AppCommon.Language", [] { return Platform::Json(int(Language())); },
        "App.AppCommon.Language");
}

} // namespace App
