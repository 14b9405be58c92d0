#pragma once
// Registers the data layer's components (the static data loaders) with the class registry, and
// its values (whether the tables are loaded, the table settings) with the inspector.

void RegisterDataClasses();
