/*
 * Shows the picture that belongs to the market the build was made for, and fills the inherited
 * title, text and button labels with localized strings each time the dialog is enabled.
 */
#include "meta/PopupTutorial.h"

#include "app/BuildSetting.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupHelpers.h"
#include "platform/ClassRegistry.h"
#include "platform/Text.h"

namespace MetaGame {

using KestrelUtil::ExtensionMethod;
using Market = App::BuildSetting::EMarket;

void PopupTutorial::OnEnable() {
    // Each of the three pictures is set on every opening, to shown or hidden, so none is left over
    // from the scene's own state; no market matches more than one.
    Market market = App::BuildSetting::market();
    // A build without a market plays the Korean levels, so it shows their picture rather than
    // an empty frame.
    PopupHelpers::Show(m_KR, market == Market::Korea || market == Market::None);
    PopupHelpers::Show(m_EN, market == Market::Global);
    PopupHelpers::Show(m_JP, market == Market::Japan);
    SetLabel(m_Title, ExtensionMethod::Locale("TUTORIAL_TITLE"));
    SetLabel(m_Contents, ExtensionMethod::Locale("POPUP_TUTORIAL_MSG"));
    SetLabel(m_Label_BtnOK, ExtensionMethod::Locale("TUTORIAL_OK"));
}

void PopupTutorial::Reflect() {
    Platform::ClassBuilder<PopupTutorial>("PopupTutorial", "MetaGame.PopupTutorial")
        .Base<PopupAlert>()
        .Field("m_KR", &PopupTutorial::m_KR)
        .Field("m_EN", &PopupTutorial::m_EN)
        .Field("m_JP", &PopupTutorial::m_JP);
}

} // namespace MetaGame
