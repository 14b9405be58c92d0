#pragma once
// A pool of copies of a template scene object, so that cells and markers are built once and
// reused from board to board. Copies are handed out shown and taken back hidden.

#include <functional>
#include <vector>

namespace Platform {
class Node;
}

namespace Vellum {

class ObjectPool {
public:
    // How a copy is shown and hidden: by its active flag, or by the alpha, interactivity and
    // hit testing of a canvas group on it.
    enum class PoolBehaviour { SetActive = 0, CanvasGroup = 1 };

    ObjectPool() = default;
    // The template must be a node that a scene built (copies are built again from its JSON).
    // Creates initialCount copies at once, hidden, under container; prepare, when given, runs
    // once on every new copy (settings that the copy's JSON does not carry).
    ObjectPool(Platform::Node* templateObject, int initialCount, Platform::Node* container,
               PoolBehaviour behaviour, std::function<void(Platform::Node&)> prepare = {});

    // The first copy not in use, shown; one more copy when all are in use. Null only when the
    // template cannot be copied.
    Platform::Node* GetObject();
    // The same, moved under parent as its last child.
    Platform::Node* GetObject(Platform::Node* parent);
    // Every copy back under the container, hidden.
    void ReturnAllObjectsToPool();

    size_t Count() const { return objects_.size(); }
    size_t InUseCount() const;

private:
    Platform::Node* CreateCopy();
    void Show(Platform::Node* node, bool shown) const;

    Platform::Node* template_ = nullptr;
    Platform::Node* container_ = nullptr;
    PoolBehaviour behaviour_ = PoolBehaviour::SetActive;
    std::function<void(Platform::Node&)> prepare_;
    std::vector<Platform::Node*> objects_;
    std::vector<bool> inUse_;
};

} // namespace Vellum
