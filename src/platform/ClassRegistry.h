#pragma once
// C++ has no reflection, so every component class that scenes and scripts name lists itself
// once here: its names, its base, the scene properties it reads, the fields that scene nodes
// bind to ("bind": "PopupAlert.m_Title") and the handlers that buttons call ("onClick").

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/Component.h"
#include "platform/Node.h"

namespace Platform {

using Json = nlohmann::ordered_json;

// Reads a scene value into a member; false with a message when the value does not fit.
using PropertySetter = std::function<bool(Component&, const Json&, std::string& error)>;
// Points a field of the owner at the bound node or one of its components; index is the array
// slot for array fields and -1 otherwise.
using FieldBinder = std::function<bool(Component& owner, Node& node, int index, std::string& error)>;
using HandlerCall = std::function<void(Component&)>;

struct FieldInfo {
    FieldBinder bind;
    bool isArray = false;
};

struct ClassInfo {
    std::string name;      // as the game's texts write it: "PopupAlert", "MetaGame.UIController"
    std::string qualified; // with its namespace: "MetaGame.PopupAlert"
    std::type_index type = typeid(void);
    const ClassInfo* base = nullptr;
    std::function<std::unique_ptr<Component>()> create; // null for abstract classes
    std::map<std::string, PropertySetter, std::less<>> properties;
    std::map<std::string, FieldInfo, std::less<>> fields;
    std::map<std::string, HandlerCall, std::less<>> handlers;

    bool IsA(const ClassInfo& other) const;
    const PropertySetter* FindProperty(std::string_view name) const; // own or inherited
    const FieldInfo* FindField(std::string_view name) const;
    const HandlerCall* FindHandler(std::string_view name) const;
};

class ClassRegistry {
public:
    // Registering a class again refreshes its entry; a qualified name that another class
    // already holds throws std::logic_error naming both.
    static ClassInfo& Add(std::type_index type, std::string name, std::string qualified);
    // The class with this qualified name, or else the one class with this name. Null when
    // there is none, and when several share the name: then error (when given) is set and
    // names each of their qualified names, one of which the text must use.
    static const ClassInfo* Find(std::string_view nameOrQualified, std::string* error = nullptr);
    static const ClassInfo* Of(std::type_index type);
    static std::vector<const ClassInfo*> All();
};

// Converters from scene JSON to member types; specialised for the engine's value types.
bool ReadJson(const Json& j, bool& out, std::string& error);
bool ReadJson(const Json& j, int& out, std::string& error);
bool ReadJson(const Json& j, float& out, std::string& error);
bool ReadJson(const Json& j, std::string& out, std::string& error);
bool ReadJson(const Json& j, Vec2& out, std::string& error);
bool ReadJson(const Json& j, Color& out, std::string& error);
bool ReadJson(const Json& j, std::vector<std::string>& out, std::string& error);
bool ReadJson(const Json& j, std::map<std::string, std::string>& out, std::string& error);

template <class T> class ClassBuilder {
public:
    ClassBuilder(std::string name, std::string qualified = {})
        : info_(ClassRegistry::Add(typeid(T), name, qualified.empty() ? name : qualified)) {
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>)
            info_.create = [] { return std::unique_ptr<Component>(new T()); };
    }

    template <class B> ClassBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_.base = ClassRegistry::Of(typeid(B));
        return *this;
    }

    template <class M> ClassBuilder& Property(std::string name, M T::*member) {
        info_.properties[std::move(name)] = [member](Component& c, const Json& j, std::string& e) {
            return ReadJson(j, static_cast<T&>(c).*member, e);
        };
        return *this;
    }
    // An enumeration given in scenes by value name.
    template <class E>
    ClassBuilder& Enum(std::string name, E T::*member, std::map<std::string, E> names) {
        info_.properties[std::move(name)] = [member, names](Component& c, const Json& j,
                                                             std::string& e) {
            auto it = j.is_string() ? names.find(j.get<std::string>()) : names.end();
            if (it == names.end()) {
                e = "unknown value " + j.dump();
                return false;
            }
            static_cast<T&>(c).*member = it->second;
            return true;
        };
        return *this;
    }
    ClassBuilder& Property(std::string name, std::function<bool(T&, const Json&, std::string&)> set) {
        info_.properties[std::move(name)] = [set](Component& c, const Json& j, std::string& e) {
            return set(static_cast<T&>(c), j, e);
        };
        return *this;
    }

    // A field holding a Node*, a component pointer, or a std::vector of either (array binds).
    template <class M> ClassBuilder& Field(std::string name, M T::*member) {
        FieldInfo f;
        if constexpr (IsVector<M>::value) {
            f.isArray = true;
            f.bind = [member](Component& c, Node& n, int index, std::string& e) {
                if (index < 0) {
                    e = "array field bound without an index";
                    return false;
                }
                auto& vec = static_cast<T&>(c).*member;
                if (size_t(index) >= vec.size()) vec.resize(size_t(index) + 1);
                return Resolve(n, vec[size_t(index)], e);
            };
        } else {
            f.bind = [member](Component& c, Node& n, int index, std::string& e) {
                if (index >= 0) {
                    e = "index given for a field that is not an array";
                    return false;
                }
                return Resolve(n, static_cast<T&>(c).*member, e);
            };
        }
        info_.fields[std::move(name)] = std::move(f);
        return *this;
    }

    ClassBuilder& Handler(std::string name, void (T::*method)()) {
        info_.handlers[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }

private:
    template <class V> struct IsVector : std::false_type {};
    template <class V> struct IsVector<std::vector<V>> : std::true_type {};

    template <class P> static bool Resolve(Node& n, P*& out, std::string& e) {
        if constexpr (std::is_same_v<P, Node>) {
            out = &n;
            return true;
        } else {
            out = n.GetComponent<P>();
            if (!out) e = "the node has no component of the field's type";
            return out != nullptr;
        }
    }

    ClassInfo& info_;
};

} // namespace Platform
