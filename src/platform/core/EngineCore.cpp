#include "platform/core/EngineCore.h"

#include <algorithm>
#include <exception>
#include <map>
#include <set>

#include "platform/CanvasGroup.h"
#include "platform/ContentSizeFitter.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/Graphic.h"
#include "platform/GridLayout.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/core/CoreState.h"
#include "platform/core/MainThreadQueue.h"
#include "platform/core/TweenManager.h"

namespace Platform::Core {

namespace {
EngineCore* current = nullptr;

// Until a frontend installs its clock, the wall clock stands at the minimum date.
class FixedClock : public WallClock {
public:
    DateTime Now() override { return {}; }
};

// Runs one step of the frame; an exception is logged and the frame goes on.
template <class F> void Guard(const char* where, F&& f) {
    try {
        f();
    } catch (const std::exception& e) {
        Log::Exception(std::string(where) + ": " + e.what());
    } catch (...) {
        Log::Exception(std::string(where) + ": unknown exception");
    }
}

// A drag that moves this far (reference units) from the press hands the pointer to the
// enclosing drag receiver, cancelling the press.
constexpr float kDragThreshold = 12;

// Runs hook on every behaviour of the scene that is live now, each guarded on its own.
template <class Hook> void NotifyLive(Node& root, const char* where, Hook hook) {
    std::vector<Behaviour*> all;
    root.GetComponentsInChildren(all, false);
    for (auto* b : all)
        if (b->isActiveAndEnabled()) Guard(where, [&] { hook(*b); });
}
} // namespace

struct EngineCore::Impl {
    std::unique_ptr<WallClock> wallClock = std::make_unique<FixedClock>();
    std::unique_ptr<TextMeasurer> textMeasurer;
    std::unique_ptr<AudioDevice> audioDevice;
    std::unique_ptr<DeviceServices> deviceServices;

    std::vector<Behaviour*> live; // null slots are compacted after each pass
    bool iterating = false;

    std::vector<Node*> pendingDestroy;
    std::vector<std::function<void()>> input; // events wait for the frame's input step
    std::set<Key> keysPending, keysThisFrame;

    struct Pointer {
        Vec2 position, press;
        Behaviour* pressTarget = nullptr;
        std::weak_ptr<void> pressAlive;
        Behaviour* dragTarget = nullptr;
        std::weak_ptr<void> dragAlive;
        bool exited = false;
    };
    std::map<int, Pointer> pointers;

    float safeTop = 0, safeBottom = 0;
};

// OnDestroy for every behaviour below node that has woken, before the subtree is deleted.
void EngineCore::RunDestroyHooks(Node& node) {
    for (auto& c : node.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awake_)
            Guard("OnDestroy", [b] { b->OnDestroy(); });
    for (auto& child : node.children())
        RunDestroyHooks(*child);
}

EngineCore& EngineCore::Create(const EngineConfig& config) {
    if (current) Destroy();
    current = new EngineCore(config);
    return *current;
}

EngineCore* EngineCore::Get() {
    return current;
}

void EngineCore::Destroy() {
    delete current;
    current = nullptr;
}

EngineCore::EngineCore(const EngineConfig& config)
    : config_(config), impl_(std::make_unique<Impl>()), screen_(config.screenPixels) {
    Paths().resources = config.resourcesDir;
    Paths().data = config.dataDir;
    FileSystem::OpenDataFolder(config.dataDir);
    App() = AppState{};
    App().version = config.version;
    App().headless = config.headless;
    Clocks() = ClockState{};
    Random::Seed(config.seed);
    Prefs().Open(FileSystem::DataPath("prefs.json"));
    root_ = std::make_unique<Node>("Canvas");
    root_->sceneRoot_ = true;
    root_->anchorMin = {0, 0};
    root_->anchorMax = {0, 0};
    root_->pivot = {0, 0};
    current = this;
    LayoutNow();
}

EngineCore::~EngineCore() {
    // Tear the scene down with its hooks, then the services it used.
    root_->SetActive(false);
    RunDestroyHooks(*root_);
    Scene::ForgetBindingsUnder(root_.get());
    root_.reset();
    TweenManager::Instance().Clear();
    MainThreadQueue::Clear();
    Prefs().Close();
    impl_->audioDevice.reset();
    if (current == this) current = nullptr;
}

void EngineCore::SetWallClock(std::unique_ptr<WallClock> clock) {
    impl_->wallClock = std::move(clock);
}
void EngineCore::SetTextMeasurer(std::unique_ptr<TextMeasurer> m) {
    impl_->textMeasurer = std::move(m);
}
void EngineCore::SetAudioDevice(std::unique_ptr<AudioDevice> d) {
    impl_->audioDevice = std::move(d);
}
void EngineCore::SetDeviceServices(std::unique_ptr<DeviceServices> s) {
    impl_->deviceServices = std::move(s);
}
WallClock& EngineCore::wallClock() {
    return *impl_->wallClock;
}
TextMeasurer* EngineCore::textMeasurer() {
    return impl_->textMeasurer.get();
}
AudioDevice* EngineCore::audioDevice() {
    return impl_->audioDevice.get();
}
DeviceServices* EngineCore::deviceServices() {
    return impl_->deviceServices.get();
}

// Canvas scaling: the reference width or height is matched, whichever keeps the whole
// reference area on screen, so a wider window gets a wider canvas and a taller one a taller.
void EngineCore::SetScreenPixels(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

float EngineCore::canvasScale() const {
    return std::min(screen_.x / kReferenceResolution.x, screen_.y / kReferenceResolution.y);
}

Vec2 EngineCore::canvasSize() const {
    float s = canvasScale();
    return {screen_.x / s, screen_.y / s};
}

Vec2 EngineCore::PixelsToReference(Vec2 pixels) const {
    return pixels * (1 / canvasScale());
}

void EngineCore::SetSafeAreaInsets(float top, float bottom) {
    impl_->safeTop = std::max(0.0f, top);
    impl_->safeBottom = std::max(0.0f, bottom);
}

Rect EngineCore::safeArea() const {
    Vec2 c = canvasSize();
    return {0, impl_->safeBottom, c.x, c.y - impl_->safeTop - impl_->safeBottom};
}

int64_t EngineCore::frameCount() const {
    return Clocks().frameCount;
}

void EngineCore::MarkSceneLoaded() {
    Clocks().levelLoadGameTime = Clocks().gameTime;
}

// ---- live behaviours ----

void EngineCore::RegisterLive(Behaviour* b) {
    impl_->live.push_back(b);
}

void EngineCore::UnregisterLive(Behaviour* b) {
    auto& live = impl_->live;
    auto it = std::find(live.begin(), live.end(), b);
    if (it == live.end()) return;
    if (impl_->iterating)
        *it = nullptr;
    else
        live.erase(it);
}

// ---- frame ----

void EngineCore::Frame(double realDelta) {
    auto& clocks = Clocks();
    clocks.frameCount++;
    clocks.unscaledDeltaTime = realDelta;
    clocks.deltaTime = realDelta * clocks.timeScale;
    clocks.realTime += realDelta;
    clocks.gameTime += clocks.deltaTime;

    impl_->keysThisFrame.swap(impl_->keysPending);
    impl_->keysPending.clear();

    Guard("main-thread queue", [] { MainThreadQueue::Drain(); });

    auto input = std::move(impl_->input);
    impl_->input.clear();
    for (auto& event : input)
        Guard("input", event);

    // Update, then routines, over the behaviours live at the start of the pass.
    auto& live = impl_->live;
    impl_->iterating = true;
    size_t count = live.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = live[i]) Guard("Update", [b] { b->Update(); });
    count = live.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = live[i]; b && !b->routines_.empty()) b->StepRoutines();
    impl_->iterating = false;
    std::erase(live, nullptr);

    Guard("tweens", [&] {
        TweenManager::Instance().Update(float(clocks.deltaTime), float(clocks.unscaledDeltaTime));
    });
    Guard("layout", [this] { LayoutNow(); });

    // Deferred destruction: OnDestroy for every awake behaviour below, then delete.
    auto doomed = std::move(impl_->pendingDestroy);
    impl_->pendingDestroy.clear();
    for (Node* node : doomed) {
        RunDestroyHooks(*node);
        Scene::ForgetBindingsUnder(node);
        if (node->parent_) node->parent_->DetachChild(node).reset();
    }
    impl_->keysThisFrame.clear();
}

void EngineCore::QueueDestroy(Node* node) {
    // A node inside an already doomed subtree goes with it.
    for (Node* n : impl_->pendingDestroy)
        if (node->IsDescendantOf(n)) return;
    std::erase_if(impl_->pendingDestroy, [node](Node* n) { return n->IsDescendantOf(node); });
    impl_->pendingDestroy.push_back(node);
}

// ---- layout ----

namespace {
void LayoutNode(Node& node, const Rect& parentRect, const Affine& parentWorld);

// The layout pass visits every node each frame; an exact type check is several times cheaper
// than a failing dynamic_cast, and nothing derives from these components.
template <class T> T* LayoutComponent(const Node& node) {
    for (auto& c : node.components())
        if (typeid(*c) == typeid(T)) return static_cast<T*>(c.get());
    return nullptr;
}

void LayoutChildren(Node& node) {
    if (auto* grid = LayoutComponent<GridLayout>(node)) grid->Arrange();
    for (auto& child : node.children())
        LayoutNode(*child, node.rect(), node.worldMatrix());
}
} // namespace

void EngineCore::LayoutNow() {
    Vec2 c = canvasSize();
    root_->sizeDelta = c;
    root_->rect_ = {0, 0, c.x, c.y};
    root_->world_ = Affine{};
    LayoutChildren(*root_);
}

// Friends of Node cannot be free functions, so the per-node step goes through this.
struct NodeLayout {
    static void Place(Node& node, const Rect& p, const Affine& parentWorld) {
        if (auto* fitter = LayoutComponent<ContentSizeFitter>(node)) fitter->Fit();
        float ax0 = p.x + node.anchorMin.x * p.w, ax1 = p.x + node.anchorMax.x * p.w;
        float ay0 = p.y + node.anchorMin.y * p.h, ay1 = p.y + node.anchorMax.y * p.h;
        float w = ax1 - ax0 + node.sizeDelta.x, h = ay1 - ay0 + node.sizeDelta.y;
        Vec2 pivotAt{ax0 + (ax1 - ax0) * node.pivot.x + node.anchoredPosition.x,
                     ay0 + (ay1 - ay0) * node.pivot.y + node.anchoredPosition.y};
        node.rect_ = {-node.pivot.x * w, -node.pivot.y * h, w, h};
        Affine local = Affine::Translate(pivotAt);
        if (node.rotation != 0) local = local * Affine::Rotate(node.rotation);
        if (node.localScale != Vec2{1, 1}) local = local * Affine::Scale(node.localScale);
        node.world_ = parentWorld * local;
    }
};

namespace {
void LayoutNode(Node& node, const Rect& parentRect, const Affine& parentWorld) {
    NodeLayout::Place(node, parentRect, parentWorld);
    LayoutChildren(node);
}
} // namespace

// ---- input ----

namespace {
Behaviour* ReceiverAt(Node* hit, bool drag) {
    for (Node* n = hit; n; n = n->parent()) {
        for (auto& c : n->components()) {
            auto* b = dynamic_cast<Behaviour*>(c.get());
            if (!b || !b->isActiveAndEnabled()) continue;
            if (drag ? b->ReceivesDrag() : b->ReceivesPointer()) return b;
        }
    }
    return nullptr;
}

bool Alive(Behaviour* b, const std::weak_ptr<void>& token) {
    return b && !token.expired() && b->isActiveAndEnabled();
}
} // namespace

Node* EngineCore::HitTest(Vec2 position) const {
    Node* found = nullptr;
    std::function<void(Node&)> visit = [&](Node& n) {
        if (!n.activeSelf() || n.IsDestroyed()) return;
        if (auto* group = n.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return;
        auto* g = n.GetComponent<Graphic>();
        if (g && g->enabled() && g->raycastTarget && n.ContainsScreenPoint(position)) found = &n;
        for (auto& child : n.children())
            visit(*child);
    };
    for (auto& child : root_->children())
        visit(*child);
    return found;
}

void EngineCore::PointerDown(int id, Vec2 position) {
    impl_->input.push_back([this, id, position] {
        Node* hit = HitTest(position);
        Impl::Pointer p;
        p.position = p.press = position;
        p.pressTarget = ReceiverAt(hit, false);
        p.dragTarget = ReceiverAt(hit, true);
        if (p.pressTarget) p.pressAlive = p.pressTarget->node()->LifeToken();
        if (p.dragTarget) p.dragAlive = p.dragTarget->node()->LifeToken();
        impl_->pointers[id] = p;
        PointerEvent e{id, position, position, {}};
        if (p.pressTarget) p.pressTarget->OnPointerDown(e);
        if (p.dragTarget && p.dragTarget != p.pressTarget && Alive(p.dragTarget, p.dragAlive))
            p.dragTarget->OnPointerDown(e);
    });
}

void EngineCore::PointerMove(int id, Vec2 position) {
    impl_->input.push_back([this, id, position] {
        auto it = impl_->pointers.find(id);
        if (it == impl_->pointers.end()) return;
        auto& p = it->second;
        PointerEvent e{id, position, p.press, position - p.position};
        p.position = position;
        if (Alive(p.pressTarget, p.pressAlive) && p.dragTarget != p.pressTarget && p.dragTarget &&
            (position - p.press).Length() > kDragThreshold) {
            // The drag belongs to the enclosing list now: the press is cancelled.
            if (!p.exited) p.pressTarget->OnPointerExit(e);
            p.pressTarget = nullptr;
        }
        if (Alive(p.dragTarget, p.dragAlive)) p.dragTarget->OnDrag(e);
        if (Alive(p.pressTarget, p.pressAlive) && !p.exited &&
            !p.pressTarget->node()->ContainsScreenPoint(position)) {
            p.exited = true;
            p.pressTarget->OnPointerExit(e);
        }
    });
}

void EngineCore::PointerUp(int id, Vec2 position) {
    impl_->input.push_back([this, id, position] {
        auto it = impl_->pointers.find(id);
        if (it == impl_->pointers.end()) return;
        auto p = it->second;
        impl_->pointers.erase(it);
        PointerEvent e{id, position, p.press, position - p.position};
        if (Alive(p.pressTarget, p.pressAlive)) {
            p.pressTarget->OnPointerUp(e);
            // A click needs the release over the same receiver that took the press.
            if (Alive(p.pressTarget, p.pressAlive) &&
                ReceiverAt(HitTest(position), false) == p.pressTarget)
                p.pressTarget->OnPointerClick(e);
        }
        if (p.dragTarget != p.pressTarget && Alive(p.dragTarget, p.dragAlive))
            p.dragTarget->OnPointerUp(e);
    });
}

int EngineCore::pointerCount() const {
    return int(impl_->pointers.size());
}

void EngineCore::KeyDown(Key key) {
    impl_->keysPending.insert(key);
}

bool EngineCore::KeyDownThisFrame(Key key) const {
    return impl_->keysThisFrame.count(key) > 0;
}

void EngineCore::SetFocus(bool hasFocus) {
    impl_->input.push_back([this, hasFocus] {
        NotifyLive(*root_, "OnApplicationFocus",
                   [hasFocus](Behaviour& b) { b.OnApplicationFocus(hasFocus); });
    });
}

void EngineCore::ApplicationPause(bool paused) {
    NotifyLive(*root_, "OnApplicationPause",
               [paused](Behaviour& b) { b.OnApplicationPause(paused); });
    if (paused) Prefs().Flush();
}

void EngineCore::ApplicationQuit() {
    NotifyLive(*root_, "OnApplicationQuit", [](Behaviour& b) { b.OnApplicationQuit(); });
    Prefs().Flush();
}

} // namespace Platform::Core

// ---- the game-facing facades ----

namespace Platform {

bool Input::GetKeyDown(Key key) {
    auto* e = Core::EngineCore::Get();
    return e && e->KeyDownThisFrame(key);
}

Node* Engine::Root() {
    auto* e = Core::EngineCore::Get();
    return e ? e->root() : nullptr;
}

Vec2 Engine::CanvasSize() {
    auto* e = Core::EngineCore::Get();
    return e ? e->canvasSize() : Core::EngineCore::kReferenceResolution;
}

Rect Engine::SafeArea() {
    auto* e = Core::EngineCore::Get();
    return e ? e->safeArea() : Rect{0, 0, 720, 1280};
}

void Engine::ForceLayout() {
    if (auto* e = Core::EngineCore::Get()) e->LayoutNow();
}

int Engine::PointerCount() {
    auto* e = Core::EngineCore::Get();
    return e ? e->pointerCount() : 0;
}

} // namespace Platform
