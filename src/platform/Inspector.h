#pragma once
// Named values that modules expose to the headless driver's "print static" ("LXUser.StageName",
// "SoundManager.IsMuteBGM"): a value getter as JSON, registered once by the owning module.

#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Platform {

class Inspector {
public:
    using Getter = std::function<nlohmann::ordered_json()>;
    // name as the game writes it; qualified is the namespaced form that scripts may also use.
    static void RegisterStatic(std::string name, Getter getter, std::string qualified = {});
    // nullptr when no such value is registered.
    static const Getter* FindStatic(std::string_view name);

    // The player record in its stored JSON form, for "print record"; null JSON when no module
    // registered one.
    static void RegisterRecord(Getter getter);
    static nlohmann::ordered_json Record();
};

} // namespace Platform
