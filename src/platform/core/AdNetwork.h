#pragma once
// The ads network behind Platform::Ads, supplied by the frontend (on the desktop, the
// simulator). Without one, no advert ever loads.

#include <memory>
#include <string>

#include "platform/Ads.h"

namespace Platform::Core {

class AdNetwork {
public:
    virtual ~AdNetwork() = default;
    virtual void InitializeMediation() = 0;
    virtual std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                                     AdPosition position) = 0;
    virtual std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
    virtual RewardBasedVideoAd* RewardBasedVideo() = 0;

    // The network of the running engine; installing replaces (and destroys) the earlier one.
    static void Install(std::unique_ptr<AdNetwork> network);
    static AdNetwork* Current();
};

} // namespace Platform::Core
