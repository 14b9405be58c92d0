/*
 * Draws the language list from the application's current language and writes a choice back to it.
 * A button's handler leads to Choose, which stores the language and redraws this popup; closing
 * then announces the new face and refreshes the texts elsewhere. Keys, markers and labels are
 * parallel lists in the order of the enumeration, tied together by index. The popup keeps no
 * selection of its own, so each redraw shows what the application holds.
 */
#include "app/PopupLanguage.h"

#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "app/SoundManager.h"
#include "app/TextCase.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"
#include "platform/Text.h"

namespace MetaGame {

namespace {
using KestrelUtil::ExtensionMethod;

} // namespace

// Entry 0 stands for None, so the table has one entry more than kLanguages and the upper bound is
// inclusive: 10 is the last valid index, and anything outside 0 to 10 gives the empty key.
const char* PopupLanguage::NameKey(App::ELanguage language) {
    static constexpr const char* kKeys[] = {"",
                                            "LANGUAGE_EN",
                                            "LANGUAGE_KO",
                                            "LANGUAGE_JA",
                                            "LANGUAGE_ZH_SIMP",
                                            "LANGUAGE_ZH_TRAD",
                                            "LANGUAGE_DE",
                                            "LANGUAGE_FR",
                                            "LANGUAGE_ES",
                                            "LANGUAGE_TH",
                                            "LANGUAGE_ID"};
    int index = int(language);
    return index >= 0 && index <= kLanguages ? kKeys[index] : "";
}

// Position i belongs to the language numbered i + 1, here and in Labels. An entry left out at the
// end would still compile and leave a null pointer, which Refresh passes over without a word.
std::array<Platform::Node*, PopupLanguage::kLanguages> PopupLanguage::Markers() const {
    return {m_En_On, m_Ko_On, m_Ja_On, m_Zh_Simp_On, m_Zh_Trad_On,
            m_De_On, m_Fr_On, m_Es_On, m_Th_On,      m_Id_On};
}

std::array<Platform::Text*, PopupLanguage::kLanguages> PopupLanguage::Labels() const {
    return {m_EN, m_KO, m_JA, m_ZH_SIMP, m_ZH_TRAD, m_De, m_Fr, m_Es, m_Th, m_Id};
}

void PopupLanguage::Refresh() {
    int current = int(App::AppCommon::Language());
    auto markers = Markers();
    auto labels = Labels();
    for (int i = 0; i < kLanguages; ++i) {
        // The lists start at En while the enumeration starts at None, hence the shift: for
        // language 3, the row at i = 2 is selected. With None as the current language no row
        // matches, so every marker is hidden and every label takes the disabled colour.
        bool selected = current == i + 1;
        if (markers[size_t(i)]) markers[size_t(i)]->SetActive(selected);
        if (auto* label = labels[size_t(i)]) {
            label->color = selected ? m_EnableColor : m_DisableColor;
            label->SetText(ExtensionMethod::Locale(NameKey(App::ELanguage(i + 1))));
        }
    }
    // Capitals are made from the translated text, not from the key, which must reach the lookup as
    // written.
    SetLabel(m_Title, App::TextCase::ToUpper(ExtensionMethod::Locale("LANGUAGE_TITLE")));
    SetLabel(m_Contents, ExtensionMethod::Locale("LANGUAGE_BTN_LABEL_OK"));
    SetLabel(m_Label_BtnOK, ExtensionMethod::Locale("LANGUAGE_OK"));
}

// The language is stored before the redraw, because Refresh reads it back from AppCommon; in the
// other order the marker would stay on the previous choice.
void PopupLanguage::Choose(App::ELanguage language) {
    App::AppCommon::SetLanguage(language);
    Refresh();
    App::SoundManager::PlayFX_BTN();
}

// The base close comes first, so an event_close action runs before the other screens have their
// new texts. The rest runs at every close, even when no language was chosen.
void PopupLanguage::OnClose() {
    Popup::OnClose();
    App::LocaleFontAssets::Refresh();
    if (App::AppCommon::instance) App::AppCommon::instance->RefreshText();
    // The cast gives null when there is no option popup to be had, and its refresh is then
    // skipped.
    if (auto* option = dynamic_cast<PopupOption*>(PopupManager::GetPopup<PopupOption>()))
        option->Refresh();
}

// The title, contents and OK label are not listed, as they belong to the base classes. A further
// language needs a marker, a label and a handler here, besides its place in NameKey, Markers,
// Labels and kLanguages.
void PopupLanguage::Reflect() {
    Platform::ClassBuilder<PopupLanguage>("PopupLanguage", "MetaGame.PopupLanguage")
        .Base<PopupAlert>()
        .Field("m_En_On", &PopupLanguage::m_En_On)
        .Field("m_Ko_On", &PopupLanguage::m_Ko_On)
        .Field("m_Ja_On", &PopupLanguage::m_Ja_On)
        .Field("m_Zh_Simp_On", &PopupLanguage::m_Zh_Simp_On)
        .Field("m_Zh_Trad_On", &PopupLanguage::m_Zh_Trad_On)
        .Field("m_De_On", &PopupLanguage::m_De_On)
        .Field("m_Fr_On", &PopupLanguage::m_Fr_On)
        .Field("m_Es_On", &PopupLanguage::m_Es_On)
        .Field("m_Th_On", &PopupLanguage::m_Th_On)
        .Field("m_Id_On", &PopupLanguage::m_Id_On)
        .Field("m_EN", &PopupLanguage::m_EN)
        .Field("m_KO", &PopupLanguage::m_KO)
        .Field("m_JA", &PopupLanguage::m_JA)
        .Field("m_ZH_SIMP", &PopupLanguage::m_ZH_SIMP)
        .Field("m_ZH_TRAD", &PopupLanguage::m_ZH_TRAD)
        .Field("m_De", &PopupLanguage::m_De)
        .Field("m_Fr", &PopupLanguage::m_Fr)
        .Field("m_Es", &PopupLanguage::m_Es)
        .Field("m_Th", &PopupLanguage::m_Th)
        .Field("m_Id", &PopupLanguage::m_Id)
        .Property("m_DisableColor", &PopupLanguage::m_DisableColor)
        .Property("m_EnableColor", &PopupLanguage::m_EnableColor)
        .Handler("OnEn", &PopupLanguage::OnEn)
        .Handler("OnKo", &PopupLanguage::OnKo)
        .Handler("OnJa", &PopupLanguage::OnJa)
        .Handler("OnZhSimp", &PopupLanguage::OnZhSimp)
        .Handler("OnZhTrad", &PopupLanguage::OnZhTrad)
        .Handler("OnDe", &PopupLanguage::OnDe)
        .Handler("OnFr", &PopupLanguage::OnFr)
        .Handler("OnEs", &PopupLanguage::OnEs)
        .Handler("OnTh", &PopupLanguage::OnTh)
        .Handler("OnId", &PopupLanguage::OnId);
}

} // namespace MetaGame
