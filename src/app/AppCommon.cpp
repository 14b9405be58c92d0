/*
 * Joins the game's screens to the services around them: interface language, error reports,
 * reminders, contact mail, the rating popups, the Back key and adverts. Popup buttons carry the
 * player from step to step through callbacks, while adverts are awaited by coroutines that look
 * once a frame until the advert is ready or a timer runs out. The pause check depends on state
 * written elsewhere here: the time focus was lost, the time of the last interstitial and the
 * skipPauseAd flag. InitAdManager has to run before an interstitial can be shown, because it
 * requests the unit that the stage clear later waits for.
 */
#include "app/AppCommon.h"

#include <algorithm>
#include <cctype>
#include <vector>

#include "app/AdManager.h"
#include "app/AdUnits.h"
#include "app/GamesService.h"
#include "app/PopupConfirm.h"
#include "app/PopupManager.h"
#include "app/TarnRemoteReporter.h"
#include "app/TextCase.h"
#include "data/Locale.h"
#include "data/RemoteConfig.h"
#include "data/Systems.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Application.h"
#include "platform/BuildSettings.h"
#include "platform/ClassRegistry.h"
#include "platform/Device.h"
#include "platform/Engine.h"
#include "platform/Input.h"
#include "platform/Inspector.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/Notifications.h"
#include "platform/PlayerPrefs.h"
#include "platform/ScriptCommands.h"
#include "platform/Text.h"
#include "platform/Time.h"
#include "player/Ledger.h"

namespace App {

AppCommon* AppCommon::instance = nullptr;
// Both times are seconds of realtimeSinceStartup: the end of the last interstitial and the last
// loss of focus.
float AppCommon::_prvAdsTime = 0;
float AppCommon::_pauseTime = 0;
bool AppCommon::isProcessInBackend = false;

namespace {
// The constant exists only so that its initializer registers the reset before main runs. The
// statics outlive an engine, so a new static field needs a line here, or its old value carries
// over into the next start.
[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset([] {
    AppCommon::instance = nullptr;
    AppCommon::_prvAdsTime = 0;
    AppCommon::_pauseTime = 0;
    AppCommon::isProcessInBackend = false;
    AppCommon::dependencyStatus = Platform::DependencyStatus::UnavailableOther;
});
} // namespace

namespace {
constexpr const char* kLanguageKey = "AppCommon.Language";
// The bound for a stored language number, so it has to grow together with ELanguage; otherwise a
// newly added language is read back as None.
constexpr int kLanguageCount = 11; // None and the ten interface languages
const std::string kReviewAskKey = "IsReviewAsk";
// The development phone that the ads network serves test adverts to.
constexpr const char* kAdTestDevice = "5CEBFF74C966F6A022E5DF8ED5434F42";
constexpr float kInterstitialWait = 10;    // seconds an interstitial may take to load
constexpr float kRewardVideoWait = 20;     // seconds a rewarded video may take to load
constexpr float kPauseAdInterval = 30;     // seconds after an interstitial with no pause advert
constexpr float kFocusSettleTime = 5;      // focus changes right after loading are ignored
constexpr float kBackgroundThreshold = 10; // seconds away that count as a pause

} // namespace

AppCommon::ELanguage AppCommon::Language() {
    return Statics::Locale::CurrentLanguage();
}

void AppCommon::SetLanguage(ELanguage language) {
    Statics::Locale::SetCurrentLanguage(language);
    Platform::PlayerPrefs::SetInt(kLanguageKey, int(language));
    Platform::PlayerPrefs::Save(); // writes only when the value changed
}

// Restores the saved language, or takes the device's when none is saved. The detected language is
// saved as well, so later starts keep it even if the device's language has changed since.
void AppCommon::SetLanguage() {
    int stored = Platform::PlayerPrefs::GetInt(kLanguageKey, 0);
    // A damaged preference file must not pick a column that does not exist.
    if (stored < 0 || stored >= kLanguageCount) stored = 0;
    // Applied before the test below, because Language() reads what this call has just set.
    SetLanguage(ELanguage(stored));
    if (Language() != ELanguage::None) return;
    auto locale = Platform::Device::SystemLocale();
    SetLanguage(LanguageOf(locale.language, locale.region));
}

namespace {
// The lower-case parts of a locale: "zh", "TW" and "zh_TW.UTF-8", "zh-Hant-HK" alike, since a
// device may report the whole tag as its language.
std::vector<std::string> LocaleParts(const std::string& language, const std::string& region) {
    // Language and region are joined by "-" and cut again at each separator. "zh_TW.UTF-8" with an
    // empty region gives "zh", "tw", "utf", "8"; empty pieces are left out, so the trailing "-"
    // adds nothing.
    std::vector<std::string> parts;
    std::string part;
    for (char c : language + "-" + region) {
        if (c == '-' || c == '_' || c == '.' || c == '@') {
            if (!part.empty()) parts.push_back(std::move(part));
            // A moved-from string has no specified content, so it is cleared before the next part
            // is gathered.
            part.clear();
        } else {
            // tolower is undefined for negative values, which a plain char can hold for bytes
            // above 127; hence the cast.
            part.push_back(char(std::tolower(static_cast<unsigned char>(c))));
        }
    }
    if (!part.empty()) parts.push_back(std::move(part));
    return parts;
}

// Expects the lower-case parts from LocaleParts. "zh-HK" is traditional, "zh-Hans-HK" is
// simplified despite its region, and a bare "zh" is simplified because nothing matches.
bool TraditionalChinese(const std::vector<std::string>& parts) {
    auto has = [&](const char* p) {
        return std::find(parts.begin(), parts.end(), p) != parts.end();
    };
    if (has("hans")) return false; // the script decides over the region
    return has("hant") || has("tw") || has("hk") || has("mo");
}
} // namespace

// Only the first part picks the language; the rest matters for Chinese alone. A language without a
// column of its own, or an empty locale, falls back to English.
AppCommon::ELanguage AppCommon::LanguageOf(const std::string& language, const std::string& region) {
    std::vector<std::string> parts = LocaleParts(language, region);
    const std::string primary = parts.empty() ? std::string() : parts.front();
    if (primary == "zh") return TraditionalChinese(parts) ? ELanguage::Zh_Trad : ELanguage::Zh_Simp;
    if (primary == "fr") return ELanguage::Fr;
    if (primary == "de") return ELanguage::De;
    // "in" is the older ISO 639 code for Indonesian, which some systems still report.
    if (primary == "id" || primary == "in") return ELanguage::Id;
    if (primary == "ja") return ELanguage::Ja;
    if (primary == "ko") return ELanguage::Ko;
    if (primary == "es") return ELanguage::Es;
    if (primary == "th") return ELanguage::Th;
    return ELanguage::En;
}

void AppCommon::InitSystem() {
    Platform::Application::SetTargetFrameRate(60);
    SetLanguage();
    InitErrorSend();
}

AppCommon::AppCommon() = default;
AppCommon::~AppCommon() = default;

void AppCommon::Awake() {
    Init();
    // The ledger calls back for its entries, so earning and spending are reported from this one
    // place. The handle is kept because OnDestroy needs it to end the watch.
    _ledgerWatch = Ledger::Watch([](const LedgerEntry& entry) {
        // The sign picks the event and the amount is sent without it: a change of -30 is reported
        // as 30 spent. The value is widened before it is negated, so the lowest 32-bit number does
        // not overflow.
        if (entry.change > 0)
            Analytics_EarnVirtualCurrency(Ledger::Name(entry.currency), entry.change);
        else
            Analytics_SpendVirtualCurrency(Ledger::Name(entry.currency), -int64_t(entry.change));
    });
}

void AppCommon::OnDestroy() {
    Ledger::Unwatch(_ledgerWatch);
    // Zero stands for no handler, both here and in InitErrorSend, so clearing it lets a later
    // InitErrorSend register again.
    if (_logHandler) Platform::Log::RemoveHandler(_logHandler);
    _logHandler = 0;
    // The pointer may already belong to another AppCommon, which must not lose it when this one
    // goes.
    if (instance == this) instance = nullptr;
}

// --- Review flag, social login and store page --------------------------------------------

bool AppCommon::IsReviewAsk() {
    return Platform::PlayerPrefs::GetInt(kReviewAskKey + Platform::Application::Version(), 0) == 1;
}

// The program's version is part of the key, so the flag starts unset again with each new version
// and the player can be asked once more.
void AppCommon::SetIsReviewAsk(bool asked) {
    Platform::PlayerPrefs::SetInt(kReviewAskKey + Platform::Application::Version(), asked ? 1 : 0);
    Platform::PlayerPrefs::Save();
}

// True at play counts 6, 12, 18 and so on until the flag is set. Zero needs its own test because 0
// % 6 is also 0.
bool AppCommon::IsReviewDue(int playCount) {
    return playCount > 0 && playCount % 6 == 0 && !IsReviewAsk();
}

bool AppCommon::IsEnabledSocialLogin() {
    return KestrelUtil::ExtensionMethod::IntValue(
               Statics::RemoteConfig::Get(Statics::RemoteConfigID::ENABLE_GOOGLE_PLAY)) == 1;
}

std::string AppCommon::REVIEW_URL() {
    return Statics::Systems::Get(Statics::SystemsID::MARKET_URL_AOS);
}

// --- Rating funnel --------------------------------------------------------------------------

namespace {
// A confirm popup with its four texts; null when the scene has none.
MetaGame::PopupConfirm* ShowConfirm(const char* title, const char* contents, const char* left,
                                    const char* right) {
    auto* popup = MetaGame::PopupManager::ShowPopup<MetaGame::PopupConfirm>();
    if (!popup) return nullptr;
    using KestrelUtil::ExtensionMethod;
    SetLabel(popup->m_Title, TextCase::ToUpper(ExtensionMethod::Locale(title)));
    SetLabel(popup->m_Contents, ExtensionMethod::Locale(contents));
    SetLabel(popup->m_Label_BtnLeft, ExtensionMethod::Locale(left));
    SetLabel(popup->m_Label_BtnRight, ExtensionMethod::Locale(right));
    return popup;
}
} // namespace

// First step of the rating funnel. A "no" leads to the contact mail, a "yes" to the store
// question, which opens 0.1 seconds after this popup has been told to close.
void AppCommon::ShowEnjoy() {
    LogEventDirect("funnel_rate_popup");
    auto* popup = ShowConfirm("ENJOY_TITLE", "ENJOY_CONTENTS", "ENJOY_NO", "ENJOY_YES");
    if (!popup) return;
    popup->event_left = [popup] {
        popup->OnClose();
        SendEmail();
    };
    popup->event_right = [this, popup] {
        popup->OnClose();
        LogEventDirect("funnel_rate_enjoy");
        DelayCall([this] { ShowRateUs(); }, 0.1f);
    };
}

void AppCommon::ShowRateUs() {
    // Titled by what it asks for, not with the question the body already asks.
    auto* popup = ShowConfirm("OPTION_RATE", "RATEUS_CONTENTS", "RATEUS_LATER", "RATEUS_RATE");
    if (!popup) return;
    // "Later" leaves the flag unset, so IsReviewDue can be true again at the next multiple of six.
    popup->event_left = [popup] { popup->OnClose(); };
    popup->event_right = [popup] {
        popup->OnClose();
        // Saved before the store page opens, since that takes the player out of the game, which
        // may not come back to finish the callback.
        SetIsReviewAsk(true);
        Platform::Device::OpenURL(REVIEW_URL());
        LogEventDirect("funnel_rate_reveiw");
    };
}

// --- Contact mail ---------------------------------------------------------------------------

std::string AppCommon::EmailAddress() {
    using KestrelUtil::ExtensionMethod;
    std::string to = Statics::Systems::Get(Statics::SystemsID::HELP_TO);
    // Escaping keeps a "&" or "#" in a translated text from ending the field or starting another
    // one in the mailto address.
    std::string subject = EscapeURL(ExtensionMethod::Locale("EMAIL_SUBJECT"));
    std::string body = EscapeURL(ExtensionMethod::Locale("EMAIL_BODY"));
    std::string uid = DEVICE_UID();
    // The line feeds and the label stay as they are; mail programs read them in a body.
    if (!uid.empty()) body = "\n\n\n유저 정보 : " + uid + "\n\n\n" + body;
    // The address comes from the tables: one that would add headers or recipients is refused.
    if (to.find_first_of("?&#%\r\n ") != std::string::npos) {
        Platform::Log::Error("[AppCommon] The contact address HELP_TO is not a plain address");
        // An empty result tells SendEmail to open nothing.
        return {};
    }
    return "mailto:" + to + "?subject=" + subject + "&body=" + body;
}

void AppCommon::SendEmail() {
    std::string address = EmailAddress();
    if (!address.empty()) Platform::Device::OpenURL(address);
}

// --- Games service --------------------------------------------------------------------------

void AppCommon::Social_Login() {
    (void)IsEnabledSocialLogin();
}

void AppCommon::Social_ShowAchivementsUI() {
    if (!GamesService::IsAuthenticated()) Social_Login();
}

void AppCommon::Social_ShowLeaderboardUI() {
    if (!GamesService::IsAuthenticated()) Social_Login();
}

void AppCommon::Social_PostLeaderboard(const std::string&, long) {}

// --- Reminders ------------------------------------------------------------------------------

void AppCommon::RegistLocalNotification(int id, const std::string& title, const std::string& body,
                                        Platform::DateTime fireTime) {
    // Schedule takes a delay and not a time of day: a reminder due in 90 seconds is passed as
    // 90000. A time already past gives a negative delay, which is handed on unchanged.
    int64_t delayMs = fireTime.SecondsSince(Platform::Time::Now()) * 1000;
    Platform::NotificationStyle style;
    style.background = {0, 0, 0, 1};
    style.channel = "default";
    Platform::Notifications::Schedule(id, delayMs, title, body, style);
}

void AppCommon::CancelAllLocalNotification() {
    // Only ids 1 to 10 are cancelled, so a reminder registered under another id stays scheduled.
    // Widen this range when new ids are added.
    for (int id = 1; id <= 10; ++id)
        Platform::Notifications::Cancel(id);
    Platform::Notifications::ClearShown();
}

// --- Error reports --------------------------------------------------------------------------

void AppCommon::InitErrorSend() {
    // A second call changes nothing; without this test each error would be reported once per
    // handler.
    if (_logHandler) return;
    _reporter = std::make_unique<TarnRemoteReporter>(
        Platform::BuildSettings::ErrorWebhook(), ProductName(), Platform::Application::Version());
    // The log may be written from a worker thread: the report is handed to the main thread.
    _logHandler = Platform::Log::AddHandler(
        [this, alive = std::weak_ptr<bool>(_alive)](Platform::LogType type, const std::string& text,
                                                    const std::string& stack) {
            // Tested on the logging thread, so that ordinary log lines put no work on the main
            // thread.
            if (type != Platform::LogType::Error && type != Platform::LogType::Exception) return;
            // The posted call can run after this component has gone. It holds only a weak pointer,
            // so it neither prolongs the component's life nor uses it once _alive has been
            // released.
            Platform::MainThread::Post([this, alive, type, text, stack] {
                if (alive.lock()) LogMessageReceiver(text, stack, type);
            });
        });
}

void AppCommon::LogMessageReceiver(const std::string& condition, const std::string& stackTrace,
                                   Platform::LogType type) {
    if (type != Platform::LogType::Error && type != Platform::LogType::Exception) return;
    if (_reporter) _reporter->SendToRemote(condition, stackTrace);
    Platform::Backend::CrashLog(condition + stackTrace);
}

// Percent-encodes byte by byte, leaving the unreserved characters of RFC 3986 as they are. A space
// becomes "%20" and the UTF-8 letter "é" becomes "%C3%A9", one escape for each of its two bytes.
std::string AppCommon::EscapeURL(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // The longest possible result, with three characters for each byte.
    out.reserve(text.size() * 3);
    // Unsigned, because a negative char shifted right would index before the start of kHex.
    for (unsigned char c : text) {
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') ||
                          (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out.push_back(char(c));
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0F]);
        }
    }
    return out;
}

// The identifier without its hyphens; a UUID of 36 characters comes out with 32. EmailAddress
// leaves the user line out when this is empty.
std::string AppCommon::DEVICE_UID() {
    std::string id = Platform::Device::UniqueIdentifier();
    std::erase(id, '-');
    return id;
}

int AppCommon::GetPopupCount() {
    return MetaGame::PopupManager::GetPopupCount();
}

void AppCommon::CloseCurrentPopup() {
    if (auto* popup = MetaGame::PopupManager::GetCurrentPopup()) popup->OnClose();
}

// One press of Back goes to the first thing that applies: the current popup, then a running game,
// then the quit dialog. Closing the loading screen does not use the press up, so the checks below
// still run.
void AppCommon::Update() {
    if (!Platform::Input::GetKeyDown(Platform::Key::Back)) return;
    if (IsSupportLoadingQuit()) CloseLoading();
    if (GetPopupCount() > 0) {
        CloseCurrentPopup();
        return;
    }
    if (IsIngamePlaying()) {
        ShowIngamePause();
        return;
    }
    ShowQuitPopup();
}

void AppCommon::ShowQuitPopup() {
    // Whatever the player set is on disk before they can leave through the dialog.
    Platform::PlayerPrefs::Save();
    auto* popup = MetaGame::PopupManager::ShowPopup<MetaGame::PopupConfirm>();
    if (!popup) return;
    using KestrelUtil::ExtensionMethod;
    SetLabel(popup->m_Title, ExtensionMethod::Locale("QUIT_TITLE"));
    SetLabel(popup->m_Contents, ExtensionMethod::Locale("QUIT_CONTENTS"));
    SetLabel(popup->m_Label_BtnRight, ExtensionMethod::Locale("QUIT_QUIT"));
    SetLabel(popup->m_Label_BtnLeft, ExtensionMethod::Locale("QUIT_CANCEL"));
    popup->event_left = [popup] { popup->OnClose(); };
    // Quitting waits half a second after the press. The inner callback captures nothing, so it
    // does not depend on the popup or on this object.
    popup->event_right = [this] { DelayCall([] { Platform::Application::Quit(); }, 0.5f); };
}

void AppCommon::OnApplicationFocus(bool hasFocus) {
    float now = Platform::Time::realtimeSinceStartup();
    // This comes before the loss is recorded, so a loss of focus in the first five seconds leaves
    // _pauseTime as it was.
    if (Platform::Time::timeSinceLevelLoad() < kFocusSettleTime) return;
    if (!hasFocus) {
        _pauseTime = now;
        return;
    }
    // Focus lost at 100 and regained at 108 is 8 seconds away and ignored; regained at 112 it is
    // 12 seconds and counts as a pause.
    if (now - _pauseTime <= kBackgroundThreshold) return;
    // Co_ShowInterstitial raises this flag before it waits and the advert's callback lowers it, so
    // a return from the advert itself is not taken for a pause.
    if (skipPauseAd) {
        Platform::Log::Info("_______skipPauseAd___________");
        return;
    }
    ShowAd_OnPauseScreen();
}

// ---- Adverts ----

void AppCommon::InitAdManager() {
    using Statics::SystemsID;
    AdManager::Init(kAdTestDevice, Platform::AdGender::Unknown,
                    Platform::DateTime::FromCivil(1985, 1, 1), "game", "", "", "", "", "",
                    Statics::Systems::Get(SystemsID::APP_LOVIN_SDK_KEY));
    // The unit that the stage clear shows: the show step never loads a unit itself, so a
    // preload of another market's unit would leave this market without interstitials.
    AdManager::RequestInterstitial(StageClearAdUnit());
}

void AppCommon::ShowAdBanner() {
    AdManager::RequestBanner(AdUnits::Get(AdUnits::Use::Banner, BuildSetting::EMarket::Korea),
                             Platform::AdPosition::Bottom);
}

void AppCommon::HideAdBanner() {
    AdManager::CloseBanner();
}

// The preload and the show both take their unit from here, which keeps them on the same one.
std::string AppCommon::StageClearAdUnit() const {
    return AdUnits::Get(AdUnits::Use::StageClear, BuildSetting::EMarket::Korea);
}

void AppCommon::ShowAd_OnGameClear() {
    ShowInterstitial(StageClearAdUnit());
}

void AppCommon::RequestRewardAd() {
    AdManager::RequestRewardBasedVideo(
        AdUnits::Get(AdUnits::Use::Reward, BuildSetting::EMarket::Korea));
}

void AppCommon::ShowInterstitial(const std::string& adsId) {
    // Tested before the stop below, so a call without a unit leaves a wait that is already running
    // alone.
    if (adsId.empty()) return;
    // One wait at a time: a second call restarts the ten seconds for its own unit.
    StopRoutine(_interstitialRoutine);
    _interstitialRoutine = StartRoutine(Co_ShowInterstitial(adsId));
}

// The id is taken by value because the coroutine goes on after the caller's string may be gone.
Platform::Routine AppCommon::Co_ShowInterstitial(std::string adsId) {
    skipPauseAd = true;
    float timer = kInterstitialWait;
    while (true) {
        // Looked at before the timer is touched, so an advert that is already loaded is shown
        // without waiting a frame.
        if (AdManager::IsLoadedInterstitial(adsId)) {
            AdManager::ShowInterstitial(adsId, [this] {
                // Runs as the advert's callback; the time noted here starts the interval that
                // ShowAd_OnPauseScreen checks.
                skipPauseAd = false;
                SetAdsTimeForPause();
            });
            co_return;
        }
        timer -= Platform::Time::deltaTime();
        if (timer < 0) {
            HideLoading();
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void AppCommon::ShowRewardBasedVideo(CALLBACK_BOOLEAN callback) {
    // A video that is ready is used as it is; only a missing one is requested, and the coroutine
    // then waits for it.
    if (!AdManager::IsLoadedRewardBasedVideo()) RequestRewardAd();
    // The earlier attempt's callback is dropped with it: only the last button pressed answers.
    StopRoutine(_rewardVideoRoutine);
    _rewardVideoRoutine = StartRoutine(Co_ShowRewardBasedVideo(std::move(callback)));
}

// Ends in one of two ways: the callback is handed to the ad manager with a ready video, or it is
// answered false here after about twenty seconds of frame time.
Platform::Routine AppCommon::Co_ShowRewardBasedVideo(CALLBACK_BOOLEAN callback) {
    ShowLoading();
    float timer = kRewardVideoWait;
    while (true) {
        if (AdManager::IsLoadedRewardBasedVideo()) {
            HideLoading();
            // One frame passes between hiding the loading screen and starting the video.
            co_await Platform::NextFrame{};
            // Moving the callback inside the loop is sound because this branch returns at once, so
            // the timeout branch below still finds it whole.
            AdManager::ShowRewardBasedVideo(std::move(callback));
            co_return;
        }
        timer -= Platform::Time::deltaTime();
        if (timer < 0) {
            HideLoading();
            // The pending request is dropped, so that the next press loads a new video and does
            // not meet this one arriving late.
            AdManager::CancelRewardBasedVideo();
            if (callback) callback(false);
            co_return;
        }
        co_await Platform::NextFrame{};
    }
}

void AppCommon::SetAdsTimeForPause() {
    _prvAdsTime = Platform::Time::realtimeSinceStartup();
}

void AppCommon::ShowAd_OnPauseScreen() {
    // An interstitial that ended at 100 blocks this until 130. The time starts at zero, so the
    // first thirty seconds after start-up are blocked as well.
    if (Platform::Time::realtimeSinceStartup() - _prvAdsTime < kPauseAdInterval) return;
    Platform::Log::Info("[[__ShowAd_OnPauseScreen__]]");
}

void AppCommon::Reflect() {
    Platform::ClassBuilder<AppCommon>("AppCommon", "App.AppCommon").Base<Platform::Behaviour>();
    // The language is exposed as its number, the same one that the preferences store.
    Platform::Inspector::RegisterStatic(
        "AppCommon.Language", [] { return Platform::Json(int(Language())); },
        "App.AppCommon.Language");
    Platform::ScriptCommands::AddPrint(
        "notifications", {"print notifications"}, [](const Platform::ScriptCommands::Args&) {
            auto list = nlohmann::ordered_json::array();
            for (const auto& entry : Platform::Notifications::Scheduled())
                list.push_back({{"id", entry.id},
                                {"title", entry.title},
                                {"body", entry.body},
                                {"fire", entry.fire.ToString()}});
            return nlohmann::ordered_json{{"notifications", list}};
        });
}

} // namespace App
