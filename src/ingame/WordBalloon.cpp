/*
 * Shows a word in a balloon that suits its length and coin, and plays the flights to the header
 * once it is found. SetState picks the path: a text fills the balloon, no text with animation
 * plays the found effect, and no text without it hides everything. ShowWord stores the coin amount
 * that PlayFound reads later, so the effect carries the coin of the word shown last. PlayFound
 * places the effects and sends them through Fly to the positions UIController gives.
 */
#include "ingame/WordBalloon.h"

#include "app/LXSoundManager.h"
#include "ingame/UIController.h"
#include "kestrel/ExtensionMethod.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/Text.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"

namespace InGame {

using App::LXSoundManager;
using App::SoundManager;

namespace {

constexpr float kEffectSpread = 40; // coin left of the word, word right of it
constexpr float kPathDip = 50;      // the curve's middle point lies this far below its start
constexpr float kFlySeconds = 0.5f;
constexpr float kFlyDelay = 0.5f;
constexpr float kShrinkSeconds = 0.6f;
constexpr float kShrinkScale = 0.5f;
constexpr int kSmallestFont = 16;

void Enable(Platform::Component* c, bool on) {
    if (c) c->SetEnabled(on);
}

void Show(Platform::Node* n, bool on) {
    if (n) n->SetActive(on);
}

void Restart(Platform::Animator* animator, const char* state) {
    if (!animator) return;
    // Rebinding first lets a state that is already playing start over.
    animator->Rebind();
    animator->Play(state);
}

} // namespace

void WordBalloon::Awake() {
    // The scene's sizes are kept because FitWidth shrinks the label's own font, and the next word
    // has to start from the full size again.
    if (_textM) _fontSizeM = _textM->fontSize;
    if (_textL) _fontSizeL = _textL->fontSize;
}

void WordBalloon::FitWidth(Platform::Text& label, int fontSize) {
    label.fontSize = fontSize;
    float width = label.node()->sizeDelta.x;
    // From 24 it tries 22, 20, 18 and 16 and then stops, even if the word is still too wide.
    while (label.fontSize > kSmallestFont && label.PreferredSize().x > width)
        label.fontSize -= 2;
}

void WordBalloon::SetState(const std::optional<std::u16string>& text, int coin, bool animation) {
    _text = text;
    if (text)
        ShowWord(*text, coin);
    else if (animation)
        PlayFound();
    else
        OffAll();
}

void WordBalloon::ShowWord(const std::u16string& word, int coin) {
    _coin = coin;
    // The last word may have used the other size or the other background, so all of them go off
    // before this word's parts come on.
    OffAll();
    bool hasCoin = coin > 0;
    Show(_bgCoinT, hasCoin);
    if (hasCoin && _textCoin) _textCoin->SetText("+" + KestrelUtil::ExtensionMethod::Grouped(coin));
    // The length counts UTF-16 units, and a word of exactly kMediumMaxLength still gets the medium
    // balloon.
    bool medium = word.size() <= kMediumMaxLength;
    Enable(medium ? _bgCoinM : _bgCoinL, hasCoin);
    Enable(medium ? _bgM : _bgL, !hasCoin);
    if (Platform::Text* label = medium ? _textM : _textL) {
        label->SetEnabled(true);
        label->SetText(Platform::Utf8::FromUtf16(word));
        FitWidth(*label, medium ? _fontSizeM : _fontSizeL);
    }
    if (hasCoin && _bgCoinT) _bgCoinT->anchoredPosition = medium ? _bgCoinM_pos : _bgCoinL_pos;
    // Has to follow OffAll, which clears it.
    _isCoin = hasCoin;
    Restart(_ani, "begin");
}

void WordBalloon::PlayFound() {
    Restart(_ani, "end");
    // The balloon's end animation plays regardless; without these nodes the flights and their
    // sounds are left out.
    if (!_fxT || !_fxPivot) return;
    Platform::Vec2 pivot = _fxPivot->anchoredPosition;
    // A flight still under way would go on moving the node and hide it when it ends, so it is
    // ended before the node is placed anew.
    Platform::Tween::KillTweensOf(_fxT);
    Show(_fxT, true);
    _fxT->localScale = {1, 1};
    _fxT->anchoredPosition = pivot;
    Restart(_fxAni, "fx_clear");
    // With a coin the pair sits 40 to either side of the pivot: a pivot at x 100 puts the coin at
    // 60 and the word at 140. Without one the word stays on the pivot.
    if (_coin >= 1 && _fxCoinT) {
        Platform::Tween::KillTweensOf(_fxCoinT);
        Show(_fxCoinT, true);
        _fxCoinT->anchoredPosition = pivot + Platform::Vec2{-kEffectSpread, 0};
        _fxT->anchoredPosition = pivot + Platform::Vec2{kEffectSpread, 0};
        _fxCoinT->localScale = {1, 1};
        Restart(_fxCoinAni, "fx_clear");
    }
    // The effects were just placed in anchored terms; the flights need them in canvas space.
    Platform::Engine::ForceLayout();
    bool coinFlies = _coin >= 1 && _fxCoinT;
    float wordX = _fxT->WorldPosition().x;
    if (coinFlies) Fly(_fxCoinT, UIController::GetCoinPos(), wordX, LXSoundManager::SFX_get_coin);
    // Delayed as long as the flights, so the sound starts when they begin to move.
    SoundManager::PlayFX(LXSoundManager::SFX_fly, kFlyDelay);
    Fly(_fxT, UIController::GetMissionPos(), wordX, LXSoundManager::SFX_mission);
}

void WordBalloon::Fly(Platform::Node* fx, Platform::Vec2 target, float wordX,
                      const char* landSound) {
    Platform::Vec2 start = fx->WorldPosition();
    // The sideways shift is half the way from the word to the target, for the coin too. With the
    // word at 140 and a target at 300 it is 80, so a coin starting at 60 passes through 140, 50
    // below its start.
    Platform::Vec2 middle = start + Platform::Vec2{(target.x - wordX) * 0.5f, -kPathDip};
    Platform::Tween::Path(fx, {middle, target}, kFlySeconds)
        .SetDelay(kFlyDelay)
        .SetEase(Platform::Ease::InOutSine)
        .OnComplete([fx] { fx->SetActive(false); });
    // The completion runs after this call has returned, so it holds its own copy of the name
    // instead of the caller's pointer.
    std::string sound = landSound;
    // The path ends 1.0 seconds after the call and hides the node; the shrink ends at 1.1 and
    // plays the landing sound.
    Platform::Tween::Scale(fx, {kShrinkScale, kShrinkScale}, kShrinkSeconds)
        .SetDelay(kFlyDelay)
        .OnComplete([sound] { SoundManager::PlayFX(sound); });
}

// _coin is left alone here: ShowWord sets it before this call, and PlayFound still needs it
// afterwards.
void WordBalloon::OffAll() {
    Enable(_bgCoinL, false);
    Enable(_bgL, false);
    Enable(_bgCoinM, false);
    Enable(_bgM, false);
    Enable(_textL, false);
    Enable(_textM, false);
    _isCoin = false;
    Show(_bgCoinT, false);
    Show(_fxT, false);
    Show(_fxCoinT, false);
}

void WordBalloon::Reflect() {
    // The two coin positions are plain values and go in as properties; the fields are pointers to
    // nodes and components.
    Platform::ClassBuilder<WordBalloon>("WordBalloon", "InGame.WordBalloon")
        .Base<Platform::Behaviour>()
        .Field("_fxAni", &WordBalloon::_fxAni)
        .Field("_fxT", &WordBalloon::_fxT)
        .Field("_fxCoinAni", &WordBalloon::_fxCoinAni)
        .Field("_fxCoinT", &WordBalloon::_fxCoinT)
        .Field("_fxPivot", &WordBalloon::_fxPivot)
        .Field("_bgCoinT", &WordBalloon::_bgCoinT)
        .Property("_bgCoinL_pos", &WordBalloon::_bgCoinL_pos)
        .Property("_bgCoinM_pos", &WordBalloon::_bgCoinM_pos)
        .Field("_textCoin", &WordBalloon::_textCoin)
        .Field("_bgCoinL", &WordBalloon::_bgCoinL)
        .Field("_bgL", &WordBalloon::_bgL)
        .Field("_bgCoinM", &WordBalloon::_bgCoinM)
        .Field("_bgM", &WordBalloon::_bgM)
        .Field("_textL", &WordBalloon::_textL)
        .Field("_textM", &WordBalloon::_textM)
        .Field("_ani", &WordBalloon::_ani);
}

} // namespace InGame
