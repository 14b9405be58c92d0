#pragma once
// Scenes are JSON layout files (resources "scenes/<name>"): node trees with rectangles,
// components and their properties, field bindings ("bind") and button handlers ("onClick").
// A node may instead name a prefab ("prefab": "popups/PopupAlert") and override its name, its
// rectangle and the properties of the components inside ("overrides"). docs/scenes.md is the
// reference of the format, with its version.

#include <string>
#include <string_view>
#include <vector>

#include "platform/ClassRegistry.h"
#include "platform/Node.h"

namespace Platform {

struct SceneError {
    std::string file; // resource path of the scene or prefab
    std::string node; // node path inside it
    std::string message;
    std::string ToString() const; // "scenes/Main: node Root/Panel: unknown component Foo"
};

// One resolved binding, kept for scripts that print fields by name.
struct BoundField {
    std::string classQualified; // "MetaGame.PopupAlert"
    std::string field;          // "m_Title"
    int index = -1;
    Component* owner = nullptr;
    Node* node = nullptr;
};

// A member as scenes and scripts name it: "MetaGame.UIController.m_Labels[2]" or
// "PopupAlert.OnOk".
struct MemberPath {
    std::string className; // as written: bare or qualified
    std::string member;
    int index = -1; // -1 without brackets
};

class Scene {
public:
    // Splits a member name as "bind" and "onClick" are read; false when the text is not of
    // that form.
    static bool ParseMember(std::string_view text, MemberPath& out);

    // Builds the scene under parent (the engine root by default) and then activates it, so that
    // Awake runs with every binding in place. On any error nothing is attached and the errors
    // say what failed.
    static Node* Load(const std::string& resourcePath, std::vector<SceneError>& errors,
                      Node* parent = nullptr);
    // Builds a subtree from JSON without attaching it (tests, prefab instancing).
    static std::unique_ptr<Node> Build(const Json& json, const std::string& file,
                                       std::vector<SceneError>& errors);
    // Builds another copy of a node that a scene built, from the same JSON, not yet attached
    // (list rows from a template). Binds inside the copy reach only owners inside it; button
    // handlers resolve as for the original. Null, logged, for a node built by code.
    static std::unique_ptr<Node> Clone(const Node& node);

    // Every binding made by the scenes loaded so far (destroyed nodes are dropped).
    static const std::vector<BoundField>& Bindings();
    static void ForgetBindingsUnder(const Node* node);
};

} // namespace Platform
