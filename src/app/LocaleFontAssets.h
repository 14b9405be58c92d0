#pragma once
// The faces of the interface languages, one scene object, and the announcement of a new face.
// Every label that follows the language (Text::typeface Locale, the default) draws with the
// current face; Refresh switches them all at once, so no screen keeps text in the old face.

#include <functional>
#include <vector>

#include "kestrel/ELanguage.h"
#include "platform/Component.h"
#include "platform/Text.h"

namespace App {

class LocaleFontAssets : public Platform::Behaviour {
public:
    using RefreshAction = std::function<void(Platform::Typeface)>;

    // Thai has a face of its own: the Latin face has no Thai letters.
    Platform::Typeface m_En = Platform::Typeface::Latin;
    Platform::Typeface m_Ko = Platform::Typeface::Korean;
    Platform::Typeface m_Ja = Platform::Typeface::Japanese;
    Platform::Typeface m_Zh_Simp = Platform::Typeface::SimplifiedChinese;
    Platform::Typeface m_Zh_Trad = Platform::Typeface::TraditionalChinese;
    Platform::Typeface m_Es = Platform::Typeface::Latin;
    Platform::Typeface m_Th = Platform::Typeface::Thai;

    static LocaleFontAssets* singleton;

    // The face of the current language (the scene's choice, or these defaults without one).
    static Platform::Typeface currentFont();
    // Subscribers hear of every new face; the id unsubscribes.
    static int SubscribeRefresh(RefreshAction action);
    static void UnsubscribeRefresh(int id);
    // Makes the current language's face the face of every following label and tells the
    // subscribers.
    static void Refresh();

    void OnDestroy() override;
    static void Reflect();

private:
    Platform::Typeface FontOf(ELanguage language) const;
};

} // namespace App
