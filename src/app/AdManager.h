#pragma once
// Wraps the ads network: one banner, one interstitial per advert unit and the shared rewarded
// video, whose events it turns into flags and callbacks on the main thread.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/Ads.h"
#include "platform/Component.h"
#include "platform/DateTime.h"

namespace App {

class AdManager : public Platform::Behaviour {
public:
    enum class ViewType {
        BannerView = 0,
        InterstitialAd = 1,
        NativeExpressAdView = 2,
        RewardBasedVideoAd = 3
    };
    enum class RewardStatus { None = 0, Rewarded = 1, Closed = 2 };

    using CALLBACK_VOID = std::function<void()>;
    using CALLBACK_BOOLEAN = std::function<void(bool)>;

    static AdManager* singleton; // none until Init

    // Creates the manager on a node "AdManager" under the engine root, once, and keeps the
    // values that every request carries. The five further identifiers are not used; a
    // non-empty mediation key starts the network's mediation adapter.
    static void Init(const std::string& testDevice, Platform::AdGender gender,
                     Platform::DateTime birthday, const std::string& keyword,
                     const std::string& id1, const std::string& id2, const std::string& id3,
                     const std::string& id4, const std::string& id5,
                     const std::string& mediationKey);

    static void RequestBanner(const std::string& adUnitId, Platform::AdPosition position);
    static void CloseBanner();

    static void RequestInterstitial(const std::string& adUnitId);
    static bool IsLoadedInterstitial(const std::string& adsId);
    static void ShowInterstitial(const std::string& adUnitId, CALLBACK_VOID callback);
    static void CloseInterstitial();

    static void RequestRewardBasedVideo(const std::string& adUnitId);
    // Forgets a pending or ready video, so that the next request loads a new one.
    static void CancelRewardBasedVideo();
    // callback(true) only when the reward was earned; callback(false) at once without a video.
    static void ShowRewardBasedVideo(CALLBACK_BOOLEAN callback);

    static bool IsLoadedRewardBasedVideo();

    // The active unit of each kind; empty means none.
    static std::string AdUnitId(ViewType type);
    RewardStatus rewardStatus() const { return _rewardStatus; }

    void OnDestroy() override;
    static void Reflect();

private:
    Platform::AdRequest CreateAdRequest() const;
    void AttachRewardHandlers();
    Platform::Routine Co_RewardWait(CALLBACK_BOOLEAN callback);

    // Network events arrive on any thread and run with the next frame, on the manager that is
    // current then (none after the engine has gone).
    static void OnMainThread(std::function<void(AdManager&)> handler);
    void HandleBannerClosed();
    void HandleInterstitialClosed();

    static bool _isLoadedRewardBasedVideo;

    std::unique_ptr<Platform::BannerView> bannerView;
    Platform::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    std::map<std::string, std::unique_ptr<Platform::InterstitialAd>> interstitialSet;
    std::map<std::string, CALLBACK_VOID> adUnitIdCallbackSet;
    std::map<ViewType, std::string> adUnitIdSet{{ViewType::BannerView, ""},
                                                {ViewType::InterstitialAd, ""},
                                                {ViewType::NativeExpressAdView, ""},
                                                {ViewType::RewardBasedVideoAd, ""}};
    std::string _testDevice;
    Platform::AdGender _gender = Platform::AdGender::Unknown;
    Platform::DateTime _birthday;
    std::string _keyword;
    RewardStatus _rewardStatus = RewardStatus::None;
    // A show whose reward wait runs; a second show while it runs answers false at once, so a
    // video pressed twice never pays twice.
    bool _showing = false;
};

} // namespace App
