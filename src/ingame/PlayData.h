#pragma once
// The stage being played, as one static record: the coins picked up from coin balloons, the
// pause flag of the quit question, and the per-stage counters that Reset clears.

#include <cstdint>

namespace InGame {

class PlayData {
public:
    static inline bool IsPlaying = false;
    static inline bool IsPause = false;
    static inline int32_t currentLevel = 0;
    static inline int32_t score = 0;
    static inline int32_t max_combo = 0;
    static inline int32_t combo = 0;
    static inline float playtime = 0;
    static inline int32_t getCash = 0; // coins collected from balloons in this stage
    static inline int32_t collectCount_1 = 0, collectCount_2 = 0, collectCount_3 = 0,
                          collectCount_4 = 0, collectCount_5 = 0, collectCount_6 = 0,
                          collectCount_7 = 0, collectCount_8 = 0;
    static inline int32_t itemCount_1 = 0, itemCount_2 = 0, itemCount_3 = 0;

    // Clears the counters, score, combos and play time; leaves IsPlaying, IsPause,
    // currentLevel and getCash as they are.
    static void Reset();

    // Lists the record's values for the headless driver's "print static".
    static void Reflect();
};

} // namespace InGame
