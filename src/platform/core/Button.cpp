/*
 * Turns pointer events into clicks and tints the target graphic to show the button's state. A
 * press or click counts while IsInteractable holds, which depends on the button itself and on the
 * canvas groups at its node and above. Update applies the tint again, so a change in a group shows
 * without any pointer event.
 */
#include "platform/Button.h"

#include <utility>
#include <vector>

#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Graphic.h"
#include "platform/Node.h"

namespace Platform {

namespace {
Color Multiply(Color a, Color b) {
    return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}
} // namespace

struct Button::GroupCache {
    struct Link {
        const Node* node;
        size_t componentCount;
        std::weak_ptr<void> life; // a freed ancestor's address may come back as another node
    };
    std::vector<Link> chain; // the button's node and each ancestor
    std::vector<const CanvasGroup*> groups;

    // The raw pointers in `groups` may be used only after this returned true or Rebuild has run.
    bool Matches(const Node* from) const {
        size_t i = 0;
        for (const Node* n = from; n; n = n->parent(), ++i) {
            if (i >= chain.size()) return false;
            const Link& link = chain[i];
            if (link.node != n || link.componentCount != n->components().size() ||
                link.life.expired())
                return false;
        }
        // A cached chain longer than the walk means the button now has fewer ancestors: four links
        // against three nodes is no match.
        return i == chain.size();
    }

    void Rebuild(const Node* from) {
        chain.clear();
        groups.clear();
        for (const Node* n = from; n; n = n->parent()) {
            chain.push_back({n, n->components().size(), n->LifeToken()});
            for (auto& c : n->components())
                if (auto* group = dynamic_cast<const CanvasGroup*>(c.get()))
                    groups.push_back(group);
        }
    }
};

bool Button::IsInteractable() const {
    if (!interactable || !enabled() || !node()) return false;
    if (!groups_) groups_ = std::make_shared<GroupCache>();
    if (!groups_->Matches(node())) groups_->Rebuild(node());
    // The flags are read live, so switching a group on or off needs no rebuild. One enabled group
    // that is not interactable is enough to block the button.
    for (const CanvasGroup* group : groups_->groups)
        if (group->enabled() && !group->interactable) return false;
    return true;
}

void Button::Click() {
    if (onClick) onClick();
}

void Button::ApplyTint() {
    Graphic* g = targetGraphic;
    if (!g) return;
    // A colour other than the one written last was set by other code, and becomes the new base.
    // Otherwise the base must stay: with a base of 1 and a tint of 0.8 the graphic shows 0.8, and
    // taking that as the base would give 0.64 on the next call.
    if (g != tinted_ || g->color != shown_) {
        tinted_ = g;
        base_ = g->color;
    }
    Color tint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
    g->color = shown_ = Multiply(base_, tint);
}

void Button::Awake() {
    if (!targetGraphic) targetGraphic = node()->GetComponent<Graphic>();
    ApplyTint();
}

void Button::Update() {
    // A press whose release never reached us (the button was hidden meanwhile) ends when no
    // pointer is down any more.
    if (pressed_ && Engine::PointerCount() == 0) pressed_ = false;
    ApplyTint();
}

void Button::OnPointerDown(const PointerEvent&) {
    if (!IsInteractable()) return;
    pressed_ = true;
    ApplyTint();
}

void Button::OnPointerUp(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

void Button::OnPointerClick(const PointerEvent&) {
    // Checked again because the button may have been blocked since the press. Click itself makes
    // no such check.
    if (IsInteractable()) Click();
}

void Button::OnPointerExit(const PointerEvent&) {
    pressed_ = false;
    ApplyTint();
}

} // namespace Platform
