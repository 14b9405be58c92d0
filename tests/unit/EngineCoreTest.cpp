// The engine core: component lifecycle, routines, input routing and the layout pass.
#include <gtest/gtest.h>
#include <stdexcept>

#include "EngineFixture.h"
#include "platform/CanvasGroup.h"
#include "platform/Engine.h"
#include "platform/Image.h"
#include "platform/Log.h"
#include "platform/MainThread.h"
#include "platform/PlayerPrefs.h"
#include "platform/Time.h"
#include "platform/Tween.h"

using namespace Platform;

namespace {
// Records its hooks into a shared journal.
struct Probe : Behaviour {
    // Points at the fixture's vector and is not owned. While it is null, hooks run without leaving
    // a trace.
    std::vector<std::string>* journal = nullptr;
    std::string tag;
    void Note(const std::string& what) {
        if (journal) journal->push_back(tag + ":" + what);
    }
    void Awake() override { Note("awake"); }
    void OnEnable() override { Note("enable"); }
    void OnDisable() override { Note("disable"); }
    void OnDestroy() override { Note("destroy"); }
    bool ReceivesPointer() const override { return true; }
    void OnPointerDown(const PointerEvent&) override { Note("down"); }
    void OnDrag(const PointerEvent&) override { Note("drag"); }
    void OnPointerUp(const PointerEvent&) override { Note("up"); }
    void OnPointerClick(const PointerEvent&) override { Note("click"); }
    void OnPointerExit(const PointerEvent&) override { Note("exit"); }
};

// Differs from Probe only in accepting drags, which is what lets it take a pointer over from a
// child that does not.
struct Dragger : Probe {
    bool ReceivesDrag() const override { return true; }
};

// The parent owns the new node; the returned pointer is only borrowed. The Image gives the pointer
// something to hit: the boxes of the hit test below carry no other component and are still found.
Node* Box(Node* parent, const std::string& name, Vec2 pos, Vec2 size) {
    Node* n = parent->CreateChild(name);
    n->anchoredPosition = pos;
    n->sizeDelta = size;
    n->AddComponent<Image>();
    return n;
}

class EngineCoreTest : public EngineFixture {
protected:
    // Shared by all probes of a test so that order across nodes can be compared. TearDown destroys
    // the engine before this member goes, so a hook that runs during shutdown still has a live
    // vector to write to.
    std::vector<std::string> journal;
    template <class T = Probe> T* AddProbe(Node* n, const std::string& tag) {
        auto* p = n->AddComponent<T>();
        // Set only after AddComponent returns, so hooks that run while the component is being
        // added to a live node are not recorded. That is why the input tests expect journals with
        // no awake or enable entries.
        p->journal = &journal;
        p->tag = tag;
        return p;
    }
};
} // namespace

TEST_F(EngineCoreTest, HooksFollowTheActiveStateParentsFirst) {
    auto detached = std::make_unique<Node>("A");
    Node* child = detached->CreateChild("B");
    AddProbe(detached.get(), "A");
    AddProbe(child, "B");
    EXPECT_TRUE(journal.empty()) << "nothing is live outside the scene";

    // Ownership moves to the root, so only the returned pointer may be used from here on. Going
    // live runs depth first: A gets both awake and enable before B gets either.
    Node* a = engine->root()->AddChild(std::move(detached));
    EXPECT_EQ(journal, (std::vector<std::string>{"A:awake", "A:enable", "B:awake", "B:enable"}));

    journal.clear();
    // Switching off and on again repeats disable and enable, but awake does not run a second time.
    a->SetActive(false);
    a->SetActive(true);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A:disable", "B:disable", "A:enable", "B:enable"}));

    journal.clear();
    // Destroy works in two stages: the disable hooks run inside the call, while the destroy hooks
    // and the removal from the parent come with the next frame.
    a->Destroy();
    EXPECT_EQ(journal, (std::vector<std::string>{"A:disable", "B:disable"}));
    EXPECT_EQ(engine->root()->childCount(), 1u) << "deletion waits for the end of the frame";
    Frames(1);
    EXPECT_EQ(journal,
              (std::vector<std::string>{"A:disable", "B:disable", "A:destroy", "B:destroy"}));
    EXPECT_EQ(engine->root()->childCount(), 0u);
}

TEST_F(EngineCoreTest, SiblingOrderMoves) {
    Node* root = engine->root();
    Node* a = root->CreateChild("a");
    root->CreateChild("b");
    root->CreateChild("c");
    a->SetAsLastSibling();
    EXPECT_EQ(root->GetChild(2), a);
    a->SetAsFirstSibling();
    EXPECT_EQ(root->GetChild(0), a);
    // An index past the end is clamped to the last place, which is 2 among three children.
    a->SetSiblingIndex(99);
    EXPECT_EQ(a->GetSiblingIndex(), 2);
}

// ---- routines ----

namespace {
struct Runner : Behaviour {
    std::vector<std::string> steps;
    Routine Co_Timed() {
        steps.push_back("start");
        co_await WaitSeconds{0.5f};
        steps.push_back("half");
        co_await NextFrame{};
        steps.push_back("next");
    }
    Routine Co_Inner() {
        steps.push_back("inner");
        co_await WaitSeconds{0.1f};
        steps.push_back("inner done");
    }
    Routine Co_Outer() {
        co_await Co_Inner();
        steps.push_back("outer");
    }
    Routine Co_DisablesItself() {
        co_await NextFrame{};
        // Stopping takes effect at the next suspension, not at this line. The body runs on to its
        // next co_await, so "after disable" is recorded and "never" is not.
        node()->SetActive(false); // stops this very routine while it runs
        steps.push_back("after disable");
        co_await NextFrame{};
        steps.push_back("never");
    }
    Routine Co_Throws() {
        // Waiting a frame first makes the exception surface inside the engine's frame instead of
        // inside StartRoutine.
        co_await NextFrame{};
        throw std::runtime_error("boom");
    }
};
} // namespace

TEST_F(EngineCoreTest, RoutinesWaitOnGameTimeAndFrames) {
    auto* r = engine->root()->CreateChild("r")->AddComponent<Runner>();
    r->StartRoutine(r->Co_Timed());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"start"})) << "the first step runs at once";
    // Frames last 1/60 s, so 29 of them give about 0.483 s and the 30th reaches 0.5 s.
    Frames(29);
    EXPECT_EQ(r->steps.size(), 1u);
    Frames(1);
    EXPECT_EQ(r->steps.back(), "half") << "resumes on the frame that reaches 0.5 s";
    Frames(1);
    EXPECT_EQ(r->steps.back(), "next");
    EXPECT_EQ(r->RunningRoutineCount(), 0u);
}

TEST_F(EngineCoreTest, AwaitedRoutineRunsToItsEndFirst) {
    auto* r = engine->root()->CreateChild("r")->AddComponent<Runner>();
    r->StartRoutine(r->Co_Outer());
    EXPECT_EQ(r->steps, (std::vector<std::string>{"inner"}));
    // Six frames make the 0.1 s the inner routine waits. The outer one continues in the same frame
    // the inner one ends, with no extra frame between them.
    Frames(6);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"inner", "inner done", "outer"}));
}

TEST_F(EngineCoreTest, RoutinesEndWithTheirComponent) {
    auto* r = engine->root()->CreateChild("r")->AddComponent<Runner>();
    r->StartRoutine(r->Co_DisablesItself());
    // The first frame reaches the disabling step; the other two would expose a routine that kept
    // going.
    Frames(3);
    EXPECT_EQ(r->steps, (std::vector<std::string>{"after disable"}));
    EXPECT_EQ(r->RunningRoutineCount(), 0u);

    // The component was left inactive by the routine above, so its node is switched on again
    // before a new routine is started.
    r->node()->SetActive(true);
    r->StartRoutine(r->Co_Timed());
    r->node()->Destroy();
    // Had the routine outlived its component, its next step would write to freed memory,
    // which the sanitizer build reports.
    Frames(40);
    EXPECT_EQ(engine->root()->childCount(), 0u);
}

TEST_F(EngineCoreTest, AThrowingRoutineIsLoggedAndTheFrameGoesOn) {
    std::vector<std::string> exceptions;
    // The handler holds a reference to the local vector, so it must be removed before this test
    // returns.
    int h = Log::AddHandler([&](LogType t, const std::string& text, const std::string&) {
        if (t == LogType::Exception) exceptions.push_back(text);
    });
    auto* r = engine->root()->CreateChild("r")->AddComponent<Runner>();
    r->StartRoutine(r->Co_Throws());
    // Started after the throwing routine, so it shows that the exception harms neither later
    // routines nor later frames.
    r->StartRoutine(r->Co_Timed());
    Frames(30);
    Log::RemoveHandler(h);
    EXPECT_EQ(exceptions, (std::vector<std::string>{"boom"}));
    EXPECT_EQ(r->steps.back(), "half");
}

TEST_F(EngineCoreTest, DelayCallRunsOnceOnGameTime) {
    auto* r = engine->root()->CreateChild("r")->AddComponent<Runner>();
    int calls = 0;
    r->DelayCall([&] { ++calls; }, 0.3f);
    Time::SetTimeScale(0.5f);
    // At half speed a frame adds 1/120 s, so 35 frames give 0.29 s. The call falls due around the
    // 36th, and checking after the 37th leaves room for rounding.
    Frames(35);
    EXPECT_EQ(calls, 0) << "half speed: 0.29 s of game time so far";
    Frames(2);
    EXPECT_EQ(calls, 1);
    Frames(60);
    EXPECT_EQ(calls, 1);
}

// ---- input ----

TEST_F(EngineCoreTest, ClickNeedsTheReleaseOverThePressedReceiver) {
    // A 200 x 100 box at the canvas centre: screen x 260..460, y 590..690.
    Node* box = Box(engine->root(), "box", {0, 0}, {200, 100});
    box->anchorMin = box->anchorMax = {0.5f, 0.5f};
    AddProbe(box, "btn");
    Frames(1);

    engine->PointerDown(0, {360, 640});
    engine->PointerUp(0, {370, 650});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"btn:down", "btn:up", "btn:click"}));

    journal.clear();
    engine->PointerDown(0, {360, 640});
    // x 600 lies outside the box, which ends at 460. The exit comes with the move, the release
    // still goes to the pressed receiver, and only the click is withheld.
    engine->PointerMove(0, {600, 640});
    engine->PointerUp(0, {600, 640});
    Frames(1);
    EXPECT_EQ(journal, (std::vector<std::string>{"btn:down", "btn:exit", "btn:up"}));
}

TEST_F(EngineCoreTest, HitTestHonoursOrderGroupsAndActiveFlags) {
    Node* back = Box(engine->root(), "back", {0, 0}, {300, 300});
    Node* front = Box(engine->root(), "front", {0, 0}, {300, 300});
    Frames(1);
    Vec2 centre{360, 640};
    EXPECT_EQ(engine->HitTest(centre), front) << "the later sibling is on top";
    // Without blocking, the front box stays visible but lets the pointer through to the sibling
    // behind it.
    front->AddComponent<CanvasGroup>()->blocksRaycasts = false;
    EXPECT_EQ(engine->HitTest(centre), back);
    back->SetActive(false);
    EXPECT_EQ(engine->HitTest(centre), nullptr);
}

TEST_F(EngineCoreTest, DragOverAButtonHandsThePointerToTheList) {
    Node* list = Box(engine->root(), "list", {0, 0}, {400, 600});
    Node* row = Box(list, "row", {0, 0}, {400, 100});
    AddProbe<Dragger>(list, "list");
    AddProbe(row, "row");
    Frames(1);

    engine->PointerDown(0, {360, 640});
    engine->PointerMove(0, {360, 600});
    engine->PointerUp(0, {360, 600});
    Frames(1);
    // The row loses the pointer once the move becomes a drag: it gets an exit but neither up nor
    // click, so scrolling a list does not press its buttons. The list has had its own down before
    // the first drag arrives.
    EXPECT_EQ(journal, (std::vector<std::string>{"row:down", "list:down", "row:exit", "list:drag",
                                                 "list:up"}));
}

// ---- layout ----

TEST_F(EngineCoreTest, AnchorsPivotsAndScaleResolveToScreenPlaces) {
    struct Case {
        Vec2 anchorMin, anchorMax, pivot, pos, size, scale;
        Vec2 centre;   // expected screen centre (top-left origin)
        Vec2 rectSize; // expected unscaled size
    };
    // Anchored positions count upwards while screen places count downwards. In the second case the
    // top-left corner sits at (10, 20), so a 100 x 50 box centres on (60, 45). In the third the
    // anchors span the canvas and the size is added to it: 720 - 40 = 680 and 1280 - 80 = 1200. In
    // the last, the bottom pivot is at x 360 - 187 = 173, 100 above the bottom edge; doubled, the
    // box is 200 high, so its centre is 200 up, at y 1080.
    const Case cases[] = {
        {{0.5f, 0.5f},
         {0.5f, 0.5f},
         {0.5f, 0.5f},
         {0, 0},
         {100, 50},
         {1, 1},
         {360, 640},
         {100, 50}},
        {{0, 1}, {0, 1}, {0, 1}, {10, -20}, {100, 50}, {1, 1}, {60, 45}, {100, 50}},
        {{0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-40, -80}, {1, 1}, {360, 640}, {680, 1200}},
        {{0.5f, 0}, {0.5f, 0}, {0.5f, 0}, {-187, 100}, {200, 100}, {2, 2}, {173, 1080}, {200, 100}},
    };
    for (const auto& c : cases) {
        Node* n = engine->root()->CreateChild("n");
        n->anchorMin = c.anchorMin;
        n->anchorMax = c.anchorMax;
        n->pivot = c.pivot;
        n->anchoredPosition = c.pos;
        n->sizeDelta = c.size;
        n->localScale = c.scale;
        engine->LayoutNow();
        EXPECT_NEAR(n->ScreenCenter().x, c.centre.x, 0.01);
        EXPECT_NEAR(n->ScreenCenter().y, c.centre.y, 0.01);
        EXPECT_EQ(n->rect().w, c.rectSize.x);
        EXPECT_EQ(n->rect().h, c.rectSize.y);
        n->Destroy();
        // Destroy only marks the node, so a frame is needed to remove it before the next case.
        Frames(1);
    }
}

TEST_F(EngineCoreTest, CanvasMatchesWidthOrHeightByAspect) {
    engine->SetScreenPixels({1080, 1920});
    EXPECT_EQ(engine->canvasSize(), (Vec2{720, 1280}));
    // The width sets the scale here: 1080 pixels map to 720 units, so 2400 pixels become 1600.
    engine->SetScreenPixels({1080, 2400}); // taller phone: wider reference width kept
    EXPECT_NEAR(engine->canvasSize().x, 720, 0.01);
    EXPECT_NEAR(engine->canvasSize().y, 1600, 0.01);
    engine->SetScreenPixels({1600, 1280}); // landscape window: height matched
    EXPECT_NEAR(engine->canvasSize().y, 1280, 0.01);
    EXPECT_NEAR(engine->canvasSize().x, 1600, 0.01);
}

TEST_F(EngineCoreTest, ANewEngineStartsFromNothingOfTheLastOne) {
    Node* box = Box(engine->root(), "Box", {0, 0}, {10, 10});
    // Ten seconds is far longer than the three frames below, so the tween is still running when
    // the engine is replaced.
    Tween::Scale(box, {2, 2}, 10);
    Time::SetTimeScale(0.5f);
    PlayerPrefs::SetInt("Kept", 1); // flushed to the data folder when the engine goes
    Frames(3);
    // Posted after the frames, so it is still waiting when the engine is replaced.
    MainThread::Post([] { ADD_FAILURE() << "work posted to the last engine ran"; });

    // The registered callback outlives this test, so its counter must be static. Registration
    // happens once per process, and the count is set back to zero in case the test is repeated.
    static int resets;
    resets = 0;
    static const bool registered = Engine::RegisterReset([] { ++resets; });
    (void)registered;
    StartEngine();
    EXPECT_EQ(resets, 2) << "once after the old engine, once before the new one";
    EXPECT_EQ(Time::frameCount(), 0);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(Tween::RunningCount(), 0u);
    EXPECT_EQ(MainThread::Pending(), 0u);
    EXPECT_EQ(PlayerPrefs::GetInt("Kept"), 1) << "the preference file is the player's";
    // A frame gives any work left over from the old engine its chance to run, which would fail the
    // test.
    Frames(1);
}
