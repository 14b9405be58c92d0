#pragma once
// Registers the player module's values with the inspector: the stored record and the record's
// properties, as `print record` and `print static` read them.

void RegisterPlayerClasses();
