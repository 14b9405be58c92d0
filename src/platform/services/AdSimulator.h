#pragma once
// The desktop's ads network: stand-in banners, interstitials and rewarded videos that a player
// can watch and close, drawn in the engine's scene. Fill, load time and failures come from the
// device settings; a scenario script can fix the next outcome (`ads ...`).

#include <memory>
#include <optional>
#include <string>

#include "platform/Ads.h"
#include "platform/core/AdNetwork.h"
#include "platform/core/FrontendSettings.h"

namespace Platform {
class Behaviour;
}

namespace Platform::Services {

class AdSimulatorView;

class AdSimulator : public Core::AdNetwork {
public:
    enum class VideoOutcome { Rewarded, Closed, NoFill };

    explicit AdSimulator(const Core::AdSettings& settings);
    ~AdSimulator() override;

    // Makes a simulator the running engine's ads network and returns it.
    static AdSimulator& Install(const Core::AdSettings& settings);
    static AdSimulator* Current(); // the running engine's, if it is a simulator
    // `ads rewarded|closed|nofill` and `ads interstitial ready|missing`.
    static void RegisterCommands();

    // The next rewarded video: watched to its reward, closed early by the viewer, or not filled.
    void SetNextVideo(VideoOutcome outcome) { nextVideo_ = outcome; }
    // Whether interstitial loads fill from now on, whatever the fill setting says.
    void SetInterstitialFill(bool fills) { interstitialFill_ = fills; }

    void InitializeMediation() override {}
    std::unique_ptr<BannerView> CreateBanner(const std::string& adUnitId,
                                             AdPosition position) override;
    std::unique_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
    RewardBasedVideoAd* RewardBasedVideo() override;
    void SetCaptions(const AdCaptions& captions) override { captions_ = captions; }

    const AdCaptions& captions() const { return captions_; }
    const Core::AdSettings& settings() const { return settings_; }

    // The scene part; made under the engine root on first use.
    AdSimulatorView& View();
    AdSimulatorView* ExistingView() const; // none once the scene has gone
    // Runs action after the load time, on the view's clock; dropped if the view has gone.
    void AfterLoad(std::function<void()> action);
    bool DrawFill(std::optional<bool> forced);
    bool DrawPlaybackFailure();
    std::optional<VideoOutcome> TakeNextVideo(bool atLoad);
    std::optional<bool> interstitialFill() const { return interstitialFill_; }

    class SimBanner;
    class SimInterstitial;
    class SimRewardedVideo;

private:
    Core::AdSettings settings_;
    AdCaptions captions_;
    std::optional<VideoOutcome> nextVideo_;
    std::optional<bool> interstitialFill_;
    std::unique_ptr<SimRewardedVideo> rewarded_;
    AdSimulatorView* view_ = nullptr;
    std::weak_ptr<void> viewLife_;
};

} // namespace Platform::Services
