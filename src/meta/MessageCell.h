#pragma once
// One row of the inbox list: an entry's text, how long until it can be taken or until it
// expires, and its button. The list binds recycled rows to entries.

#include <cstdint>
#include <string>

#include "data/Message.h"
#include "platform/Animator.h"
#include "platform/Component.h"
#include "platform/DateTime.h"

namespace Platform {
class Button;
class Image;
class Node;
class Text;
} // namespace Platform

namespace MetaGame {

class PopupMessageBox;

class MessageCell : public Platform::Behaviour {
public:
    // What a row shows for an entry at a moment; the rules apart from the scene.
    struct View {
        std::string timeKey;    // locale key of the time text; empty: no time text
        int64_t timeNumber = 0; // {0} of the time text
        bool buttonOn = true;   // interactable; a gift that is not ready yet is not
        bool expired = false;   // taken only by watching a video
        bool timeShown = true;  // the time label at all
        bool giftIcon = false;
        int coinIcon = -1;           // 1 shown, 0 hidden, -1 left as it was
        bool buttonAtOrigin = false; // no time text beside it: the button takes the middle
    };
    static View Describe(const Server::Data::Message& m, Platform::DateTime now);

    PopupMessageBox* mOwner = nullptr;
    Platform::Text* mMsg = nullptr;
    Platform::Text* mRemaind = nullptr;
    Platform::Text* mLabelBtn = nullptr;
    Platform::Image* mIconCash = nullptr;
    Platform::Image* mIconGift = nullptr;
    Platform::Image* mIconAccept = nullptr; // the "taken" tick
    Platform::Button* mBtn = nullptr;
    Platform::Animator* mBtnAnimator = nullptr; // pulses while the button can be taken
    Platform::Image* mBtnImg = nullptr;
    Platform::Image* mBtnFill = nullptr; // the button's face: coral, or grey while it waits
    int32_t _idx = 0;
    bool _isExpiredMsg = false;

    void onUpdateItem(int index);
    void OnSelected();
    void ShowTaken(); // the tick in place of the button

    static void Reflect();
};

} // namespace MetaGame
