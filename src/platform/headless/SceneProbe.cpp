#include "platform/headless/SceneProbe.h"

#include <charconv>
#include <vector>

#include "platform/Animator.h"
#include "platform/CanvasGroup.h"
#include "platform/ClassRegistry.h"
#include "platform/Graphic.h"
#include "platform/Scene.h"
#include "platform/Text.h"
#include "platform/core/EngineCore.h"
#include "platform/headless/JsonRounding.h"

namespace Platform::Headless {

namespace {
using Json = nlohmann::ordered_json;

struct MemberName {
    std::string_view owner;  // "MetaGame.PopupAlert"
    std::string_view member; // "OnOk", "m_Title"
};

// "A.B.C" -> ("A.B", "C"); an empty part means the text was not of that form.
MemberName SplitMember(std::string_view text) {
    auto dot = text.rfind('.');
    if (dot == std::string_view::npos) return {};
    return {text.substr(0, dot), text.substr(dot + 1)};
}

bool SameClass(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const ClassInfo* ca = ClassRegistry::Find(a);
    return ca && ca == ClassRegistry::Find(b);
}

// The behaviour that a press on this node goes to, as the engine routes pointers.
Behaviour* PressReceiver(Node* hit) {
    for (Node* n = hit; n; n = n->parent())
        for (auto& c : n->components())
            if (auto* b = dynamic_cast<Behaviour*>(c.get());
                b && b->isActiveAndEnabled() && b->ReceivesPointer())
                return b;
    return nullptr;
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
bool SameHandler(std::string_view wired, std::string_view requested) {
    auto w = SplitMember(wired), r = SplitMember(requested);
    return !w.member.empty() && w.member == r.member && !r.owner.empty() &&
           SameClass(w.owner, r.owner);
}

// The product of the enabled canvas groups' alpha from the node up to the root.
float GroupAlpha(const Node& node) {
    float alpha = 1;
    for (const Node* n = &node; n; n = n->parent())
        if (auto* group = n->GetComponent<CanvasGroup>(); group && group->enabled())
            alpha *= group->alpha;
    return alpha;
}

struct FieldRequest {
    std::string_view className;
    std::string_view field;
    int index = -1;
};

bool ParseFieldRequest(std::string_view request, FieldRequest& out, std::string& error) {
    std::string_view path = request;
    if (auto open = path.find('['); open != std::string_view::npos) {
        std::string_view digits = path.substr(open + 1);
        if (digits.size() < 2 || digits.back() != ']') {
            error = "a field index is written [N]";
            return false;
        }
        digits.remove_suffix(1);
        int index = -1;
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (ec != std::errc() || end != digits.data() + digits.size() || index < 0) {
            error = "a field index is written [N] with N >= 0";
            return false;
        }
        out.index = index;
        path = path.substr(0, open);
    }
    auto [owner, member] = SplitMember(path);
    if (owner.empty() || member.empty()) {
        error = "a field is written Class.m_Field or Class.m_Field[N]";
        return false;
    }
    out.className = owner;
    out.field = member;
    return true;
}
} // namespace

Button* SceneProbe::FindTappableButton(std::string_view handler, std::string& error) const {
    std::vector<Button*> buttons;
    engine_.root()->GetComponentsInChildren(buttons, true);
    int wired = 0;
    Button* top = nullptr; // the last in drawing order is the one on top
    for (Button* b : buttons) {
        if (!SameHandler(b->onClickName, handler)) continue;
        ++wired;
        if (b->isActiveAndEnabled() && b->IsInteractable() && GroupAlpha(*b->node()) > 0) top = b;
    }
    std::string name(handler);
    if (!top) {
        error = wired == 0 ? "no button is wired to " + name
                           : "no visible, interactable button is wired to " + name + " (" +
                                 std::to_string(wired) + " hidden or disabled)";
        return nullptr;
    }
    Node* node = top->node();
    Vec2 centre = node->ScreenCenter();
    Node* hit = engine_.HitTest(centre);
    if (!hit) {
        error = "nothing at the centre " + PointText(centre) + " of the button " + node->Path() +
                " (" + name + ") takes a press";
        return nullptr;
    }
    if (!hit->IsDescendantOf(node) || PressReceiver(hit) != top) {
        error = "the button " + node->Path() + " (" + name + ") is covered at " +
                PointText(centre) + " by " + hit->Path();
        return nullptr;
    }
    return top;
}

void SceneProbe::NoteBindings() {
    for (const BoundField& b : Scene::Bindings()) {
        seen_.emplace(ClassRegistry::Find(b.classQualified), b.field, b.index);
        if (b.owner) seen_.emplace(b.owner->Class(), b.field, b.index);
    }
}

Json SceneProbe::DescribeField(std::string_view request, std::string& error) {
    FieldRequest req;
    if (!ParseFieldRequest(request, req, error)) return nullptr;
    const ClassInfo* cls = ClassRegistry::Find(req.className, &error);
    if (!cls) {
        if (error.empty()) error = "no class is registered as " + std::string(req.className);
        return nullptr;
    }
    if (!cls->FindField(req.field)) {
        error = cls->qualified + " has no field " + std::string(req.field);
        return nullptr;
    }

    NoteBindings();
    const BoundField* chosen = nullptr;
    for (const BoundField& b : Scene::Bindings()) {
        if (b.field != req.field || b.index != req.index) continue;
        bool owner = b.owner && b.owner->Class() == cls;
        if (!owner && ClassRegistry::Find(b.classQualified) != cls) continue;
        bool active = b.owner && b.owner->node() && b.owner->node()->activeInHierarchy();
        if (!chosen || active) chosen = &b;
        if (active) break;
    }
    bool exists = chosen && chosen->node && !chosen->node->IsDestroyed();
    if (!exists && !seen_.count({cls, std::string(req.field), req.index})) {
        error = "no scene has bound " + std::string(request);
        return nullptr;
    }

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
