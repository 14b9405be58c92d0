#pragma once
// A data clip that an Animator state plays (resource "anim/<name>", JSON): tracks of timed keys
// for one property of the animated node or of a descendant. Clips are loaded once and shared.

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Math.h"
#include "platform/Tween.h"

namespace Platform {

struct AnimationClip {
    enum class Property { Scale, Alpha, Pos, Color, Sprite };
    using Value = std::variant<float, Vec2, Color, std::string>;

    struct Key {
        float time = 0;
        Value value;
        Ease ease = Ease::Linear; // towards the next key
    };
    struct Track {
        std::string path; // descendant of the animated node, "" for the node itself
        Property property = Property::Scale;
        std::vector<Key> keys; // by rising time
        Value ValueAt(float time) const;
    };

    std::string name;
    float duration = 0;
    bool loop = false;
    std::vector<Track> tracks;

    // Null with a message when the JSON is not a clip.
    static std::shared_ptr<const AnimationClip> Parse(const Json& json, std::string name,
                                                      std::string& error);
    // "anim/PopupShow" (or just "PopupShow"); a missing or bad clip is logged and gives null.
    static std::shared_ptr<const AnimationClip> Load(const std::string& resourcePath);
};

} // namespace Platform
