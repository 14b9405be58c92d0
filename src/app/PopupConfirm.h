#pragma once
// The two-button dialog. Its buttons only click and run their one-shot actions: an action
// that should close the dialog calls OnClose itself.

#include "app/Popup.h"

namespace MetaGame {

class PopupConfirm : public Popup {
public:
    Platform::Text* m_Label_BtnLeft = nullptr;
    Platform::Text* m_Label_BtnRight = nullptr;
    EVENT_BTN event_left;
    EVENT_BTN event_right;

    virtual void OnLeft();
    virtual void OnRight();

    static void Reflect();
};

} // namespace MetaGame
