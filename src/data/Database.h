#pragma once
// The static data loader: a component of the first scene that reads the version file and every
// table it names from the resources into ServerStatic, once per process.

#include <functional>
#include <string>
#include <string_view>

#include "kestrel/RecordJson.h"
#include "platform/Component.h"

namespace App {

class Database : public Platform::Behaviour {
public:
    static Database* singleton;
    KestrelUtil::Json staticVersionSet; // the version file, kept after loading

    // Calls back at once with true when the tables are loaded; otherwise loads them on the
    // singleton and calls back one frame later (false when the version file is unusable).
    static void Load(std::function<void(bool)> callback);

    // Reads the version file and hands every table it names to ParseStatic; false when the
    // version file is missing or not a JSON object. Runs within one frame.
    bool LoadTables();

    virtual void Init() {}
    // Parses one table by its name; names this loader does not know are ignored.
    virtual void ParseStatic(const std::string& key, std::string_view jsonString);

    void Awake() override;
    void OnDestroy() override;

    static void Reflect();

private:
    Platform::Routine Co_Load(std::function<void(bool)> callback);
};

} // namespace App
