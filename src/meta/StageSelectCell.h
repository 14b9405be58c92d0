#pragma once
// One row of the stage select list: a day's caption and its five stage buttons, each showing
// its status by which of its icons are on. The list binds recycled rows to days.

#include <cstdint>
#include <vector>

#include "platform/Component.h"
#include "player/StageStatus.h"

namespace Platform {
class Image;
class Text;
} // namespace Platform

namespace MetaGame {

class PopupStageSelect;

class StageSelectCell : public Platform::Behaviour {
public:
    static constexpr int kStages = 5;

    PopupStageSelect* mOwner = nullptr;
    Platform::Text* m_Label = nullptr;         // "Day N"
    std::vector<Platform::Text*> m_LabelStg;   // "day-stage" captions
    std::vector<Platform::Image*> m_IcClear;   // cleared without the mission
    std::vector<Platform::Image*> m_IcLock;    // to be bought
    std::vector<Platform::Image*> m_IcEnable;  // the button face; only an enabled one taps
    std::vector<Platform::Image*> m_IcMission; // cleared with the mission
    // The look beyond the icons above: the stage number wherever the caption is off (under a
    // star, a lock or on a stage still to come), and the mark of a stage still to come.
    std::vector<Platform::Text*> m_LabelNum;
    std::vector<Platform::Image*> m_IcFuture;
    int32_t _idx = 0; // the day shown, 0-based
    bool _isExpiredMsg = false;

    // Shows day index; called whenever the list binds this row to a day.
    void onUpdateItem(int index);
    // Stage button idx of the row: buy a locked stage, play an open one, replay a cleared one.
    void OnSelected(int idx);
    // The scene's stage buttons: handlers take no arguments, so one per button.
    void OnSelected0() { OnSelected(0); }
    void OnSelected1() { OnSelected(1); }
    void OnSelected2() { OnSelected(2); }
    void OnSelected3() { OnSelected(3); }
    void OnSelected4() { OnSelected(4); }

    static void Reflect();

private:
    // Sets the five icons of stage s; an absent icon of a short scene array is skipped.
    void SetIcons(int s, bool face, bool caption, bool clear, bool lock, bool mission);
    void SetCaption(int s, bool on);
};

} // namespace MetaGame
