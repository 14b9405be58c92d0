#pragma once
// The status of one stage slot of one day in the player's stage map. The values are stored in
// the record file, so they never change.

#include <cstdint>

enum class StageStatus : int32_t {
    locked = 0,         // not playable without paying to unlock
    not_played = 1,     // open, never finished
    played = 2,         // finished without the mission
    paid = 3,           // unlocked by paying coins, not yet finished
    mission_succes = 4, // finished with the mission achieved
    undifined = 5,      // a slot outside the map; never stored
};
