#pragma once
// Registers the meta screens' classes, inspector values and scenario commands.

void RegisterMetaClasses();
