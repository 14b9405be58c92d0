/*
 * Hands a board's words to the balloons, keeps the rest in a queue and drives the mascot's moods.
 * Setup fills the balloons and resets the bookkeeping; SetWordFound credits the coins, plays the
 * found effect and schedules Refill, which takes the next queued word or frees the place. Arrange
 * then centres the balloons in use within the scene's slots. The board number _board, raised by
 * Setup and Clear, lets a delayed refill notice that its board is gone.
 */
#include "ingame/WordContainer.h"

#include <algorithm>

#include "app/AppCommon.h"
#include "app/LXSoundManager.h"
#include "ingame/PlayData.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "platform/Animator.h"
#include "platform/ClassRegistry.h"
#include "platform/Engine.h"
#include "platform/Inspector.h"
#include "platform/Node.h"
#include "platform/Random.h"
#include "platform/Tween.h"
#include "platform/Utf8.h"
#include "puzzle/Board.h"

namespace InGame {

using App::LXSoundManager;
using App::SoundManager;

namespace {

constexpr const char* kIdle = "char_idle";

// Delays run on the application object, so that a refill still happens when the player
// leaves the screen within the second; without one (a screen on its own) on the container.
void Later(Platform::Behaviour& fallback, std::function<void()> action, float seconds) {
    // Looked up at every call, as the application object may be absent.
    Platform::Behaviour* host = App::AppCommon::instance;
    (host ? *host : fallback).DelayCall(std::move(action), seconds);
}

} // namespace

// Empties only the queue; balloons and pending refills stay as they are until Setup or Clear.
void WordContainer::Initialize() {
    _answerList.clear();
}

std::vector<Platform::Vec2> WordContainer::SlotsFor(size_t shown) const {
    // Rows are the scene's slots of equal height, in the order they first appear.
    std::vector<std::vector<Platform::Vec2>> rows;
    // Heights are compared exactly, so slots of one row must share the same y value in the scene.
    for (Platform::Vec2 slot : _slots) {
        auto row =
            std::find_if(rows.begin(), rows.end(), [&](auto& r) { return r.front().y == slot.y; });
        if (row == rows.end())
            rows.push_back({slot});
        else
            row->push_back(slot);
    }
    std::vector<Platform::Vec2> placed;
    for (const auto& row : rows) {
        // Rows fill from the first on: with two rows of three and four balloons, they take three
        // and one. The subtraction cannot go below zero, since placed never exceeds shown.
        size_t used = std::min(row.size(), shown - placed.size());
        if (used == 0) break;
        // Shifts the used part so that its centre falls on that of the full row. With slots at 0,
        // 100 and 200 and two in use, the centres are 100 and 50, so the balloons go to 50 and
        // 150.
        float fullCentre = (row.front().x + row.back().x) * 0.5f;
        float usedCentre = (row.front().x + row[used - 1].x) * 0.5f;
        for (size_t i = 0; i < used; ++i)
            placed.push_back({row[i].x + fullCentre - usedCentre, row[i].y});
    }
    return placed;
}

void WordContainer::Arrange(bool glide) {
    std::vector<size_t> inUse;
    // A balloon waiting for its refill has no word but still counts, so its neighbours do not
    // close the gap and part again a second later. _awaitingRefill must already have one entry per
    // balloon.
    for (size_t i = 0; i < _balloons.size(); ++i)
        if (_balloons[i] && (_balloons[i]->Text() || _awaitingRefill[i])) inUse.push_back(i);
    std::vector<Platform::Vec2> slots = SlotsFor(inUse.size());
    for (size_t k = 0; k < inUse.size() && k < slots.size(); ++k) {
        Platform::Node* balloon = _balloons[inUse[k]]->node();
        // An earlier glide would go on pulling the balloon to its old slot. A new glide starts
        // from wherever the balloon is now.
        Platform::Tween::KillTweensOf(balloon);
        if (!glide)
            balloon->anchoredPosition = slots[k];
        else if (balloon->anchoredPosition != slots[k])
            Platform::Tween::Move(balloon, slots[k], kGlideSeconds)
                .SetEase(Platform::Ease::OutCubic);
    }
}

void WordContainer::Setup(const Vellum::WordSearch::Board& board, bool placeCoin) {
    ++_board;
    // Taken once, before Arrange first moves a balloon. Reading the positions on a later board
    // would take shifted places for the scene's own layout.
    if (_slots.empty())
        for (WordBalloon* balloon : _balloons)
            _slots.push_back(balloon ? balloon->node()->anchoredPosition : Platform::Vec2{});
    _answerList.assign(board.words.begin(), board.words.end());
    int count = int(_answerList.size());
    // The word count limits the draw too, so that on a board with three words the coin is not
    // drawn for a fourth balloon.
    int k = Platform::Random::Range(0, std::min(count, kCoinBalloonRange));
    size_t placed = 0;
    for (size_t i = 0; i < _balloons.size(); ++i) {
        WordBalloon* balloon = _balloons[i];
        if (!balloon) continue;
        if (i < _answerList.size()) {
            const std::u16string& word = _answerList[i];
            // The badge is worth the length of its word: a word of five characters carries 5
            // coins. Words that come up later through Refill carry none.
            int coin = placeCoin && int(i) == k ? int(_answerList[size_t(k)].size()) : 0;
            balloon->SetState(word, coin, true);
            ++placed;
        } else {
            balloon->SetState(std::nullopt, 0, false);
        }
    }
    // Done after the loop, which addresses words by balloon index. With nine words and six
    // balloons, six leave the queue and three wait.
    _answerList.erase(_answerList.begin(), _answerList.begin() + long(placed));
    // Comes before Arrange, which reads these flags, and drops the waits of the board before.
    _awaitingRefill.assign(_balloons.size(), false);
    Arrange(false);
}

void WordContainer::SetWordFound(const std::u16string& word) {
    auto it = std::find_if(_balloons.begin(), _balloons.end(),
                           [&](WordBalloon* b) { return b && b->Text() && *b->Text() == word; });
    if (it == _balloons.end()) {
        // Found before its turn came: it must never come up in a balloon.
        std::erase(_answerList, word);
        return;
    }
    WordBalloon* balloon = *it;
    // The coins are read before SetState empties the balloon.
    PlayData::getCash += balloon->Coin();
    balloon->SetState(std::nullopt, 0, true);
    // The coin counter changes once the flying coin has arrived.
    Later(
        *this, [] { UIController::RefreshText(); }, kRefillSeconds);
    // The balloon keeps its place for that second; then it takes the next word, or gives up
    // its place when none is left.
    size_t index = size_t(it - _balloons.begin());
    _awaitingRefill[index] = true;
    // The delay may run on the application object and outlive this container; the token shows
    // whether the container still exists before it is touched.
    auto alive = node()->LifeToken();
    uint64_t boardNow = _board;
    Later(
        *this,
        [this, alive, index, boardNow] {
            if (!alive.expired()) Refill(index, boardNow);
        },
        kRefillSeconds);
}

// The queue is read when the delay ends: two words found within a second each take the word
// that is first by then.
void WordContainer::Refill(size_t index, uint64_t board) {
    // By now another board may have filled this balloon; going on would overwrite its word and use
    // up one from the new queue.
    if (board != _board) return;
    // Cleared whether or not a word follows: with an empty queue this is what makes Arrange close
    // the gap.
    _awaitingRefill[index] = false;
    if (!_answerList.empty()) {
        std::u16string next = std::move(_answerList.front());
        _answerList.pop_front();
        _balloons[index]->SetState(next, 0, true);
    }
    // With the queue empty, the remaining balloons glide together and centre themselves again;
    // after a refill the number in use is unchanged and they stay put.
    Arrange(true);
}

void WordContainer::SetAni(ANI ani) {
    if (!_char) return;
    _char->SetEnabled(false);
    _char->SetEnabled(true);
    const char* state = kIdle;
    switch (ani) {
    case ANI::happy:
        SoundManager::PlayFX(LXSoundManager::SFX_char_happy);
        // Picks one of two variants at random so that the reaction varies; the wrong mood does the
        // same.
        state = Platform::Random::Value() < 0.5f ? "char_happy2" : "char_happy";
        break;
    case ANI::sleep:
        state = "char_sleep";
        break;
    case ANI::wakeup:
        state = "char_wakeup";
        break;
    case ANI::wrong:
        SoundManager::PlayFX(LXSoundManager::SFX_char_sad);
        state = Platform::Random::Value() < 0.5f ? "char_wrong2" : "char_wrong";
        break;
    // Both keep the resting state chosen above and play no sound.
    case ANI::none:
    case ANI::idle:
        break;
    }
    _char->Play(state);
}

void WordContainer::Update() {
    // The test for the resting state keeps idle from being started anew here when it is already
    // the current one.
    if (_char && _char->isActiveAndEnabled() && !_char->IsPlaying() &&
        _char->currentState() != kIdle)
        _char->Play(kIdle);
}

void WordContainer::Clear() {
    // Voids refills still pending, which would otherwise put words back into the emptied balloons.
    ++_board;
    _answerList.clear();
    _awaitingRefill.assign(_balloons.size(), false);
    for (WordBalloon* balloon : _balloons)
        if (balloon) balloon->SetState(std::nullopt, 0, false);
}

namespace {

// The container of the running scene, for the driver's prints.
WordContainer* FindContainer() {
    std::vector<WordContainer*> found;
    if (Platform::Node* root = Platform::Engine::Root()) root->GetComponentsInChildren(found, true);
    // Null when no scene is running or it has no container; both prints then give null instead of
    // a list.
    return found.empty() ? nullptr : found.front();
}

nlohmann::ordered_json DescribeBalloons() {
    using Json = nlohmann::ordered_json;
    WordContainer* container = FindContainer();
    if (!container) return nullptr;
    Json list = Json::array();
    for (WordBalloon* b : container->_balloons) {
        if (!b || !b->Text()) {
            // An empty balloon still gets an entry, so positions in the list match those in
            // _balloons.
            list.push_back(nullptr);
            continue;
        }
        // Worked out from the word's length by the same limit WordBalloon declares: four
        // characters give medium, five give large.
        bool medium = b->Text()->size() <= WordBalloon::kMediumMaxLength;
        list.push_back({{"text", Platform::Utf8::FromUtf16(*b->Text())},
                        {"coin", b->Coin()},
                        {"isCoin", b->IsCoin()},
                        {"layout", medium ? "medium" : "large"}});
    }
    return list;
}

nlohmann::ordered_json DescribeQueue() {
    using Json = nlohmann::ordered_json;
    WordContainer* container = FindContainer();
    if (!container) return nullptr;
    Json list = Json::array();
    // Front first, so the list shows the order in which the words will come up.
    for (const std::u16string& word : container->_answerList)
        list.push_back(Platform::Utf8::FromUtf16(word));
    return list;
}

} // namespace

void WordContainer::Reflect() {
    Platform::ClassBuilder<WordContainer>("InGame.WordContainer", "InGame.WordContainer")
        .Base<Platform::Behaviour>()
        .Field("_balloons", &WordContainer::_balloons)
        .Field("_char", &WordContainer::_char);
    // These go through FindContainer at each query, so they may be registered before a scene
    // exists.
    Platform::Inspector::RegisterStatic("InGame.WordContainer._balloons", DescribeBalloons);
    Platform::Inspector::RegisterStatic("InGame.WordContainer._answerList", DescribeQueue);
}

} // namespace InGame
