#pragma once
// Tweens: move, scale, fade, colour and Catmull-Rom path moves over a duration, with an easing
// curve, a delay and a completion action. A tween dies with its node; on game time by default.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/Math.h"

namespace Platform {

class Node;
class Graphic;
class CanvasGroup;

enum class Ease {
    Linear, InQuad, OutQuad, InOutQuad, InCubic, OutCubic, InOutCubic,
    InSine, OutSine, InOutSine, InBack, OutBack, InOutBack, OutBounce, OutElastic
};
float Evaluate(Ease ease, float t); // t in [0, 1]

using TweenId = uint64_t;

// Settings of one tween, chained after creation:
//   Tween::Move(node, {0, 120}, 0.3f).SetEase(Ease::OutBack).SetDelay(0.1f).OnComplete(f);
// The reference is valid until the next frame's tween update.
class Tweener {
public:
    virtual ~Tweener() = default;
    Tweener& SetEase(Ease ease) { ease_ = ease; return *this; }
    Tweener& SetDelay(float seconds) { delay_ = seconds; return *this; }
    Tweener& OnComplete(std::function<void()> action) { onComplete_ = std::move(action); return *this; }
    Tweener& SetUnscaled(bool unscaled = true) { unscaled_ = unscaled; return *this; }
    TweenId id() const { return id_; }

protected:
    friend class TweenManager;
    virtual bool TargetAlive() const = 0;
    virtual void Begin() = 0;         // captures the start value when the delay has passed
    virtual void Apply(float k) = 0;  // k: eased progress
    TweenId id_ = 0;
    const void* target_ = nullptr;    // for KillTweensOf
    float duration_ = 0, delay_ = 0, elapsed_ = 0;
    bool started_ = false, unscaled_ = false;
    Ease ease_ = Ease::OutQuad;
    std::function<void()> onComplete_;
};

class Tween {
public:
    static Tweener& Move(Node* node, Vec2 anchoredTo, float duration);
    static Tweener& MoveWorld(Node* node, Vec2 canvasTo, float duration);
    static Tweener& Scale(Node* node, Vec2 to, float duration);
    static Tweener& Fade(Graphic* graphic, float alphaTo, float duration);
    static Tweener& Fade(CanvasGroup* group, float alphaTo, float duration);
    static Tweener& ColorTo(Graphic* graphic, Color to, float duration);
    // Passes through every point (canvas space) on a Catmull-Rom curve from the current spot.
    static Tweener& Path(Node* node, std::vector<Vec2> canvasPoints, float duration);

    static void Kill(TweenId id, bool complete = false);
    static void KillTweensOf(const void* target); // a node, graphic or group
    static bool IsRunning(TweenId id);
    static size_t RunningCount();
};

// Catmull-Rom point between p1 and p2 at t in [0, 1].
Vec2 CatmullRom(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, float t);

} // namespace Platform
