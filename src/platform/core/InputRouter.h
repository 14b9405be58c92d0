#pragma once
// The engine's input module: events wait in a queue for the frame's input step, which hit-tests
// pointers against the scene and routes them to behaviours, records the frame's keys and tells
// live behaviours of focus changes.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/core/InputEvent.h"

namespace Platform {
class Behaviour;
class Node;
} // namespace Platform

namespace Platform::Core {

class InputRouter {
public:
    explicit InputRouter(Node& root) : root_(root) {}

    void Queue(const InputEvent& event) { queue_.push_back(event); }
    // The frame's input step: every queued event in order, each guarded on its own. The
    // observer (a session recorder) hears of each one as it takes effect.
    void Step();
    void EndFrame() { keysThisFrame_.clear(); }
    void SetObserver(std::function<void(const InputEvent&)> observer) {
        observer_ = std::move(observer);
    }

    bool KeyDownThisFrame(Key key) const { return keysThisFrame_.count(key) > 0; }
    int pointerCount() const { return int(pointers_.size()); }

    // The topmost node under a point that takes raycasts, honouring active flags, canvas
    // groups and sibling order; null when nothing is there.
    Node* HitTest(Vec2 position) const;
    // The behaviour that a press at this point goes to: the nearest one at or above the hit
    // node that receives pointers.
    Behaviour* PressReceiverAt(Vec2 position) const;

private:
    struct Pointer {
        Vec2 position, press;
        Behaviour* pressTarget = nullptr;
        std::weak_ptr<void> pressAlive;
        Behaviour* dragTarget = nullptr;
        std::weak_ptr<void> dragAlive;
        bool exited = false;
    };
    void Route(const InputEvent& event);
    void Down(int id, Vec2 position);
    void Move(int id, Vec2 position);
    void Up(int id, Vec2 position);
    void Focus(bool hasFocus);

    Node& root_;
    std::vector<InputEvent> queue_;
    std::set<Key> keysThisFrame_;
    std::map<int, Pointer> pointers_;
    std::function<void(const InputEvent&)> observer_;
};

} // namespace Platform::Core
