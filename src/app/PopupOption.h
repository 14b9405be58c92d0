#pragma once
// The settings: music and effects on or off, the language, the store page, the contact mail
// and the games-service sign-in. Every label may be absent from the scene.

#include "app/Popup.h"
#include "platform/Math.h"

namespace Platform {
class Node;
}

namespace MetaGame {

class PopupOption : public Popup {
public:
    Platform::Node* m_Sfx_On = nullptr;
    Platform::Node* m_Sfx_Off = nullptr;
    Platform::Node* m_Bgm_On = nullptr;
    Platform::Node* m_Bgm_Off = nullptr;
    Platform::Text* m_Music = nullptr;
    Platform::Text* m_Sound = nullptr;
    Platform::Text* m_Language = nullptr;
    Platform::Text* m_Rate = nullptr;
    Platform::Text* m_Contact = nullptr;
    Platform::Text* m_Login = nullptr;
    Platform::Color m_EnableColor{0.18f, 0.23f, 0.28f, 1};
    Platform::Color m_DisableColor{0.48f, 0.51f, 0.55f, 1};

    void OnBGM();
    void OnSFX();
    void OnLanguage();
    void OnContact();
    void OnRate();
    void OnLogin();

    void Refresh();
    void OnEnable() override { Refresh(); }
    static void Reflect();

private:
    void RefreshLogin();
    void Recolor();
};

} // namespace MetaGame
