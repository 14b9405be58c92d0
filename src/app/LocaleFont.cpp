#include "app/LocaleFont.h"

#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "platform/ClassRegistry.h"
#include "platform/Node.h"

namespace App {

Platform::Text* LocaleFont::Label() {
    if (!_text) _text = node()->GetComponent<Platform::Text>();
    return _text;
}

void LocaleFont::OnEnable() {
    // Before the application object exists the language is not chosen yet.
    if (!AppCommon::instance)
        StartRoutine(Co_WaitForApplication());
    else
        RefreshFont(LocaleFontAssets::currentFont());
    _subscription =
        LocaleFontAssets::SubscribeRefresh([this](Platform::Typeface font) { RefreshFont(font); });
}

void LocaleFont::OnDisable() {
    LocaleFontAssets::UnsubscribeRefresh(_subscription);
    _subscription = 0;
}

Platform::Routine LocaleFont::Co_WaitForApplication() {
    co_await Platform::WaitUntil{[] { return AppCommon::instance != nullptr; }};
    RefreshFont(LocaleFontAssets::currentFont());
}

void LocaleFont::RefreshFont(Platform::Typeface font) {
    auto* label = Label();
    if (!label) return;
    label->typeface = font;
    // Assigning the text again makes the label lay out anew in the new face.
    label->SetText(std::string(label->text()));
}

void LocaleFont::Reflect() {
    Platform::ClassBuilder<LocaleFont>("LocaleFont", "App.LocaleFont").Base<Platform::Behaviour>();
}

} // namespace App
