// The engine's interactive and layout components: Button, Animator, GridLayout,
// ContentSizeFitter and ScrollList, driven through scenes, frames and pointers.
#include <cmath>
#include <gtest/gtest.h>

#include "CaseName.h"
#include "SceneFixture.h"
#include "platform/Animator.h"
#include "platform/Button.h"
#include "platform/CanvasGroup.h"
#include "platform/ContentSizeFitter.h"
#include "platform/GridLayout.h"
#include "platform/Image.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"

using namespace Platform;

namespace {

// Compares with a small tolerance because layout and animation work in floats. `what` tells apart
// the several checks of one test.
void ExpectNear(Vec2 actual, Vec2 expected, const char* what) {
    EXPECT_NEAR(actual.x, expected.x, 0.01) << what;
    EXPECT_NEAR(actual.y, expected.y, 0.01) << what;
}

// The tolerance also covers colours given as bytes: #80 is 128 / 255, about 0.502, and is compared
// with 0.5.
void ExpectColor(Color actual, Color expected) {
    EXPECT_NEAR(actual.r, expected.r, 0.01);
    EXPECT_NEAR(actual.g, expected.g, 0.01);
    EXPECT_NEAR(actual.b, expected.b, 0.01);
    EXPECT_NEAR(actual.a, expected.a, 0.01);
}

// ---- Button ----

struct ClickCounter : Behaviour {
    int clicks = 0;
    void OnOk() { ++clicks; }
};

class ButtonTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Registered before the scene is loaded, because the scene names both the component type
        // and its OnOk handler by these strings.
        ClassBuilder<ClickCounter>("ButtonTestCounter")
            .Base<Behaviour>()
            .Handler("OnOk", &ClickCounter::OnOk);
        // Ok sits at the screen's centre (360, 640); Inner 300 units above it.
        WriteResource("scenes/Buttons.json", R"json({
            "name": "Root", "stretch": true, "components": [{"type": "ButtonTestCounter"}],
            "children": [
                {"name": "Ok", "size": [200, 80], "onClick": "ButtonTestCounter.OnOk",
                 "components": [{"type": "Image", "color": "#ffff00"},
                                {"type": "Button", "pressedColor": "#808080"}]},
                {"name": "Group", "stretch": true, "components": [{"type": "CanvasGroup"}],
                 "children": [{"name": "Inner", "size": [100, 50], "pos": [0, 300],
                               "onClick": "ButtonTestCounter.OnOk",
                               "components": [{"type": "Image"}, {"type": "Button"}]}]}
            ]})json");
        root = LoadScene("Buttons");
        // Ends the set-up here if the scene did not load, since the lines below read through root.
        ASSERT_NE(root, nullptr);
        counter = root->GetComponent<ClickCounter>();
        ok = root->Find("Ok")->GetComponent<Button>();
        okImage = root->Find("Ok")->GetComponent<Image>();
    }
    Node* root = nullptr;
    ClickCounter* counter = nullptr;
    Button* ok = nullptr;
    Image* okImage = nullptr;
};

TEST_F(ButtonTest, PressTintsAndReleaseOverTheButtonClicks) {
    // The pressed colour is the image's own yellow multiplied by the grey tint: 1 x 0.5, 1 x 0.5,
    // 0 x 0.5.
    const Color yellow{1, 1, 0, 1}, pressed{0.5f, 0.5f, 0, 1};
    engine->PointerDown(0, {360, 640});
    Frames(1);
    EXPECT_TRUE(ok->IsPressed());
    ExpectColor(okImage->color, pressed);
    // The release is 20 right and 10 below the press, still inside the 200 x 80 button, so it
    // counts as a click.
    engine->PointerUp(0, {380, 650});
    Frames(1);
    ExpectColor(okImage->color, yellow);
    EXPECT_EQ(counter->clicks, 1);

    // Dragged off and released elsewhere: no click, tint gone.
    engine->PointerDown(0, {360, 640});
    // The button ends 40 below its centre at y = 640, so y = 900 is well outside it.
    engine->PointerMove(0, {360, 900});
    engine->PointerUp(0, {360, 900});
    Frames(1);
    EXPECT_EQ(counter->clicks, 1);
    ExpectColor(okImage->color, yellow);

    // A colour set by code becomes the colour the tint multiplies.
    okImage->color = {1, 0, 0, 1};
    engine->PointerDown(0, {360, 640});
    Frames(1);
    ExpectColor(okImage->color, {0.5f, 0, 0, 1});
    engine->PointerUp(0, {360, 640});
    Frames(1);
    // The release restores the red set by code, not the yellow the scene was loaded with.
    ExpectColor(okImage->color, {1, 0, 0, 1});
}

TEST_F(ButtonTest, NotInteractableShowsDisabledAndNeverClicks) {
    ok->interactable = false;
    Frames(1);
    // The scene gives no disabled colour, so this is the button's default tint over yellow. The
    // tint lowers the alpha as well, to 0.5.
    ExpectColor(okImage->color, {0.78f, 0.78f, 0, 0.5f});
    Tap({360, 640});
    EXPECT_EQ(counter->clicks, 0);

    auto* group = root->Find("Group")->GetComponent<CanvasGroup>();
    auto* inner = root->Find("Group/Inner")->GetComponent<Button>();
    EXPECT_TRUE(inner->IsInteractable());
    // The group's switch reaches the buttons below it at once: the next line asks without a frame
    // in between, and the button's own flag is left untouched.
    group->interactable = false;
    EXPECT_FALSE(inner->IsInteractable());
    // Inner is placed 300 above the centre, and y grows downwards on the screen, so it is found at
    // 640 - 300.
    Tap({360, 340});
    EXPECT_EQ(counter->clicks, 0);
    group->interactable = true;
    Tap({360, 340});
    // The single click comes from this last tap. The two taps on disabled buttons added nothing.
    EXPECT_EQ(counter->clicks, 1);
}

// ---- Animator ----

class AnimatorTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Pop mixes the kinds of track: blended values, an eased position, a sprite that switches,
        // and a track with a single key. Its alpha track ends at 0.25 s, before the clip does.
        WriteResource("anim/Pop.json", R"json({"duration": 0.5, "tracks": [
            {"property": "scale", "keys": [{"t": 0, "value": [0, 0]}, {"t": 0.5, "value": [1, 1]}]},
            {"property": "alpha", "keys": [{"t": 0, "value": 0}, {"t": 0.25, "value": 1}]},
            {"path": "Panel", "property": "pos",
             "keys": [{"t": 0, "value": [0, -100], "ease": "OutQuad"}, {"t": 0.5,
              "value": [0, 0]}]},
            {"path": "Panel", "property": "sprite",
             "keys": [{"t": 0, "value": "art/a"}, {"t": 0.3, "value": "art/b"}]},
            {"path": "Panel", "property": "alpha", "keys": [{"t": 0, "value": 0.5}]}]})json");
        WriteResource("anim/Pulse.json", R"json({"loop": true, "duration": 1, "tracks": [
            {"property": "scale", "keys": [{"t": 0, "value": [1, 1]}, {"t": 0.5, "value": [2, 2]},
                                            {"t": 1, "value": [1, 1]}]}]})json");
        // One state names its clip as "Pop" and the other as "anim/Pulse", so both ways of writing
        // a clip are used. Panel rests at (10, 20) with its own sprite, values that differ from
        // the clip's and so show whether Rebind restores them.
        WriteResource("scenes/Animated.json", R"json({
            "name": "Root", "components": [{"type": "CanvasGroup"},
                {"type": "Animator", "states": {"Show": "Pop", "Pulse": "anim/Pulse"}}],
            "children": [{"name": "Panel", "pos": [10, 20],
                          "components": [{"type": "Image", "sprite": "art/rest"}]}]})json");
        root = LoadScene("Animated");
        ASSERT_NE(root, nullptr);
        animator = root->GetComponent<Animator>();
        group = root->GetComponent<CanvasGroup>();
        panel = root->Find("Panel");
        panelImage = panel->GetComponent<Image>();
    }
    Node* root = nullptr;
    Animator* animator = nullptr;
    CanvasGroup* group = nullptr;
    Node* panel = nullptr;
    Image* panelImage = nullptr;
};

TEST_F(AnimatorTest, PlaysTheStatesClipOnGameTimeAndStopsAtItsEnd) {
    animator->Play("Show");
    // The first pose shows at once.
    ExpectNear(root->localScale, {0, 0}, "scale at 0");
    EXPECT_EQ(group->alpha, 0);
    // Position keys are offsets from the node's rest position, not absolute places: 20 - 100 =
    // -80.
    ExpectNear(panel->anchoredPosition, {10, -80}, "pos at 0");
    EXPECT_EQ(panelImage->sprite, "art/a");
    // Panel has no CanvasGroup, so its alpha track drives the alpha of the image's colour. On the
    // root, the same property drives the group.
    EXPECT_EQ(panelImage->color.a, 0.5f);

    // Frames are a sixtieth of a second, so 15 of them are 0.25 s, half of the clip.
    Frames(15);
    ExpectNear(root->localScale, {0.5f, 0.5f}, "scale half way");
    EXPECT_NEAR(group->alpha, 1, 0.01);
    // OutQuad at one half gives 1 - 0.5 x 0.5 = 0.75, so a quarter of the 100 offset is left.
    ExpectNear(panel->anchoredPosition, {10, 20 - 25}, "eased pos half way");
    // Sprites do not blend: the first one holds until the key at 0.3 s is reached.
    EXPECT_EQ(panelImage->sprite, "art/a");
    EXPECT_TRUE(animator->IsPlaying());

    // Now 35 frames in, about 0.58 s, which is past the clip's 0.5 s.
    Frames(20);
    ExpectNear(root->localScale, {1, 1}, "scale at the end");
    ExpectNear(panel->anchoredPosition, {10, 20}, "pos at the end");
    EXPECT_EQ(panelImage->sprite, "art/b");
    EXPECT_FALSE(animator->IsPlaying());
    // A clip that has ended stays the current state, with its time held at the clip's length
    // instead of running on.
    EXPECT_EQ(animator->currentState(), "Show");
    EXPECT_NEAR(animator->stateTime(), 0.5, 1e-6);
}

TEST_F(AnimatorTest, LoopsFreezesAndRebindsToTheRestValues) {
    animator->Play("Pulse");
    Frames(75); // 1.25 s: a quarter into the second loop
    // A quarter second into a loop that climbs from 1 to 2 in half a second gives 1.5.
    EXPECT_NEAR(root->localScale.x, 1.5, 0.02);
    EXPECT_TRUE(animator->IsPlaying());
    // Stopping freezes the pose where it is. It does not return the node to its rest values, which
    // is what Rebind does below.
    animator->StopPlayback();
    Frames(10);
    EXPECT_NEAR(root->localScale.x, 1.5, 0.02);

    // Starts another clip and leaves it part of the way through, so that scale, alpha, position
    // and sprite are all away from rest when Rebind is called.
    animator->Play("Show");
    Frames(5);
    animator->Rebind();
    ExpectNear(root->localScale, {1, 1}, "scale");
    EXPECT_EQ(group->alpha, 1);
    ExpectNear(panel->anchoredPosition, {10, 20}, "pos");
    EXPECT_EQ(panelImage->sprite, "art/rest");
    EXPECT_EQ(panelImage->color.a, 1);
    // More frames show that Rebind also ended the clip, which would otherwise write its pose over
    // the rest values again.
    Frames(5);
    ExpectNear(root->localScale, {1, 1}, "stays at rest");
}

TEST_F(AnimatorTest, UnknownStateOrBadClipLeavesTheNodeAlone) {
    WriteResource("anim/Broken.json", R"({"tracks": [{"property": "size", "keys": []}]})");
    animator->Play("Nope");
    animator->Play("Broken");
    // Nothing was played before, so an empty state means that neither call took hold.
    EXPECT_EQ(animator->currentState(), "");
    EXPECT_FALSE(animator->IsPlaying());
    ExpectNear(root->localScale, {1, 1}, "scale");
}

// ---- GridLayout and ContentSizeFitter ----

// Every character is 10 wide and a line is 20 high.
class FixedMeasurer : public Core::TextMeasurer {
public:
    Vec2 Measure(const Text& t, float wrapWidth) override {
        float w = float(t.text().size()) * 10;
        // Text that is too wide takes the whole wrap width and as many lines as it needs: ten
        // characters at a width of 40 are 100 / 40 = 2.5, so 3 lines and a height of 60. A wrap
        // width of 0 or less means no wrapping.
        if (wrapWidth > 0 && w > wrapWidth) return {wrapWidth, 20 * std::ceil(w / wrapWidth)};
        return {w, 20};
    }
};

// One way of filling the grid. The first four cells are listed in the test, and the fifth is given
// here because it shows where a new row or column begins.
struct GridCase {
    const char* constraint;
    const char* axis;
    int col4, row4; // where the fifth child lands
};

class GridLayoutTest : public SceneFixture, public ::testing::WithParamInterface<GridCase> {};

TEST_P(GridLayoutTest, PlacesActiveChildrenCellByCell) {
    // A 400 x 400 grid at the screen's centre: its top-left corner is at (160, 440).
    Json scene = Json::parse(R"json({"name": "Grid", "size": [400, 400], "components": [
        {"type": "GridLayout", "cellSize": [100, 50], "spacing": [10, 20], "paddingLeft": 5,
         "paddingTop": 7, "constraintCount": 2}]})json");
    // The constraint and the axis are patched into the JSON before the scene is built, so they
    // pass through the same property reading as a scene file's.
    scene["components"][0]["constraint"] = GetParam().constraint;
    scene["components"][0]["startAxis"] = GetParam().axis;
    for (int i = 0; i < 6; ++i)
        scene["children"].push_back({{"name", "C" + std::to_string(i)}});
    scene["children"][2]["active"] = false; // takes no cell
    scene["children"][1]["pivot"] = {0, 1}; // placed by its cell all the same
    std::vector<SceneError> errors;
    Node* grid = engine->root()->AddChild(Scene::Build(scene, "grid", errors));
    engine->LayoutNow();

    std::vector<Node*> placed;
    // With C2 inactive this holds C0, C1, C3, C4 and C5, so an index here is the cell number and
    // not the child number.
    for (auto& c : grid->children())
        if (c->activeSelf()) placed.push_back(c.get());
    ASSERT_EQ(placed.size(), 5u);
    // Cells repeat every 100 + 10 across and 50 + 20 down, after the padding. The centre of column
    // 1, row 0 is at x = 160 + 5 + 110 + 50 = 325 and y = 440 + 7 + 25 = 472.
    auto centreOf = [](int col, int row) {
        return Vec2{160 + 5 + col * 110.0f + 50, 440 + 7 + row * 70.0f + 25};
    };
    const std::pair<int, int> horizontal2[] = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    const std::pair<int, int> vertical2[] = {{0, 0}, {0, 1}, {1, 0}, {1, 1}};
    // Flexible ignores the constraint count of 2 and takes as many columns as fit. Three need 5 +
    // 3 x 100 + 2 x 10 = 325 of the 400, and a fourth would need 435.
    const std::pair<int, int> flexible[] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}};
    const auto* first = std::string(GetParam().constraint) == "Flexible" ? flexible
                        : std::string(GetParam().axis) == "Vertical"     ? vertical2
                                                                         : horizontal2;
    for (int i = 0; i < 4; ++i)
        ExpectNear(placed[size_t(i)]->ScreenCenter(), centreOf(first[i].first, first[i].second),
                   placed[size_t(i)]->name().c_str());
    ExpectNear(placed[4]->ScreenCenter(), centreOf(GetParam().col4, GetParam().row4), "fifth");
    // The children give no size of their own in the scene, so the layout must have set the cell
    // size.
    EXPECT_EQ(placed[4]->sizeDelta, (Vec2{100, 50}));
}

INSTANTIATE_TEST_SUITE_P(Shapes, GridLayoutTest,
                         ::testing::Values(GridCase{"FixedColumnCount", "Horizontal", 0, 2},
                                           GridCase{"FixedRowCount", "Vertical", 2, 0},
                                           GridCase{"Flexible", "Horizontal", 1, 1}),
                         [](const ::testing::TestParamInfo<GridCase>& info) {
                             return CaseName(std::string(info.param.constraint) + "_" +
                                             info.param.axis);
                         });

class FitterTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // Replaces the text measurer with one whose sizes are round numbers, so the tests can
        // compare them exactly.
        engine->SetTextMeasurer(std::make_unique<FixedMeasurer>());
    }
    // Adds a node built from the JSON to the engine's root and lays it out, so the returned node's
    // rect is final. Errors in the scene text count as test failures, which keeps a mistyped
    // property from passing unnoticed.
    Node* Build(const char* json) {
        std::vector<SceneError> errors;
        Node* n = engine->root()->AddChild(Scene::Build(Json::parse(json), "fit", errors));
        for (auto& e : errors)
            ADD_FAILURE() << e.ToString();
        engine->LayoutNow();
        return n;
    }
};

TEST_F(FitterTest, SizesToTheTextOrTheGrid) {
    Node* both =
        Build(R"json({"name": "Both", "components": [{"type": "Text", "text": "abcdefghij"},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
         "verticalFit": "PreferredSize"}]})json");
    EXPECT_EQ(both->rect().w, 100);
    EXPECT_EQ(both->rect().h, 20);

    // Height only: wrapped at the node's own width.
    Node* tall = Build(R"json({"name": "Tall", "size": [40, 10], "components": [
        {"type": "Text", "text": "abcdefghij"}, {"type": "ContentSizeFitter",
         "verticalFit": "PreferredSize"}]})json");
    EXPECT_EQ(tall->rect().w, 40);
    // Ten characters wrapped at 40 take three lines of 20.
    EXPECT_EQ(tall->rect().h, 60);

    // Stretched across a 200 wide parent, the width still comes out at the text's.
    Node* holder =
        Build(R"json({"name": "Holder", "size": [200, 100], "children": [{"name": "Label",
        "anchorMin": [0, 0.5], "anchorMax": [1, 0.5], "components": [{"type": "Text",
         "text": "abcde"},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize"}]}]})json");
    // The anchors alone would make the label 200 wide. The fitter wins with five characters of 10.
    EXPECT_EQ(holder->Find("Label")->rect().w, 50);

    Node* grid = Build(R"json({"name": "Grid", "components": [
        {"type": "GridLayout", "cellSize": [100, 50], "spacing": [10, 20], "paddingLeft": 5,
         "paddingTop": 7, "constraint": "FixedColumnCount", "constraintCount": 2},
        {"type": "ContentSizeFitter", "horizontalFit": "PreferredSize",
         "verticalFit": "PreferredSize"}],
        "children": [{"name": "A"}, {"name": "B"}, {"name": "C"}, {"name": "D"},
                     {"name": "E"}]})json");
    // Five children in two columns need three rows. Spacing counts only between cells, so there is
    // one gap across and two down, and the padding is added once on each axis.
    EXPECT_EQ(grid->rect().w, 5 + 2 * 100 + 10);
    EXPECT_EQ(grid->rect().h, 7 + 3 * 50 + 2 * 20);
}

TEST_F(FitterTest, TextEstimateWithoutAMeasurer) {
    // Takes away the measurer that SetUp installed, so the text has to estimate its own size.
    engine->SetTextMeasurer(nullptr);
    Node* n = Build(R"json({"name": "Label", "components": [{"type": "Text", "fontSize": 20,
        "text": "<color=red>ab</color>\ncd"}]})json");
    Vec2 size = n->GetComponent<Text>()->PreferredSize();
    EXPECT_GT(size.x, 0);
    // The estimate is only bounded, not fixed: each character has to come out narrower than the
    // font size. Counting the markup would push the width far beyond this.
    EXPECT_LT(size.x, 2 * 20); // two characters, the markup not counted
    EXPECT_EQ(size.y, 2 * 20); // two lines
}

// ---- ScrollList ----

class ScrollListTest : public SceneFixture {
protected:
    void SetUp() override {
        SceneFixture::SetUp();
        // A 400 high viewport at the screen's centre: its top edge is at y = 440.
        WriteResource("scenes/List.json", R"json({
            "name": "List", "size": [600, 400], "components": [
                {"type": "Image", "color": "#00000000"},
                {"type": "ScrollList", "rowHeight": 100, "rowTemplate": "Content/Row"}],
            "children": [{"name": "Content", "stretch": true, "children": [
                {"name": "Row", "anchorMin": [0, 1], "anchorMax": [1, 1], "size": [0, 100],
                 "components": [{"type": "Text"}]}]}]})json");
        root = LoadScene("List");
        ASSERT_NE(root, nullptr);
        list = root->GetComponent<ScrollList>();
        // Set before the item count, because setting the count already fills the first rows.
        // `updates` records each fill, which lets a test see how much work a scroll caused.
        list->onUpdateRow = [this](Node* row, int index) {
            row->GetComponent<Text>()->SetText("Item " + std::to_string(index));
            updates.push_back(index);
        };
        list->SetItemCount(1000);
    }

    // Every visible item's row shows that item.
    void ExpectRowsMatch() {
        // The item at the top edge, found by dropping the fraction of offset / 100. Four rows of
        // 100 fill the viewport, and the minimum stops the loop early for a list with fewer items.
        int first = int(list->scrollOffset() / 100);
        for (int i = first; i < std::min(first + 4, list->itemCount()); ++i) {
            Node* row = list->RowForItem(i);
            ASSERT_NE(row, nullptr) << i;
            EXPECT_TRUE(row->activeInHierarchy());
            EXPECT_EQ(row->GetComponent<Text>()->text(), "Item " + std::to_string(i));
        }
    }

    Node* root = nullptr;
    ScrollList* list = nullptr;
    std::vector<int> updates;
};

TEST_F(ScrollListTest, CreatesOnlyTheVisibleRowsAndRecyclesThem) {
    EXPECT_EQ(list->createdRowCount(), 5); // 400 / 100, plus one
    EXPECT_FALSE(root->Find("Content/Row")->activeSelf());
    // The five created rows and the hidden template they were made from.
    EXPECT_EQ(root->Find("Content")->childCount(), 6u);
    ExpectRowsMatch();

    // Scrolling one row refills one row only.
    updates.clear();
    list->ScrollTo(1);
    // Items 1 to 5 are now covered. Four rows keep their items, and the row that held item 0 is
    // filled again for item 5.
    EXPECT_EQ(updates, std::vector<int>{5});
    EXPECT_EQ(list->RowForItem(0), nullptr);

    list->ScrollTo(500);
    Frames(1);
    ExpectRowsMatch();
    // Item 501 is the second row from the top, so its centre lies one row and a half below the
    // viewport's edge.
    EXPECT_NEAR(list->RowForItem(501)->ScreenCenter().y, 440 + 100 + 50, 0.01);

    list->ScrollTo(999); // clamped so the last row ends at the bottom
    // The content is 100000 high and the viewport shows 400 of it, so the offset cannot go beyond
    // 99600, although item 999 starts at 99900.
    EXPECT_EQ(list->scrollOffset(), 1000 * 100 - 400);
    ExpectRowsMatch();
    // Long jumps reuse the same five rows as well.
    EXPECT_EQ(list->createdRowCount(), 5);
}

TEST_F(ScrollListTest, DragScrollsFlingsAndClamps) {
    engine->PointerDown(0, {360, 640});
    Frames(1);
    for (int i = 1; i <= 5; ++i) {
        engine->PointerMove(0, {360, 640 - 30.0f * i}); // finger moves up
        Frames(1);
    }
    // Five moves of 30 add up to 150: the list follows the finger one to one, and moving up raises
    // the offset.
    EXPECT_NEAR(list->scrollOffset(), 150, 0.01);
    ExpectRowsMatch();
    // The centre of item 2 is 250 into the content, of which 150 has been scrolled away.
    EXPECT_NEAR(list->RowForItem(2)->ScreenCenter().y, 440 + 250 - 150, 0.01);

    // Released where the last move ended, so any further scrolling comes from the speed of the
    // drag and not from a jump of the finger.
    engine->PointerUp(0, {360, 490});
    Frames(10);
    float flung = list->scrollOffset();
    EXPECT_GT(flung, 150);
    // Ten seconds, long enough for the fling to die out. The exact comparison below then shows
    // that the list is at rest and not just slow.
    Frames(600);
    float rest = list->scrollOffset();
    Frames(10);
    EXPECT_EQ(list->scrollOffset(), rest);
    ExpectRowsMatch();

    // Dragged past the top: held at the first item.
    engine->PointerDown(0, {360, 500});
    for (int i = 1; i <= 5; ++i) {
        engine->PointerMove(0, {360, 500 + 300.0f * i});
        Frames(1);
    }
    EXPECT_EQ(list->scrollOffset(), 0);
    engine->PointerUp(0, {360, 2000});
    // The finger was still moving down fast when it was released, so these frames check that the
    // fling cannot carry the list above its first item either.
    Frames(30);
    EXPECT_EQ(list->scrollOffset(), 0);
    ExpectRowsMatch();
}

TEST_F(ScrollListTest, ShorterListsHideTheRowsTheyDoNotNeed) {
    list->SetItemCount(2);
    // Two rows are 200 high and fit in the viewport of 400, so there is nothing to scroll.
    EXPECT_EQ(list->scrollOffset(), 0);
    // Counts over the template and the created rows together. The template is inactive and adds
    // nothing, so two means that the spare rows were hidden.
    int active = 0;
    for (auto& c : root->Find("Content")->children())
        active += c->activeSelf();
    EXPECT_EQ(active, 2);
    ExpectRowsMatch();
}

} // namespace
