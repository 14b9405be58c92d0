#pragma once
// The inbox: one recycled row per entry (the advert offer, the local gifts, then the server
// messages); taking an entry pays it through the reward popup or opens its address.

#include <set>
#include <string>
#include <vector>

#include "app/Popup.h"
#include "data/Message.h"

namespace Platform {
class ScrollList;
}

namespace MetaGame {

class PopupMessageBox : public Popup {
public:
    Platform::ScrollList* mScrollView = nullptr;
    Platform::Text* m_CloseLabel = nullptr;
    Platform::Text* m_Empty = nullptr;          // says so when there is no entry at all
    std::vector<Server::Data::Message> msgList; // rebuilt at each opening
    std::set<std::string> confirmedList;        // ids taken during this opening
    bool initFlag = false;

    // Entry idx; an empty message beyond the list.
    const Server::Data::Message& GetData(int idx) const;
    int Count() const { return int(msgList.size()); }
    // Entry idx is one of the player's local gifts (not the advert offer or a server message):
    // local and server ids are separate spaces.
    bool IsLocal(int idx) const { return idx >= _localBegin && idx < _localEnd; }
    void AcceptMsg(int idx);
    // A row's take: its tick shows at once, then AcceptMsg.
    void TakeEntry(int idx);
    // Takes an entry after the inbox has closed (an expired gift whose video ended later).
    static void Accept(const Server::Data::Message& message, bool local);

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    static void Reflect();

private:
    void BindRow(Platform::Node* row, int index);
    static void PayGift(const Server::Data::Message& message, bool local);
    static void WatchAdvertForCoins();

    int _localBegin = 0, _localEnd = 0;
};

} // namespace MetaGame
