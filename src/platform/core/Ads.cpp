/*
 * Forwards advert calls to the network held in one process-wide slot. With the slot empty,
 * initialising does nothing and the other calls return null, so callers must check the result. The
 * slot is read afresh on each call, so a newly installed network serves the next call.
 */
#include "platform/Ads.h"

#include "platform/core/AdNetwork.h"

namespace Platform {

namespace Core {
namespace {
// A static inside a function is built on first use, so Install works however early it is called.
std::unique_ptr<AdNetwork>& Slot() {
    static std::unique_ptr<AdNetwork> network;
    return network;
}
} // namespace

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
    Slot() = std::move(network);
}

AdNetwork* AdNetwork::Current() {
    return Slot().get();
}
} // namespace Core

void Ads::InitializeMediation() {
    if (auto* network = Core::AdNetwork::Current()) network->InitializeMediation();
}

std::unique_ptr<BannerView> Ads::CreateBanner(const std::string& adUnitId, AdPosition position) {
    auto* network = Core::AdNetwork::Current();
    return network ? network->CreateBanner(adUnitId, position) : nullptr;
}

std::unique_ptr<InterstitialAd> Ads::CreateInterstitial(const std::string& adUnitId) {
    auto* network = Core::AdNetwork::Current();
    return network ? network->CreateInterstitial(adUnitId) : nullptr;
}

RewardBasedVideoAd* Ads::RewardBasedVideo() {
    auto* network = Core::AdNetwork::Current();
    return network ? network->RewardBasedVideo() : nullptr;
}

} // namespace Platform
