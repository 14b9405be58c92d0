/*
 * Keeps the state of three advert kinds on one manager component and turns the ads network's
 * events into main-thread changes of that state. The static calls work on the singleton and do
 * little or nothing before Init has made it. For each kind, adUnitIdSet holds the active unit, and
 * a non-empty entry blocks a further banner or video request or a further interstitial showing.
 * Closing a banner or interstitial frees its entry and loads the same unit again, while a rewarded
 * video runs through a routine that waits for its outcome and answers one callback.
 */
#include "app/AdManager.h"

#include "app/AppCommon.h"
#include "app/SoundManager.h"
#include "kestrel/EnumNames.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Node.h"
#include "platform/Routine.h"

namespace App {

AdManager* AdManager::singleton = nullptr;
bool AdManager::_isLoadedRewardBasedVideo = false;

namespace {
const char* StatusName(AdManager::RewardStatus status) {
    switch (status) {
    case AdManager::RewardStatus::Rewarded:
        return "Rewarded";
    case AdManager::RewardStatus::Closed:
        return "Closed";
    default:
        return "None";
    }
}
} // namespace

// A later call keeps the existing manager and only replaces the request values. If the engine has
// no root yet, nothing is created and the other calls go on finding no singleton.
void AdManager::Init(const std::string& testDevice, Platform::AdGender gender,
                     Platform::DateTime birthday, const std::string& keyword,
                     const std::string& /*id1*/, const std::string& /*id2*/,
                     const std::string& /*id3*/, const std::string& /*id4*/,
                     const std::string& /*id5*/, const std::string& mediationKey) {
    if (!singleton) {
        Platform::Node* root = Platform::Engine::Root();
        if (!root) return;
        singleton = root->CreateChild("AdManager")->AddComponent<AdManager>();
        _isLoadedRewardBasedVideo = false;
    }
    singleton->_testDevice = testDevice;
    singleton->_gender = gender;
    singleton->_birthday = birthday;
    singleton->_keyword = keyword;
    if (!mediationKey.empty()) Platform::Ads::InitializeMediation();
}

void AdManager::OnDestroy() {
    // A manager that is not the current one must not clear the state of the one that is.
    if (singleton != this) return;
    singleton = nullptr;
    _isLoadedRewardBasedVideo = false;
    // The shared video object outlives the manager; its handlers must not reach this one.
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdLoaded = nullptr;
        rewardBasedVideo->OnAdFailedToLoad = nullptr;
        rewardBasedVideo->OnAdRewarded = nullptr;
        rewardBasedVideo->OnAdClosed = nullptr;
    }
}

Platform::AdRequest AdManager::CreateAdRequest() const {
    Platform::AdRequest request;
    request.testDevice = _testDevice;
    request.keyword = _keyword;
    request.gender = _gender;
    request.birthday = _birthday;
    request.childDirected = false;
    request.extras = {{"color_bg", "9B30FF"}, {"npa", "1"}};
    return request;
}

// The singleton is looked up when the handler runs, not when it is posted, so an event that
// arrives before the manager is destroyed is dropped instead of reaching a dead object.
void AdManager::OnMainThread(std::function<void(AdManager&)> handler) {
    Platform::MainThread::Post([handler = std::move(handler)] {
        if (singleton) handler(*singleton);
    });
}

std::string AdManager::AdUnitId(ViewType type) {
    return singleton ? singleton->adUnitIdSet[type] : std::string();
}

// ---- Banner ----

void AdManager::RequestBanner(const std::string& adUnitId, Platform::AdPosition position) {
    // A unit already active makes this a no-op. CloseBanner has to empty the entry before another
    // banner can be requested.
    if (!singleton || !singleton->adUnitIdSet[ViewType::BannerView].empty()) return;
    singleton->adUnitIdSet[ViewType::BannerView] = adUnitId;
    singleton->bannerView = Platform::Ads::CreateBanner(adUnitId, position);
    if (!singleton->bannerView) return;
    singleton->bannerView->OnAdClosed = [] {
        OnMainThread([](AdManager& m) { m.HandleBannerClosed(); });
    };
    singleton->bannerView->LoadAd(singleton->CreateAdRequest());
}

void AdManager::HandleBannerClosed() {
    // Copied first, because CloseBanner clears the entry and RequestBanner refuses to work until
    // it is clear. The new banner is placed at the bottom, whatever position the closed one had.
    std::string unit = adUnitIdSet[ViewType::BannerView];
    CloseBanner();
    RequestBanner(unit, Platform::AdPosition::Bottom);
}

void AdManager::CloseBanner() {
    if (!singleton) return;
    if (auto& view = singleton->bannerView) {
        view->Hide();
        view.reset();
    }
    singleton->adUnitIdSet[ViewType::BannerView].clear();
}

// ---- Interstitial ----

void AdManager::RequestInterstitial(const std::string& adUnitId) {
    if (adUnitId.empty() || !singleton) return;
    // Indexing inserts an empty pointer for a new unit. When creation fails the entry is erased
    // again, because IsLoadedInterstitial dereferences whatever it finds in the map.
    auto& ad = singleton->interstitialSet[adUnitId];
    if (!ad) {
        ad = Platform::Ads::CreateInterstitial(adUnitId);
        if (!ad) {
            singleton->interstitialSet.erase(adUnitId);
            return;
        }
        ad->OnAdClosed = [] { OnMainThread([](AdManager& m) { m.HandleInterstitialClosed(); }); };
    }
    ad->LoadAd(singleton->CreateAdRequest());
}

bool AdManager::IsLoadedInterstitial(const std::string& adsId) {
    if (!singleton) return false;
    auto it = singleton->interstitialSet.find(adsId);
    return it != singleton->interstitialSet.end() && it->second->IsLoaded();
}

// Returns without calling or keeping the callback when another interstitial is active or this one
// is not loaded, so callers check IsLoadedInterstitial first.
void AdManager::ShowInterstitial(const std::string& adUnitId, CALLBACK_VOID callback) {
    if (!singleton || !singleton->adUnitIdSet[ViewType::InterstitialAd].empty()) return;
    if (!IsLoadedInterstitial(adUnitId)) return;
    singleton->adUnitIdSet[ViewType::InterstitialAd] = adUnitId;
    singleton->interstitialSet[adUnitId]->Show();
    // Storing the action after Show is early enough: the close event is posted to the main thread
    // and cannot be handled before this method returns.
    if (callback) singleton->adUnitIdCallbackSet[adUnitId] = std::move(callback);
}

void AdManager::HandleInterstitialClosed() {
    // The unit is remembered across CloseInterstitial, which clears it, so that the next advert of
    // the same unit is loaded as soon as this one is gone.
    std::string unit = adUnitIdSet[ViewType::InterstitialAd];
    CloseInterstitial();
    RequestInterstitial(unit);
}

void AdManager::CloseInterstitial() {
    if (!singleton) return;
    std::string unit = singleton->adUnitIdSet[ViewType::InterstitialAd];
    auto it = singleton->interstitialSet.find(unit);
    // With no interstitial active the unit is empty, and RequestInterstitial never stores an empty
    // key, so the search ends here.
    if (it == singleton->interstitialSet.end()) return;
    it->second->Destroy();
    // Cleared before the close action runs, so that the action may show the next advert.
    singleton->adUnitIdSet[ViewType::InterstitialAd].clear();
    auto action = singleton->adUnitIdCallbackSet.find(unit);
    if (action != singleton->adUnitIdCallbackSet.end() && action->second) {
        // Each stored action belongs to one showing.
        CALLBACK_VOID run = std::move(action->second);
        // Moved out and erased before it runs: the action may show the same unit again and store a
        // new action under this key.
        singleton->adUnitIdCallbackSet.erase(action);
        run();
    }
}

// ---- Rewarded video ----

void AdManager::AttachRewardHandlers() {
    // Rewarded overwrites any status, while Closed is set only over None. Events in the order
    // closed, rewarded therefore end as Rewarded, and so do rewarded, closed. A failed load counts
    // as Closed, which ends a running wait.
    rewardBasedVideo->OnAdRewarded = [](const Platform::AdReward&) {
        OnMainThread([](AdManager& m) { m._rewardStatus = RewardStatus::Rewarded; });
    };
    rewardBasedVideo->OnAdClosed = [] {
        OnMainThread([](AdManager& m) {
            if (m._rewardStatus == RewardStatus::None) m._rewardStatus = RewardStatus::Closed;
        });
    };
    rewardBasedVideo->OnAdFailedToLoad = [] {
        OnMainThread([](AdManager& m) {
            if (m._rewardStatus == RewardStatus::None) m._rewardStatus = RewardStatus::Closed;
        });
    };
    rewardBasedVideo->OnAdLoaded = [] {
        OnMainThread([](AdManager&) { _isLoadedRewardBasedVideo = true; });
    };
}

void AdManager::RequestRewardBasedVideo(const std::string& adUnitId) {
    if (!Platform::Device::IsNetworkReachable()) {
        _isLoadedRewardBasedVideo = false;
        return;
    }
    // A non-empty entry means a video is pending, ready or showing. It is freed by
    // CancelRewardBasedVideo or at the end of Co_RewardWait, not by a failed load.
    if (!singleton || !singleton->adUnitIdSet[ViewType::RewardBasedVideoAd].empty()) return;
    if (!singleton->rewardBasedVideo) {
        singleton->rewardBasedVideo = Platform::Ads::RewardBasedVideo();
        if (!singleton->rewardBasedVideo) return;
        singleton->AttachRewardHandlers();
    }
    _isLoadedRewardBasedVideo = false;
    singleton->adUnitIdSet[ViewType::RewardBasedVideoAd] = adUnitId;
    singleton->rewardBasedVideo->LoadAd(singleton->CreateAdRequest(), adUnitId);
}

void AdManager::CancelRewardBasedVideo() {
    _isLoadedRewardBasedVideo = false;
    if (singleton) singleton->adUnitIdSet[ViewType::RewardBasedVideoAd].clear();
}

bool AdManager::IsLoadedRewardBasedVideo() {
    return _isLoadedRewardBasedVideo;
}

void AdManager::ShowRewardBasedVideo(CALLBACK_BOOLEAN callback) {
    Platform::Log::Info("ShowRewardBasedVideo");
    // Asks the video object itself and not the static flag, which reflects only the load events
    // handled so far.
    bool loaded = singleton && !singleton->_showing && singleton->rewardBasedVideo &&
                  singleton->rewardBasedVideo->IsLoaded();
    if (!loaded) {
        if (callback) callback(false);
        return;
    }
    // Set before the routine starts, so a second press is already refused while the first is being
    // shown.
    singleton->_showing = true;
    singleton->StartRoutine(singleton->Co_RewardWait(std::move(callback)));
}

Platform::Routine AdManager::Co_RewardWait(CALLBACK_BOOLEAN callback) {
    if (AppCommon::instance) AppCommon::instance->HideLoading();
    SoundManager::SetBgmVolume(0);
    // Reset before Show, so an outcome left by an earlier showing or a failed load cannot end the
    // wait at once.
    _rewardStatus = RewardStatus::None;
    rewardBasedVideo->Show();
    co_await Platform::WaitUntil{[this] { return _rewardStatus != RewardStatus::None; }};
    // A reward event that comes just after the close event still counts.
    co_await Platform::WaitSeconds{1};
    Platform::Log::Info(std::string("ShowRewardBasedVideo ") + StatusName(_rewardStatus));
    _isLoadedRewardBasedVideo = false;
    SoundManager::SetBgmVolume(1);
    _showing = false;
    bool rewarded = _rewardStatus == RewardStatus::Rewarded;
    // All state is released before the callback runs, so the callback may request the next video
    // straight away.
    adUnitIdSet[ViewType::RewardBasedVideoAd].clear();
    if (callback) callback(rewarded);
}

void AdManager::Reflect() {
    Platform::ClassBuilder<AdManager>("AdManager", "App.AdManager").Base<Platform::Behaviour>();
    Platform::Inspector::RegisterStatic(
        "AdManager.IsLoadedRewardBasedVideo",
        [] { return Platform::Json(_isLoadedRewardBasedVideo); },
        "App.AdManager.IsLoadedRewardBasedVideo");
}

} // namespace App
