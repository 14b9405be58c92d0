#pragma once
// This game's static data loader: the tables of App::Database plus the game's own tuning,
// mission, daily-bonus and gift tables. It is the loader placed in the first scene.

#include "data/Database.h"

class FLDatabase : public App::Database {
public:
    void ParseStatic(const std::string& key, std::string_view jsonString) override;

    static void Reflect();
};
