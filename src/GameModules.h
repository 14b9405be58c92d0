#pragma once
// What every entry point does before its frontend runs: register the classes, values,
// commands and prints of every module, and load the first scene.

#include <string>
#include <vector>

constexpr const char* kFirstScene = "scenes/Game";

// Every class that scenes name, with the values, commands and prints that modules give scripts;
// once, before any frontend starts.
void RegisterModules();

// The first scene; on failure one line per problem.
bool LoadFirstScene(std::vector<std::string>& errors);
