#pragma once
// The application component's reusable base: the running application object, the interface
// language, the back key and the quit dialog. Findlet derives from it for this game.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "kestrel/ELanguage.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace App {

class TarnRemoteReporter;

class AppCommon : public Platform::Behaviour {
public:
    using ELanguage = App::ELanguage;
    using CALLBACK_VOID = std::function<void()>;
    using CALLBACK_BOOLEAN = std::function<void(bool)>;

    static AppCommon* instance;

    AppCommon();
    ~AppCommon() override;

    // The interface language; the setter stores it in the preference store at once
    // ("AppCommon.Language").
    // The value itself lives with the locale table, which picks its column by it.
    static ELanguage Language();
    static void SetLanguage(ELanguage language);
    // The start-up choice: the stored language, or else the device's language.
    static void SetLanguage();
    // The device's language as an interface language; En for any language without a column.
    static ELanguage LanguageOf(const std::string& language, const std::string& region);

    // DelayCall(method, time), inherited from Behaviour, runs on the application object.

    // The text's UTF-8 bytes percent-encoded for a URL: letters, digits and "-._~" stay as
    // they are, every other byte becomes "%XX" (a space "%20", a plus sign "%2B").
    static std::string EscapeURL(std::string_view text);
    // The device's unique identifier with every "-" removed: the player's key online and in
    // contact mails.
    static std::string DEVICE_UID();

    // Whether the player pressed the rate button in this version ("IsReviewAsk" + version).
    static bool IsReviewAsk();
    static void SetIsReviewAsk(bool asked);
    static bool IsEnabledSocialLogin(); // the remote setting ENABLE_GOOGLE_PLAY is 1
    static std::string REVIEW_URL();    // the store page of the game

    // Whether the stage-clear popup's close asks for a rating: every sixth play, until the
    // player rated this version.
    static bool IsReviewDue(int playCount);
    // The rating funnel: the enjoy question, then the rate request.
    void ShowEnjoy();
    void ShowRateUs();
    // The contact mail, opened in the device's mail program.
    static void SendEmail();
    static std::string EmailAddress(); // the mailto address SendEmail opens

    // Games service: only the entry points; nothing is signed in on this platform.
    static void Social_Login();
    static void Social_Logout() {}
    static void Social_ShowAchivementsUI();
    static void Social_ShowLeaderboardUI();
    static void Social_PostLeaderboard(const std::string& boardID, long score);
    static bool IsSocialAuthenticated() { return false; }

    // Reminders, through the device's notification service.
    static void RegistLocalNotification(int id, const std::string& title, const std::string& body,
                                        Platform::DateTime fireTime);
    static void CancelAllLocalNotification();

    // Error reports: the reporter, fed from the engine log.
    void InitErrorSend();
    void LogMessageReceiver(const std::string& condition, const std::string& stackTrace,
                            Platform::LogType type);
    // The name that error reports give the game.
    virtual std::string ProductName() const { return "Findlet"; }
    // The texts of the screens, after a language change.
    virtual void RefreshText() {}

    // Hooks that the game's subclass overrides.
    virtual void Init() { InitSystem(); }
    virtual bool IsIngamePlaying() { return false; }
    virtual void ShowIngamePause() {}
    virtual bool IsSupportLoadingQuit() { return false; }
    virtual void CloseLoading() {}
    virtual void ShowLoading() {}
    virtual void HideLoading() {}
    // The level viewer takes the screen: whatever the game shows first makes way.
    virtual void HideTitle() {}

    void InitSystem(); // frame rate and language

    static int GetPopupCount();
    static void CloseCurrentPopup(); // runs the topmost popup's close operation
    void ShowQuitPopup();

    void Awake() override { Init(); }
    void Update() override; // the back key
    void OnDestroy() override;

    static void Reflect();

private:
    std::unique_ptr<TarnRemoteReporter> _reporter;
    int _logHandler = 0;
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // for reports queued late
};

} // namespace App
