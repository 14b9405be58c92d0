/*
 * Runs the engine: it owns the scene root, the state behind the facades, the input router and the
 * frontend's services, and advances them one frame at a time. A frame moves the clocks, drains
 * work posted by other threads, handles input, updates behaviours and their routines, then steps
 * tweens, lays out the tree and deletes the nodes queued for destruction. One engine is current at
 * a time, reached through an atomic pointer that the constructor sets and the destructor clears.
 * The facades at the end go through that pointer and return fallback values without an engine.
 */
#include "platform/core/EngineCore.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <functional>
#include <map>
#include <set>

#include "platform/ContentSizeFitter.h"
#include "platform/Engine.h"
#include "platform/FileSystem.h"
#include "platform/GridLayout.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/core/CoreState.h"
#include "platform/core/FrameGuard.h"
#include "platform/core/InputRouter.h"

namespace Platform::Core {

namespace {

// Until a frontend installs its clock, the wall clock stands at the minimum date.
class FixedClock : public WallClock {
public:
    DateTime Now() override { return {}; }
};

// Worker threads reach the current engine's main-thread queue.
std::atomic<EngineCore*> current{nullptr};

// The game's holders of process-wide state, each registered once by its own module.
std::vector<std::function<void()>>& ResetHooks() {
    // A function-local static exists from its first use, so modules can register hooks from their
    // own static initialisers, whatever the order of the files.
    static std::vector<std::function<void()>> hooks;
    return hooks;
}

// Hooks stay registered and run again for later engines. Replacing an engine runs them twice, in
// Destroy and then in Create, so a hook must bear being repeated.
void ResetGame() {
    for (auto& reset : ResetHooks())
        Guard("reset", reset);
}
} // namespace

struct EngineCore::Impl {
    std::unique_ptr<WallClock> wallClock = std::make_unique<FixedClock>();
    // The measurer, audio device and device services stay null until a frontend sets them, so
    // their accessors return pointers; the clock has a default and is returned by reference.
    std::unique_ptr<TextMeasurer> textMeasurer;
    std::unique_ptr<AudioDevice> audioDevice;
    std::unique_ptr<DeviceServices> deviceServices;

    std::vector<Behaviour*> live; // null slots are compacted after each pass
    // While set, UnregisterLive empties a slot instead of erasing it, so the indexes of the
    // running pass stay right.
    bool iterating = false;

    // No queued node lies below another queued one; QueueDestroy keeps it so, and Frame relies on
    // it to delete each subtree once.
    std::vector<Node*> pendingDestroy;

    // In canvas units, not pixels: safeArea subtracts them from the canvas height.
    float safeTop = 0, safeBottom = 0;
};

// OnDestroy for every behaviour below node that has woken, before the subtree is deleted.
void EngineCore::RunDestroyHooks(Node& node) {
    // A parent's hooks run before its children's, while the whole subtree still exists. A
    // behaviour that never woke gets no OnDestroy.
    for (auto& c : node.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awake_)
            Guard("OnDestroy", [b] { b->OnDestroy(); });
    for (auto& child : node.children())
        RunDestroyHooks(*child);
}

EngineCore& EngineCore::Create(const EngineConfig& config) {
    // The old engine has to go first: its destructor works through the current pointer, which the
    // new constructor overwrites.
    Destroy();
    ResetGame();
    return *new EngineCore(config);
}

EngineCore* EngineCore::Get() {
    // Acquire pairs with the release store in the constructor, so a worker that sees the pointer
    // also sees the state built before it.
    return current.load(std::memory_order_acquire);
}

void EngineCore::Destroy() {
    auto* engine = Get();
    if (!engine) return;
    delete engine;
    // Runs after the delete, so OnDestroy hooks still find the game's process-wide state as it
    // was.
    ResetGame();
}

EngineCore::EngineCore(const EngineConfig& config)
    : config_(config), state_(std::make_unique<EngineState>()), impl_(std::make_unique<Impl>()),
      screen_(config.screenPixels) {
    // Current from the start, so that the facades used while setting up reach this engine.
    current.store(this, std::memory_order_release);
    Paths().resources = config.resourcesDir;
    Paths().data = config.dataDir;
    // Opened before the preferences below, whose file lies in this folder.
    FileSystem::OpenDataFolder(config.dataDir);
    App().version = config.version;
    App().headless = config.headless;
    Random::Seed(config.seed);
    Prefs().Open(FileSystem::DataPath("prefs.json"));
    root_ = std::make_unique<Node>("Canvas");
    root_->sceneRoot_ = true;
    // Zero anchors and pivot put the canvas origin at its bottom left corner, with y rising.
    root_->anchorMin = {0, 0};
    root_->anchorMax = {0, 0};
    root_->pivot = {0, 0};
    input_ = std::make_unique<InputRouter>(*root_);
    // Gives the root its size before the first frame, so code that builds the scene can already
    // read it.
    LayoutNow();
}

EngineCore::~EngineCore() {
    // Tear the scene down with its hooks, then the services it used.
    root_->SetActive(false);
    RunDestroyHooks(*root_);
    Scene::ForgetBindingsUnder(root_.get());
    // The router holds a reference to the root, so it is released first.
    input_.reset();
    root_.reset();
    modules_.clear();
    state_->tweens.Clear();
    state_->mainThread.Clear();
    // Must come before the pointer is cleared: Prefs() resolves through it and would otherwise
    // close the detached store, leaving this engine's changes unsaved.
    Prefs().Close();
    impl_->audioDevice.reset();
    EngineCore* self = this;
    // Clears the pointer only if it still names this engine.
    current.compare_exchange_strong(self, nullptr, std::memory_order_acq_rel);
}

void EngineCore::SetWallClock(std::unique_ptr<WallClock> clock) {
    // Must not be null, since wallClock() dereferences it unchecked.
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
    // A zero or negative size, as a minimised window may report, is ignored and the last size
    // stays, which keeps the divisions by the scale valid.
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

float EngineCore::canvasScale() const {
    // The smaller ratio wins. With a reference of 720x1280, a 1440x3200 screen gives min(2, 2.5) =
    // 2 and a canvas of 720x1600: the full width and extra height.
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
    // The rectangle starts at the bottom inset. A 720x1600 canvas with insets of 80 at the top and
    // 40 at the bottom gives {0, 40, 720, 1480}.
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
    // Only game time is scaled: a realDelta of 0.02 at timeScale 0.5 adds 0.01 to gameTime and
    // 0.02 to realTime.
    clocks.deltaTime = realDelta * clocks.timeScale;
    clocks.realTime += realDelta;
    clocks.gameTime += clocks.deltaTime;

    // Drained before input and updates, so results handed over by workers are seen by this frame's
    // Update.
    Guard("main-thread queue", [this] { state_->mainThread.Drain(); });
    input_->Step();

    // Update, then routines, over the behaviours live at the start of the pass.
    auto& live = impl_->live;
    impl_->iterating = true;
    // The count is fixed and slots are reached by index, because an Update may register behaviours
    // and make the vector reallocate. Those newcomers get their first Update next frame.
    size_t count = live.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = live[i]) Guard("Update", [b] { b->Update(); });
    // Counted again, so behaviours that joined during the updates have their routines stepped in
    // this frame already.
    count = live.size();
    for (size_t i = 0; i < count; ++i)
        if (Behaviour* b = live[i]; b && !b->routines_.empty()) b->StepRoutines();
    impl_->iterating = false;
    std::erase(live, nullptr);

    // Tweens run after the updates and before layout, so values they change are placed in the same
    // frame.
    Guard("tweens",
          [&] { state_->tweens.Update(float(clocks.deltaTime), float(clocks.unscaledDeltaTime)); });
    Guard("layout", [this] { LayoutNow(); });

    // Deferred destruction: OnDestroy for every awake behaviour below, then delete.
    auto doomed = std::move(impl_->pendingDestroy);
    // Leaves a known empty list after the move; nodes queued by an OnDestroy below collect there
    // for the next frame.
    impl_->pendingDestroy.clear();
    for (Node* node : doomed) {
        RunDestroyHooks(*node);
        Scene::ForgetBindingsUnder(node);
        // DetachChild hands back ownership, and the reset deletes the subtree. This comes last
        // because the two calls before it still walk the node.
        if (node->parent_) node->parent_->DetachChild(node).reset();
    }
    input_->EndFrame();
}

void EngineCore::QueueDestroy(Node* node) {
    // A node inside an already doomed subtree goes with it.
    for (Node* n : impl_->pendingDestroy)
        if (node->IsDescendantOf(n)) return;
    // The reverse case: if a child was queued first and now its ancestor is, the child's entry
    // goes, or Frame would reach a node already deleted with its ancestor.
    std::erase_if(impl_->pendingDestroy, [node](Node* n) { return n->IsDescendantOf(node); });
    impl_->pendingDestroy.push_back(node);
}

// ---- layout ----

namespace {
void LayoutNode(Node& node, const Rect& parentRect, const Affine& parentWorld);

// The layout pass visits every node each frame; an exact type check is several times cheaper
// than a failing dynamic_cast, and nothing derives from these components.
template <class T> T* LayoutComponent(const Node& node) {
    for (auto& c : node.components()) {
        const Component& component = *c; // typeid of a plain reference: no side effects
        if (typeid(component) == typeid(T)) return static_cast<T*>(c.get());
    }
    return nullptr;
}

void LayoutChildren(Node& node) {
    // The grid arranges after its own node has been placed and before the children are, so they
    // are laid out with what it sets in this same pass.
    if (auto* grid = LayoutComponent<GridLayout>(node)) grid->Arrange();
    for (auto& child : node.children())
        LayoutNode(*child, node.rect(), node.worldMatrix());
}
} // namespace

void EngineCore::LayoutNow() {
    Vec2 c = canvasSize();
    root_->sizeDelta = c;
    // The root has no parent to be placed in, so its rectangle and identity matrix are set
    // directly and every other node's follow from them.
    root_->rect_ = {0, 0, c.x, c.y};
    root_->world_ = Affine{};
    LayoutChildren(*root_);
}

// Friends of Node cannot be free functions, so the per-node step goes through this.
struct NodeLayout {
    static void Place(Node& node, const Rect& p, const Affine& parentWorld) {
        // Runs first because it rewrites sizeDelta, from which the size below is computed.
        if (auto* fitter = LayoutComponent<ContentSizeFitter>(node)) fitter->Fit();
        float ax0 = p.x + node.anchorMin.x * p.w, ax1 = p.x + node.anchorMax.x * p.w;
        float ay0 = p.y + node.anchorMin.y * p.h, ay1 = p.y + node.anchorMax.y * p.h;
        // sizeDelta is added to the anchor span. In a parent 720 wide, anchors 0 and 1 with a
        // delta of -40 give 680; equal anchors span nothing, so a delta of 200 is the width
        // itself.
        float w = ax1 - ax0 + node.sizeDelta.x, h = ay1 - ay0 + node.sizeDelta.y;
        // The pivot's place in the parent's coordinates: the point at the pivot's share of the
        // anchor span, shifted by anchoredPosition.
        Vec2 pivotAt{ax0 + (ax1 - ax0) * node.pivot.x + node.anchoredPosition.x,
                     ay0 + (ay1 - ay0) * node.pivot.y + node.anchoredPosition.y};
        // The node's own origin is its pivot, so a width of 680 with pivot 0.5 starts at x = -340.
        // Rotation and scale therefore turn and grow the node about its pivot.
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

void EngineCore::QueueInput(InputEvent event) {
    // Stamped with unscaled time, so a changed timeScale does not distort input timing. Events
    // queued between two frames carry the earlier frame's time and wait for the next Step.
    event.time = Clocks().realTime;
    input_->Queue(event);
}

void EngineCore::PointerDown(int id, Vec2 position) {
    QueueInput(InputEvent::Pointer(InputEvent::Kind::PointerDown, id, position));
}

void EngineCore::PointerMove(int id, Vec2 position) {
    QueueInput(InputEvent::Pointer(InputEvent::Kind::PointerMove, id, position));
}

void EngineCore::PointerUp(int id, Vec2 position) {
    QueueInput(InputEvent::Pointer(InputEvent::Kind::PointerUp, id, position));
}

void EngineCore::Wheel(Vec2 position, float scroll) {
    QueueInput(InputEvent::Wheel(position, scroll));
}

void EngineCore::KeyDown(Key key) {
    QueueInput(InputEvent::KeyDown(key));
}

void EngineCore::SetFocus(bool hasFocus) {
    QueueInput(InputEvent::FocusChange(hasFocus));
}

bool EngineCore::KeyDownThisFrame(Key key) const {
    return input_->KeyDownThisFrame(key);
}

int EngineCore::pointerCount() const {
    return input_->pointerCount();
}

Node* EngineCore::HitTest(Vec2 position) const {
    return input_->HitTest(position);
}

void EngineCore::ApplicationPause(bool paused) {
    NotifyLive(*root_, "OnApplicationPause",
               [paused](Behaviour& b) { b.OnApplicationPause(paused); });
    // Flushed after the handlers, so preferences they set are saved too; resuming does not write.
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
    // For code that moves nodes and needs their rectangles before the frame's own layout pass.
    if (auto* e = Core::EngineCore::Get()) e->LayoutNow();
}

int Engine::PointerCount() {
    auto* e = Core::EngineCore::Get();
    return e ? e->pointerCount() : 0;
}

bool Engine::RegisterReset(std::function<void()> reset) {
    Core::ResetHooks().push_back(std::move(reset));
    // The constant result lets a module register by initialising a static variable. Nothing
    // filters duplicates, so registering twice runs the hook twice.
    return true;
}

} // namespace Platform
