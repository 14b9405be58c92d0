#pragma once
// The engine core that the frontends drive: owns the scene root and the clocks, routes input,
// runs the frame loop (main-thread queue -> input -> Update -> routines -> tweens -> layout) and
// hands the finished frame to the frontend's renderer.

#include <cstdint>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/Component.h"
#include "platform/Input.h"
#include "platform/Math.h"
#include "platform/Node.h"
#include "platform/core/InputEvent.h"
#include "platform/core/Services.h"

namespace Platform::Core {

class InputRouter;
struct EngineState;

struct EngineConfig {
    std::string resourcesDir;
    std::string dataDir;
    bool headless = false;
    uint64_t seed = 0;
    Vec2 screenPixels{720, 1280};
    std::string version = "1.0.0";
};

class EngineCore {
public:
    static constexpr Vec2 kReferenceResolution{720, 1280};

    // One engine per process; Create sets up the data folder, preferences and services. The
    // game's reset hooks (Engine::RegisterReset) run before an engine is made and after it is
    // gone, so that each engine starts from a clean game.
    static EngineCore& Create(const EngineConfig& config);
    static EngineCore* Get();
    static void Destroy();
    ~EngineCore();

    // What the engine owns for the static facades: clocks, preferences, folders, the random
    // engine, the tweens and the main-thread queue.
    EngineState& state() { return *state_; }
    // State that a module of the engine keeps per engine (the scene loader's bindings), made on
    // first use and destroyed with the engine.
    template <class T> T& Module() {
        auto& slot = modules_[typeid(T)];
        if (!slot) slot = std::make_shared<T>();
        return *static_cast<T*>(slot.get());
    }

    void SetWallClock(std::unique_ptr<WallClock> clock);
    void SetTextMeasurer(std::unique_ptr<TextMeasurer> measurer);
    void SetAudioDevice(std::unique_ptr<AudioDevice> device);
    void SetDeviceServices(std::unique_ptr<DeviceServices> services);
    WallClock& wallClock();
    TextMeasurer* textMeasurer();
    AudioDevice* audioDevice();
    DeviceServices* deviceServices();
    const EngineConfig& config() const { return config_; }

    Node* root() { return root_.get(); }
    void SetScreenPixels(Vec2 pixels);
    Vec2 screenPixels() const { return screen_; }
    Vec2 canvasSize() const;
    float canvasScale() const; // screen pixels per reference unit
    Vec2 PixelsToReference(Vec2 pixels) const;
    void SetSafeAreaInsets(float top, float bottom); // reference units
    Rect safeArea() const;

    // One frame: realDelta seconds of real time pass (game time: realDelta * timeScale).
    void Frame(double realDelta);
    void LayoutNow();
    void MarkSceneLoaded(); // restarts timeSinceLevelLoad

    // Input, in reference units with the top-left origin: queued as event records for the
    // next frame's input step (the event's time is set here).
    void QueueInput(InputEvent event);
    void PointerDown(int id, Vec2 position);
    void PointerMove(int id, Vec2 position);
    void PointerUp(int id, Vec2 position);
    void KeyDown(Key key);
    // The mouse wheel over position: scroll in reference units, > 0 shows what lies below.
    void Wheel(Vec2 position, float scroll);
    void SetFocus(bool hasFocus);
    bool KeyDownThisFrame(Key key) const;
    int pointerCount() const;
    InputRouter& input() { return *input_; }
    const InputRouter& input() const { return *input_; }

    // The topmost node under a point that takes raycasts (InputRouter::HitTest).
    Node* HitTest(Vec2 position) const;

    // The app's lifecycle as the frontends see it: going to or back from the background
    // (phones may end a background app without warning) and quitting. Behaviours hear of it
    // through OnApplicationPause / OnApplicationQuit; the preference store is flushed.
    void ApplicationPause(bool paused);
    void ApplicationQuit();

    int64_t frameCount() const;

    // Node::Destroy hands the node here; it is deleted at the end of the frame.
    void QueueDestroy(Node* node);
    // Behaviours that are active and enabled, for Update and routines (engine bookkeeping).
    void RegisterLive(Behaviour* behaviour);
    void UnregisterLive(Behaviour* behaviour);

private:
    explicit EngineCore(const EngineConfig& config);
    static void RunDestroyHooks(Node& node);
    struct Impl;
    EngineConfig config_;
    std::unique_ptr<EngineState> state_;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<Node> root_;
    std::unique_ptr<InputRouter> input_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> modules_;
    Vec2 screen_;
};

} // namespace Platform::Core
