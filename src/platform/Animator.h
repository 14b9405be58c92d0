#pragma once
// Plays named states defined as data clips (resources "anim/<clip>"): keys of scale, alpha,
// position, colour and sprite over time, applied to the node or to named descendants.

#include <map>
#include <memory>
#include <string>

#include "platform/Component.h"

namespace Platform {

struct AnimationClip;

class Animator : public Behaviour {
public:
    std::map<std::string, std::string> states; // state name -> clip resource path
    std::string defaultState;                  // played on enable when set

    void Play(const std::string& state); // restarts the state from its beginning
    void StopPlayback();                 // freezes where it is
    void Rebind();                       // back to the values the node had before any clip
    bool IsPlaying() const { return playing_; }
    // Seconds that the state's clip lasts (one pass of a looping clip); 0 when it has none.
    float StateLength(const std::string& state) const;
    const std::string& currentState() const { return current_; }
    float stateTime() const { return time_; }

    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    void Capture();
    std::string current_;
    std::shared_ptr<const AnimationClip> clip_;
    float time_ = 0;
    bool playing_ = false;
    struct Rest; // values before the first clip touched the node
    std::shared_ptr<Rest> rest_;
};

} // namespace Platform
