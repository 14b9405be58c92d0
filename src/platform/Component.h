#pragma once
// Components attach to nodes. Component is the plain base (data that the renderer or layout
// reads); Behaviour adds the lifecycle hooks, pointer hooks and owned routines that game
// components and interactive engine components use.

#include <deque>
#include <string>
#include <vector>

#include "platform/Math.h"
#include "platform/Routine.h"

namespace Platform {

class Node;
struct ClassInfo;
namespace Core {
class EngineCore;
}

class Component {
public:
    virtual ~Component();
    Node* node() const { return node_; }
    bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    bool isActiveAndEnabled() const;
    const ClassInfo* Class() const; // null for a type that was never registered

protected:
    Component() = default;
    // Called once, the first time the node is active in the hierarchy, and whenever the
    // enabled-and-active state flips; Behaviour turns these into its hooks.
    virtual void OnAwake() {}
    virtual void OnActivation(bool /*active*/) {}

private:
    friend class Node;
    friend class Core::EngineCore;
    void RefreshLive(); // Awake on first activation, then OnActivation on every flip
    Node* node_ = nullptr;
    bool enabled_ = true;
    bool awake_ = false;
    bool live_ = false; // enabled and active in the hierarchy, as last reported
};

enum class PointerPhase { Down, Drag, Up, Click, Exit };

struct PointerEvent {
    int pointerId = 0;
    Vec2 position;      // reference units, top-left origin, y down
    Vec2 pressPosition; // where this pointer went down
    Vec2 delta;         // movement since the last event of this pointer
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void Update() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationFocus(bool /*hasFocus*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}

    // Pointer hooks. A behaviour that returns true from ReceivesPointer takes the pointers that
    // go down on its node or on descendants that take raycasts and have no receiver of their own.
    virtual bool ReceivesPointer() const { return false; }
    // A behaviour that returns true here gets the drags of pointers pressed on it or on its
    // descendants (a list scrolled by dragging over its buttons); the pressed receiver gets an
    // exit once such a drag moves the pointer off it.
    virtual bool ReceivesDrag() const { return false; }
    // A behaviour that returns true here takes the mouse wheel turned over its node or its
    // descendants: OnScroll with reference units, > 0 to show what lies further down.
    virtual bool ReceivesScroll() const { return false; }
    virtual void OnScroll(float /*amount*/) {}
    virtual void OnPointerDown(const PointerEvent&) {}
    virtual void OnDrag(const PointerEvent&) {}
    virtual void OnPointerUp(const PointerEvent&) {}
    virtual void OnPointerClick(const PointerEvent&) {}
    virtual void OnPointerExit(const PointerEvent&) {}

    RoutineId StartRoutine(Routine routine);
    void StopRoutine(RoutineId id);
    void StopAllRoutines();
    size_t RunningRoutineCount() const;
    // Runs action once after seconds of game time, as a routine of this behaviour.
    RoutineId DelayCall(std::function<void()> action, float seconds);

protected:
    void OnAwake() override { Awake(); }
    void OnActivation(bool active) override;

private:
    friend class Core::EngineCore;
    friend class Component;
    struct Slot {
        RoutineId id;
        Routine routine;
        bool stopped = false;
    };
    void StepRoutines();
    void EraseStopped();
    // A deque: a routine that starts another while it runs keeps its own slot in place.
    std::deque<Slot> routines_;
    int stepping_ = 0; // routines are resumed; stopped slots are erased after the pass
};

} // namespace Platform
