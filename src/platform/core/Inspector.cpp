/*
 * Keeps named getters and one record getter in a registry shared by the whole program, and finds a
 * getter by its plain name or by its qualified alias.
 */
#include "platform/Inspector.h"

#include <map>

namespace Platform {

namespace {
struct Registry {
    std::map<std::string, Inspector::Getter, std::less<>> statics;
    std::map<std::string, std::string, std::less<>> aliases; // qualified -> name
    Inspector::Getter record;
};
// Built on first use, so code that registers during static initialisation may run in any order.
Registry& registry() {
    static Registry r;
    return r;
}
} // namespace

void Inspector::RegisterStatic(std::string name, Getter getter, std::string qualified) {
    auto& r = registry();
    // The alias copies the name, so it has to come before the move below.
    if (!qualified.empty()) r.aliases[qualified] = name;
    r.statics[std::move(name)] = std::move(getter);
}

const Inspector::Getter* Inspector::FindStatic(std::string_view name) {
    auto& r = registry();
    if (auto it = r.statics.find(name); it != r.statics.end()) return &it->second;
    if (auto a = r.aliases.find(name); a != r.aliases.end()) return FindStatic(a->second);
    return nullptr;
}

void Inspector::RegisterRecord(Getter getter) {
    registry().record = std::move(getter);
}

nlohmann::ordered_json Inspector::Record() {
    auto& r = registry();
    return r.record ? r.record() : nlohmann::ordered_json();
}

} // namespace Platform
