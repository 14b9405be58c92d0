#pragma once
// Registers the data layer's components (the static data loaders) with the class registry, and
// its values (the player record, its properties, table settings) with the inspector.

void RegisterDataClasses();
