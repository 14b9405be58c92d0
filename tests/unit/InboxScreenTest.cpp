// The inbox as the player opens it: an inbox without any entry says so, and the notice goes as
// soon as an entry is there to show.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MetaFixture.h"
#include "meta/PopupMessageBox.h"

using MetaGame::PopupManager;
using MetaGame::PopupMessageBox;

namespace {

class InboxScreenTest : public MetaFixture {
protected:
    PopupMessageBox* Open() {
        auto* box = PopupManager::ShowPopup<PopupMessageBox>();
        Frames(30);
        return box;
    }
    void Close() {
        PopupManager::HidePopup();
        Seconds(0.5);
    }
};

TEST_F(InboxScreenTest, AnEmptyInboxSaysSoAndAnEntryTakesItsPlace) {
    ASSERT_FALSE(LXUser::Messages().empty()); // a new player's gifts
    PopupMessageBox* box = Open();
    ASSERT_NE(box, nullptr);
    ASSERT_NE(box->m_Empty, nullptr);
    EXPECT_FALSE(Shown(box->m_Empty->node()));
    Close();

    std::vector<std::string> ids;
    for (const auto& message : LXUser::Messages())
        ids.push_back(message.id);
    for (const auto& id : ids)
        LXUser::Messages().Remove(id);
    box = Open();
    EXPECT_EQ(box->Count(), 0);
    EXPECT_TRUE(Shown(box->m_Empty->node()));
    EXPECT_EQ(box->m_Empty->text(), "Your inbox is empty.\nGifts and rewards arrive here.");
}

} // namespace
