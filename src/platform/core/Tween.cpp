/*
 * Supplies the easing curves, the spline and the concrete tweens behind the Tween calls. Each
 * creating call goes through Start, which wraps the target in a Tweener subclass and gives it to
 * TweenManager. The manager calls Begin once to read the start value, then Apply with eased
 * progress. It checks TargetAlive beforehand, because Begin and Apply use the raw target pointer
 * unchecked.
 */
#include "platform/Tween.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/CanvasGroup.h"
#include "platform/Graphic.h"
#include "platform/Node.h"
#include "platform/core/TweenManager.h"

namespace Platform {

// Turns progress, clamped to [0, 1], into an eased fraction. The back and elastic curves leave
// that range on their way, so code that needs a bounded value must clamp the result itself.
float Evaluate(Ease ease, float t) {
    constexpr float kPi = 3.14159265358979f;
    constexpr float kBack = 1.70158f, kBackInOut = kBack * 1.525f;
    t = std::clamp(t, 0.0f, 1.0f);
    switch (ease) {
    case Ease::Linear:
        return t;
    case Ease::InQuad:
        return t * t;
    case Ease::OutQuad:
        return 1 - (1 - t) * (1 - t);
    case Ease::InOutQuad:
        // Both halves give 0.5 at t = 0.5, so the curve has no jump there.
        return t < 0.5f ? 2 * t * t : 1 - std::pow(-2 * t + 2, 2.0f) / 2;
    case Ease::InCubic:
        return t * t * t;
    case Ease::OutCubic:
        return 1 - std::pow(1 - t, 3.0f);
    case Ease::InOutCubic:
        return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::InSine:
        return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine:
        return std::sin(t * kPi / 2);
    case Ease::InOutSine:
        return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InBack:
        // Dips below zero before rising: at t = 0.5 it is 2.70158 * 0.125 - 1.70158 * 0.25, about
        // -0.088.
        return (kBack + 1) * t * t * t - kBack * t * t;
    case Ease::OutBack: {
        // Measured back from the end, u runs from -1 to 0. This mirrors InBack and so overshoots:
        // at t = 0.5 the result is about 1.088.
        float u = t - 1;
        return 1 + (kBack + 1) * u * u * u + kBack * u * u;
    }
    case Ease::InOutBack:
        return t < 0.5f
                   ? (std::pow(2 * t, 2.0f) * ((kBackInOut + 1) * 2 * t - kBackInOut)) / 2
                   : (std::pow(2 * t - 2, 2.0f) * ((kBackInOut + 1) * (t * 2 - 2) + kBackInOut) +
                      2) /
                         2;
    case Ease::OutBounce: {
        constexpr float n = 7.5625f, d = 2.75f;
        // Each later bounce is the same parabola moved to its own centre and raised to floor. As n
        // is d squared, the pieces meet at 1: at t = 2 / d the second has u = 0.5 / d, so n * u *
        // u = 0.25, plus 0.75.
        auto arc = [&](float centre, float floor) {
            float u = t - centre / d;
            return n * u * u + floor;
        };
        if (t < 1 / d) return n * t * t;
        if (t < 2 / d) return arc(1.5f, 0.75f);
        if (t < 2.5f / d) return arc(2.25f, 0.9375f);
        return arc(2.625f, 0.984375f);
    }
    case Ease::OutElastic:
        // At t = 1 the formula would give about 1.0005, so the ends are returned exactly.
        if (t == 0 || t == 1) return t;
        return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
    }
    // An ease value not handled above acts as linear.
    return t;
}

// Runs from p1 at t = 0 to p2 at t = 1, while p0 and p3 only shape the bend. At t = 1 the weights
// of p0, p1 and p3 cancel to 0 and that of p2 is 2, which the final 0.5 makes 1.
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t) {
    float t2 = t * t, t3 = t2 * t;
    return (p1 * 2 + (p2 - p0) * t + (p0 * 2 - p1 * 5 + p2 * 4 - p3) * t2 +
            (p1 * 3 - p0 - p2 * 3 + p3) * t3) *
           0.5f;
}

namespace {

// Holds the node weakly: a node deleted (or destroyed) under a running tween ends it.
class NodeTween : public Tweener {
public:
    explicit NodeTween(Node* node) : node_(node) {
        // For a null node the token stays empty, which counts as expired, so the tween ends
        // without touching the pointer.
        if (node) life_ = node->LifeToken();
    }

protected:
    // The token must be tested first: node_ may be read only while it has not expired.
    bool TargetAlive() const override { return !life_.expired() && !node_->IsDestroyed(); }
    Node* node_;
    std::weak_ptr<void> life_;
};

// The same for a component: it lives as long as its node.
template <class C> class ComponentTween : public Tweener {
public:
    explicit ComponentTween(C* component) : component_(component) {
        // A null component, or one without a node, also leaves the token empty and so counts as
        // dead.
        if (component && component->node()) life_ = component->node()->LifeToken();
    }

protected:
    bool TargetAlive() const override {
        return !life_.expired() && !component_->node()->IsDestroyed();
    }
    C* component_;
    std::weak_ptr<void> life_;
};

// Eases one point-like value of a node (its position or scale) from where it is when the tween
// begins to a target.
class Vec2Tween : public NodeTween {
public:
    using Read = Vec2 (*)(const Node&);
    using Write = void (*)(Node&, Vec2);
    Vec2Tween(Node* node, Vec2 to, Read read, Write write)
        : NodeTween(node), to_(to), read_(read), write_(write) {}
    // Read here and not in the constructor, so a delayed tween starts from where the node is once
    // the delay is over.
    void Begin() override { from_ = read_(*node_); }
    void Apply(float k) override { write_(*node_, Vec2::Lerp(from_, to_, k)); }

private:
    Vec2 from_, to_;
    Read read_;
    Write write_;
};

// Moves through the points at an even pace: progress is spread over the segments by their
// chord lengths, so a short hop does not take as long as a long one.
class PathTween : public NodeTween {
public:
    PathTween(Node* node, std::vector<Vec2> points) : NodeTween(node), points_(std::move(points)) {}

    void Begin() override {
        // The node's own position becomes point 0, so the given points are only the ones still to
        // be reached.
        points_.insert(points_.begin(), node_->WorldPosition());
        // One entry per point, the first being 0: hops of 30 and 70 give 0, 30, 100. Apply relies
        // on both lists having the same size.
        lengths_.assign(1, 0);
        for (size_t i = 1; i < points_.size(); ++i)
            lengths_.push_back(lengths_.back() + (points_[i] - points_[i - 1]).Length());
    }

    void Apply(float k) override {
        size_t last = points_.size() - 1;
        if (last == 0) return; // no points given: stays where it is
        float total = lengths_.back();
        // Eases that leave [0, 1] are held at the ends of the path.
        float at = std::clamp(k, 0.0f, 1.0f) * total;
        size_t seg = 0;
        // With lengths 0, 30, 100 and k = 0.5, at is 50: 30 < 50 moves on to segment 1, where t =
        // 20 / 70, about 0.29. The bound on seg keeps seg + 1 a valid index.
        while (seg + 1 < last && lengths_[seg + 1] < at)
            ++seg;
        float len = lengths_[seg + 1] - lengths_[seg];
        // A segment of no length would divide by zero; t is then 0, or k when the whole path has
        // no length.
        float t = len > 0 ? (at - lengths_[seg]) / len : (total > 0 ? 0.0f : k);
        // The end points are doubled so that the curve starts and ends on them.
        Vec2 p0 = points_[seg > 0 ? seg - 1 : 0], p1 = points_[seg], p2 = points_[seg + 1];
        Vec2 p3 = points_[std::min(seg + 2, last)];
        node_->SetWorldPosition(CatmullRom(p0, p1, p2, p3, std::clamp(t, 0.0f, 1.0f)));
    }

private:
    std::vector<Vec2> points_;
    std::vector<float> lengths_; // distance along the chords to each point
};

// A graphic's colour alpha or a canvas group's alpha, eased to a target within [0, 1].
float& AlphaOf(Graphic& graphic) {
    return graphic.color.a;
}
float& AlphaOf(CanvasGroup& group) {
    return group.alpha;
}

template <class C> class FadeTween : public ComponentTween<C> {
public:
    FadeTween(C* target, float to) : ComponentTween<C>(target), to_(to) {}
    // The base class depends on C, so its member is found only through this->.
    void Begin() override { from_ = AlphaOf(*this->component_); }
    void Apply(float k) override {
        // An overshooting ease would otherwise carry alpha out of range.
        AlphaOf(*this->component_) = std::clamp(from_ + (to_ - from_) * k, 0.0f, 1.0f);
    }

private:
    float from_ = 0, to_;
};

class ColorTween : public ComponentTween<Graphic> {
public:
    ColorTween(Graphic* g, Color to) : ComponentTween(g), to_(to) {}
    void Begin() override { from_ = component_->color; }
    void Apply(float k) override {
        Color c = Color::Lerp(from_, to_, k);
        // Clamped per channel for the same reason as in FadeTween.
        component_->color = {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f),
                             std::clamp(c.b, 0.0f, 1.0f), std::clamp(c.a, 0.0f, 1.0f)};
    }

private:
    Color from_, to_;
};

// The target is passed twice: typed to the tween, and as the plain address that KillTweensOf
// compares. Tweens started on a graphic are therefore not ended by passing its node.
template <class T, class Target, class... Args>
Tweener& Start(Target* target, float duration, Args&&... args) {
    return TweenManager::Instance().Add(std::make_unique<T>(target, std::forward<Args>(args)...),
                                        target, duration);
}

} // namespace

Tweener& Tween::Move(Node* node, Vec2 anchoredTo, float duration) {
    return Start<Vec2Tween>(
        node, duration, anchoredTo, [](const Node& n) { return n.anchoredPosition; },
        [](Node& n, Vec2 v) { n.anchoredPosition = v; });
}

Tweener& Tween::MoveWorld(Node* node, Vec2 canvasTo, float duration) {
    return Start<Vec2Tween>(
        node, duration, canvasTo, [](const Node& n) { return n.WorldPosition(); },
        [](Node& n, Vec2 v) { n.SetWorldPosition(v); });
}

Tweener& Tween::Scale(Node* node, Vec2 to, float duration) {
    return Start<Vec2Tween>(
        node, duration, to, [](const Node& n) { return n.localScale; },
        [](Node& n, Vec2 v) { n.localScale = v; });
}

Tweener& Tween::Fade(Graphic* graphic, float alphaTo, float duration) {
    return Start<FadeTween<Graphic>>(graphic, duration, alphaTo);
}

Tweener& Tween::Fade(CanvasGroup* group, float alphaTo, float duration) {
    return Start<FadeTween<CanvasGroup>>(group, duration, alphaTo);
}

Tweener& Tween::ColorTo(Graphic* graphic, Color to, float duration) {
    return Start<ColorTween>(graphic, duration, to);
}

// With no points the tween still runs for its duration and completes, but the node stays put.
Tweener& Tween::Path(Node* node, std::vector<Vec2> canvasPoints, float duration) {
    return Start<PathTween>(node, duration, std::move(canvasPoints));
}

// With complete set, a tween whose target is alive jumps to its end value and runs its completion
// action; otherwise it stops where it is.
void Tween::Kill(TweenId id, bool complete) {
    TweenManager::Instance().Kill(id, complete);
}

void Tween::KillTweensOf(const void* target) {
    TweenManager::Instance().KillTweensOf(target);
}

bool Tween::IsRunning(TweenId id) {
    return TweenManager::Instance().IsRunning(id);
}

size_t Tween::RunningCount() {
    return TweenManager::Instance().RunningCount();
}

} // namespace Platform
