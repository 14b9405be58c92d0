#pragma once
// Base of every dialog: a pre-built scene object that the popup manager shows and hides, with
// a title, a body text, an optional show/hide animator and a one-shot close action.

#include <functional>

#include "platform/Component.h"

namespace Platform {
class Animator;
class Text;
} // namespace Platform

namespace MetaGame {

class Popup : public Platform::Behaviour {
public:
    using EVENT_BTN = std::function<void()>;

    Platform::Animator* m_Animator = nullptr; // plays "PopupShow" and "PopupHide"; may be absent
    Platform::Text* m_Title = nullptr;
    Platform::Text* m_Contents = nullptr;
    EVENT_BTN event_close; // run once after the popup closes, then cleared

    // The close button and the back key: closes the topmost popup, then runs event_close.
    virtual void OnClose();
    void HideSelf(); // deactivates the popup's object
    // True while this popup is the topmost open one. Its buttons act only then: a press that
    // lands while it is already hiding (a second tap in the same frame) must not close the
    // popup beneath it or pay twice.
    bool IsOnTop() const;

    // The manager's end of the hide animation: HideSelf after seconds, unless cancelled by a
    // re-show in the meantime.
    void HideSelfAfter(float seconds);
    void CancelHideSelf();

    static void Reflect();

protected:
    // Runs a one-shot action and leaves the field empty; the field is emptied before the run
    // so that an action which re-arms its own popup keeps the new action.
    static void RunOnce(EVENT_BTN& action);

private:
    Platform::RoutineId _pendingHide = 0;
};

} // namespace MetaGame
