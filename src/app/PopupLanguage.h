#pragma once
// The language choice: one button per interface language, a marker beside the current one.
// A choice applies at once to this popup; the other screens take the new texts and face when
// it closes.

#include <array>

#include "app/PopupAlert.h"
#include "kestrel/ELanguage.h"
#include "platform/Math.h"

namespace Platform {
class Node;
}

namespace MetaGame {

class PopupLanguage : public PopupAlert {
public:
    static constexpr int kLanguages = 10; // En .. Id, in the enumeration's order

    Platform::Node* m_En_On = nullptr;
    Platform::Node* m_Ko_On = nullptr;
    Platform::Node* m_Ja_On = nullptr;
    Platform::Node* m_Zh_Simp_On = nullptr;
    Platform::Node* m_Zh_Trad_On = nullptr;
    Platform::Node* m_De_On = nullptr;
    Platform::Node* m_Fr_On = nullptr;
    Platform::Node* m_Es_On = nullptr;
    Platform::Node* m_Th_On = nullptr;
    Platform::Node* m_Id_On = nullptr;
    Platform::Text* m_EN = nullptr;
    Platform::Text* m_KO = nullptr;
    Platform::Text* m_JA = nullptr;
    Platform::Text* m_ZH_SIMP = nullptr;
    Platform::Text* m_ZH_TRAD = nullptr;
    Platform::Text* m_De = nullptr;
    Platform::Text* m_Fr = nullptr;
    Platform::Text* m_Es = nullptr;
    Platform::Text* m_Th = nullptr;
    Platform::Text* m_Id = nullptr;
    Platform::Color m_DisableColor{0.48f, 0.51f, 0.55f, 1};
    Platform::Color m_EnableColor{1, 1, 1, 1};

    void OnEn() { Choose(App::ELanguage::En); }
    void OnKo() { Choose(App::ELanguage::Ko); }
    void OnJa() { Choose(App::ELanguage::Ja); }
    void OnZhSimp() { Choose(App::ELanguage::Zh_Simp); }
    void OnZhTrad() { Choose(App::ELanguage::Zh_Trad); }
    void OnDe() { Choose(App::ELanguage::De); }
    void OnFr() { Choose(App::ELanguage::Fr); }
    void OnEs() { Choose(App::ELanguage::Es); }
    void OnTh() { Choose(App::ELanguage::Th); }
    void OnId() { Choose(App::ELanguage::Id); }

    // The default close, then the other screens' texts and faces, then the option popup.
    void OnClose() override;
    void Refresh();

    void OnEnable() override { Refresh(); }
    static void Reflect();

    // The locale key of a language's own name; empty for None.
    static const char* NameKey(App::ELanguage language);

private:
    void Choose(App::ELanguage language);
    std::array<Platform::Node*, kLanguages> Markers() const;
    std::array<Platform::Text*, kLanguages> Labels() const;
};

} // namespace MetaGame
