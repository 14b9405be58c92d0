#pragma once
// Lists the engine's own components in the class registry with the properties that scenes set
// on them. Idempotent; the registry runs it before its first lookup.

namespace Platform {

void RegisterEngineClasses();

} // namespace Platform
