#pragma once
// Lists the in-game screen's components with the class registry and its values with the
// inspector.

void RegisterInGameClasses();
