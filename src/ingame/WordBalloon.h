#pragma once
// One speech balloon below the grid: shows a word still to find (a medium balloon for up to
// four characters, a large one beyond), optionally with a coin badge, and when its word is
// found plays the found effect: the word, and the coin if it had one, fly to the header.

#include <optional>
#include <string>

#include "platform/Component.h"

namespace Platform {
class Animator;
class Image;
class Node;
class Text;
} // namespace Platform

namespace InGame {

class WordBalloon : public Platform::Behaviour {
public:
    static constexpr size_t kMediumMaxLength = 4;

    Platform::Animator* _fxAni = nullptr;
    Platform::Node* _fxT = nullptr;
    Platform::Animator* _fxCoinAni = nullptr;
    Platform::Node* _fxCoinT = nullptr;
    Platform::Node* _fxPivot = nullptr; // where both effects start
    Platform::Node* _bgCoinT = nullptr; // the coin badge
    Platform::Vec2 _bgCoinL_pos;        // badge position on the large balloon
    Platform::Vec2 _bgCoinM_pos;        // and on the medium one
    Platform::Text* _textCoin = nullptr;
    Platform::Image* _bgCoinL = nullptr;
    Platform::Image* _bgL = nullptr;
    Platform::Image* _bgCoinM = nullptr;
    Platform::Image* _bgM = nullptr;
    Platform::Text* _textL = nullptr;
    Platform::Text* _textM = nullptr;
    Platform::Animator* _ani = nullptr; // "begin" when a word appears, "end" when it is found

    // The word shown; none while the balloon is empty or playing its found effect.
    const std::optional<std::u16string>& Text() const { return _text; }
    int Coin() const { return _coin; }
    bool IsCoin() const { return _isCoin; }

    // A word: shows it with `coin` coins on its badge (none for 0). No word and `animation`:
    // the found effect. No word and no animation: hidden.
    void SetState(const std::optional<std::u16string>& text, int coin, bool animation);
    void OffAll();

    void Awake() override;

    static void Reflect();

private:
    void ShowWord(const std::u16string& word, int coin);
    void PlayFound();
    // Sends an effect along a curve to target (canvas space), shrinking it on the way;
    // landSound plays when it has shrunk.
    static void Fly(Platform::Node* fx, Platform::Vec2 target, float wordX, const char* landSound);

    // Long words shrink from the scene's font size until they fit their balloon.
    static void FitWidth(Platform::Text& label, int fontSize);
    int _fontSizeM = 0, _fontSizeL = 0;

    std::optional<std::u16string> _text;
    int _coin = 0;
    bool _isCoin = false;
};

} // namespace InGame
