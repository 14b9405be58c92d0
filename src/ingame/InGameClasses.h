#pragma once
// Lists the in-game screen's components with the class registry, its values with the
// inspector and its script commands.

void RegisterInGameClasses();
