#pragma once
// Lists every game component with the class registry and every game value with the inspector,
// subsystem by subsystem; the frontends call it once before the first scene loads.

void RegisterGameClasses();
