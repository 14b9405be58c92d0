// Scene loading: properties, binds and handlers resolved before Awake, prefabs, clones and the
// errors that keep a bad scene out of the tree.
#include <gtest/gtest.h>

#include "CaseName.h"
#include "SceneFixture.h"
#include "platform/Button.h"
#include "platform/ClassRegistry.h"
#include "platform/Image.h"
#include "platform/Text.h"

using namespace Platform;

namespace {

// Scenes reach these members only through the strings given in RegisterTestClasses, so renaming a
// member here leaves the scene files valid, while changing a registered string breaks each bind
// that uses it. The title, icons, speed and OnOk sit in this base so that a scene naming
// ScenePanel has to find them through inheritance.
struct PanelBase : Behaviour {
    Text* m_Title = nullptr;
    std::vector<Image*> m_Icons;
    float speed = 0;
    int baseOk = 0;
    // Virtual and counted apart from the override: after a click, baseOk and derivedOk together
    // tell which of the two bodies ran.
    virtual void OnOk() { ++baseOk; }
};

struct Panel : PanelBase {
    // Static because a failed load returns no node to ask: the error cases can still read whether
    // a panel woke. It counts over all instances and outlives a test, so SceneTest::SetUp sets it
    // back to zero.
    static inline int awakeCount = 0;
    Node* m_Body = nullptr;
    // Written once, inside Awake, so a test can later tell whether the binds were in place at that
    // moment.
    bool fieldsInAwake = false;
    int derivedOk = 0;
    void OnOk() override { ++derivedOk; }
    void Awake() override {
        ++awakeCount;
        // The size is tested before the two elements are read, so an unbound or half-filled icon
        // list gives false here and no out-of-range access.
        fieldsInAwake = m_Title && m_Body && m_Icons.size() == 2 && m_Icons[0] && m_Icons[1];
    }
};

// A second owner class beside the panel. With it a node can bind to, or send clicks to, an object
// other than the nearest panel, and a clone can hold a bind that points outside itself.
struct Outer : Behaviour {
    Node* m_Row = nullptr;
    int rowClicks = 0;
    void OnRow() { ++rowClicks; }
};

// Two classes of one bare name in different namespaces.
struct LeftTwin : Behaviour {
    Node* m_Mark = nullptr;
    int taps = 0;
    void OnTap() { ++taps; }
};
// Needs no tap counter: the tests click only the left twin. This one is registered so that the
// bare name SceneTwin has two candidates.
struct RightTwin : Behaviour {
    Node* m_Mark = nullptr;
    void OnTap() {}
};

// Both twins go in under the same bare name and differ only in the qualified one, which is what
// makes SceneTwin ambiguous while Left.SceneTwin and Right.SceneTwin still resolve. The word
// template before Base is needed because the builder's type depends on T; without it the angle
// bracket would parse as a comparison.
template <class T> void RegisterTwin(const char* qualified) {
    ClassBuilder<T>("SceneTwin", qualified)
        .template Base<Behaviour>()
        .Field("m_Mark", &T::m_Mark)
        .Handler("OnTap", &T::OnTap);
}

// Runs before each test of the suite, so the same classes are registered again and again in one
// process. That works because a repeated registration of the same type under the same qualified
// name is accepted, which the last line of AQualifiedNameTakenByAnotherClassIsRefused also
// exercises.
void RegisterTestClasses() {
    RegisterTwin<LeftTwin>("Left.SceneTwin");
    RegisterTwin<RightTwin>("Right.SceneTwin");
    ClassBuilder<PanelBase>("ScenePanelBase", "Tests.ScenePanelBase")
        .Base<Behaviour>()
        .Property("speed", &PanelBase::speed)
        .Field("m_Title", &PanelBase::m_Title)
        .Field("m_Icons", &PanelBase::m_Icons)
        .Handler("OnOk", &PanelBase::OnOk);
    // Only m_Body is listed; speed, m_Title, m_Icons and OnOk are to be found through Base. A bind
    // such as ScenePanel.m_Title therefore fails if the lookup stops at the class it names.
    ClassBuilder<Panel>("ScenePanel", "Tests.ScenePanel")
        .Base<PanelBase>()
        .Field("m_Body", &Panel::m_Body);
    ClassBuilder<Outer>("SceneOuter", "Tests.SceneOuter")
        .Base<Behaviour>()
        .Field("m_Row", &Outer::m_Row)
        .Handler("OnRow", &Outer::OnRow);
}

class SceneTest : public SceneFixture {
protected:
    // The base set-up comes first: it starts the engine fixture and switches to the test's own
    // resource folder, which the tests then fill with WriteResource.
    void SetUp() override {
        SceneFixture::SetUp();
        RegisterTestClasses();
        Panel::awakeCount = 0;
    }

    // Returns the first entry with this field name and index, or null. Plain fields carry index
    // -1, so the default finds m_Title but not m_Icons[0], which needs index 0. The class is not
    // compared, so a scene with two panels would give whichever was listed first. The pointer
    // leads into the scene's own list: look it up again after nodes are destroyed.
    const BoundField* FindBinding(const std::string& field, int index = -1) {
        for (auto& b : Scene::Bindings())
            if (b.field == field && b.index == index) return &b;
        return nullptr;
    }
};

TEST_F(SceneTest, BuildsTheTreeAndBindsEveryFieldBeforeAwake) {
    // The two icons reach one vector by different routes: Icon0 names the base class and Icon1 the
    // derived one. Both lie under the inactive Body, so binding must also go into inactive
    // branches. The bare type Image and the qualified Tests.ScenePanel are both accepted as
    // component types.
    WriteResource("scenes/Panel.json", R"json({
        "name": "Panel", "stretch": true,
        "components": [{"type": "Tests.ScenePanel", "speed": 2.5},
                       {"type": "Image", "color": "#ffcc0080", "shape": "Rounded"}],
        "children": [
            {"name": "Title", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pos": [0, -40],
             "size": [300, 60], "bind": "ScenePanel.m_Title",
             "components": [{"type": "Text", "text": "Hello", "fontSize": 40,
                             "alignment": "UpperLeft"}]},
            {"name": "Body", "active": false, "bind": "ScenePanel.m_Body", "children": [
                {"name": "Icon0", "components": [{"type": "Image"}],
                 "bind": "ScenePanelBase.m_Icons[0]"},
                {"name": "Icon1", "components": [{"type": "Image"}],
                 "bind": "ScenePanel.m_Icons[1]"}]},
            {"name": "Ok", "components": [{"type": "Image"}, {"type": "Button"}],
             "onClick": "ScenePanel.OnOk"}
        ]})json");
    Node* root = LoadScene("Panel");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->parent(), engine->root());

    auto* panel = root->GetComponent<Panel>();
    ASSERT_NE(panel, nullptr);
    // Looking at the pointers now would also pass if they had been filled after Awake; the flag
    // was recorded during Awake and so proves the order.
    EXPECT_TRUE(panel->fieldsInAwake);
    EXPECT_EQ(panel->speed, 2.5f); // a property of the base class
    // The scene gives no anchors for the root, only stretch, which stands for anchors from (0, 0)
    // to (1, 1) and a zero size delta: the node takes its parent's whole rectangle.
    EXPECT_EQ(root->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(root->anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(root->sizeDelta, (Vec2{0, 0}));
    auto* image = root->GetComponent<Image>();
    // The colour is written in lower case and comes back in upper case with its alpha kept:
    // ffcc0080 is red 255, green 204, blue 0, alpha 128.
    EXPECT_EQ(image->color.ToHex(), "#FFCC0080");
    EXPECT_EQ(image->shape, Image::Shape::Rounded);

    Node* title = root->Find("Title");
    EXPECT_EQ(panel->m_Title, title->GetComponent<Text>());
    EXPECT_EQ(panel->m_Title->text(), "Hello");
    EXPECT_EQ(panel->m_Title->alignment, TextAnchor::UpperLeft);
    EXPECT_EQ(title->anchoredPosition, (Vec2{0, -40}));
    EXPECT_EQ(panel->m_Body, root->Find("Body"));
    EXPECT_FALSE(panel->m_Body->activeSelf());
    EXPECT_EQ(panel->m_Icons[1], root->Find("Body/Icon1")->GetComponent<Image>());

    // The handler is registered on the base; the click reaches the override.
    auto* ok = root->Find("Ok")->GetComponent<Button>();
    EXPECT_EQ(ok->onClickName, "ScenePanel.OnOk");
    ok->Click();
    EXPECT_EQ(panel->derivedOk, 1);
    EXPECT_EQ(panel->baseOk, 0);

    const BoundField* b = FindBinding("m_Title");
    ASSERT_NE(b, nullptr);
    // The entry records the class that the bind names. m_Title is declared in PanelBase, but the
    // scene says ScenePanel.m_Title, so the name is Tests.ScenePanel; Icon0's bind says
    // ScenePanelBase and gives Tests.ScenePanelBase below, although the owner is the same panel.
    EXPECT_EQ(b->classQualified, "Tests.ScenePanel");
    EXPECT_EQ(b->owner, panel);
    EXPECT_EQ(b->node, title);
    ASSERT_NE(FindBinding("m_Icons", 0), nullptr);
    EXPECT_EQ(FindBinding("m_Icons", 0)->classQualified, "Tests.ScenePanelBase");

    // A frame runs before the lookup, so the entry need not vanish within Destroy itself. The
    // pointers root, panel, title and b must not be used after this.
    root->Destroy();
    Frames(1);
    EXPECT_EQ(FindBinding("m_Title"), nullptr);
}

// Covers both steps of the owner search. Each Body has a panel directly above it and takes that
// one, though the scene holds two. Loose has no SceneOuter above it, so the single one in the
// scene, on its sibling B, is taken.
TEST_F(SceneTest, OwnerIsTheNearestAboveElseTheOnlyOneInTheScene) {
    std::vector<SceneError> errors;
    auto tree = Scene::Build(Json::parse(R"json({
        "name": "Root", "children": [
            {"name": "A", "components": [{"type": "ScenePanel"}], "children": [
                {"name": "Body", "bind": "ScenePanel.m_Body"}]},
            {"name": "Loose", "bind": "SceneOuter.m_Row"},
            {"name": "B", "components": [{"type": "ScenePanel"}, {"type": "SceneOuter"}],
             "children": [
                {"name": "Body", "bind": "ScenePanel.m_Body"}]}
        ]})json"),
                             "test", errors);
    // The message is evaluated only when the assertion fails, so errors[0] is not read while the
    // list is empty. It does count on a null tree coming with at least one error.
    ASSERT_NE(tree, nullptr) << errors[0].ToString();
    EXPECT_EQ(tree->Find("A")->GetComponent<Panel>()->m_Body, tree->Find("A/Body"));
    EXPECT_EQ(tree->Find("B")->GetComponent<Panel>()->m_Body, tree->Find("B/Body"));
    EXPECT_EQ(tree->Find("B")->GetComponent<Outer>()->m_Row, tree->Find("Loose"));

    // With two panels and none above the node, the owner is ambiguous.
    auto bad = Scene::Build(Json::parse(R"json({
        "name": "Root", "children": [
            {"name": "A", "components": [{"type": "ScenePanel"}]},
            {"name": "B", "components": [{"type": "ScenePanel"}]},
            {"name": "Loose", "bind": "ScenePanel.m_Body"}]})json"),
                            "test", errors);
    // The build gives no tree at all rather than binding Loose to the first panel it meets.
    EXPECT_EQ(bad, nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].node, "Root/Loose");
    EXPECT_NE(errors[0].message.find("2 in the scene"), std::string::npos) << errors[0].message;
}

// The owner here is made in code and is not part of the scene file. Since the bind sits on the
// scene's own root, it can be met only by searching on above the parent passed to Load.
TEST_F(SceneTest, OwnersAboveTheParentAreFoundWhenLoadingUnderIt) {
    Node* host = engine->root()->CreateChild("Host");
    auto* outer = host->AddComponent<Outer>();
    WriteResource("scenes/Row.json", R"json({"name": "Row", "bind": "SceneOuter.m_Row",
        "components": [{"type": "Image"}, {"type": "Button"}],
         "onClick": "SceneOuter.OnRow"})json");
    std::vector<SceneError> errors;
    // The name carries its folder here, while LoadScene("Panel") leaves it out for a file in the
    // same folder: Load takes both spellings.
    Node* row = Scene::Load("scenes/Row", errors, host);
    ASSERT_NE(row, nullptr) << errors[0].ToString();
    EXPECT_EQ(outer->m_Row, row);
    row->GetComponent<Button>()->Click();
    EXPECT_EQ(outer->rowClicks, 1);
}

// First gives only a position, so size, anchors, image and child come from the prefab. Second
// gives stretch, which replaces several of the prefab's values at once.
TEST_F(SceneTest, PrefabInstancesOverrideOnlyTheKeysTheyGive) {
    WriteResource("scenes/prefabs/Card.json", R"json({
        "name": "Card", "anchorMin": [0, 1], "anchorMax": [0, 1], "pos": [10, 20],
         "size": [200, 100],
        "components": [{"type": "Image", "color": "#ff0000"}],
        "children": [{"name": "Label", "components": [{"type": "Text", "text": "card"}]}]})json");
    WriteResource("scenes/Table.json", R"json({
        "name": "Table", "components": [{"type": "ScenePanel"}], "children": [
            {"prefab": "prefabs/Card", "name": "First", "pos": [5, 6]},
            {"prefab": "prefabs/Card", "name": "Second", "active": false, "stretch": true,
             "bind": "ScenePanel.m_Body"}]})json");
    Node* table = LoadScene("Table");
    ASSERT_NE(table, nullptr);

    Node* first = table->Find("First");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->anchoredPosition, (Vec2{5, 6}));
    EXPECT_EQ(first->sizeDelta, (Vec2{200, 100}));
    EXPECT_EQ(first->anchorMin, (Vec2{0, 1}));
    EXPECT_TRUE(first->activeSelf());
    EXPECT_EQ(first->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(first->Find("Label")->GetComponent<Text>()->text(), "card");

    Node* second = table->Find("Second");
    ASSERT_NE(second, nullptr);
    EXPECT_FALSE(second->activeSelf());
    EXPECT_EQ(second->anchorMin, (Vec2{0, 0}));
    EXPECT_EQ(second->anchorMax, (Vec2{1, 1}));
    EXPECT_EQ(second->sizeDelta, (Vec2{0, 0}));
    // Stretch replaces the anchors and the size but leaves the position alone, so the prefab's
    // (10, 20) remains.
    EXPECT_EQ(second->anchoredPosition, (Vec2{10, 20}));
    EXPECT_EQ(table->GetComponent<Panel>()->m_Body, second);
}

// Three files deep: Shelf uses Card, which uses Badge. Card sets the caption's font size to 30 and
// Shelf sets only its text, so the result must combine both levels. Override keys are node paths
// from the instance's root, then component types, then properties.
TEST_F(SceneTest, PrefabInstancesOverrideComponentProperties) {
    WriteResource("scenes/prefabs/Badge.json", R"json({
        "name": "Badge", "children": [
            {"name": "Caption", "components": [{"type": "Text", "text": "badge"}]}]})json");
    WriteResource("scenes/prefabs/Card.json", R"json({
        "version": 1, "name": "Card", "components": [{"type": "Image", "color": "#ff0000"}],
        "children": [
            {"name": "Label", "components": [{"type": "Text", "text": "card", "fontSize": 20}]},
            {"name": "Icon", "components": [{"type": "Image"}]},
            {"prefab": "prefabs/Badge", "overrides": {"Caption": {"Text": {"fontSize": 30}}}}]})json");
    WriteResource("scenes/Shelf.json", R"json({
        "name": "Shelf", "children": [
            {"prefab": "prefabs/Card", "name": "Sale", "overrides": {
                "": {"Image": {"color": "#0000ff"}},
                "Label": {"Text": {"text": "SALE", "color": "yellow"}},
                "Icon": {"Platform.Image": {"color": "#00ff0080"}},
                "Badge/Caption": {"Text": {"text": "NEW"}}}},
            {"prefab": "prefabs/Card", "name": "Plain"}]})json");
    Node* shelf = LoadScene("Shelf");
    ASSERT_NE(shelf, nullptr);
    // Follows Find without a null check, so the path must exist under the node; a wrong one
    // crashes the test instead of failing it.
    auto text = [](Node* n, const char* path) { return n->Find(path)->GetComponent<Text>(); };

    Node* sale = shelf->Find("Sale");
    EXPECT_EQ(sale->GetComponent<Image>()->color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(text(sale, "Label")->text(), "SALE");
    EXPECT_EQ(text(sale, "Label")->fontSize, 20); // properties not given stay the prefab's
    // Colours can be given by name, and yellow is not pure red plus green: its green is 0.92 and
    // its blue 0.016.
    EXPECT_EQ(text(sale, "Label")->color, (Color{1, 0.92f, 0.016f, 1}));
    // The alpha byte 80 is 128 of 255, about 0.502, hence the tolerance around 0.5. The override
    // names Platform.Image, so the qualified type finds the component too.
    EXPECT_NEAR(sale->Find("Icon")->GetComponent<Image>()->color.a, 0.5f, 0.01f);
    EXPECT_EQ(text(sale, "Badge/Caption")->text(), "NEW"); // handed on to the inner instance
    EXPECT_EQ(text(sale, "Badge/Caption")->fontSize, 30);  // which keeps its own overrides

    Node* plain = shelf->Find("Plain"); // another instance of the same prefab is untouched
    EXPECT_EQ(plain->GetComponent<Image>()->color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(text(plain, "Label")->text(), "card");
    EXPECT_EQ(text(plain, "Badge/Caption")->text(), "badge");

    Node* copy = shelf->AddChild(Scene::Clone(*sale)); // a clone is built with the overrides
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(text(copy, "Label")->text(), "SALE");
    EXPECT_EQ(text(copy, "Badge/Caption")->text(), "NEW");
}

// The template Row has a bind that points outside it (SceneOuter.m_Row), one that stays inside it
// (ScenePanel.m_Title) and a handler on the outer object. Cloning must treat the three
// differently: leave the first, redo the second for the copy, and connect the third to the same
// outer object.
TEST_F(SceneTest, ClonesBindInsideThemselvesAndKeepHandlers) {
    WriteResource("scenes/List.json", R"json({
        "name": "List", "components": [{"type": "SceneOuter"}], "children": [
            {"name": "Row", "bind": "SceneOuter.m_Row", "components": [{"type": "ScenePanel"}],
             "children": [
                {"name": "Title", "components": [{"type": "Text", "text": "row"}],
                 "bind": "ScenePanel.m_Title"},
                {"name": "Go", "components": [{"type": "Image"}, {"type": "Button"}],
                 "onClick": "SceneOuter.OnRow"}]}]})json");
    Node* list = LoadScene("List");
    ASSERT_NE(list, nullptr);
    Node* row = list->Find("Row");
    size_t bindingsBefore = Scene::Bindings().size();

    Node* copy = list->AddChild(Scene::Clone(*row));
    ASSERT_NE(copy, nullptr);
    auto* outer = list->GetComponent<Outer>();
    EXPECT_EQ(outer->m_Row, row); // the outer bind still names the template
    auto* panel = copy->GetComponent<Panel>();
    EXPECT_EQ(panel->m_Title, copy->Find("Title")->GetComponent<Text>());
    EXPECT_EQ(panel->m_Title->text(), "row");
    copy->Find("Go")->GetComponent<Button>()->Click();
    EXPECT_EQ(outer->rowClicks, 1);
    // A clone's fields are filled, yet it adds no entry to the bindings list, so the list does not
    // grow with the number of rows cloned.
    EXPECT_EQ(Scene::Bindings().size(), bindingsBefore);

    // Only nodes that came from a scene can be cloned. For one made in code the result is null,
    // which a caller has to check before using it.
    Node built("ByCode");
    EXPECT_EQ(Scene::Clone(built), nullptr);
}

struct BadScene {
    // Also becomes the test's name through NameOfCase, so it must be unique within the table and
    // hold only characters that googletest accepts in a name.
    const char* name;
    const char* text;
    const char* node;    // expected node path ("" for the file)
    const char* message; // part of the message
};

// Takes the parameter through WithParamInterface because SceneTest already derives from
// testing::Test; TestWithParam would bring in a second copy of that base.
class SceneErrorTest : public SceneTest, public ::testing::WithParamInterface<BadScene> {};

TEST_P(SceneErrorTest, FailsWithOneClearErrorAndAttachesNothing) {
    // The prefabs are written for every case, though a scene uses at most one of them. Loop
    // includes itself, Tag is a sound target for faulty overrides, and Future declares format
    // version 2 where the reader knows 1.
    WriteResource("scenes/prefabs/Loop.json",
                  R"({"name": "Loop", "children": [{"prefab": "prefabs/Loop"}]})");
    WriteResource("scenes/prefabs/Tag.json",
                  R"({"name": "Tag", "children": [{"name": "Label",
                      "components": [{"type": "Text", "text": "tag"}]}]})");
    WriteResource("scenes/prefabs/Future.json", R"({"version": 2, "name": "Future"})");
    WriteResource("scenes/Bad.json", GetParam().text);
    // The counts are taken before the load and compared after it, so the checks do not depend on
    // what the fixture itself has put under the root.
    size_t childrenBefore = engine->root()->childCount();
    size_t bindingsBefore = Scene::Bindings().size();

    std::vector<SceneError> errors;
    EXPECT_EQ(Scene::Load("Bad", errors), nullptr);
    ASSERT_FALSE(errors.empty());
    // Only the first error is compared; others may follow it. An unnamed prefab instance is
    // reported as Node, giving Root/Node, while a fault inside the prefab's own tree has a path
    // that begins at the prefab's root, as in Tag/Label.
    EXPECT_EQ(errors[0].node, GetParam().node) << errors[0].ToString();
    // The search runs over the whole printed error, so a case may also pin the scene name and node
    // path in front of the message, as UnknownProperty does.
    EXPECT_NE(errors[0].ToString().find(GetParam().message), std::string::npos)
        << errors[0].ToString();
    EXPECT_EQ(engine->root()->childCount(), childrenBefore);
    EXPECT_EQ(Scene::Bindings().size(), bindingsBefore);
    // Where a scene holds a sound panel beside its fault, zero shows that no Awake runs until the
    // whole scene has been resolved.
    EXPECT_EQ(Panel::awakeCount, 0);
}

// Each scene holds a panel that must never wake, and one fault.
INSTANTIATE_TEST_SUITE_P(
    Faults, SceneErrorTest,
    ::testing::Values(
        BadScene{"UnknownProperty",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "Label", "components": [{"type": "Text", "colour": "#fff"}]}]})",
                 "Root/Label", "scenes/Bad: node Root/Label: unknown property colour of Text"},
        BadScene{"UnknownComponent",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}, {"type": "Sprite"}]})",
                 "Root", "unknown component Sprite"},
        BadScene{"WrongValueKind", R"({"name": "Root", "components": [{"type": "ScenePanel"},
            {"type": "Text", "fontSize": "big"}]})",
                 "Root", "property fontSize of Text: expected a whole number, got a text"},
        BadScene{"ShortVector",
                 R"({"name": "Root", "pos": [1], "components": [{"type": "ScenePanel"}]})", "Root",
                 "\"pos\": expected [x, y]"},
        BadScene{"UnknownKey",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "childs": []})",
                 "Root", "unknown key \"childs\""},
        BadScene{"BindWithoutOwner",
                 R"({"name": "Root", "children": [{"name": "T", "bind": "ScenePanel.m_Title",
            "components": [{"type": "Text"}]}]})",
                 "Root/T", "no ScenePanel above the node or in the scene"},
        BadScene{"UnknownField",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "T", "bind": "ScenePanel.m_Nope"}]})",
                 "Root/T", "ScenePanel has no bindable field m_Nope"},
        BadScene{"FieldOfWrongType",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "T", "bind": "ScenePanel.m_Title"}]})",
                 "Root/T", "the node has no component of the field's type"},
        BadScene{"ArrayWithoutIndex",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "T", "bind": "ScenePanel.m_Icons"}]})",
                 "Root/T", "array field bound without an index"},
        BadScene{"HandlerWithoutButton",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "Ok", "onClick": "ScenePanel.OnOk"}]})",
                 "Root/Ok", "the node has no Button"},
        BadScene{"UnknownHandler",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"name": "Ok", "components": [{"type": "Button"}],
             "onClick": "ScenePanel.OnCancel"}]})",
                 "Root/Ok", "ScenePanel has no handler OnCancel"},
        BadScene{"PrefabContainsItself",
                 R"({"name": "Root", "components": [{"type": "ScenePanel"}], "children": [
            {"prefab": "prefabs/Loop"}]})",
                 "Loop/Node", "prefab scenes/prefabs/Loop contains itself"},
        BadScene{"MissingPrefab",
                 R"({"name": "Root", "children": [{"prefab": "prefabs/Missing", "name": "M"}]})",
                 "Root/M", "prefab scenes/prefabs/Missing not found"},
        BadScene{"InvalidJson",
                 "{\"name\": \"Root\",\n \"components\": [{\"type\": \"ScenePanel\"}],, }", "",
                 "scenes/Bad: not valid JSON: parse error at line 2"},
        BadScene{"NewerVersion", R"({"version": 2, "name": "Root"})", "",
                 "scenes/Bad: scene format version 2 is newer than this build reads (1)"},
        BadScene{"VersionNotANumber", R"({"version": "1.0", "name": "Root"})", "",
                 "\"version\" is the scene format's number"},
        BadScene{"VersionBelowTheRoot", R"({"name": "Root", "children": [
            {"name": "Inner", "version": 1}]})",
                 "Root/Inner", "unknown key \"version\""},
        BadScene{"NewerPrefab", R"({"name": "Root", "children": [{"prefab": "prefabs/Future"}]})",
                 "", "scenes/prefabs/Future: scene format version 2 is newer"},
        BadScene{"OverrideOfAMissingNode", R"({"name": "Root", "children": [
            {"prefab": "prefabs/Tag", "overrides": {"Lable": {"Text": {"text": "x"}}}}]})",
                 "Root/Node", "override \"Lable\": scenes/prefabs/Tag has no node Lable"},
        BadScene{"OverrideOfAMissingComponent", R"({"name": "Root", "children": [
            {"prefab": "prefabs/Tag", "overrides": {"Label": {"Image": {"color": "red"}}}}]})",
                 "Root/Node", "override \"Label\": the node has no Image component"},
        BadScene{"OverrideOfAnUnknownProperty", R"({"name": "Root", "children": [
            {"prefab": "prefabs/Tag", "overrides": {"Label": {"Text": {"colour": "red"}}}}]})",
                 "Tag/Label", "unknown property colour of Text"},
        BadScene{"OverrideNotAnObject", R"({"name": "Root", "children": [
            {"prefab": "prefabs/Tag", "overrides": {"Label": {"Text": "x"}}}]})",
                 "Root/Node", "give component types, each with an object of property values"},
        BadScene{"OverrideChangesTheType", R"({"name": "Root", "children": [
            {"prefab": "prefabs/Tag", "overrides": {"Label": {"Text": {"type": "Image"}}}}]})",
                 "Root/Node", "no \"type\", no null"},
        BadScene{"AmbiguousComponent", R"({"name": "Root", "components": [{"type": "SceneTwin"}]})",
                 "Root", "class name SceneTwin is ambiguous: Left.SceneTwin or Right.SceneTwin"},
        BadScene{"AmbiguousBind", R"({"name": "Root", "components": [{"type": "Left.SceneTwin"}],
            "children": [{"name": "M", "bind": "SceneTwin.m_Mark"}]})",
                 "Root/M", "bind SceneTwin.m_Mark: class name SceneTwin is ambiguous"},
        BadScene{"AmbiguousHandler", R"({"name": "Root", "components": [{"type": "Left.SceneTwin"}],
            "children": [{"name": "Go", "components": [{"type": "Button"}],
                          "onClick": "SceneTwin.OnTap"}]})",
                 "Root/Go", "onClick SceneTwin.OnTap: class name SceneTwin is ambiguous"}),
    NameOfCase<BadScene>);

TEST_F(SceneTest, ABareNameSharedByTwoClassesNamesBoth) {
    std::string error;
    // An ambiguous name gives null like an unknown one; the text written through the second
    // argument is what tells the two apart.
    EXPECT_EQ(ClassRegistry::Find("SceneTwin", &error), nullptr);
    EXPECT_EQ(error, "class name SceneTwin is ambiguous: Left.SceneTwin or Right.SceneTwin");
    ASSERT_NE(ClassRegistry::Find("Left.SceneTwin"), nullptr);
    EXPECT_EQ(ClassRegistry::Find("Left.SceneTwin")->type, typeid(LeftTwin));
    EXPECT_EQ(ClassRegistry::Find("Right.SceneTwin")->type, typeid(RightTwin));
    // Emptied so that the text left by the ambiguous lookup cannot be taken for an answer about
    // Nobody.
    error.clear();
    EXPECT_EQ(ClassRegistry::Find("Nobody", &error), nullptr);
    EXPECT_EQ(error, ""); // unknown is the caller's to say
}

// The class part of a reference may itself contain a dot. Left.SceneTwin.m_Mark has to be read as
// class Left.SceneTwin and field m_Mark, so the last dot is the one that separates them.
TEST_F(SceneTest, QualifiedNamesResolveWhereTheBareNameIsShared) {
    WriteResource("scenes/Twins.json", R"json({
        "name": "Twins", "components": [{"type": "Left.SceneTwin"}], "children": [
            {"name": "Mark", "bind": "Left.SceneTwin.m_Mark"},
            {"name": "Go", "components": [{"type": "Image"}, {"type": "Button"}],
             "onClick": "Left.SceneTwin.OnTap"}]})json");
    Node* twins = LoadScene("Twins");
    ASSERT_NE(twins, nullptr);
    auto* left = twins->GetComponent<LeftTwin>();
    ASSERT_NE(left, nullptr);
    EXPECT_EQ(left->m_Mark, twins->Find("Mark"));
    twins->Find("Go")->GetComponent<Button>()->Click();
    EXPECT_EQ(left->taps, 1);
}

TEST_F(SceneTest, AQualifiedNameTakenByAnotherClassIsRefused) {
    struct Intruder : Behaviour {};
    try {
        // No calls are chained to the builder: giving it the taken name is enough to throw. If it
        // does not, FAIL ends the test here and the registry checks below are not reached.
        ClassBuilder<Intruder>("Intruder", "Left.SceneTwin");
        FAIL() << "a second class took the qualified name";
    } catch (const std::logic_error& e) {
        std::string message = e.what();
        EXPECT_NE(message.find("class Left.SceneTwin is registered twice"), std::string::npos)
            << message;
        // LeftTwin appears in neither of the registered names, SceneTwin and Left.SceneTwin, so
        // the message must name the C++ type that already holds the entry.
        EXPECT_NE(message.find("LeftTwin"), std::string::npos) << message;
        EXPECT_NE(message.find("Intruder"), std::string::npos) << message;
    }
    // The refusal must change nothing: the qualified name still leads to its first owner, and the
    // newcomer's bare name was not left behind.
    EXPECT_EQ(ClassRegistry::Find("Left.SceneTwin")->type, typeid(LeftTwin));
    EXPECT_EQ(ClassRegistry::Find("Intruder"), nullptr);
    RegisterTwin<LeftTwin>("Left.SceneTwin"); // the same class again only refreshes its entry
}

TEST_F(SceneTest, MissingSceneIsAnError) {
    std::vector<SceneError> errors;
    EXPECT_EQ(Scene::Load("scenes/Nowhere", errors), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    // An error about the file as a whole prints as scene and message only; one tied to a node has
    // "node Root/Label:" in between, as in the UnknownProperty case.
    EXPECT_EQ(errors[0].ToString(), "scenes/Nowhere: scene not found");
}

} // namespace
