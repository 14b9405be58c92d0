/*
 * Owns the tweens, numbers them and takes each through delay, start, easing and completion. A
 * tween ends by having its entry marked dead, and Update sweeps such entries out when its
 * outermost pass ends. Until then they stay in the list, so lookups must check the mark.
 */
#include "platform/core/TweenManager.h"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/Log.h"
#include "platform/core/CoreState.h"

namespace Platform {

TweenManager& TweenManager::Instance() {
    return Core::State().tweens;
}

Tweener& TweenManager::Add(std::unique_ptr<Tweener> tween, const void* target, float duration) {
    tween->id_ = nextId_++;
    tween->target_ = target;
    tween->duration_ = duration;
    tweens_.push_back({std::move(tween)});
    // Refers to the heap object, not the entry, so it outlasts growth of the vector but not the
    // entry's erasure.
    return *tweens_.back().tween;
}

TweenManager::Entry* TweenManager::Find(TweenId id) {
    // Entries are appended with rising ids and erased in place, so they stay sorted.
    auto it = std::lower_bound(tweens_.begin(), tweens_.end(), id,
                               [](const Entry& e, TweenId v) { return e.tween->id_ < v; });
    return it != tweens_.end() && it->tween->id_ == id ? &*it : nullptr;
}

void TweenManager::Complete(Entry& entry) {
    // The action may add tweens (moving the entries) or kill this one again: take what it
    // needs first and touch the entry no more.
    entry.dead = true;
    auto action = std::move(entry.tween->onComplete_);
    if (!action) return;
    // An exception let through would cut the update pass short and leave updating_ raised, so
    // nothing would be erased again.
    try {
        action();
    } catch (const std::exception& e) {
        Log::Exception(std::string("tween completion: ") + e.what());
    } catch (...) {
        Log::Exception("tween completion: unknown exception");
    }
}

void TweenManager::BeginOnce(Tweener& t) {
    // Either Advance or a completing Kill may get here first; a second Begin would replace the
    // start value in mid-course.
    if (t.started_) return;
    t.started_ = true;
    t.Begin();
}

void TweenManager::Advance(Entry& entry, float dt) {
    Tweener& t = *entry.tween;
    if (!t.TargetAlive()) {
        entry.dead = true; // died with its node: no completion
        return;
    }
    t.elapsed_ += dt;
    if (t.elapsed_ < t.delay_) return;
    BeginOnce(t);
    // With delay 1, duration 2 and elapsed 1.5, progress is 0.25. A duration of 0 finishes at once
    // instead of dividing by zero.
    float progress = t.duration_ > 0 ? std::min(1.0f, (t.elapsed_ - t.delay_) / t.duration_) : 1;
    t.Apply(Evaluate(t.ease_, progress));
    // Must come last, since the action may move the entries and leave this reference dangling.
    if (progress >= 1) Complete(entry);
}

void TweenManager::Update(float gameDelta, float realDelta) {
    // A counter, not a flag: an Update called from an action must not erase entries under the
    // outer pass.
    ++updating_;
    // Tweens created during the pass start next frame; indexes survive the vector growing.
    size_t count = tweens_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& entry = tweens_[i];
        if (!entry.dead) Advance(entry, entry.tween->unscaled_ ? realDelta : gameDelta);
    }
    if (--updating_ == 0) std::erase_if(tweens_, [](const Entry& e) { return e.dead; });
}

void TweenManager::Kill(TweenId id, bool complete) {
    Entry* entry = Find(id);
    if (!entry || entry->dead) return;
    Tweener& t = *entry->tween;
    if (!complete || !t.TargetAlive()) {
        entry->dead = true;
        return;
    }
    // A tween still in its delay has no start value yet.
    BeginOnce(t);
    t.Apply(Evaluate(t.ease_, 1));
    Complete(*entry);
}

void TweenManager::KillTweensOf(const void* target) {
    // Runs no completion actions; the entries go at the next sweep.
    for (auto& e : tweens_)
        if (e.tween->target_ == target) e.dead = true;
}

bool TweenManager::IsRunning(TweenId id) {
    Entry* entry = Find(id);
    return entry && !entry->dead;
}

size_t TweenManager::RunningCount() const {
    return size_t(std::count_if(tweens_.begin(), tweens_.end(), [](auto& e) { return !e.dead; }));
}

void TweenManager::Clear() {
    // The running pass still indexes up to its starting count, so the vector must not shrink here.
    if (updating_ > 0) {
        for (auto& e : tweens_)
            e.dead = true;
        return;
    }
    tweens_.clear();
}

} // namespace Platform
