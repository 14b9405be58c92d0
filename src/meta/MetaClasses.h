#pragma once
// Lists the meta screens' components (the top HUD and the play loop's dialogs) with the class
// registry. Bases are registered by the app module first.

void RegisterMetaClasses();
