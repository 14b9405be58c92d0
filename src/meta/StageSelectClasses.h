#pragma once
// Registers the stage select's and the daily bonus's classes and scenario commands.

void RegisterStageSelectClasses();
