/*
 * Exercises the popups and the sound manager from a screen of buttons. ShowAlert and ShowConfirm
 * open the shared popup objects through PopupManager and write their texts on each showing; the
 * handlers then combine them in different orders to build up the popup stack. The sound handlers
 * change SoundManager's state first and then call Refresh, which reads the mute flags back and
 * redraws labels and icons. The current track and the press count are the only state held here.
 */
#include "app/SampleScreen.h"

#include <array>
#include <string>

#include "app/AppCommon.h"
#include "app/FastButton.h"
#include "app/LXSoundManager.h"
#include "app/PopupAlert.h"
#include "app/PopupConfirm.h"
#include "app/PopupManager.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"

using App::LXSoundManager;
using App::SoundManager;
using MetaGame::PopupAlert;
using MetaGame::PopupConfirm;
using MetaGame::PopupManager;

namespace {
// Pairs the id handed to PlayBGM with the title shown in the track label.
struct Track {
    const char* clip;
    const char* title;
};
// The first entry is the one OnEnable returns to, so it has to stay the title music.
constexpr std::array<Track, 3> kTracks{{
    {LXSoundManager::BGM_title, "Title theme"},
    {LXSoundManager::BGM_play, "Puzzle theme"},
    {LXSoundManager::BGM_succes, "Victory theme"},
}};

void SetText(Platform::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Every alert is the same object, so a second call overwrites the first one's texts. Null when no
// alert popup is registered.
PopupAlert* ShowAlert(const std::string& title, const std::string& contents) {
    auto* alert = PopupManager::ShowPopup<PopupAlert>();
    if (!alert) return nullptr;
    SetText(alert->m_Title, title);
    SetText(alert->m_Contents, contents);
    SetText(alert->m_Label_BtnOK, "OK");
    return alert;
}

// Opens the question and makes its left button a plain close. The right button's action is left to
// the caller, who has to set it on the returned popup after checking it for null.
PopupConfirm* ShowConfirm(const std::string& title, const std::string& contents,
                          const std::string& left, const std::string& right) {
    auto* confirm = PopupManager::ShowPopup<PopupConfirm>();
    if (!confirm) return nullptr;
    SetText(confirm->m_Title, title);
    SetText(confirm->m_Contents, contents);
    SetText(confirm->m_Label_BtnLeft, left);
    SetText(confirm->m_Label_BtnRight, right);
    // Set again on each showing because RunOnce empties it when pressed. The confirm dialog does
    // not close by itself, so the action calls OnClose.
    confirm->event_left = [confirm] { confirm->OnClose(); };
    return confirm;
}
} // namespace

void SampleScreen::Awake() {
    if (m_FastButton) m_FastButton->buttonFx = [] { SoundManager::PlayFX_BTN(); };
}

// As a title screen does: its music at normal pitch and volume. Start-up has asked for the
// same music already, which therefore plays on without a restart.
void SampleScreen::OnEnable() {
    SoundManager::SetBgmPitch(1);
    SoundManager::SetBgmVolume(1);
    _track = 0;
    // PlayBGM returns early when this id is already the current one, so coming back to the screen
    // does not restart the piece.
    SoundManager::PlayBGM(kTracks[_track].clip);
    Refresh();
}

void SampleScreen::Refresh() {
    bool music = !SoundManager::IsMuteBGM();
    bool effects = !SoundManager::IsMuteSFX();
    SetText(m_MusicLabel, music ? "Music on" : "Music off");
    SetText(m_EffectsLabel, effects ? "Sound on" : "Sound off");
    if (m_MusicIcon) m_MusicIcon->sprite = music ? "art/music_on" : "art/music_off";
    if (m_EffectsIcon) m_EffectsIcon->sprite = effects ? "art/sound_on" : "art/sound_off";
    SetText(m_TrackLabel, std::string("Now playing: ") + kTracks[_track].title);
    // Reads "Not pressed yet" for 0, "Pressed once" for 1 and "Pressed 2 times" for 2.
    SetText(m_FastCount, _fastPresses == 0 ? std::string("Not pressed yet")
                         : _fastPresses == 1
                             ? std::string("Pressed once")
                             : "Pressed " + std::to_string(_fastPresses) + " times");
}

void SampleScreen::OnShowAlert() {
    ShowAlert("Hello!", "This is an alert.\nClose it with OK or the back key.");
}

void SampleScreen::OnShowConfirm() {
    auto* confirm =
        ShowConfirm("Open another?", "Yes closes this dialog and opens an alert.", "No", "Yes");
    if (!confirm) return;
    // Closing comes first: OnClose takes the topmost popup, which would be the new alert if that
    // were opened before it.
    confirm->event_right = [confirm] {
        confirm->OnClose();
        ShowAlert("Done", "The question closed and this alert opened.");
    };
}

void SampleScreen::OnShowConfirmStay() {
    auto* confirm = ShowConfirm("Stay open",
                                "Yes opens an alert on top, just once.\n"
                                "This dialog stays until you close it.",
                                "Close", "Yes");
    if (!confirm) return;
    // Without an OnClose the question stays open beneath the alert. RunOnce clears the action on
    // the first press, so a later Yes opens no second alert.
    confirm->event_right = [] { ShowAlert("On top", "This alert is over the question."); };
}

void SampleScreen::OnShowAlertTwice() {
    ShowAlert("Once", "First showing.");
    // The alert is already topmost, so this call replaces the texts and replays the show clip
    // without adding a stack entry.
    ShowAlert("Twice", "The same alert, shown twice: one close is enough.");
}

// Leaves three stack entries, alert, question, alert, with only two objects behind them. The last
// call rewrites the first alert's texts and moves it over the question.
void SampleScreen::OnShowABA() {
    ShowAlert("First", "Alert, then question, then alert again.");
    if (auto* confirm = ShowConfirm("Second", "The question in the middle.", "Close", "Close"))
        confirm->event_right = [confirm] { confirm->OnClose(); };
    ShowAlert("Third", "Three popups to close, one at a time.");
}

void SampleScreen::OnShowQuit() {
    if (App::AppCommon::instance) App::AppCommon::instance->ShowQuitPopup();
}

void SampleScreen::OnToggleMusic() {
    // The flag is saved by SoundManager, so Refresh can read the new value straight back.
    SoundManager::SetIsMuteBGM(!SoundManager::IsMuteBGM());
    Refresh();
}

void SampleScreen::OnToggleEffects() {
    SoundManager::SetIsMuteSFX(!SoundManager::IsMuteSFX());
    Refresh();
}

void SampleScreen::OnNextMusic() {
    // Wraps round after the last piece: from 2 the next index is 3 % 3 = 0.
    _track = (_track + 1) % kTracks.size();
    SoundManager::PlayBGM(kTracks[_track].clip);
    Refresh();
}

void SampleScreen::OnDelayedEffect() {
    // The positive delay sends the effect through SoundManager's routine and its separate delayed
    // source.
    SoundManager::PlayFX(LXSoundManager::SFX_success, 1.0f);
}

void SampleScreen::OnFastButton() {
    // OnEnable resets the track but not this count, so it goes on rising when the screen is shown
    // again.
    ++_fastPresses;
    Refresh();
}

void SampleScreen::Reflect() {
    Platform::ClassBuilder<SampleScreen>("SampleScreen")
        .Base<Platform::Behaviour>()
        .Field("m_MusicLabel", &SampleScreen::m_MusicLabel)
        .Field("m_MusicIcon", &SampleScreen::m_MusicIcon)
        .Field("m_EffectsLabel", &SampleScreen::m_EffectsLabel)
        .Field("m_EffectsIcon", &SampleScreen::m_EffectsIcon)
        .Field("m_TrackLabel", &SampleScreen::m_TrackLabel)
        .Field("m_FastButton", &SampleScreen::m_FastButton)
        .Field("m_FastCount", &SampleScreen::m_FastCount)
        .Handler("OnShowAlert", &SampleScreen::OnShowAlert)
        .Handler("OnShowConfirm", &SampleScreen::OnShowConfirm)
        .Handler("OnShowConfirmStay", &SampleScreen::OnShowConfirmStay)
        .Handler("OnShowAlertTwice", &SampleScreen::OnShowAlertTwice)
        .Handler("OnShowABA", &SampleScreen::OnShowABA)
        .Handler("OnShowQuit", &SampleScreen::OnShowQuit)
        .Handler("OnToggleMusic", &SampleScreen::OnToggleMusic)
        .Handler("OnToggleEffects", &SampleScreen::OnToggleEffects)
        .Handler("OnNextMusic", &SampleScreen::OnNextMusic)
        .Handler("OnDelayedEffect", &SampleScreen::OnDelayedEffect)
        .Handler("OnFastButton", &SampleScreen::OnFastButton);
}
