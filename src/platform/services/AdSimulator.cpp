/*
 * Plays the part of an ads network: after a delay each load fills or fails, by chance or by
 * script, and raises the ad's loaded or failed event. A banner appears as soon as it fills, while
 * interstitials and videos wait for Show, which hands the view closures that raise the closing and
 * reward events. The ads share one scene view, whose clock also times the loads. They also hold a
 * reference to the simulator, which must therefore outlive them.
 */
#include "platform/services/AdSimulator.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/ScriptCommands.h"
#include "platform/services/AdSimulatorView.h"

namespace Platform::Services {

namespace {
// A scripted viewer closes a video this long after it starts when told to close it early, and
// this long after the reward when it watches to the end.
constexpr float kEarlyCloseSeconds = 1;
constexpr float kCloseAfterReward = 0.5f;

// Handlers the game left unset are skipped; calling an empty std::function would throw.
void Raise(const std::function<void()>& event) {
    if (event) event();
}
} // namespace

class AdSimulator::SimBanner : public BannerView {
public:
    SimBanner(AdSimulator& network, AdPosition position) : network_(network), position_(position) {}
    ~SimBanner() override { Hide(); }

    void LoadAd(const AdRequest&) override {
        network_.AfterLoad([this, alive = std::weak_ptr<int>(life_), net = &network_] {
            // The caller owns the banner and may destroy it during the load delay. The token dies
            // with it, so this test must come before any use of a member.
            if (alive.expired()) return;
            if (!net->DrawFill(std::nullopt)) {
                Raise(OnAdFailedToLoad);
                return;
            }
            // Set before the events go out, so that a handler which calls Hide really takes the
            // banner down.
            shown_ = true;
            net->View().ShowBanner(position_, net->captions(), [this] { Raise(OnAdClosed); });
            Raise(OnAdLoaded);
        });
    }
    void Hide() override {
        // The view has a single banner strip, so a banner that never filled must not take down one
        // shown by another object.
        if (!shown_) return;
        shown_ = false;
        // ExistingView rather than View: hiding during teardown must not build a new view.
        if (auto* view = network_.ExistingView()) view->HideBanner();
    }
    void Show() override {}

private:
    AdSimulator& network_;
    AdPosition position_;
    bool shown_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0); // a pending load checks it
};

class AdSimulator::SimInterstitial : public InterstitialAd {
public:
    explicit SimInterstitial(AdSimulator& network) : network_(network) {}
    ~SimInterstitial() override { Destroy(); }

    void LoadAd(const AdRequest&) override {
        if (loading_) return;
        loading_ = true;
        network_.AfterLoad([this, alive = std::weak_ptr<int>(life_), net = &network_] {
            if (alive.expired()) return;
            // Cleared before the event is raised, so that a failure handler can start the next
            // load at once.
            loading_ = false;
            loaded_ = net->DrawFill(net->interstitialFill());
            Raise(loaded_ ? OnAdLoaded : OnAdFailedToLoad);
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        // The view holds one interstitial card. While it is up, a second loaded ad is refused but
        // stays loaded for a later Show.
        if (!loaded_ || network_.View().InterstitialShown()) return;
        // A fill pays for one showing; the next needs another LoadAd.
        loaded_ = false;
        onScreen_ = true;
        network_.View().ShowInterstitial(network_.captions(), [this] {
            onScreen_ = false;
            Raise(OnAdClosed);
        });
    }
    void Destroy() override {
        if (!onScreen_) return;
        onScreen_ = false;
        if (auto* view = network_.ExistingView()) view->HideInterstitial();
    }

private:
    AdSimulator& network_;
    bool loading_ = false;
    bool loaded_ = false;
    bool onScreen_ = false;
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

class AdSimulator::SimRewardedVideo : public RewardBasedVideoAd {
public:
    explicit SimRewardedVideo(AdSimulator& network) : network_(network) {}

    void LoadAd(const AdRequest&, const std::string&) override {
        if (loading_ || showing_) return;
        loading_ = true;
        // A new load gives up an earlier fill that was not shown, so IsLoaded is false until this
        // one ends.
        loaded_ = false;
        network_.AfterLoad([this] {
            loading_ = false;
            auto scripted = network_.TakeNextVideo(true);
            // A scripted outcome overrides the fill setting: with fill 0, a scripted Rewarded or
            // Closed still loads, and no random number is drawn.
            bool fills = scripted ? *scripted != VideoOutcome::NoFill : network_.DrawFill({});
            if (!fills) {
                Log::Info("[AdSimulator] rewarded video: no fill");
                Raise(OnAdFailedToLoad);
                return;
            }
            loaded_ = true;
            Raise(OnAdLoaded);
        });
    }
    bool IsLoaded() const override { return loaded_; }
    void Show() override {
        if (!loaded_ || showing_) return;
        loaded_ = false;
        showing_ = true;
        AdSimulatorView::VideoScript script;
        float length = network_.settings().videoSeconds;
        auto scripted = network_.TakeNextVideo(false);
        // With 10 second videos a scripted reward closes at 10.5, after the reward is due, and a
        // scripted early close at 1. A 1.2 second video closes early at 0.6, so that it still ends
        // before its reward. Only an unscripted showing can draw a playback failure, which breaks
        // off halfway, here at 5.
        if (scripted == VideoOutcome::Rewarded)
            script.closeAt = length + kCloseAfterReward;
        else if (scripted == VideoOutcome::Closed)
            script.closeAt = std::min(kEarlyCloseSeconds, length / 2);
        else if (network_.DrawPlaybackFailure())
            script.breakAt = length / 2;
        Raise(OnAdOpening);
        network_.View().PlayVideo(
            length, script, network_.captions(),
            [this] {
                if (OnAdRewarded) OnAdRewarded({"coins", 1});
            },
            [this] {
                // Cleared first because LoadAd and Show refuse while a video is showing, and a
                // close handler commonly loads the next one.
                showing_ = false;
                Raise(OnAdClosed);
            });
    }

private:
    AdSimulator& network_;
    bool loading_ = false;
    bool loaded_ = false;
    bool showing_ = false;
};

AdSimulator::AdSimulator(const Core::AdSettings& settings) : settings_(settings) {}

// Defined here, where SimRewardedVideo is a complete type, as the unique_ptr to it requires.
AdSimulator::~AdSimulator() = default;

AdSimulator& AdSimulator::Install(const Core::AdSettings& settings) {
    auto network = std::make_unique<AdSimulator>(settings);
    // Taken before the move; the object stays at its address when its ownership passes on.
    AdSimulator& installed = *network;
    Core::AdNetwork::Install(std::move(network));
    return installed;
}

AdSimulator* AdSimulator::Current() {
    // The cast gives null both when no network is installed and when it is of another kind.
    return dynamic_cast<AdSimulator*>(Core::AdNetwork::Current());
}

std::unique_ptr<BannerView> AdSimulator::CreateBanner(const std::string&, AdPosition position) {
    return std::make_unique<SimBanner>(*this, position);
}

std::unique_ptr<InterstitialAd> AdSimulator::CreateInterstitial(const std::string&) {
    return std::make_unique<SimInterstitial>(*this);
}

RewardBasedVideoAd* AdSimulator::RewardBasedVideo() {
    // One object serves every caller and stays owned by the simulator, so callers must not delete
    // it.
    if (!rewarded_) rewarded_ = std::make_unique<SimRewardedVideo>(*this);
    return rewarded_.get();
}

AdSimulatorView& AdSimulator::View() {
    // The scene owns the view and can destroy it, leaving view_ dangling. The life token tells,
    // and a fresh view is then made under the current root.
    if (!view_ || viewLife_.expired()) {
        view_ = AdSimulatorView::Create(Engine::Root());
        viewLife_ = view_->node()->LifeToken();
    }
    return *view_;
}

AdSimulatorView* AdSimulator::ExistingView() const {
    return viewLife_.expired() ? nullptr : view_;
}

void AdSimulator::AfterLoad(std::function<void()> action) {
    View().DelayCall(std::move(action), settings_.loadSeconds);
}

bool AdSimulator::DrawFill(std::optional<bool> forced) {
    if (forced) return *forced;
    // Only a share strictly between 0 and 1 draws, so that the default takes nothing from the
    // run's random stream.
    if (settings_.fill >= 1) return true;
    // At a fill of 0.25, a drawn 0.1 fills and a drawn 0.6 does not.
    if (settings_.fill <= 0) return false;
    return Random::Value() < settings_.fill;
}

bool AdSimulator::DrawPlaybackFailure() {
    // The ends are settled without a draw, as in DrawFill, so a rate of 0 leaves the random stream
    // untouched.
    if (settings_.failureRate <= 0) return false;
    if (settings_.failureRate >= 1) return true;
    return Random::Value() < settings_.failureRate;
}

std::optional<AdSimulator::VideoOutcome> AdSimulator::TakeNextVideo(bool atLoad) {
    if (!nextVideo_) return std::nullopt;
    // A load answers a scripted no-fill and lets a watched or closed video through; the
    // showing takes those.
    VideoOutcome outcome = *nextVideo_;
    // A scripted Closed is reported to the load but kept, then taken by the showing, and the load
    // after that is unscripted. NoFill is used up by the load itself.
    if (atLoad) {
        if (outcome == VideoOutcome::NoFill) nextVideo_.reset();
        return outcome;
    }
    // A no-fill scripted after the video had loaded stays in place for the next load; this showing
    // runs unscripted.
    if (outcome == VideoOutcome::NoFill) return std::nullopt;
    nextVideo_.reset();
    return outcome;
}

void AdSimulator::RegisterCommands() {
    using P = ScriptCommands::Param;
    ScriptCommands::AddCommand(
        "ads",
        {"ads rewarded|closed|nofill  or  ads interstitial ready|missing",
         {P::OneOf("OUTCOME", {"rewarded", "closed", "nofill", "interstitial"}),
          P::OneOf("FILL", {"ready", "missing"}).Optional()}},
        [](const ScriptCommands::Args& args, ScriptHost&) {
            // Looked up at each call, since the command is registered once and may run with
            // another network installed.
            AdSimulator* simulator = Current();
            if (!simulator) throw ScriptError("ads: this run has no ads simulator");
            // ads interstitial ready|missing, or the next video's outcome alone.
            if ((args[0] == "interstitial") != (args.size() == 2))
                throw ScriptError("usage: ads rewarded|closed|nofill  or  ads interstitial "
                                  "ready|missing");
            // The check above lets a second argument through only with "interstitial", and demands
            // it there, so args[1] exists in the last branch.
            if (args[0] == "rewarded")
                simulator->SetNextVideo(VideoOutcome::Rewarded);
            else if (args[0] == "closed")
                simulator->SetNextVideo(VideoOutcome::Closed);
            else if (args[0] == "nofill")
                simulator->SetNextVideo(VideoOutcome::NoFill);
            else
                simulator->SetInterstitialFill(args[1] == "ready");
        });
}

} // namespace Platform::Services
