#include "platform/headless/SceneProbe.h"

#include <vector>

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/ClassRegistry.h"
#include "platform/Graphic.h"
#include "platform/Scene.h"
#include "platform/ScriptCommands.h"
#include "platform/Text.h"
#include "platform/core/EngineCore.h"
#include "platform/core/InputRouter.h"
#include "platform/headless/JsonRounding.h"

namespace Platform::Headless {

namespace {
using Json = nlohmann::ordered_json;

bool SameClass(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const ClassInfo* ca = ClassRegistry::Find(a);
    return ca && ca == ClassRegistry::Find(b);
}

std::string PointText(Vec2 p) {
    return "(" + Json(RoundTo(p.x, 1)).dump() + ", " + Json(RoundTo(p.y, 1)).dump() + ")";
}

Json Pair(float a, float b, int decimals) {
    return Json::array({RoundTo(a, decimals), RoundTo(b, decimals)});
}

Text* FirstText(Node& node) {
    if (auto* t = node.GetComponent<Text>()) return t;
    std::vector<Text*> below;
    node.GetComponentsInChildren(below, true);
    return below.empty() ? nullptr : below.front();
}

// The field's own "enabled": scenes bind nodes and components alike, and the binding keeps
// only the node, so a button stands for the component and anything else for the node.
bool FieldEnabled(const Node& node) {
    if (auto* button = node.GetComponent<Button>())
        return button->enabled() && button->IsInteractable();
    return node.activeSelf();
}

// Whether a handler as a scene wires it and as a script names it are one: the method names
// agree and the class names are equal or name the same registered class.
bool SameHandler(std::string_view wired, const MemberPath& requested) {
    MemberPath w;
    return Scene::ParseMember(wired, w) && w.member == requested.member &&
           SameClass(w.className, requested.className);
}

// The product of the enabled canvas groups' alpha from the node up to the root.
float GroupAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* n = &node; n; n = n->parent())
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
    return alpha;
}

} // namespace

Button* SceneProbe::FindTappableButton(std::string_view handler, std::string& error) const {
    MemberPath requested;
    if (!Scene::ParseMember(handler, requested) || requested.index >= 0) {
        error = "a handler is written Class.Method";
        return nullptr;
    }
    // A bare name that two classes share says so, rather than matching no button.
    error.clear();
    if (!ClassRegistry::Find(requested.className, &error) && !error.empty()) return nullptr;
    std::vector<Button*> buttons;
    engine_.root()->GetComponentsInChildren(buttons, true);
    int wired = 0;
    Button* top = nullptr; // the last in drawing order is the one on top
    for (Button* b : buttons) {
        if (!SameHandler(b->onClickName, requested)) continue;
        ++wired;
        if (b->isActiveAndEnabled() && b->IsInteractable() && GroupAlpha(*b->node()) > 0) top = b;
    }
    std::string name = ScriptCommands::Excerpt(handler);
    if (!top) {
        error = wired == 0 ? "no button is wired to " + name
                           : "no visible, interactable button is wired to " + name + " (" +
                                 std::to_string(wired) + " hidden or disabled)";
        return nullptr;
    }
    return Reaches(*top, name, error) ? top : nullptr;
}

bool SceneProbe::Reaches(Button& button, std::string_view what, std::string& error) const {
    Node* node = button.node();
    if (!button.isActiveAndEnabled() || !button.IsInteractable() || GroupAlpha(*node) <= 0) {
        error = "the button " + node->Path() + " (" + std::string(what) +
                ") is hidden or not interactable";
        return false;
    }
    Vec2 centre = node->ScreenCenter();
    Node* hit = engine_.HitTest(centre);
    if (!hit) {
        error = "nothing at the centre " + PointText(centre) + " of the button " + node->Path() +
                " (" + std::string(what) + ") takes a press";
        return false;
    }
    // The engine's own routing decides who takes the press.
    if (engine_.input().PressReceiverAt(centre) != &button) {
        error = "the button " + node->Path() + " (" + std::string(what) + ") is covered at " +
                PointText(centre) + " by " + hit->Path();
        return false;
    }
    return true;
}

Json SceneProbe::DescribeField(std::string_view request, std::string& error) const {
    MemberPath req;
    if (!Scene::ParseMember(request, req)) {
        error = "a field is written Class.m_Field or Class.m_Field[N]";
        return nullptr;
    }
    const ClassInfo* cls = ClassRegistry::Find(req.className, &error);
    if (!cls) {
        if (error.empty())
            error = "no class is registered as " + ScriptCommands::Excerpt(req.className);
        return nullptr;
    }
    const FieldInfo* info = cls->FindField(req.member);
    if (!info) {
        error = cls->qualified + " has no field " + ScriptCommands::Excerpt(req.member);
        return nullptr;
    }
    if (info->isArray != (req.index >= 0)) {
        error = cls->qualified + "." + req.member +
                (info->isArray ? " is an array: write " + req.member + "[N]"
                               : " is not an array: write it without [N]");
        return nullptr;
    }

    // The binding of a live owner wins over one whose owner is inactive; none at all (never
    // bound, or its node gone) is a field that does not exist now.
    const BoundField* chosen = nullptr;
    for (const BoundField& b : Scene::Bindings()) {
        if (b.field != req.member || b.index != req.index) continue;
        bool owner = b.owner && b.owner->Class() == cls;
        if (!owner && ClassRegistry::Find(b.classQualified) != cls) continue;
        bool active = b.owner && b.owner->node() && b.owner->node()->activeInHierarchy();
        if (!chosen || active) chosen = &b;
        if (active) break;
    }
    bool exists = chosen && chosen->node && !chosen->node->IsDestroyed();

    Json out;
    out["path"] = std::string(request);
    out["exists"] = exists;
    if (!exists) {
        for (const char* key : {"active", "enabled"})
            out[key] = false;
        for (const char* key :
             {"text", "pos", "size", "scale", "rotation", "color", "alpha", "state"})
            out[key] = nullptr;
        return out;
    }
    Node* node = chosen->node;
    out["active"] = node->activeInHierarchy();
    out["enabled"] = FieldEnabled(*node);
    Text* text = FirstText(*node);
    out["text"] = text ? Json(text->text()) : Json(nullptr);
    Vec2 centre = node->ScreenCenter();
    out["pos"] = Pair(centre.x, centre.y, 1);
    out["size"] = Pair(node->rect().w, node->rect().h, 1);
    out["scale"] = Pair(node->localScale.x, node->localScale.y, 2);
    out["rotation"] = RoundTo(node->rotation, 2);
    auto* graphic = node->GetComponent<Graphic>();
    out["color"] = graphic ? Json(graphic->color.ToHex()) : Json(nullptr);
    out["alpha"] = RoundTo(GroupAlpha(*node) * (graphic ? graphic->color.a : 1.0f), 2);
    auto* animator = node->GetComponent<Animator>();
    out["state"] = animator && !animator->currentState().empty() ? Json(animator->currentState())
                                                                 : Json(nullptr);
    return out;
}

} // namespace Platform::Headless
