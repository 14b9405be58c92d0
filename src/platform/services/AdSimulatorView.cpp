/*
 * Builds the adverts' scene nodes once, hidden, and then fills in, shows and hides them on
 * request. Each Show or Play call stores the caller's callbacks and switches its overlay on;
 * closing hides the overlay and clears the stored callback before calling it, so that the callback
 * may show the next advert. Only the video runs on time: Update advances its clock and decides on
 * breaking off, reward and scripted close in that order, and ShowVideoState redraws from the
 * result.
 */
#include "platform/services/AdSimulatorView.h"

#include <algorithm>
#include <cmath>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Time.h"

namespace Platform::Services {

namespace {
constexpr Color kAccent{0.608f, 0.188f, 1.0f, 1}; // the requests' "color_bg", 9B30FF
constexpr Color kAccentDeep{0.32f, 0.12f, 0.62f, 1};
constexpr Color kInk{0.18f, 0.153f, 0.282f, 1}; // 2E2748
constexpr Color kPaper{1.0f, 0.98f, 0.949f, 1}; // FFFAF2
constexpr Color kMuted{0.42f, 0.39f, 0.52f, 1};
constexpr Color kBadge{1.0f, 0.776f, 0.455f, 1}; // FFC674
constexpr Color kBackdrop{0.06f, 0.04f, 0.13f, 0.82f};
constexpr Color kVideoBackdrop{0.07f, 0.05f, 0.15f, 1};
constexpr Color kTrack{1, 1, 1, 0.18f};
constexpr Color kGreen{0.141f, 0.749f, 0.624f, 1}; // 24BF9F

constexpr float kBannerHeight = 110;
constexpr float kProgressWidth = 560;
// Shared by the card's and the video's close buttons, so the name alone does not tell which
// overlay is meant; OnClose decides.
constexpr const char* kCloseHandler = "AdSimulator.OnClose";
constexpr const char* kBannerHandler = "AdSimulator.OnBanner";
constexpr const char* kArt = "art/ads/sample";

// Both anchors sit on one point of the parent, so size is the node's own size and pos its offset
// from that point.
Node* Box(Node* parent, const char* name, Vec2 anchor, Vec2 pos, Vec2 size) {
    Node* node = parent->CreateChild(name);
    node->anchorMin = node->anchorMax = anchor;
    node->anchoredPosition = pos;
    node->sizeDelta = size;
    return node;
}

Node* Stretch(Node* parent, const char* name) {
    Node* node = parent->CreateChild(name);
    node->anchorMin = {0, 0};
    node->anchorMax = {1, 1};
    node->sizeDelta = {0, 0};
    return node;
}

Image* Fill(Node* node, Color color, Image::Shape shape = Image::Shape::Rect, float radius = 0) {
    auto* image = node->AddComponent<Image>();
    image->color = color;
    image->shape = shape;
    image->cornerRadius = radius;
    return image;
}

Text* Label(Node* node, int size, Color color, bool bold,
            TextAnchor alignment = TextAnchor::MiddleCenter) {
    auto* text = node->AddComponent<Text>();
    text->fontSize = size;
    text->color = color;
    text->font = bold ? "bold" : "regular";
    text->alignment = alignment;
    return text;
}

Button* Wire(Node* node, const char* handler, std::function<void()> onClick) {
    auto* button = node->AddComponent<Button>();
    button->onClickName = handler;
    button->onClick = std::move(onClick);
    return button;
}

// A pill with "AD" on it, the mark every advert carries; pos is its left end.
Text* Badge(Node* parent, Vec2 anchor, Vec2 pos) {
    Node* pill = Box(parent, "Badge", anchor, pos, {84, 44});
    pill->pivot = {0, 0.5f}; // grows to the right
    Fill(pill, kBadge, Image::Shape::Capsule);
    return Label(Stretch(pill, "Label"), 24, kInk, true);
}

// The badge grows with a longer word ("Anzeige") and keeps its size for "AD".
void SetBadge(Text* label, const std::string& text) {
    // Expects a label made by Badge, whose parent is the pill. The text has to be set before it is
    // measured: a preferred width of 40 gives 72 and keeps the minimum of 84, while one of 100
    // widens the pill to 132.
    label->SetText(text);
    Node* pill = label->node()->parent();
    pill->sizeDelta.x = std::max(84.0f, label->PreferredSize().x + 32);
}

std::string Countdown(const std::string& pattern, int seconds) {
    std::string text = pattern;
    // Only the first {0} is replaced, and a pattern without one comes back unchanged: "Reward in
    // {0}" with 7 gives "Reward in 7".
    auto at = text.find("{0}");
    if (at != std::string::npos) text.replace(at, 3, std::to_string(seconds));
    return text;
}
} // namespace

AdSimulatorView* AdSimulatorView::Create(Node* root) {
    Node* node = Stretch(root, "AdSimulator");
    auto* view = node->AddComponent<AdSimulatorView>();
    view->Build();
    return view;
}

// Runs once, from Create. Banner, card and video become siblings in that order, and each is left
// inactive until its Show or Play call.
void AdSimulatorView::Build() {
    Node* root = node();

    // Banner: a strip across the screen, placed at the top or bottom when shown.
    banner_ = Box(root, "Banner", {0.5f, 1}, {0, 0}, {0, kBannerHeight});
    banner_->anchorMin = {0, 1};
    banner_->anchorMax = {1, 1};
    Fill(banner_, kAccentDeep);
    Wire(banner_, kBannerHandler, [this] { OnBanner(); });
    bannerBadge_ = Badge(banner_, {0, 0.5f}, {28, 0});
    Node* bannerArt = Box(banner_, "Art", {1, 0.5f}, {-80, 0}, {120, 90});
    Fill(bannerArt, Color::White())->sprite = kArt;
    bannerArt->GetComponent<Image>()->preserveAspect = true;
    Node* bannerTitle = Box(banner_, "Title", {0.5f, 0.5f}, {-15, 19}, {420, 44});
    bannerTitle_ = Label(bannerTitle, 28, Color::White(), true);
    bannerTitle_->wrap = false;
    Node* bannerLine = Box(banner_, "Text", {0.5f, 0.5f}, {-15, -20}, {420, 34});
    bannerText_ = Label(bannerLine, 22, Color{1, 1, 1, 0.8f}, false);
    bannerText_->wrap = false;
    banner_->SetActive(false);

    // Interstitial: a card over a dimmed screen; only its button closes it.
    interstitial_ = Stretch(root, "Interstitial");
    Fill(interstitial_, kBackdrop);
    Node* card = Box(interstitial_, "Card", {0.5f, 0.5f}, {0, 0}, {600, 880});
    Fill(card, kPaper, Image::Shape::Rounded, 40);
    Node* header = Box(card, "Header", {0.5f, 1}, {0, -210}, {560, 380});
    Fill(header, kAccent, Image::Shape::Rounded, 30);
    Node* headerArt = Box(header, "Art", {0.5f, 0.5f}, {0, -6}, {440, 330});
    Fill(headerArt, Color::White())->sprite = kArt;
    headerArt->GetComponent<Image>()->preserveAspect = true;
    cardBadge_ = Badge(card, {0, 1}, {36, -50});
    cardTitle_ = Label(Box(card, "Title", {0.5f, 0.5f}, {0, -70}, {520, 70}), 44, kInk, true);
    cardBody_ = Label(Box(card, "Body", {0.5f, 0.5f}, {0, -180}, {520, 140}), 28, kMuted, false);
    Node* close = Box(card, "Close", {0.5f, 0}, {0, 90}, {380, 100});
    Fill(close, kAccent, Image::Shape::Capsule);
    Wire(close, kCloseHandler, [this] { OnClose(); });
    cardClose_ = Label(Stretch(close, "Label"), 34, Color::White(), true);
    interstitial_->SetActive(false);

    // Rewarded video: the whole screen, a picture that plays, its progress and the countdown.
    video_ = Stretch(root, "RewardedVideo");
    Fill(video_, kVideoBackdrop);
    videoBadge_ = Badge(video_, {0, 1}, {40, -70});
    Node* pill = Box(video_, "Countdown", {1, 1}, {-170, -70}, {300, 64});
    Fill(pill, kTrack, Image::Shape::Capsule);
    videoCountdown_ = Label(Stretch(pill, "Label"), 28, Color::White(), true);
    Node* screen = Box(video_, "Screen", {0.5f, 0.5f}, {0, 190}, {620, 520});
    Fill(screen, kAccent, Image::Shape::Rounded, 40);
    Node* screenArt = Box(screen, "Art", {0.5f, 0.5f}, {0, 0}, {520, 420});
    Fill(screenArt, Color::White())->sprite = kArt;
    screenArt->GetComponent<Image>()->preserveAspect = true;
    // A dark veil, created after the picture so as to lie over it; ShowVideoState switches it on
    // when playback breaks off.
    videoBroken_ = Stretch(screen, "Broken");
    Fill(videoBroken_, Color{0, 0, 0, 0.55f}, Image::Shape::Rounded, 40);
    videoBroken_->SetActive(false);
    Node* track = Box(video_, "Track", {0.5f, 0.5f}, {0, -100}, {kProgressWidth, 14});
    Fill(track, kTrack, Image::Shape::Capsule);
    // Starts with no width; the left anchor and left pivot make it grow only to the right as
    // ShowVideoState widens it.
    videoProgress_ = Box(track, "Fill", {0, 0.5f}, {0, 0}, {0, 14});
    videoProgress_->pivot = {0, 0.5f};
    Fill(videoProgress_, kBadge, Image::Shape::Capsule);
    videoTitle_ =
        Label(Box(video_, "Title", {0.5f, 0.5f}, {0, -180}, {600, 70}), 42, Color::White(), true);
    videoBody_ = Label(Box(video_, "Body", {0.5f, 0.5f}, {0, -270}, {560, 110}), 28,
                       Color{1, 1, 1, 0.75f}, false);
    videoWarning_ = Label(Box(video_, "Warning", {0.5f, 0}, {0, 250}, {600, 80}), 26,
                          Color{1, 1, 1, 0.7f}, false);
    Node* skip = Box(video_, "Close", {0.5f, 0}, {0, 160}, {380, 100});
    videoCloseFill_ = Fill(skip, Color{1, 1, 1, 0.16f}, Image::Shape::Capsule);
    Wire(skip, kCloseHandler, [this] { OnClose(); });
    videoClose_ = Label(Stretch(skip, "Label"), 34, Color::White(), true);
    video_->SetActive(false);
}

void AdSimulatorView::Update() {
    // Adverts sit above whatever the game opened since they appeared.
    if (node()->GetSiblingIndex() + 1 < int(node()->parent()->childCount()))
        node()->SetAsLastSibling();
    if (!video_->activeSelf() || broken_) return;
    videoTime_ += Time::deltaTime();
    // Tested before the reward, so one long frame that passes both moments still breaks the video
    // off unpaid: with a length of 30 and a break at 15, a jump from 14 to 31 pays nothing.
    if (script_.breakAt && videoTime_ >= *script_.breakAt) {
        broken_ = true; // the video stops; only closing is left, and it pays nothing
        ShowVideoState();
        return;
    }
    // The flag keeps the reward to one payment per play, as the clock runs on past the end while
    // the overlay waits to be closed.
    if (!rewarded_ && videoTime_ >= videoLength_) {
        rewarded_ = true;
        if (onReward_) onReward_();
    }
    ShowVideoState();
    // Comes after the reward: with a length of 30 and a close at 30.5, a frame that jumps from
    // 29.9 to 31 pays first and closes in the same update.
    if (script_.closeAt && videoTime_ >= *script_.closeAt) OnClose();
}

// ---- Banner ----

void AdSimulatorView::ShowBanner(AdPosition position, const AdCaptions& captions,
                                 std::function<void()> onTap) {
    onBannerTap_ = std::move(onTap);
    SetBadge(bannerBadge_, captions.badge);
    bannerTitle_->SetText(captions.title);
    bannerText_->SetText(captions.banner);
    Rect safe = Engine::SafeArea();
    Vec2 canvas = Engine::CanvasSize();
    bool top = position == AdPosition::Top;
    banner_->anchorMin = {0, top ? 1.0f : 0.0f};
    banner_->anchorMax = {1, top ? 1.0f : 0.0f};
    banner_->pivot = {0.5f, top ? 1.0f : 0.0f};
    // Heights count upwards from the bottom. On a canvas 1280 high with a safe area from 40 to
    // 1220, the top inset is 1280 - 1220 = 60 and the strip moves down by 60; at the bottom it
    // moves up by 40. The pivot lies on the same edge as the anchor, so the strip's outer edge
    // meets the safe area's.
    float inset = top ? canvas.y - (safe.y + safe.h) : safe.y;
    banner_->anchoredPosition = {0, top ? -inset : inset};
    banner_->SetActive(true);
}

void AdSimulatorView::HideBanner() {
    banner_->SetActive(false);
    onBannerTap_ = nullptr;
}

void AdSimulatorView::OnBanner() {
    // The player opened the advert's page and came back: the network closes the banner.
    auto tap = std::move(onBannerTap_);
    HideBanner();
    if (tap) tap();
}

// ---- Interstitial ----

void AdSimulatorView::ShowInterstitial(const AdCaptions& captions, std::function<void()> onClose) {
    onInterstitialClose_ = std::move(onClose);
    SetBadge(cardBadge_, captions.badge);
    cardTitle_->SetText(captions.title);
    cardBody_->SetText(captions.body);
    cardClose_->SetText(captions.close);
    interstitial_->SetActive(true);
}

void AdSimulatorView::HideInterstitial() {
    interstitial_->SetActive(false);
    onInterstitialClose_ = nullptr;
}

bool AdSimulatorView::InterstitialShown() const {
    return interstitial_->activeSelf();
}

// ---- Rewarded video ----

void AdSimulatorView::PlayVideo(float seconds, VideoScript script, const AdCaptions& captions,
                                std::function<void()> onReward, std::function<void()> onClose) {
    // The same nodes and flags serve each video, so the clock, the outcome flags and the script of
    // the last play are all replaced here.
    videoLength_ = seconds;
    videoTime_ = 0;
    rewarded_ = false;
    broken_ = false;
    script_ = script;
    videoCaptions_ = captions;
    onReward_ = std::move(onReward);
    onVideoClose_ = std::move(onClose);
    SetBadge(videoBadge_, captions.badge);
    videoTitle_->SetText(captions.title);
    videoBody_->SetText(captions.body);
    videoClose_->SetText(captions.close);
    video_->SetActive(true);
    // Draws the starting state at once, so that the last play's progress and colours do not linger
    // until the next Update.
    ShowVideoState();
}

void AdSimulatorView::ShowVideoState() {
    // At 12 of 30 seconds done is 0.4 and the bar is 560 * 0.4 = 224 wide; past the end it stays
    // at 560.
    float done = broken_ ? videoTime_ / videoLength_ : std::min(1.0f, videoTime_ / videoLength_);
    videoProgress_->sizeDelta = {kProgressWidth * std::min(1.0f, done), 14};
    videoBroken_->SetActive(broken_);
    if (rewarded_) {
        videoCountdown_->SetText(videoCaptions_.rewardEarned);
        videoCountdown_->color = kGreen;
        videoWarning_->SetText("");
        videoCloseFill_->color = kAccent; // the way back to the game, now that it has paid
        return;
    }
    // Rounded up, so that 17.2 seconds left shows as 18 and 0 does not appear while time remains.
    int left = int(std::ceil(std::max(0.0f, videoLength_ - videoTime_)));
    videoCountdown_->SetText(Countdown(videoCaptions_.rewardIn, left));
    videoCountdown_->color = Color::White();
    videoCloseFill_->color = Color{1, 1, 1, 0.16f};
    videoWarning_->SetText(videoCaptions_.rewardWarning);
}

void AdSimulatorView::EndVideo() {
    video_->SetActive(false);
    onReward_ = nullptr;
    // The close callback runs last, with the members already cleared, so it can start another
    // video without this call wiping it. It runs whether or not the reward was paid.
    auto close = std::move(onVideoClose_);
    onVideoClose_ = nullptr;
    if (close) close();
}

void AdSimulatorView::OnClose() {
    // The video goes first, so a card that is up as well stays for the next close. With neither
    // shown, the call does nothing.
    if (video_->activeSelf()) {
        EndVideo();
        return;
    }
    if (!interstitial_->activeSelf()) return;
    auto close = std::move(onInterstitialClose_);
    HideInterstitial();
    if (close) close();
}

} // namespace Platform::Services
