#pragma once
// The mobile ads network as game code sees it: banner views, one interstitial object per advert
// unit and the network's single rewarded-video object. A network may raise its events on its own
// threads, so a receiver hands them to the main thread before it touches game state.

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "platform/DateTime.h"

namespace Platform {

enum class AdPosition { Top, Bottom };
enum class AdGender { Unknown, Male, Female };

// What every load sends along with the advert unit.
struct AdRequest {
    std::string testDevice;
    std::string keyword;
    AdGender gender = AdGender::Unknown;
    DateTime birthday;
    bool childDirected = false;
    std::map<std::string, std::string> extras;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

// A strip at the top or bottom of the screen, above the game.
class BannerView {
public:
    virtual ~BannerView() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual void Hide() = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdClosed; // the player came back from the advert's page
};

// A full-screen advert of one unit; loaded again after each showing.
class InterstitialAd {
public:
    virtual ~InterstitialAd() = default;
    virtual void LoadAd(const AdRequest& request) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;
    // Takes down the advert on screen, if any, without raising OnAdClosed.
    virtual void Destroy() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdClosed;
};

// The network's one rewarded-video object: one unit loads at a time, one video shows at a time.
class RewardBasedVideoAd {
public:
    virtual ~RewardBasedVideoAd() = default;
    virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
    virtual bool IsLoaded() const = 0;
    virtual void Show() = 0;

    std::function<void()> OnAdLoaded;
    std::function<void()> OnAdFailedToLoad;
    std::function<void()> OnAdOpening;
    std::function<void(const AdReward&)> OnAdRewarded;
    std::function<void()> OnAdClosed;
};

class Ads {
public:
    // Starts the mediation adapter of the network; the network reads its own key.
    static void InitializeMediation();
    // A view of a unit at a position, not yet loaded. Without an ads network, null.
    static std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                                    AdPosition position);
    static std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId);
    // The shared rewarded-video object; it lives as long as the engine. Without an ads network,
    // null.
    static RewardBasedVideoAd* RewardBasedVideo();
};

} // namespace Platform
