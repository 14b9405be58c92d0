#pragma once
// The running tweens, kept in creation order (so by id) and advanced once per frame. Tweens
// that completion actions start or kill during an update are safe: nothing is erased until the
// pass is over, and tweens created during it first advance in the next frame.

#include <memory>
#include <vector>

#include "platform/Tween.h"

namespace Platform {

class TweenManager {
public:
    static TweenManager& Instance();

    Tweener& Add(std::unique_ptr<Tweener> tween, const void* target, float duration);
    void Update(float gameDelta, float realDelta);
    void Kill(TweenId id, bool complete);
    void KillTweensOf(const void* target);
    bool IsRunning(TweenId id);
    size_t RunningCount() const;
    void Clear();

private:
    struct Entry {
        std::unique_ptr<Tweener> tween;
        bool dead = false;
    };
    Entry* Find(TweenId id);
    void Complete(Entry& entry);
    static void BeginOnce(Tweener& tween); // captures the start value on the first update
    void Advance(Entry& entry, float dt);

    std::vector<Entry> tweens_;
    TweenId nextId_ = 1;
    int updating_ = 0;
};

} // namespace Platform
