#pragma once
// The dialog that sells one locked stage for the table's unlock price; with too few coins its
// OK opens the coin shop instead and charges nothing.

#include <cstdint>

#include "app/PopupAlert.h"

namespace MetaGame {

class PopupUnlockStage : public PopupAlert {
public:
    int32_t _cost = 0;

    void OnOk() override;
    void OnClose() override;

    void OnEnable() override;
    void OnDisable() override;

    static void Reflect();
};

} // namespace MetaGame
