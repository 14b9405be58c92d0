#pragma once
// What the ads simulator draws above the game: a banner strip, an interstitial card with a close
// button, and a rewarded video that counts down to its reward and can be closed at any time.
// Its buttons are wired as "AdSimulator.OnClose" and "AdSimulator.OnBanner" for scripts.

#include <functional>
#include <optional>

#include "platform/Ads.h"
#include "platform/Component.h"

namespace Platform {
class Image;
class Node;
class Text;
} // namespace Platform

namespace Platform::Services {

class AdSimulatorView : public Behaviour {
public:
    // How a video plays out without a person: closed by the viewer at a moment, or breaking off
    // at a moment; otherwise the overlay waits for the close button.
    struct VideoScript {
        std::optional<float> closeAt;
        std::optional<float> breakAt;
    };

    static AdSimulatorView* Create(Node* root);

    void ShowBanner(AdPosition position, const AdCaptions& captions, std::function<void()> onTap);
    void HideBanner();
    void ShowInterstitial(const AdCaptions& captions, std::function<void()> onClose);
    void HideInterstitial();
    bool InterstitialShown() const;
    void PlayVideo(float seconds, VideoScript script, const AdCaptions& captions,
                   std::function<void()> onReward, std::function<void()> onClose);

    void OnClose();
    void OnBanner();

    void Update() override;

private:
    void Build();
    void ShowVideoState();
    void EndVideo();

    Node* banner_ = nullptr;
    Text* bannerTitle_ = nullptr;
    Text* bannerText_ = nullptr;
    Text* bannerBadge_ = nullptr;
    Node* interstitial_ = nullptr;
    Text* cardTitle_ = nullptr;
    Text* cardBody_ = nullptr;
    Text* cardBadge_ = nullptr;
    Text* cardClose_ = nullptr;
    Node* video_ = nullptr;
    Text* videoBadge_ = nullptr;
    Text* videoCountdown_ = nullptr;
    Text* videoTitle_ = nullptr;
    Text* videoBody_ = nullptr;
    Text* videoWarning_ = nullptr;
    Text* videoClose_ = nullptr;
    Image* videoCloseFill_ = nullptr;
    Node* videoProgress_ = nullptr;
    Node* videoBroken_ = nullptr;

    std::function<void()> onBannerTap_;
    std::function<void()> onInterstitialClose_;
    std::function<void()> onReward_;
    std::function<void()> onVideoClose_;
    AdCaptions videoCaptions_;
    VideoScript script_;
    float videoLength_ = 0;
    float videoTime_ = 0;
    bool rewarded_ = false;
    bool broken_ = false;
};

} // namespace Platform::Services
