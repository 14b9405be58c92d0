#include "platform/Animator.h"

#include <cmath>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Graphic.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Time.h"
#include "platform/core/AnimationClip.h"

namespace Platform {

using Property = AnimationClip::Property;

// Every (node, property) that a clip of this animator has touched, with the value it had
// before, and for the clip now playing which of them each track drives.
struct Animator::Rest {
    struct Target {
        std::string path;
        Property property;
        Node* node = nullptr;
        std::weak_ptr<void> life;
        AnimationClip::Value value;
        bool alive() const { return !life.expired(); }
    };
    std::vector<Target> captured;
    std::vector<int> trackTarget; // per track of the current clip: index into captured, or -1
};

namespace {
// Alpha goes to a canvas group on the target when there is one, else to its graphic's colour.
AnimationClip::Value Read(Node& n, Property p) {
    switch (p) {
    case Property::Scale:
        return n.localScale;
    case Property::Pos:
        return n.anchoredPosition;
    case Property::Alpha:
        if (auto* g = n.GetComponent<CanvasGroup>()) return g->alpha;
        if (auto* g = n.GetComponent<Graphic>()) return g->color.a;
        return 1.0f;
    case Property::Color:
        if (auto* g = n.GetComponent<Graphic>()) return g->color;
        return Color::White();
    case Property::Sprite:
        if (auto* img = n.GetComponent<Image>()) return img->sprite;
        return std::string();
    }
    return 0.0f;
}

void Write(Node& n, Property p, const AnimationClip::Value& v) {
    switch (p) {
    case Property::Scale:
        n.localScale = std::get<Vec2>(v);
        break;
    case Property::Pos:
        n.anchoredPosition = std::get<Vec2>(v);
        break;
    case Property::Alpha:
        if (auto* g = n.GetComponent<CanvasGroup>())
            g->alpha = std::get<float>(v);
        else if (auto* gr = n.GetComponent<Graphic>())
            gr->color.a = std::get<float>(v);
        break;
    case Property::Color:
        if (auto* g = n.GetComponent<Graphic>()) g->color = std::get<Color>(v);
        break;
    case Property::Sprite:
        if (auto* img = n.GetComponent<Image>()) img->sprite = std::get<std::string>(v);
        break;
    }
}
} // namespace

namespace {
// A state with no entry plays the clip of its own name.
std::shared_ptr<const AnimationClip> ClipOf(const std::map<std::string, std::string>& states,
                                            const std::string& state) {
    auto it = states.find(state);
    return AnimationClip::Load(it != states.end() ? it->second : state);
}
} // namespace

float Animator::StateLength(const std::string& state) const {
    auto clip = ClipOf(states, state);
    return clip ? clip->duration : 0;
}

void Animator::Play(const std::string& state) {
    if (!node()) return;
    auto clip = ClipOf(states, state);
    if (!clip) {
        Log::Error("[Animator] " + node()->Path() + ": no clip for state " + state);
        return;
    }
    clip_ = std::move(clip);
    current_ = state;
    time_ = 0;
    playing_ = true;
    Capture();
    Apply(); // the first pose shows at once, not a frame late
}

void Animator::StopPlayback() {
    playing_ = false;
}

void Animator::Rebind() {
    playing_ = false;
    if (!rest_) return;
    for (auto& t : rest_->captured)
        if (t.alive()) Write(*t.node, t.property, t.value);
    rest_.reset();
}

void Animator::OnEnable() {
    if (!defaultState.empty()) Play(defaultState);
}

void Animator::Update() {
    if (!playing_ || !clip_) return;
    time_ += Time::deltaTime();
    if (clip_->loop && clip_->duration > 0) {
        time_ = std::fmod(time_, clip_->duration);
    } else if (time_ >= clip_->duration) {
        time_ = clip_->duration;
        playing_ = false;
    }
    Apply();
}

void Animator::Capture() {
    if (!rest_) rest_ = std::make_shared<Rest>();
    rest_->trackTarget.clear();
    for (auto& track : clip_->tracks) {
        int found = -1;
        for (size_t i = 0; i < rest_->captured.size(); ++i) {
            auto& t = rest_->captured[i];
            if (t.path == track.path && t.property == track.property && t.alive()) found = int(i);
        }
        if (found < 0) {
            Node* target = track.path.empty() ? node() : node()->Find(track.path);
            if (target) {
                rest_->captured.push_back({track.path, track.property, target, target->LifeToken(),
                                           Read(*target, track.property)});
                found = int(rest_->captured.size()) - 1;
            } else {
                Log::Warning("[Animator] " + node()->Path() + ": clip " + clip_->name +
                             " animates a missing child " + track.path);
            }
        }
        rest_->trackTarget.push_back(found);
    }
}

void Animator::Apply() {
    if (!clip_ || !rest_) return;
    for (size_t i = 0; i < clip_->tracks.size(); ++i) {
        int index = rest_->trackTarget[i];
        if (index < 0) continue;
        auto& target = rest_->captured[size_t(index)];
        if (!target.alive()) continue;
        const auto& track = clip_->tracks[i];
        auto value = track.ValueAt(time_);
        // Position keys are offsets from where the node rests, so a slide works wherever
        // code has placed the node.
        if (track.property == Property::Pos)
            value = std::get<Vec2>(target.value) + std::get<Vec2>(value);
        Write(*target.node, track.property, value);
    }
}

} // namespace Platform
