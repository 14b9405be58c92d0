#pragma once
// The coin shop. It holds the free coin offer: once per day of the month, when a rewarded
// video is ready, a video pays a fixed number of coins.

#include "app/PopupConfirm.h"
#include "platform/Math.h"

namespace Platform {
class Node;
} // namespace Platform

namespace MetaGame {

class PopupCashShop : public PopupConfirm {
public:
    // The panel ends a margin below what it shows, the offer or the note in its place.
    static constexpr Platform::Vec2 kSizeWithOffer{650, 750};
    static constexpr Platform::Vec2 kSizeWithoutOffer{650, 780};

    Platform::Node* m_Bg = nullptr;
    Platform::Text* m_AdLabel = nullptr; // "x50"
    Platform::Text* m_Cash_0 = nullptr;  // the offer's caption
    Platform::Node* m_Item_0 = nullptr;  // the offer

    void OnAds();
    void RefreshUI();
    void OnClose() override;

    // The offer is open when a video is ready and none was watched on this day of the month.
    static bool IsOfferOpen();

    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();

private:
    bool _videoPending = false;
};

} // namespace MetaGame
