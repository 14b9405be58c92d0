#pragma once
// A scene object: name, active flag, parent and children in sibling order, a rectangle
// transform and the components attached to it. Nodes own their children and components.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Math.h"

namespace Platform {

class Component;
namespace Core {
class EngineCore;
struct NodeLayout;
}

class Node {
public:
    explicit Node(std::string name = "Node");
    ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }

    // Hierarchy. A child moved to another parent keeps its world placement rules (anchors).
    Node* parent() const { return parent_; }
    size_t childCount() const { return children_.size(); }
    Node* GetChild(size_t i) const { return children_[i].get(); }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    Node* CreateChild(std::string name);
    Node* AddChild(std::unique_ptr<Node> child);
    void SetParent(Node* newParent); // keeps the node alive, appended as the last sibling
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    Node* Find(std::string_view path) const; // "Panel/Title": descendants by name
    std::string Path() const;                // names from the root, "/" separated
    bool IsDescendantOf(const Node* ancestor) const;

    // Active state: a node is active in the hierarchy when it and all its parents are active.
    bool activeSelf() const { return active_; }
    bool activeInHierarchy() const;
    void SetActive(bool active);

    // Rectangle transform (Unity-style: anchors as fractions of the parent's rectangle, y up).
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{};
    Vec2 sizeDelta{100, 100};
    Vec2 localScale{1, 1};
    float rotation = 0; // degrees, counter-clockwise about the view axis

    // Results of the layout pass (Engine::ForceLayout): the node's rectangle in its own space
    // (pivot at the origin) and its map to canvas space.
    const Rect& rect() const { return rect_; }
    const Affine& worldMatrix() const { return world_; }
    Vec2 WorldCenter() const;                     // canvas space, y up
    Vec2 ScreenCenter() const;                    // reference units, top-left origin, y down
    bool ContainsScreenPoint(Vec2 screen) const; // honours rotation and scale
    // Moves the node so that its pivot lands on a canvas-space point (used by tweens and
    // code that places nodes by world position).
    void SetWorldPosition(Vec2 canvasPoint);
    Vec2 WorldPosition() const; // the pivot in canvas space

    // Components.
    template <class T, class... Args> T* AddComponent(Args&&... args) {
        auto c = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = c.get();
        Attach(std::move(c));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component);
    template <class T> T* GetComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T> T* GetComponentInParent() const {
        for (const Node* n = this; n; n = n->parent_)
            if (auto* t = n->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) {
        if (!includeInactive && !active_) return;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        for (auto& child : children_) child->GetComponentsInChildren(out, includeInactive);
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Destruction is deferred to the end of the frame so that running code never sees a node
    // vanish under it; a destroyed node is inactive at once.
    void Destroy();
    bool IsDestroyed() const { return destroyed_; }

    // A weak token that expires when the node is deleted: tweens and delayed actions hold it.
    std::weak_ptr<void> LifeToken() const { return life_; }

private:
    friend class Core::EngineCore;
    friend struct Core::NodeLayout;
    void Attach(std::unique_ptr<Component> c);
    // Brings every component below this node in line with its active-and-enabled state,
    // calling Awake / OnEnable / OnDisable as Unity-style engines do, parents first.
    void RefreshLiveness();
    std::unique_ptr<Node> DetachChild(Node* child);

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    bool active_ = true;
    bool destroyed_ = false;
    bool sceneRoot_ = false; // only nodes under a scene root are ever live
    Rect rect_{};
    Affine world_{};
    std::shared_ptr<int> life_ = std::make_shared<int>(0);
};

} // namespace Platform
