#include "platform/Scene.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/Button.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/core/EngineCore.h"

namespace Platform {

namespace {

// Where a node was built from, so that it can be built again (Scene::Clone).
struct Source {
    std::weak_ptr<void> life;
    std::shared_ptr<const Json> json; // points into the document, which it keeps alive
    std::string file;
};

struct Registry {
    std::vector<BoundField> bindings;
    std::vector<std::pair<std::weak_ptr<void>, std::weak_ptr<void>>> bindingLife; // owner, node
    std::unordered_map<const Node*, Source> sources;
    size_t sourcesAfterPrune = 0;
};

// Each engine keeps its own, so a new engine starts with no bindings of the last one's scenes.
Registry& registry() {
    if (auto* engine = Core::EngineCore::Get()) return engine->Module<Registry>();
    static Registry detached; // subtrees built with no engine running
    return detached;
}

bool SameNode(const std::weak_ptr<void>& a, const std::weak_ptr<void>& b) {
    return !a.owner_before(b) && !b.owner_before(a);
}

// Validates JSON text and keeps the parser's message (with line and column) for the error.
class SyntaxCheck : public nlohmann::json_sax<Json> {
public:
    std::string message;
    bool null() override { return true; }
    bool boolean(bool) override { return true; }
    bool number_integer(number_integer_t) override { return true; }
    bool number_unsigned(number_unsigned_t) override { return true; }
    bool number_float(number_float_t, const string_t&) override { return true; }
    bool string(string_t&) override { return true; }
    bool binary(binary_t&) override { return true; }
    bool start_object(std::size_t) override { return true; }
    bool key(string_t&) override { return true; }
    bool end_object() override { return true; }
    bool start_array(std::size_t) override { return true; }
    bool end_array() override { return true; }
    bool parse_error(std::size_t, const std::string&,
                     const nlohmann::detail::exception& e) override {
        message = e.what();
        // Drop the library's "[json.exception.parse_error.101] " tag.
        if (auto close = message.find("] "); message.starts_with("[") && close != std::string::npos)
            message.erase(0, close + 2);
        return false;
    }
};

std::shared_ptr<const Json> ParseScene(const std::string& text, std::string& error) {
    auto doc = std::make_shared<Json>(Json::parse(text, nullptr, false));
    if (!doc->is_discarded()) return doc;
    // Only a failed parse runs again, for the parser's message with its line and column.
    SyntaxCheck check;
    Json::sax_parse(text, &check);
    error = "not valid JSON: " + (check.message.empty() ? "empty" : check.message);
    return nullptr;
}

// The scene format this build reads. A file states the version it was written for at its root
// ("version": 1); a file without one is version 1.
constexpr int kSceneFormatVersion = 1;

// Empty when this build reads the document's format; otherwise why not.
std::string CheckVersion(const Json& doc) {
    auto it = doc.find("version");
    if (it == doc.end()) return {};
    if (!it->is_number_integer() || it->get<int64_t>() < 1)
        return "\"version\" is the scene format's number, a whole number from 1";
    if (it->get<int64_t>() > kSceneFormatVersion)
        return "scene format version " + std::to_string(it->get<int64_t>()) +
               " is newer than this build reads (" + std::to_string(kSceneFormatVersion) + ")";
    return {};
}

std::string SceneResource(const std::string& path) {
    return path.starts_with("scenes/") ? path : "scenes/" + path;
}

constexpr std::string_view kRectKeys[] = {"anchorMin", "anchorMax", "pivot",    "pos",
                                          "size",      "scale",     "rotation", "stretch"};

bool IsRectKey(std::string_view key) {
    return std::find(std::begin(kRectKeys), std::end(kRectKeys), key) != std::end(kRectKeys);
}

// "MetaGame.UIController.m_Labels[2]" -> class, member, index (-1 without brackets).
bool SplitMemberName(const std::string& text, std::string& cls, std::string& member, int& index) {
    std::string s = text;
    index = -1;
    if (s.ends_with("]")) {
        auto open = s.rfind('[');
        if (open == std::string::npos) return false;
        std::string digits = s.substr(open + 1, s.size() - open - 2);
        auto isDigit = [](unsigned char c) { return c >= '0' && c <= '9'; };
        if (digits.empty() || digits.size() > 6 ||
            !std::all_of(digits.begin(), digits.end(), isDigit))
            return false;
        index = std::stoi(digits);
        s.erase(open);
    }
    auto dot = s.rfind('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == s.size()) return false;
    cls = s.substr(0, dot);
    member = s.substr(dot + 1);
    return true;
}

// Why a class name in a bind or handler found no class: none has it, or several share it.
std::string NoClass(const std::string& cls, const std::string& ambiguity) {
    return ambiguity.empty() ? "unknown class " + cls : ambiguity;
}

// Builds one scene (or clone) detached, then resolves its binds and handlers. Nothing is
// recorded until Commit, so a failed build leaves no trace.
class Builder {
public:
    enum class Mode { Scene, Clone };
    Builder(std::vector<SceneError>& errors, Node* outer, Mode mode)
        : errors_(errors), outer_(outer), mode_(mode), errorsBefore_(errors.size()) {}

    bool failed() const { return errors_.size() > errorsBefore_; }

    std::unique_ptr<Node> BuildNode(const std::shared_ptr<const Json>& doc, const Json& j,
                                    const std::string& file, const std::string& parentPath);
    void Resolve();
    void Commit();

private:
    struct Pending {
        Node* node;
        std::string text;
        std::string file;
        std::string path;
    };

    void Error(const std::string& file, const std::string& path, std::string message) {
        errors_.push_back({file, path, std::move(message)});
    }
    std::unique_ptr<Node> Instantiate(const Json& j, const std::string& file,
                                      const std::string& parentPath);
    const Json* PrefabDoc(const std::string& prefab, const std::string& file,
                          const std::string& path);
    void ApplyOverrides(Json& root, const Json& overrides, const std::string& prefab,
                        const std::string& file, const std::string& path);
    const Json* ReadPrefab(const std::string& prefab, std::string& error, bool& missing);
    Json* OverrideTarget(Json& root, std::string_view target, std::string& rest);
    std::string NodeName(const Json& j, int depth = 0);
    void ApplyRect(Node& node, const Json& j, const std::string& file, const std::string& path);
    void AddComponents(Node& node, const Json& list, const std::string& file,
                       const std::string& path);
    void QueueLinks(Node* node, const Json& j, const std::string& file, const std::string& path);
    Component* FindOwner(Node& from, const ClassInfo& cls, bool insideOnly,
                         std::string& error) const;
    void Bind(const Pending& p);
    void WireClick(const Pending& p);

    std::vector<SceneError>& errors_;
    Node* outer_; // where the tree will hang: owners may sit above it
    Mode mode_;
    size_t errorsBefore_;
    std::vector<Component*> created_;
    std::vector<Pending> binds_, clicks_;
    std::vector<std::pair<BoundField, std::pair<std::weak_ptr<void>, std::weak_ptr<void>>>> bound_;
    std::vector<std::pair<const Node*, Source>> sources_;
    std::vector<std::string> prefabs_; // being expanded, to catch a prefab that holds itself
    std::map<std::string, std::shared_ptr<const Json>> prefabDocs_; // read once per build
};

std::unique_ptr<Node> Builder::BuildNode(const std::shared_ptr<const Json>& doc, const Json& j,
                                         const std::string& file, const std::string& parentPath) {
    if (!j.is_object()) {
        Error(file, parentPath, "a node is a JSON object, got " + j.dump());
        return nullptr;
    }
    std::string name = "Node";
    if (j.contains("name") && !j["name"].is_string()) {
        Error(file, parentPath, "\"name\" is a text");
        return nullptr;
    }
    if (j.contains("name")) name = j["name"].get<std::string>();
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;

    std::unique_ptr<Node> node;
    if (j.contains("prefab")) {
        node = Instantiate(j, file, parentPath);
        if (!node) return nullptr;
    } else {
        for (auto& [key, value] : j.items())
            if (key != "name" && key != "active" && key != "components" && key != "bind" &&
                key != "onClick" && key != "children" && !IsRectKey(key) &&
                !(key == "version" && parentPath.empty()))
                Error(file, path, "unknown key \"" + key + "\"");
        node = std::make_unique<Node>(name);
        ApplyRect(*node, j, file, path);
        if (j.contains("components")) AddComponents(*node, j["components"], file, path);
        if (j.contains("children")) {
            if (!j["children"].is_array()) {
                Error(file, path, "\"children\" is an array of nodes");
            } else {
                for (auto& child : j["children"])
                    if (auto built = BuildNode(doc, child, file, path))
                        node->AddChild(std::move(built));
            }
        }
    }
    if (j.contains("active")) {
        if (j["active"].is_boolean())
            node->SetActive(j["active"].get<bool>());
        else
            Error(file, path, "\"active\" is true or false");
    }
    QueueLinks(node.get(), j, file, path);
    // Later entries win: a prefab instance is rebuilt from the instance, not from the prefab.
    sources_.push_back(
        {node.get(), {node->LifeToken(), std::shared_ptr<const Json>(doc, &j), file}});
    return node;
}

// "prefab": the named scene stands in for the node; the node's own name, active flag and
// rectangle keys are laid over the prefab's root, its "overrides" over the components inside,
// and its bind and onClick are added.
std::unique_ptr<Node> Builder::Instantiate(const Json& j, const std::string& file,
                                           const std::string& parentPath) {
    std::string name = j.contains("name") ? j["name"].get<std::string>() : "Node"; // checked
    std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    for (auto& [key, value] : j.items())
        if (key != "prefab" && key != "name" && key != "active" && key != "bind" &&
            key != "onClick" && key != "overrides" && !IsRectKey(key) &&
            !(key == "version" && parentPath.empty())) {
            Error(file, path,
                  "a prefab instance may set only name, active, the rectangle, bind, "
                  "onClick and overrides, not \"" +
                      key + "\"");
            return nullptr;
        }
    if (!j["prefab"].is_string()) {
        Error(file, path, "\"prefab\" is the text of a scene path");
        return nullptr;
    }
    std::string prefab = SceneResource(j["prefab"].get<std::string>());
    if (std::find(prefabs_.begin(), prefabs_.end(), prefab) != prefabs_.end()) {
        Error(file, path, "prefab " + prefab + " contains itself");
        return nullptr;
    }
    const Json* doc = PrefabDoc(prefab, file, path);
    if (!doc) return nullptr;
    auto merged = std::make_shared<Json>(*doc);
    // Stretching replaces whatever anchors and size the prefab's root had.
    if (j.contains("stretch") && j["stretch"] == true)
        for (auto key : {"anchorMin", "anchorMax", "size"})
            merged->erase(key);
    // The instance's "active", "bind" and "onClick" are applied by the caller, after the
    // prefab root's own.
    for (auto& [key, value] : j.items())
        if (key == "name" || IsRectKey(key)) (*merged)[key] = value;
    if (j.contains("overrides")) {
        size_t errorsBefore = errors_.size();
        ApplyOverrides(*merged, j["overrides"], prefab, file, path);
        if (errors_.size() > errorsBefore) return nullptr;
    }

    prefabs_.push_back(prefab);
    auto node = BuildNode(merged, *merged, prefab, "");
    prefabs_.pop_back();
    return node;
}

// The prefab's document, read and checked once per build; null with why when it cannot be used.
// missing tells a prefab that is not there from one that cannot be read.
const Json* Builder::ReadPrefab(const std::string& prefab, std::string& error, bool& missing) {
    auto& doc = prefabDocs_[prefab];
    missing = false;
    if (doc) return doc.get();
    auto text = Resources::LoadText(prefab);
    if (!text) {
        missing = true;
        return nullptr;
    }
    doc = ParseScene(*text, error);
    if (doc && !doc->is_object()) error = "a scene is one JSON object, its root node";
    if (doc && error.empty()) error = CheckVersion(*doc);
    if (!error.empty()) doc = nullptr;
    return doc.get();
}

const Json* Builder::PrefabDoc(const std::string& prefab, const std::string& file,
                               const std::string& path) {
    std::string error;
    bool missing = false;
    const Json* doc = ReadPrefab(prefab, error, missing);
    if (missing)
        Error(file, path, "prefab " + prefab + " not found");
    else if (!doc)
        Error(prefab, "", error);
    return doc;
}

// "overrides": {"Child/Path": {"Text": {"text": "..."}}} sets properties of components inside
// the prefab before it is built: the key is a node path below the prefab's root ("" for the
// root), then a component type of that node, then its properties. A path that reaches a
// prefab instance inside the prefab hands the rest on to that instance's own overrides.
void Builder::ApplyOverrides(Json& root, const Json& overrides, const std::string& prefab,
                             const std::string& file, const std::string& path) {
    if (!overrides.is_object()) {
        Error(file, path, "\"overrides\" is an object: node path -> component type -> properties");
        return;
    }
    for (auto& [target, byType] : overrides.items()) {
        std::string where = "override \"" + target + "\": ";
        bool wellFormed = byType.is_object();
        for (auto& [type, properties] : byType.items()) {
            wellFormed = wellFormed && properties.is_object() && !properties.contains("type");
            for (auto& [key, value] : properties.items())
                wellFormed = wellFormed && !value.is_null();
        }
        if (!wellFormed) {
            Error(file, path,
                  where + "give component types, each with an object of property values "
                          "(no \"type\", no null)");
            continue;
        }
        std::string rest;
        Json* node = OverrideTarget(root, target, rest);
        if (!node) {
            Error(file, path, where + prefab + " has no node " + target);
            continue;
        }
        if (node->contains("prefab")) {
            // An inner instance: its own overrides take these, over any it gives itself.
            (*node).merge_patch({{"overrides", {{rest, byType}}}});
            continue;
        }
        for (auto& [type, properties] : byType.items()) {
            std::string error;
            const ClassInfo* cls = ClassRegistry::Find(type, &error);
            if (!cls) {
                Error(file, path, where + (error.empty() ? "unknown component " + type : error));
                continue;
            }
            Json* component = nullptr;
            if (auto list = node->find("components"); list != node->end() && list->is_array())
                for (auto& c : *list)
                    if (c.is_object() && c.contains("type") && c["type"].is_string() &&
                        ClassRegistry::Find(c["type"].get<std::string>()) == cls) {
                        component = &c;
                        break;
                    }
            if (!component) {
                Error(file, path, where + "the node has no " + type + " component");
                continue;
            }
            for (auto& [key, value] : properties.items())
                (*component)[key] = value;
        }
    }
}

// The node of a prefab's JSON that an override path names, walking children by name; null
// when there is none. The walk stops at a prefab instance, leaving the unwalked part in rest.
Json* Builder::OverrideTarget(Json& root, std::string_view target, std::string& rest) {
    Json* node = &root;
    while (!target.empty() && !node->contains("prefab")) {
        auto slash = target.find('/');
        std::string_view step = target.substr(0, slash);
        target = slash == std::string_view::npos ? std::string_view() : target.substr(slash + 1);
        auto children = node->find("children");
        if (children == node->end() || !children->is_array()) return nullptr;
        Json* next = nullptr;
        for (auto& child : *children)
            if (child.is_object() && NodeName(child) == step) {
                next = &child;
                break;
            }
        if (!next) return nullptr;
        node = next;
    }
    rest = std::string(target);
    return node;
}

// The name a node's JSON gives it once built: its own, or an unnamed instance's prefab root's.
// Empty when that cannot be known; the instance reports its own faults when it is built.
std::string Builder::NodeName(const Json& j, int depth) {
    if (j.contains("name")) return j["name"].is_string() ? j["name"].get<std::string>() : "";
    if (!j.contains("prefab")) return "Node";
    // A prefab whose root is an unnamed instance of a prefab whose root is ...: give up.
    constexpr int kMaxDepth = 16;
    std::string error;
    bool missing = false;
    const Json* doc =
        j["prefab"].is_string() && depth < kMaxDepth
            ? ReadPrefab(SceneResource(j["prefab"].get<std::string>()), error, missing)
            : nullptr;
    return doc ? NodeName(*doc, depth + 1) : "";
}

void Builder::ApplyRect(Node& node, const Json& j, const std::string& file,
                        const std::string& path) {
    std::string error;
    if (j.contains("stretch")) {
        bool stretch = false;
        if (!ReadJson(j["stretch"], stretch, error)) Error(file, path, "\"stretch\": " + error);
        if (stretch) {
            node.anchorMin = {0, 0};
            node.anchorMax = {1, 1};
            node.sizeDelta = {0, 0};
        }
    }
    const std::pair<const char*, Vec2 Node::*> vectors[] = {
        {"anchorMin", &Node::anchorMin}, {"anchorMax", &Node::anchorMax},
        {"pivot", &Node::pivot},         {"pos", &Node::anchoredPosition},
        {"size", &Node::sizeDelta},      {"scale", &Node::localScale},
    };
    for (auto& [key, member] : vectors)
        if (j.contains(key) && !ReadJson(j[key], node.*member, error))
            Error(file, path, "\"" + std::string(key) + "\": " + error);
    if (j.contains("rotation") && !ReadJson(j["rotation"], node.rotation, error))
        Error(file, path, "\"rotation\": " + error);
}

void Builder::AddComponents(Node& node, const Json& list, const std::string& file,
                            const std::string& path) {
    if (!list.is_array()) {
        Error(file, path, "\"components\" is an array of objects");
        return;
    }
    for (auto& c : list) {
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            Error(file, path, "a component is an object with a \"type\" text");
            continue;
        }
        std::string type = c["type"].get<std::string>();
        std::string error;
        const ClassInfo* info = ClassRegistry::Find(type, &error);
        if (!info) {
            Error(file, path, error.empty() ? "unknown component " + type : error);
            continue;
        }
        if (!info->create) {
            Error(file, path, "component " + type + " cannot be added to a node");
            continue;
        }
        Component* component = node.AddComponent(info->create());
        created_.push_back(component);
        for (auto& [key, value] : c.items()) {
            if (key == "type") continue;
            const PropertySetter* set = info->FindProperty(key);
            std::string error;
            if (!set)
                Error(file, path, "unknown property " + key + " of " + type);
            else if (!(*set)(*component, value, error))
                Error(file, path, "property " + key + " of " + type + ": " + error);
        }
    }
}

void Builder::QueueLinks(Node* node, const Json& j, const std::string& file,
                         const std::string& path) {
    if (j.contains("bind")) {
        const Json& b = j["bind"];
        std::vector<std::string> texts;
        std::string error;
        if (b.is_string())
            texts.push_back(b.get<std::string>());
        else if (!ReadJson(b, texts, error))
            Error(file, path, "\"bind\" is a text or an array of texts");
        for (auto& t : texts)
            binds_.push_back({node, t, file, path});
    }
    if (j.contains("onClick")) {
        if (j["onClick"].is_string())
            clicks_.push_back({node, j["onClick"].get<std::string>(), file, path});
        else
            Error(file, path, "\"onClick\" is the text \"Class.Method\"");
    }
}

// The nearest component at or above the node whose class is (or derives from) cls, looking on
// above the tree into where it will hang; failing that, the only one in the scene being built
// (for a clone: in the whole tree the original sits in).
Component* Builder::FindOwner(Node& from, const ClassInfo& cls, bool insideOnly,
                              std::string& error) const {
    auto isA = [&](const Component* c) {
        const ClassInfo* info = c->Class();
        return info && info->IsA(cls);
    };
    Node* outer = insideOnly ? nullptr : outer_;
    for (Node* n = &from; n; n = n->parent() ? n->parent() : std::exchange(outer, nullptr)) {
        Component* found = nullptr;
        int count = 0;
        for (auto& c : n->components())
            if (isA(c.get())) {
                found = c.get();
                ++count;
            }
        if (count == 1) return found;
        if (count > 1) {
            error = "node " + n->name() + " has several " + cls.name + " components";
            return nullptr;
        }
    }
    if (insideOnly) {
        error = "no " + cls.name + " inside the clone";
        return nullptr;
    }
    std::vector<Component*> candidates = created_;
    if (mode_ == Mode::Clone && outer_) {
        Node* top = outer_;
        while (top->parent())
            top = top->parent();
        candidates.clear();
        top->GetComponentsInChildren(candidates, true);
    }
    Component* only = nullptr;
    int count = 0;
    for (auto* c : candidates)
        if (isA(c)) {
            only = c;
            ++count;
        }
    if (count == 1) return only;
    error = count == 0 ? "no " + cls.name + " above the node or in the scene"
                       : "no " + cls.name + " above the node and " + std::to_string(count) +
                             " in the scene";
    return nullptr;
}

void Builder::Bind(const Pending& p) {
    std::string cls, field, error;
    int index = -1;
    if (!SplitMemberName(p.text, cls, field, index)) {
        Error(p.file, p.path,
              "bind " + p.text + ": write \"Class.m_Field\" or \"Class.m_Field[2]\"");
        return;
    }
    const ClassInfo* info = ClassRegistry::Find(cls, &error);
    const FieldInfo* f = info ? info->FindField(field) : nullptr;
    if (!f) {
        Error(p.file, p.path,
              "bind " + p.text + ": " +
                  (info ? cls + " has no bindable field " + field : NoClass(cls, error)));
        return;
    }
    // Inside a clone, only binds to owners within it apply: the owners outside already point at
    // the original.
    Component* owner = FindOwner(*p.node, *info, mode_ == Mode::Clone, error);
    if (!owner) {
        if (mode_ != Mode::Clone) Error(p.file, p.path, "bind " + p.text + ": " + error);
        return;
    }
    if (!f->bind(*owner, *p.node, index, error)) {
        Error(p.file, p.path, "bind " + p.text + ": " + error);
        return;
    }
    if (mode_ == Mode::Scene)
        bound_.push_back({{info->qualified, field, index, owner, p.node},
                          {owner->node()->LifeToken(), p.node->LifeToken()}});
}

void Builder::WireClick(const Pending& p) {
    std::string cls, method, error;
    int index = -1;
    if (!SplitMemberName(p.text, cls, method, index) || index >= 0) {
        Error(p.file, p.path, "onClick " + p.text + ": write \"Class.Method\"");
        return;
    }
    const ClassInfo* info = ClassRegistry::Find(cls, &error);
    const HandlerCall* call = info ? info->FindHandler(method) : nullptr;
    if (!call) {
        Error(p.file, p.path,
              "onClick " + p.text + ": " +
                  (info ? cls + " has no handler " + method : NoClass(cls, error)));
        return;
    }
    auto* button = p.node->GetComponent<Button>();
    if (!button) {
        Error(p.file, p.path, "onClick " + p.text + ": the node has no Button");
        return;
    }
    Component* owner = FindOwner(*p.node, *info, false, error);
    if (!owner) {
        Error(p.file, p.path, "onClick " + p.text + ": " + error);
        return;
    }
    button->onClickName = p.text;
    button->onClick = [call = *call, owner, life = owner->node()->LifeToken()] {
        if (!life.expired()) call(*owner);
    };
}

void Builder::Resolve() {
    for (auto& p : binds_)
        Bind(p);
    for (auto& p : clicks_)
        WireClick(p);
}

void Builder::Commit() {
    auto& r = registry();
    for (auto& [field, life] : bound_) {
        r.bindings.push_back(std::move(field));
        r.bindingLife.push_back(std::move(life));
    }
    for (auto& [node, source] : sources_)
        r.sources[node] = std::move(source);
    // Sources of deleted nodes are dropped now and then, not on every deletion.
    if (r.sources.size() > 2 * r.sourcesAfterPrune + 256) {
        std::erase_if(r.sources, [](auto& entry) { return entry.second.life.expired(); });
        r.sourcesAfterPrune = r.sources.size();
    }
}

// A whole scene, detached, with its binds and handlers resolved against outer (where it will
// hang); null when anything failed, leaving no trace in the registry.
std::unique_ptr<Node> BuildScene(const std::shared_ptr<const Json>& doc, const std::string& file,
                                 std::vector<SceneError>& errors, Node* outer) {
    if (doc->is_object())
        if (std::string error = CheckVersion(*doc); !error.empty()) {
            errors.push_back({file, "", error});
            return nullptr;
        }
    Builder builder(errors, outer, Builder::Mode::Scene);
    auto root = builder.BuildNode(doc, *doc, file, "");
    if (builder.failed() || !root) return nullptr;
    builder.Resolve();
    if (builder.failed()) return nullptr;
    builder.Commit();
    return root;
}

} // namespace

bool Scene::ParseMember(std::string_view text, MemberPath& out) {
    return SplitMemberName(std::string(text), out.className, out.member, out.index);
}

std::string SceneError::ToString() const {
    return file + (node.empty() ? "" : ": node " + node) + ": " + message;
}

Node* Scene::Load(const std::string& resourcePath, std::vector<SceneError>& errors, Node* parent) {
    std::string file = SceneResource(resourcePath);
    if (!parent) parent = Engine::Root();
    if (!parent) {
        errors.push_back({file, "", "no engine to load the scene into"});
        return nullptr;
    }
    auto text = Resources::LoadText(file);
    if (!text) {
        errors.push_back({file, "", "scene not found"});
        return nullptr;
    }
    std::string error;
    auto doc = ParseScene(*text, error);
    if (!doc) {
        errors.push_back({file, "", error});
        return nullptr;
    }
    auto root = BuildScene(doc, file, errors, parent);
    // Attaching activates the tree: Awake and OnEnable run with every binding in place.
    return root ? parent->AddChild(std::move(root)) : nullptr;
}

std::unique_ptr<Node> Scene::Build(const Json& json, const std::string& file,
                                   std::vector<SceneError>& errors) {
    return BuildScene(std::make_shared<const Json>(json), file, errors, nullptr);
}

std::unique_ptr<Node> Scene::Clone(const Node& node) {
    auto& sources = registry().sources;
    auto it = sources.find(&node);
    if (it == sources.end() || !SameNode(it->second.life, node.LifeToken())) {
        Log::Error("[Scene] cannot clone " + node.Path() + ": it was not built from a scene");
        return nullptr;
    }
    Source source = it->second; // the map may rehash while the clone is recorded
    std::vector<SceneError> errors;
    Builder builder(errors, node.parent(), Builder::Mode::Clone);
    auto clone = builder.BuildNode(source.json, *source.json, source.file, "");
    if (!builder.failed() && clone) builder.Resolve();
    if (builder.failed() || !clone) {
        for (auto& e : errors)
            Log::Error("[Scene] clone of " + node.Path() + ": " + e.ToString());
        return nullptr;
    }
    builder.Commit();
    return clone;
}

namespace {
// Drops the bindings whose owner or node has been deleted, or that match gone.
template <class Gone> void PruneBindings(Gone gone) {
    auto& r = registry();
    size_t kept = 0;
    for (size_t i = 0; i < r.bindings.size(); ++i) {
        auto& [owner, node] = r.bindingLife[i];
        if (owner.expired() || node.expired() || gone(r.bindings[i])) continue;
        if (kept != i) {
            r.bindings[kept] = std::move(r.bindings[i]);
            r.bindingLife[kept] = std::move(r.bindingLife[i]);
        }
        ++kept;
    }
    r.bindings.resize(kept);
    r.bindingLife.resize(kept);
}
} // namespace

const std::vector<BoundField>& Scene::Bindings() {
    PruneBindings([](const BoundField& b) {
        return b.node->IsDestroyed() || b.owner->node()->IsDestroyed();
    });
    return registry().bindings;
}

void Scene::ForgetBindingsUnder(const Node* node) {
    PruneBindings([node](const BoundField& b) {
        return b.node->IsDescendantOf(node) || b.owner->node()->IsDescendantOf(node);
    });
}

} // namespace Platform
