/*
 * Turns queued input events into calls on the scene's behaviours. Step takes the whole queue and
 * passes each event through Route, which picks a handler by kind. A press is hit-tested once in
 * Down, and the receivers found are stored in pointers_ under the pointer's id. Later moves and
 * the release go to those stored receivers, whatever lies under the pointer by then. Handlers may
 * destroy nodes, so the stored raw pointers are tested with Alive before later calls.
 */
#include "platform/core/InputRouter.h"

#include "platform/CanvasGroup.h"
#include "platform/Component.h"
#include "platform/Graphic.h"
#include "platform/Node.h"
#include "platform/core/FrameGuard.h"

namespace Platform::Core {

namespace {
// A drag that moves this far (reference units) from the press hands the pointer to the
// enclosing drag receiver, cancelling the press.
constexpr float kDragThreshold = 12;

enum class Takes { Pointer, Drag, Scroll };

// Climbs from the hit node to its ancestors, so a press on a label can reach the button around it.
// Disabled behaviours are passed over and the climb goes on; a null hit gives null.
Behaviour* ReceiverAt(Node* hit, Takes what) {
    for (Node* n = hit; n; n = n->parent()) {
        for (auto& c : n->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            bool takes = what == Takes::Pointer ? b->ReceivesPointer()
                         : what == Takes::Drag  ? b->ReceivesDrag()
                                                : b->ReceivesScroll();
            if (takes) return b;
        }
    }
    return nullptr;
}

// The token must be tested before b is dereferenced: once the node is gone, b dangles.
bool Alive(Behaviour* b, const std::weak_ptr<void>& token) {
    return b && !token.expired() && b->isActiveAndEnabled();
}

// Walks parents before children and siblings in order, each match overwriting found, so the last
// one visited wins. An inactive node or a non-blocking group hides its whole subtree, but a child
// outside its parent's bounds can still be hit.
void Visit(Node& n, Vec2 position, Node*& found) {
    if (!n.activeSelf() || n.IsDestroyed()) return;
    if (auto* group = n.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return;
    auto* g = n.GetComponent<Graphic>();
    if (g && g->enabled() && g->raycastTarget && n.ContainsScreenPoint(position)) found = &n;
    for (auto& child : n.children())
        Visit(*child, position, found);
}
} // namespace

Node* InputRouter::HitTest(Vec2 position) const {
    Node* found = nullptr;
    for (auto& child : root_.children())
        Visit(*child, position, found);
    return found;
}

Behaviour* InputRouter::PressReceiverAt(Vec2 position) const {
    return ReceiverAt(HitTest(position), Takes::Pointer);
}

void InputRouter::Step() {
    // Events that a handler queues wait for the next frame.
    auto events = std::move(queue_);
    // A moved-from vector has no guaranteed content, so it is emptied explicitly.
    queue_.clear();
    for (auto& event : events) {
        Guard("input", [&] { Route(event); });
        if (observer_) Guard("input observer", [&] { observer_(event); });
    }
}

void InputRouter::Route(const InputEvent& e) {
    switch (e.kind) {
    case InputEvent::Kind::PointerDown:
        Down(e.pointer, e.position);
        break;
    case InputEvent::Kind::PointerMove:
        Move(e.pointer, e.position);
        break;
    case InputEvent::Kind::PointerUp:
        Up(e.pointer, e.position);
        break;
    case InputEvent::Kind::Key:
        keysThisFrame_.insert(e.key);
        break;
    case InputEvent::Kind::Focus:
        Focus(e.focus);
        break;
    case InputEvent::Kind::Wheel:
        if (Behaviour* list = ReceiverAt(HitTest(e.position), Takes::Scroll))
            list->OnScroll(e.scroll);
        break;
    }
}

void InputRouter::Down(int id, Vec2 position) {
    Node* hit = HitTest(position);
    Pointer p;
    p.position = p.press = position;
    p.pressTarget = ReceiverAt(hit, Takes::Pointer);
    p.dragTarget = ReceiverAt(hit, Takes::Drag);
    if (p.pressTarget) p.pressAlive = p.pressTarget->node()->LifeToken();
    if (p.dragTarget) p.dragAlive = p.dragTarget->node()->LifeToken();
    pointers_[id] = p;
    PointerEvent e{id, position, position, {}};
    if (p.pressTarget) p.pressTarget->OnPointerDown(e);
    if (p.dragTarget && p.dragTarget != p.pressTarget && Alive(p.dragTarget, p.dragAlive))
        p.dragTarget->OnPointerDown(e);
}

// Moves of an id with no recorded press, such as a hovering mouse, are ignored.
void InputRouter::Move(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    auto& p = it->second;
    PointerEvent e{id, position, p.press, position - p.position};
    p.position = position;
    // Distance is measured straight from the press: from (100, 100), a move to (100, 112) keeps
    // the press, (100, 113) cancels it. A behaviour that is both targets never loses its press
    // this way.
    if (Alive(p.pressTarget, p.pressAlive) && p.dragTarget != p.pressTarget && p.dragTarget &&
        (position - p.press).Length() > kDragThreshold) {
        // The drag belongs to the enclosing list now: the press is cancelled.
        if (!p.exited) p.pressTarget->OnPointerExit(e);
        p.pressTarget = nullptr;
    }
    if (Alive(p.dragTarget, p.dragAlive)) p.dragTarget->OnDrag(e);
    if (Alive(p.pressTarget, p.pressAlive) && !p.exited &&
        !p.pressTarget->node()->ContainsScreenPoint(position)) {
        // Exit is reported once per press; returning and releasing over the receiver still clicks.
        p.exited = true;
        p.pressTarget->OnPointerExit(e);
    }
}

void InputRouter::Up(int id, Vec2 position) {
    auto it = pointers_.find(id);
    if (it == pointers_.end()) return;
    auto p = it->second;
    // Erased before the handlers run, so they no longer see this pointer in pointerCount.
    pointers_.erase(it);
    PointerEvent e{id, position, p.press, position - p.position};
    if (Alive(p.pressTarget, p.pressAlive)) {
        p.pressTarget->OnPointerUp(e);
        // A click needs the release over the same receiver that took the press.
        if (Alive(p.pressTarget, p.pressAlive) && PressReceiverAt(position) == p.pressTarget)
            p.pressTarget->OnPointerClick(e);
    }
    // After a cancelled press pressTarget is null, so the drag receiver still gets its release;
    // one behaviour in both roles gets it once.
    if (p.dragTarget != p.pressTarget && Alive(p.dragTarget, p.dragAlive))
        p.dragTarget->OnPointerUp(e);
}

void InputRouter::Focus(bool hasFocus) {
    NotifyLive(root_, "OnApplicationFocus",
               [hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
}

} // namespace Platform::Core
