#pragma once
// The application component's reusable base: the running application object, the interface
// language, the back key, the quit dialog, the advert wrappers and the analytics reports.
// Findlet derives from it for this game.

#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "app/GameAnalytics.h"
#include "kestrel/ELanguage.h"
#include "platform/Backend.h"
#include "platform/Component.h"
#include "platform/DateTime.h"
#include "platform/Log.h"

namespace App {

class TarnRemoteReporter;

class AppCommon : public Platform::Behaviour, public GameAnalytics {
public:
    using ELanguage = App::ELanguage;
    using CALLBACK_VOID = std::function<void()>;
    using CALLBACK_BOOLEAN = std::function<void(bool)>;

    static AppCommon* instance;
    // True while the start-up's backend routine (Findlet's) runs, for the rest of the process
    // when the backend is unavailable: the inbox then opens on local data.
    static bool isProcessInBackend;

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
    // player rated this version; a player with no play yet (a dialog opened by hand) is not
    // asked.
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

    void InitSystem(); // frame rate and language

    // Adverts. The base shows the Korean units with the banner at the bottom; the game's
    // subclass picks the units of its market.
    static float _prvAdsTime; // seconds since start-up when the last interstitial closed
    static float _pauseTime;  // seconds since start-up when focus was last lost
    bool skipPauseAd = false; // from an interstitial attempt until the interstitial closes
    virtual void InitAdManager();
    virtual void ShowAdBanner();
    void HideAdBanner();
    virtual void ShowAd_OnGameClear();
    virtual std::string StageClearAdUnit() const; // preloaded at start-up, shown at a clear
    // Shows the unit once it has loaded, waiting at most 10 s.
    void ShowInterstitial(const std::string& adsId);
    virtual void RequestRewardAd();
    // callback(true) only when the reward was earned; false when no video was ready within
    // 20 s or the video was closed early. A later call drops an earlier call's callback.
    void ShowRewardBasedVideo(CALLBACK_BOOLEAN callback);
    void SetAdsTimeForPause();
    void ShowAd_OnPauseScreen(); // the return-from-background check

    // ---- Online services ----
    // Every callback runs on the main thread. Paths are relative to the database root, with
    // "/" between keys; a path with a key the database cannot hold fails without a request.
    // The url arguments are the database root the callers pass; the backend's own settings
    // name the database, so the wrappers do not use them.
    // nullptr is "no snapshot": the development read parsed the reply itself.
    using CALLBACK_SNAPSHOT = std::function<void(const Platform::DataSnapshot*)>;
    static Platform::DependencyStatus dependencyStatus;
    static std::string _backendUid; // the anonymous sign-in's user id
    static bool IsBackendAvailable();
    virtual void Backend_Init(CALLBACK_BOOLEAN callback);
    virtual void Backend_LoginAnonymous(CALLBACK_BOOLEAN callback);
    virtual void Backend_SyncUserData(CALLBACK_BOOLEAN callback, const std::string& url,
                                      const std::string& json);
    virtual void Backend_FetchDataBase(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail,
                                       const std::string& url, const std::string& path);
    virtual void Backend_RemoveDataBase(CALLBACK_BOOLEAN callback, const std::string& url,
                                        const std::string& path);
    virtual void Backend_RegistMessage(CALLBACK_VOID callback);
    // Logs how an operation ended; true when it completed.
    static bool LogTaskCompletion(const Platform::BackendTask& task, const std::string& operation);
    static void OnTokenReceived(const std::string& token);
    static void OnMessageReceived(const std::string& sender);

    // ---- Inbox data (the game reaches them as Findlet::FetchMessageData, ...) ----
    // The database root: the backend settings' address, else the system table's.
    static std::string DATABASE_URL();
    void FetchMessageData(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail);
    void FetchConnectRewardData(CALLBACK_SNAPSHOT onComplete, CALLBACK_VOID onFail);
    void DeleteMessageData(const std::string& msgID, CALLBACK_BOOLEAN callback);
    // Deletes a fetched server message and pays its coins once the delete has succeeded.
    void AcceptMessageData(const std::string& msgId, CALLBACK_BOOLEAN callback);
    static void SetConnectRewardMsg();
    // The development desktop's plain read of a database node: the reply's text, or the error
    // text, to the callback.
    Platform::Routine Co_FetchBackendDB(Platform::DatabasePath path,
                                        std::function<void(const std::string&)> callback);

    static int GetPopupCount();
    static void CloseCurrentPopup(); // runs the topmost popup's close operation
    void ShowQuitPopup();

    void Awake() override;
    void Update() override; // the back key
    // A return after more than 10 s away runs the pause-screen advert check.
    void OnApplicationFocus(bool hasFocus) override;
    void OnDestroy() override;

    static void Reflect();

private:
    std::unique_ptr<TarnRemoteReporter> _reporter;
    int _logHandler = 0;
    int _ledgerWatch = 0; // reports every coin and hint change to analytics
    std::shared_ptr<bool> _alive = std::make_shared<bool>(true); // for reports queued late
    Platform::Routine Co_ShowInterstitial(std::string adsId);
    Platform::Routine Co_ShowRewardBasedVideo(CALLBACK_BOOLEAN callback);
    Platform::RoutineId _interstitialRoutine{};
    Platform::RoutineId _rewardVideoRoutine{};
};

} // namespace App
