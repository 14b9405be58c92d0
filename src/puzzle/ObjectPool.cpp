/*
 * Keeps two parallel lists, the copies and their in-use flags, where one index names the same copy
 * in both. GetObject takes the first free index and grows the pool by one when there is none;
 * ReturnAllObjectsToPool frees the copies all together. The container's tree receives each copy
 * and the pool keeps a plain pointer, so a copy must not be destroyed while the pool is in use.
 */
#include "puzzle/ObjectPool.h"

#include "platform/CanvasGroup.h"
#include "platform/Log.h"
#include "platform/Node.h"
#include "platform/Scene.h"

namespace Vellum {

ObjectPool::ObjectPool(Platform::Node* templateObject, int initialCount, Platform::Node* container,
                       PoolBehaviour behaviour, std::function<void(Platform::Node&)> prepare)
    : template_(templateObject), container_(container), behaviour_(behaviour),
      prepare_(std::move(prepare)) {
    for (int i = 0; i < initialCount; ++i)
        CreateCopy();
}

Platform::Node* ObjectPool::CreateCopy() {
    if (!template_ || !container_) return nullptr;
    auto copy = Platform::Scene::Clone(*template_);
    if (!copy) return nullptr;
    // In CanvasGroup mode Show never touches the active flag, so a copy of an inactive template
    // would stay inactive without this.
    copy->SetActive(true);
    // Show uses the group without a null check and relies on this step.
    if (behaviour_ == PoolBehaviour::CanvasGroup && !copy->GetComponent<Platform::CanvasGroup>())
        copy->AddComponent<Platform::CanvasGroup>();
    Platform::Node* node = container_->AddChild(std::move(copy));
    if (prepare_) prepare_(*node);
    Show(node, false);
    objects_.push_back(node);
    inUse_.push_back(false);
    return node;
}

void ObjectPool::Show(Platform::Node* node, bool shown) const {
    if (behaviour_ == PoolBehaviour::SetActive) {
        node->SetActive(shown);
        return;
    }
    auto* group = node->GetComponent<Platform::CanvasGroup>();
    group->alpha = shown ? 1.f : 0.f;
    group->interactable = shown;
    group->blocksRaycasts = shown;
}

Platform::Node* ObjectPool::GetObject() {
    size_t i = 0;
    while (i < objects_.size() && inUse_[i])
        ++i;
    // After a full scan i is the old size, which is the index CreateCopy appends at: with three
    // copies in use, i is 3 and the new copy becomes objects_[3].
    if (i == objects_.size() && !CreateCopy()) {
        Platform::Log::Error("[ObjectPool] the template cannot be copied");
        return nullptr;
    }
    inUse_[i] = true;
    Show(objects_[i], true);
    return objects_[i];
}

Platform::Node* ObjectPool::GetObject(Platform::Node* parent) {
    Platform::Node* node = GetObject();
    if (node && parent) node->SetParent(parent);
    return node;
}

void ObjectPool::ReturnAllObjectsToPool() {
    for (size_t i = 0; i < objects_.size(); ++i) {
        if (objects_[i]->parent() != container_) objects_[i]->SetParent(container_);
        Show(objects_[i], false);
        inUse_[i] = false;
    }
}

size_t ObjectPool::InUseCount() const {
    size_t n = 0;
    for (bool used : inUse_)
        n += used;
    return n;
}

} // namespace Vellum
