#pragma once
// The application component's reusable base: the running application object and the
// interface language. Findlet derives from it for this game.

#include <functional>

#include "platform/Component.h"

namespace App {

class AppCommon : public Platform::Behaviour {
public:
    enum class ELanguage { None = 0, En, Ko, Ja, Zh_Simp, Zh_Trad, De, Fr, Es, Th, Id };
    using CALLBACK_VOID = std::function<void()>;
    using CALLBACK_BOOLEAN = std::function<void(bool)>;

    static AppCommon* instance;

    // The interface language; the setter stores it in the preference store at once
    // ("AppCommon.Language").
    static ELanguage Language();
    static void SetLanguage(ELanguage language);

    // DelayCall(method, time), inherited from Behaviour, runs on the application object.

    static void Reflect();

private:
    static ELanguage _language;
};

} // namespace App
