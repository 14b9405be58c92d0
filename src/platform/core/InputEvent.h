#pragma once
// One input event as a frontend hands it to the engine: plain data, so that a session can be
// written down as it happens and played again from a script.

#include "platform/Input.h"
#include "platform/Math.h"

namespace Platform::Core {

struct InputEvent {
    enum class Kind { PointerDown, PointerMove, PointerUp, Key, Focus, Wheel };
    Kind kind = Kind::PointerDown;
    int pointer = 0;     // pointer events: 0 the mouse, 1 and up the fingers
    Vec2 position;       // pointer and wheel events: reference units, origin top-left, y down
    float scroll = 0;    // Wheel: reference units to scroll, > 0 to show what lies further down
    Key key = Key::Back; // Key
    bool focus = false;  // Focus: true when the application gained it
    double time = 0;     // real time since start-up when the event was queued

    static InputEvent Pointer(Kind kind, int pointer, Vec2 position) {
        InputEvent e;
        e.kind = kind;
        e.pointer = pointer;
        e.position = position;
        return e;
    }
    static InputEvent Wheel(Vec2 position, float scroll) {
        InputEvent e;
        e.kind = Kind::Wheel;
        e.position = position;
        e.scroll = scroll;
        return e;
    }
    static InputEvent KeyDown(Key key) {
        InputEvent e;
        e.kind = Kind::Key;
        e.key = key;
        return e;
    }
    static InputEvent FocusChange(bool gained) {
        InputEvent e;
        e.kind = Kind::Focus;
        e.focus = gained;
        return e;
    }
};

} // namespace Platform::Core
