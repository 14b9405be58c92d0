/*
 * Maintains the scene tree, in which a parent owns its children and each child points back with a
 * raw pointer. Adding a child, switching a node on or off and destroying it all end in
 * RefreshLiveness, which has every component below reconsider whether it is live. Placement is
 * read from the cached world_ transform, whose y axis points up, while screen points have y down
 * and are flipped by the canvas height.
 */
#include "platform/Node.h"

#include <algorithm>

#include "platform/Component.h"
#include "platform/core/EngineCore.h"

namespace Platform {

Node::Node(std::string name) : name_(std::move(name)) {}

Node::~Node() {
    // Children first, then components, so a component never outlives the nodes below it.
    children_.clear();
    components_.clear();
}

Node* Node::CreateChild(std::string name) { return AddChild(std::make_unique<Node>(std::move(name))); }

// The parent link is set before the refresh because activeInHierarchy climbs through it.
Node* Node::AddChild(std::unique_ptr<Node> child) {
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    raw->RefreshLiveness();
    return raw;
}

// Hands ownership to the caller, or returns null when the node is not a direct child. Liveness is
// not refreshed here; SetParent gets that from AddChild at the new place.
std::unique_ptr<Node> Node::DetachChild(Node* child) {
    auto it = std::find_if(children_.begin(), children_.end(),
                           [child](auto& c) { return c.get() == child; });
    if (it == children_.end()) return nullptr;
    auto owned = std::move(*it);
    children_.erase(it);
    owned->parent_ = nullptr;
    return owned;
}

void Node::SetParent(Node* newParent) {
    // A node without a parent has no owner to take it from, and moving it under itself or a
    // descendant would close a cycle. IsDescendantOf counts the node itself, so one test covers
    // both.
    if (newParent == parent_ || !parent_ || !newParent || newParent->IsDescendantOf(this)) return;
    auto owned = parent_->DetachChild(this);
    newParent->AddChild(std::move(owned));
}

int Node::GetSiblingIndex() const {
    if (!parent_) return 0;
    auto& s = parent_->children_;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i].get() == this) return int(i);
    return 0;
}

void Node::SetSiblingIndex(int index) {
    if (!parent_) return;
    auto& s = parent_->children_;
    int from = GetSiblingIndex();
    // The index is the final position, counted after the node is taken out. Moving A to 2 in A B C
    // D leaves B C D and then gives B C A D.
    index = std::clamp(index, 0, int(s.size()) - 1);
    if (from == index) return;
    auto owned = std::move(s[size_t(from)]);
    s.erase(s.begin() + from);
    s.insert(s.begin() + index, std::move(owned));
}

void Node::SetAsLastSibling() { SetSiblingIndex(parent_ ? int(parent_->children_.size()) - 1 : 0); }
void Node::SetAsFirstSibling() { SetSiblingIndex(0); }

// Each path part picks the first direct child with that name, active or not, and the search never
// backs up to try a second child of the same name. An empty path returns the node itself.
Node* Node::Find(std::string_view path) const {
    const Node* n = this;
    while (!path.empty() && n) {
        auto slash = path.find('/');
        auto part = path.substr(0, slash);
        const Node* next = nullptr;
        for (auto& c : n->children_)
            if (c->name_ == part) {
                next = c.get();
                break;
            }
        n = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Node*>(n);
}

std::string Node::Path() const {
    // The climb stops below the scene root, whose name is therefore left out of its descendants'
    // paths.
    return parent_ && !parent_->sceneRoot_ ? parent_->Path() + "/" + name_ : name_;
}

bool Node::IsDescendantOf(const Node* ancestor) const {
    for (const Node* n = this; n; n = n->parent_)
        if (n == ancestor) return true;
    return false;
}

// Every node on the way up must be active and not destroyed, and the climb must reach a scene
// root, so a detached subtree counts as inactive whatever its flags say.
bool Node::activeInHierarchy() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->active_ || n->destroyed_) return false;
        if (n->sceneRoot_) return true;
    }
    return false;
}

void Node::SetActive(bool active) {
    if (active_ == active) return;
    active_ = active;
    RefreshLiveness();
}

void Node::RefreshLiveness() {
    // Indexes, not iterators: hooks may add components or children while this runs.
    for (size_t i = 0; i < components_.size(); ++i) components_[i]->RefreshLive();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshLiveness();
}

Component* Node::AddComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    Attach(std::move(component));
    return raw;
}

void Node::Attach(std::unique_ptr<Component> c) {
    c->node_ = this;
    components_.push_back(std::move(c));
    components_.back()->RefreshLive();
}

void Node::Destroy() {
    if (destroyed_) return;
    // The flag goes up before the refresh so that the whole subtree already reads as inactive. The
    // object itself stays until the engine handles the queued destroy.
    destroyed_ = true;
    RefreshLiveness();
    if (auto* engine = Core::EngineCore::Get()) engine->QueueDestroy(this);
}

Vec2 Node::WorldCenter() const { return world_.Apply(rect_.Center()); }

Vec2 Node::ScreenCenter() const {
    Vec2 c = WorldCenter();
    auto* engine = Core::EngineCore::Get();
    float h = engine ? engine->canvasSize().y : 0;
    // On a canvas 1080 high, a world y of 1000 becomes a screen y of 80.
    return {c.x, h - c.y};
}

bool Node::ContainsScreenPoint(Vec2 screen) const {
    auto* engine = Core::EngineCore::Get();
    float h = engine ? engine->canvasSize().y : 0;
    // The point is brought into the node's own space, so the plain rectangle test also holds for
    // rotated or scaled nodes.
    Vec2 local = world_.Inverse().Apply({screen.x, h - screen.y});
    return rect_.Contains(local);
}

Vec2 Node::WorldPosition() const { return world_.Apply({0, 0}); }

void Node::SetWorldPosition(Vec2 canvasPoint) {
    if (!parent_) return;
    // The pivot's place in the parent's space, less the anchor reference point.
    Vec2 local = parent_->world_.Inverse().Apply(canvasPoint);
    const Rect& p = parent_->rect_;
    // With a parent from x 0 to 200, anchors at 0 and 1 and a pivot of 0.5, the reference x is
    // 100; a local x of 130 then gives an anchored x of 30.
    float ax0 = p.x + anchorMin.x * p.w, ax1 = p.x + anchorMax.x * p.w;
    float ay0 = p.y + anchorMin.y * p.h, ay1 = p.y + anchorMax.y * p.h;
    Vec2 reference{ax0 + (ax1 - ax0) * pivot.x, ay0 + (ay1 - ay0) * pivot.y};
    anchoredPosition = local - reference;
    // Keep the cached placement in step so that reads in the same frame agree.
    Vec2 delta = canvasPoint - WorldPosition();
    world_.tx += delta.x;
    world_.ty += delta.y;
}

} // namespace Platform
