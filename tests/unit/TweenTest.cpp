// Tweens: values over time, delays, completion, kills, node lifetime, the clocks they follow
// and a manager that survives completions which start or kill tweens.
#include <cmath>
#include <gtest/gtest.h>

#include "SceneFixture.h"
#include "platform/CanvasGroup.h"
#include "platform/Image.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace Platform;

namespace {

class TweenTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        node = engine->root()->CreateChild("Mover");
        node->sizeDelta = {10, 10};
        engine->LayoutNow();
    }
    Node* node = nullptr;
};

TEST_F(TweenTest, MovesAfterItsDelayAndCompletesOnce) {
    int completed = 0;
    Tween::Move(node, {120, 60}, 1.0f).SetEase(Ease::Linear).SetDelay(0.5f).OnComplete([&] {
        ++completed;
    });
    // At 60 frames a second the delay of 0.5 s is 30 frames, so 29 stay just inside it.
    Frames(29); // within the delay
    EXPECT_EQ(node->anchoredPosition, (Vec2{0, 0}));
    // 29 + 31 = 60 frames, or 1.0 s: half a second of the move itself has passed, which puts the
    // node half way at {60, 30}.
    Frames(31);
    EXPECT_NEAR(node->anchoredPosition.x, 60, 0.5);
    EXPECT_NEAR(node->anchoredPosition.y, 30, 0.5);
    EXPECT_EQ(completed, 0);
    Frames(31);
    // Compared exactly, since the last step has to land on the end value itself and not on an
    // interpolated one near it.
    EXPECT_EQ(node->anchoredPosition, (Vec2{120, 60}));
    EXPECT_EQ(completed, 1);
    Frames(10);
    EXPECT_EQ(completed, 1);
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(TweenTest, StartValueIsTakenWhenTheDelayEnds) {
    Tween::Scale(node, {2, 2}, 0.5f).SetEase(Ease::Linear).SetDelay(0.25f);
    Frames(5);
    node->localScale = {3, 3}; // changed by someone else while the tween waits
    Frames(25);                // the rest of the delay and half the tween
    // 30 frames are 0.5 s, of which 0.25 s was delay, so half the tween has run: half way from 3
    // to 2 is 2.5. A start value taken when the tween was created would give 1.5.
    EXPECT_NEAR(node->localScale.x, 2.5, 0.02);
    Frames(16);
    EXPECT_EQ(node->localScale, (Vec2{2, 2}));
}

TEST_F(TweenTest, DiesWithItsNodeWithoutCompleting) {
    Node* doomed = engine->root()->CreateChild("Doomed");
    // This node is outside the engine's tree and owned by the test, so it covers plain deletion,
    // while "Doomed" covers Destroy.
    auto loose = std::make_unique<Node>("Loose");
    auto* image = loose->AddComponent<Image>();
    int completed = 0;
    auto id = Tween::Move(doomed, {100, 0}, 0.5f).OnComplete([&] { ++completed; }).id();
    Tween::Fade(image, 0, 0.5f).OnComplete([&] { ++completed; });
    Frames(10);
    doomed->Destroy();
    loose.reset(); // deleted outright: the fade must not touch the freed image
    Frames(60);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(Tween::IsRunning(id));
    EXPECT_EQ(Tween::RunningCount(), 0u);
}

TEST_F(TweenTest, CompletionsMayStartAndKillTweens) {
    std::vector<std::string> order;
    Node* other = engine->root()->CreateChild("Other");
    TweenId victim = 0;
    // Enough tweens that starting more inside a completion moves the manager's storage.
    for (int i = 0; i < 40; ++i)
        Tween::Scale(other, {2, 2}, 5.0f);
    victim = Tween::Move(other, {50, 0}, 5.0f).OnComplete([&] { order.push_back("victim"); }).id();
    // Declared before the tween is made because its completion refers to it; the id is assigned
    // long before that completion runs in a later frame.
    TweenId self = 0;
    self = Tween::Move(node, {10, 0}, 0.1f)
               .OnComplete([&] {
                   order.push_back("first");
                   Tween::Kill(self); // already completing: no effect
                   // Killing with completion runs the victim's callback at once, within this one,
                   // so the order is "first" and then "victim" in the same frame.
                   Tween::Kill(victim, true);
                   for (int i = 0; i < 100; ++i)
                       Tween::Scale(node, {3, 3}, 0.2f);
                   Tween::Move(node, {0, 40}, 0.1f).SetEase(Ease::Linear).OnComplete([&] {
                       order.push_back("second");
                   });
               })
               .id();
    // Seven frames are about 0.117 s, just past the 0.1 s duration; the move started by the
    // completion needs another seven.
    Frames(7);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "victim"}));
    EXPECT_EQ(other->anchoredPosition, (Vec2{50, 0})); // completed by the kill
    Frames(7);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "victim", "second"}));
    EXPECT_EQ(node->anchoredPosition, (Vec2{0, 40}));
}

TEST_F(TweenTest, KillStopsWhereItIsUnlessAskedToComplete) {
    int completed = 0;
    auto a = Tween::Move(node, {100, 0}, 1.0f)
                 .SetEase(Ease::Linear)
                 .OnComplete([&] { ++completed; })
                 .id();
    Frames(30);
    Tween::Kill(a);
    float at = node->anchoredPosition.x;
    Frames(60);
    EXPECT_EQ(node->anchoredPosition.x, at);
    EXPECT_EQ(completed, 0);

    auto* group = node->AddComponent<CanvasGroup>();
    Tween::Fade(group, 0.25f, 1.0f).SetDelay(5).OnComplete([&] { ++completed; });
    // A fade belongs to the component it was given and not to the node carrying it, so killing by
    // node leaves it running.
    Tween::KillTweensOf(node); // a different target: the fade goes on
    EXPECT_EQ(Tween::RunningCount(), 1u);
    Tween::KillTweensOf(group);
    EXPECT_EQ(Tween::RunningCount(), 0u);

    auto b = Tween::Fade(group, 0.25f, 1.0f).SetDelay(5).OnComplete([&] { ++completed; }).id();
    Tween::Kill(b, true); // not started yet: still ends on its end value
    EXPECT_EQ(group->alpha, 0.25f);
    // The count is 1 because only this kill asked for completion; the two before it added nothing.
    EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, GameTimeTweensStopWithTheClockUnscaledOnesDoNot) {
    auto* image = node->AddComponent<Image>();
    Tween::ColorTo(image, Color{0, 0, 0, 1}, 0.5f).SetEase(Ease::Linear);
    Node* other = engine->root()->CreateChild("Other");
    Tween::Move(other, {100, 0}, 0.5f).SetEase(Ease::Linear).SetUnscaled();
    Time::SetTimeScale(0);
    // 30 frames are the full 0.5 s for the unscaled move, while the colour tween does not advance
    // at all.
    Frames(30);
    Time::SetTimeScale(1);
    EXPECT_EQ(image->color, Color::White());
    EXPECT_EQ(other->anchoredPosition, (Vec2{100, 0}));
    Frames(15);
    // After 15 more frames the colour tween has run 0.25 s of its 0.5 s, so red is half way from 1
    // to 0. Alpha is 1 at both ends and must not dip in between.
    EXPECT_NEAR(image->color.r, 0.5, 0.02);
    EXPECT_EQ(image->color.a, 1);
}

TEST_F(TweenTest, PathRunsFromTheCurrentSpotThroughEveryPoint) {
    node->SetWorldPosition({100, 100});
    engine->LayoutNow();
    std::vector<Vec2> points{{200, 100}, {200, 300}, {50, 300}};
    Tween::Path(node, points, 1.0f).SetEase(Ease::Linear);
    std::vector<float> closest(points.size(), 1e9f);
    for (int i = 0; i < 62; ++i) {
        Frames(1);
        Vec2 at = node->WorldPosition();
        // The points reach x = 200 at most and y = 100 at least; the bounds leave a smooth curve
        // some room to swing past its corners, but not to loop away.
        EXPECT_LT(at.x, 230);
        EXPECT_GT(at.y, 80);
        for (size_t p = 0; p < points.size(); ++p)
            closest[p] = std::min(closest[p], (at - points[p]).Length());
    }
    for (size_t p = 0; p < points.size(); ++p)
        EXPECT_LT(closest[p], 6) << "point " << p;
    EXPECT_NEAR(node->WorldPosition().x, 50, 0.01);
    EXPECT_NEAR(node->WorldPosition().y, 300, 0.01);
}

TEST(EaseTest, EveryCurveRunsFromZeroToOne) {
    // Relies on Linear being the first and OutElastic the last value of the enum; a curve placed
    // outside that range would not be checked.
    for (int e = int(Ease::Linear); e <= int(Ease::OutElastic); ++e) {
        EXPECT_NEAR(Evaluate(Ease(e), 0), 0, 1e-5) << e;
        EXPECT_NEAR(Evaluate(Ease(e), 1), 1, 1e-5) << e;
    }
    EXPECT_GT(Evaluate(Ease::OutBack, 0.7f), 1); // overshoots
    EXPECT_LT(Evaluate(Ease::InQuad, 0.5f), 0.5f);
    EXPECT_GT(Evaluate(Ease::OutQuad, 0.5f), 0.5f);
    // The curve passes through its middle control points.
    Vec2 a{0, 0}, b{1, 2}, c{3, 2}, d{4, 0};
    // The curve runs from the second point at 0 to the third at 1; the outer two only shape it.
    EXPECT_EQ(CatmullRom(a, b, c, d, 0), b);
    EXPECT_EQ(CatmullRom(a, b, c, d, 1), c);
}

} // namespace
