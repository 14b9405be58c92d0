#pragma once
// The one-button dialog: a title, a body text and an OK button whose one-shot action runs
// after the dialog closes.

#include "app/Popup.h"

namespace MetaGame {

class PopupAlert : public Popup {
public:
    Platform::Text* m_Label_BtnOK = nullptr;
    EVENT_BTN event_ok;

    // Closes the dialog (no button sound), then runs event_ok once.
    virtual void OnOk();

    static void Reflect();
};

} // namespace MetaGame
