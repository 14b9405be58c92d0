#include "platform/Ads.h"

#include "platform/core/AdNetwork.h"
#include "platform/core/EngineCore.h"

namespace Platform {

namespace Core {
namespace {
// Per engine: a network's adverts live in that engine's scene.
struct NetworkSlot {
    std::unique_ptr<AdNetwork> network;
};

std::unique_ptr<AdNetwork>* Slot() {
    auto* engine = EngineCore::Get();
    return engine ? &engine->Module<NetworkSlot>().network : nullptr;
}
} // namespace

void AdNetwork::Install(std::unique_ptr<AdNetwork> network) {
    if (auto* slot = Slot()) *slot = std::move(network);
}

AdNetwork* AdNetwork::Current() {
    auto* slot = Slot();
    return slot ? slot->get() : nullptr;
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

void Ads::SetCaptions(const AdCaptions& captions) {
    if (auto* network = Core::AdNetwork::Current()) network->SetCaptions(captions);
}

} // namespace Platform
