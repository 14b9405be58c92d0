/*
 * Keeps one ClassInfo per C++ type, finds it by type or by name, and converts JSON scene values to
 * C++ ones. Add fills the registry directly, while Find, Of and All go through SeededRegistry,
 * which first registers the engine's classes. Properties, fields and handlers are looked up along
 * the chain of base classes. Each ReadJson overload returns false with a message on a value it
 * can't take, and leaves `out` as it was.
 */
#include "platform/ClassRegistry.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <stdexcept>

#include "platform/core/EngineClasses.h"

namespace Platform {

namespace {
struct Registry {
    // unique_ptr: ClassInfo references handed out by Add stay valid as the map grows.
    std::map<std::type_index, std::unique_ptr<ClassInfo>> byType;
    bool engineRegistered = false;
};

Registry& RawRegistry() {
    static Registry r;
    return r;
}

// Lookups see the engine's own classes even when nobody registered them explicitly, so that a
// game class naming Behaviour as its base, or a test loading a scene, never depends on the
// order of registration calls.
Registry& SeededRegistry() {
    auto& r = RawRegistry();
    if (!r.engineRegistered) {
        // Raised before the call, so that a lookup made during the registration returns the
        // registry at once and does not start it again.
        r.engineRegistered = true;
        RegisterEngineClasses();
    }
    return r;
}

// `map` is a pointer to a member and picks which table of the class to search. The walk starts at
// the class itself, so its entry hides one of the same name in a base. Null means that no class in
// the chain has the name.
template <class Map>
auto FindInChain(const ClassInfo* c, Map ClassInfo::*map, std::string_view name) -> const
    typename Map::mapped_type* {
    for (; c; c = c->base) {
        const auto& m = c->*map;
        if (auto it = m.find(name); it != m.end()) return &it->second;
    }
    return nullptr;
}

const char* KindOf(const Json& j) {
    switch (j.type()) {
    case Json::value_t::null:
        return "null";
    case Json::value_t::boolean:
        return "a boolean";
    case Json::value_t::string:
        return "a text";
    case Json::value_t::array:
        return "an array";
    case Json::value_t::object:
        return "an object";
    // Signed, unsigned and floating-point numbers are separate types in the library, and all of
    // them land here.
    default:
        return "a number";
    }
}

// The C++ spelling of a type, for errors that a programmer reads.
std::string TypeName(std::type_index type) {
    int status = 0;
    // The demangler allocates its result with malloc, so it must be released with std::free and
    // not with delete. When demangling fails, the raw type name is returned.
    std::unique_ptr<char, void (*)(void*)> readable(
        abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
    return status == 0 && readable ? readable.get() : type.name();
}

// Always returns false, so a reader can report and leave in one statement. A text where a number
// belongs gives "expected a number, got a text".
bool Mismatch(const Json& j, std::string_view expected, std::string& error) {
    error = "expected " + std::string(expected) + ", got " + KindOf(j);
    return false;
}
} // namespace

bool ClassInfo::IsA(const ClassInfo& other) const {
    // Starts at the class itself, so a class counts as its own kind. Comparing addresses is enough
    // because the registry holds a single ClassInfo for each type.
    for (const ClassInfo* c = this; c; c = c->base)
        if (c == &other) return true;
    return false;
}

const PropertySetter* ClassInfo::FindProperty(std::string_view n) const {
    return FindInChain(this, &ClassInfo::properties, n);
}

const FieldInfo* ClassInfo::FindField(std::string_view n) const {
    return FindInChain(this, &ClassInfo::fields, n);
}

const HandlerCall* ClassInfo::FindHandler(std::string_view n) const {
    return FindInChain(this, &ClassInfo::handlers, n);
}

ClassInfo& ClassRegistry::Add(std::type_index type, std::string name, std::string qualified) {
    // Uses the raw registry, so adding a class does not set off the engine's registration.
    // Qualified names must differ between types, while short names may repeat and are sorted out
    // in Find. The check throws before an entry is made, leaving the registry unchanged.
    auto& byType = RawRegistry().byType;
    for (auto& [other, info] : byType)
        if (other != type && info->qualified == qualified)
            throw std::logic_error("class " + qualified + " is registered twice (by " +
                                   TypeName(info->type) + " and " + TypeName(type) + ")");
    // Registering a class again (a second registration call, tests) refreshes its entry in
    // place, so pointers to it held by derived classes stay good.
    auto& slot = byType[type];
    if (!slot) slot = std::make_unique<ClassInfo>();
    // Of an existing entry only these three members are rewritten; the rest keeps what was
    // registered earlier.
    slot->type = type;
    slot->name = std::move(name);
    slot->qualified = std::move(qualified);
    return *slot;
}

const ClassInfo* ClassRegistry::Find(std::string_view nameOrQualified, std::string* error) {
    std::vector<const ClassInfo*> byName;
    for (auto& [type, info] : SeededRegistry().byType) {
        // A qualified match wins at once, even if short names have matched before it. A short name
        // counts only when exactly one class bears it.
        if (info->qualified == nameOrQualified) return info.get();
        if (info->name == nameOrQualified) byName.push_back(info.get());
    }
    if (byName.size() == 1) return byName.front();
    // `error` is written for an ambiguous name alone. For an unknown one it stays untouched, so
    // the caller has to word that message.
    if (error && byName.size() > 1) {
        std::vector<std::string> names;
        for (const ClassInfo* info : byName)
            names.push_back(info->qualified);
        // The map is ordered by type_index, which says nothing about names; sorting keeps the
        // message steady, as in "class name Door is ambiguous: A::Door or B::Door".
        std::sort(names.begin(), names.end());
        *error = "class name " + std::string(nameOrQualified) + " is ambiguous: ";
        for (size_t i = 0; i < names.size(); ++i)
            *error += (i ? " or " : "") + names[i];
    }
    return nullptr;
}

const ClassInfo* ClassRegistry::Of(std::type_index type) {
    auto& r = SeededRegistry();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second.get();
}

// The order follows type_index and may change between builds, so callers that need a fixed order
// must sort.
std::vector<const ClassInfo*> ClassRegistry::All() {
    std::vector<const ClassInfo*> all;
    for (auto& [type, info] : SeededRegistry().byType)
        all.push_back(info.get());
    return all;
}

// ---- scene value converters ----

bool ReadJson(const Json& j, bool& out, std::string& error) {
    if (!j.is_boolean()) return Mismatch(j, "true or false", error);
    out = j.get<bool>();
    return true;
}

bool ReadJson(const Json& j, int& out, std::string& error) {
    if (!j.is_number()) return Mismatch(j, "a whole number", error);
    // Read as a double so that 3.0 passes as 3, while 3.5 is refused. The range is tested before
    // the cast, because converting a double that does not fit, such as 3e9, to a 32-bit int is
    // undefined.
    double v = j.get<double>();
    if (v != std::floor(v) || v < std::numeric_limits<int>::min() ||
        v > std::numeric_limits<int>::max()) {
        error = "expected a whole number, got " + j.dump();
        return false;
    }
    out = int(v);
    return true;
}

bool ReadJson(const Json& j, float& out, std::string& error) {
    if (!j.is_number()) return Mismatch(j, "a number", error);
    out = j.get<float>();
    return true;
}

bool ReadJson(const Json& j, std::string& out, std::string& error) {
    if (!j.is_string()) return Mismatch(j, "a text", error);
    out = j.get<std::string>();
    return true;
}

bool ReadJson(const Json& j, Vec2& out, std::string& error) {
    // The order matters: the elements are touched only once the value is known to be an array of
    // two.
    if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number()) {
        error = "expected [x, y], got " + j.dump();
        return false;
    }
    out = {j[0].get<float>(), j[1].get<float>()};
    return true;
}

bool ReadJson(const Json& j, Color& out, std::string& error) {
    if (!j.is_string())
        return Mismatch(j, "a colour text (\"#RRGGBB\", \"#RRGGBBAA\" or a name)", error);
    auto c = Color::Parse(j.get<std::string>());
    if (!c) {
        error = "unreadable colour " + j.dump();
        return false;
    }
    out = *c;
    return true;
}

bool ReadJson(const Json& j, std::vector<std::string>& out, std::string& error) {
    if (!j.is_array()) return Mismatch(j, "an array of texts", error);
    // Gathered in a local first: ["a", 3] fails at the second item, and `out` must not be left
    // holding half a list.
    std::vector<std::string> values;
    for (auto& item : j) {
        if (!item.is_string()) return Mismatch(item, "a text in the array", error);
        values.push_back(item.get<std::string>());
    }
    out = std::move(values);
    return true;
}

bool ReadJson(const Json& j, std::map<std::string, std::string>& out, std::string& error) {
    if (!j.is_object()) return Mismatch(j, "an object of texts", error);
    // Filled aside for the same reason as the list above; on success it replaces the old contents
    // of `out` and does not merge with them.
    std::map<std::string, std::string> values;
    for (auto& [key, item] : j.items()) {
        if (!item.is_string()) return Mismatch(item, "a text for \"" + key + "\"", error);
        values[key] = item.get<std::string>();
    }
    out = std::move(values);
    return true;
}

} // namespace Platform
