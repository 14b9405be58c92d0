// The in-game clips: every state the game plays by name has one, moods come back to rest,
// resting states loop without a jump in motion, and the flying effects leave scale and position to
// the tweens that move them.
#include <gtest/gtest.h>

#include "EngineFixture.h"
#include "platform/core/AnimationClip.h"

using namespace Platform;

namespace {

using Property = AnimationClip::Property;
using Value = AnimationClip::Value;

class InGameClipsTest : public EngineFixture {
protected:
    std::shared_ptr<const AnimationClip> Clip(const std::string& name) {
        auto clip = AnimationClip::Load(name);
        EXPECT_TRUE(clip) << name;
        return clip;
    }
    static const AnimationClip::Track* Find(const AnimationClip& clip, Property p) {
        for (auto& track : clip.tracks)
            if (track.path.empty() && track.property == p) return &track;
        return nullptr;
    }
};

bool Near(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return std::abs(*f - std::get<float>(b)) < 1e-4f;
    if (auto* v = std::get_if<Vec2>(&a)) {
        Vec2 w = std::get<Vec2>(b);
        return std::abs(v->x - w.x) < 1e-4f && std::abs(v->y - w.y) < 1e-4f;
    }
    return a == b;
}

const char* Name(Property p) {
    switch (p) {
    case Property::Scale:
        return "scale";
    case Property::Alpha:
        return "alpha";
    case Property::Pos:
        return "pos";
    case Property::Color:
        return "color";
    case Property::Sprite:
        return "sprite";
    }
    return "?";
}

std::string Show(const Value& v) {
    if (auto* f = std::get_if<float>(&v)) return std::to_string(*f);
    if (auto* w = std::get_if<Vec2>(&v))
        return "[" + std::to_string(w->x) + ", " + std::to_string(w->y) + "]";
    if (auto* s = std::get_if<std::string>(&v)) return *s;
    return std::get<Color>(v).ToHex();
}

TEST_F(InGameClipsTest, EveryStateTheGamePlaysByNameHasAClip) {
    for (const char* state : {"char_idle", "char_happy", "char_happy2", "char_sleep", "char_wakeup",
                              "char_wrong", "char_wrong2", "begin", "end", "fx_clear"}) {
        auto clip = Clip(state);
        ASSERT_TRUE(clip);
        EXPECT_GT(clip->duration, 0) << state;
    }
}

// A clip that does not loop holds its last pose, so that pose is what the player sees until
// the next state: a mood must end standing still, a balloon fully shown or fully gone.
TEST_F(InGameClipsTest, OneShotClipsEndInTheirRestingPose) {
    const Value rest = Vec2{1, 1}, still = Vec2{0, 0}, gone = Vec2{0, 0};
    const Value standing = std::string("art/ingame/mascot_idle_0");
    struct Case {
        const char* clip;
        Property property;
        Value end;
    };
    const Case cases[] = {
        {"char_happy", Property::Sprite, standing},
        {"char_happy", Property::Scale, rest},
        {"char_happy", Property::Pos, still},
        {"char_happy2", Property::Sprite, standing},
        {"char_happy2", Property::Scale, rest},
        {"char_happy2", Property::Pos, still},
        {"char_wakeup", Property::Sprite, standing},
        {"char_wakeup", Property::Scale, rest},
        {"char_wakeup", Property::Pos, still},
        {"char_wrong", Property::Sprite, standing},
        {"char_wrong", Property::Scale, rest},
        {"char_wrong", Property::Pos, still},
        {"char_wrong2", Property::Sprite, standing},
        {"char_wrong2", Property::Scale, rest},
        {"char_wrong2", Property::Pos, still},
        {"begin", Property::Scale, rest},
        {"begin", Property::Alpha, 1.0f},
        {"begin", Property::Pos, still},
        {"end", Property::Scale, gone},
        {"end", Property::Alpha, 0.0f},
        {"result_pop", Property::Scale, rest},
        {"result_pop", Property::Alpha, 1.0f},
    };
    for (const auto& c : cases) {
        auto clip = Clip(c.clip);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(clip->loop) << c.clip;
        const auto* track = Find(*clip, c.property);
        ASSERT_TRUE(track) << c.clip << " has no " << Name(c.property) << " track";
        Value end = track->ValueAt(clip->duration);
        EXPECT_TRUE(Near(end, c.end))
            << c.clip << ": " << Name(c.property) << " ends at " << Show(end);
    }
}

TEST_F(InGameClipsTest, RestingStatesLoopWithoutAJump) {
    for (const char* name : {"char_idle", "char_sleep", "fx_hint"}) {
        auto clip = Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_TRUE(clip->loop) << name;
        for (auto& track : clip->tracks) {
            if (track.property == Property::Sprite) continue; // frames flip by design
            Value first = track.ValueAt(0), last = track.ValueAt(clip->duration);
            EXPECT_TRUE(Near(first, last)) << name << ": " << Name(track.property) << " jumps from "
                                           << Show(last) << " back to " << Show(first);
        }
    }
}

// The word and coin effects fly along tweened paths and shrink with a tween: a clip keying
// their scale or position would fight those tweens every frame.
TEST_F(InGameClipsTest, FlyingEffectsKeyNeitherScaleNorPosition) {
    for (const char* name : {"fx_clear", "fx_clear_word", "fx_clear_coin"}) {
        auto clip = Clip(name);
        ASSERT_TRUE(clip);
        EXPECT_FALSE(Find(*clip, Property::Scale)) << name;
        EXPECT_FALSE(Find(*clip, Property::Pos)) << name;
    }
}

} // namespace
