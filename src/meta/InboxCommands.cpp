#include "meta/InboxCommands.h"

#include <string>

#include "app/PopupManager.h"
#include "meta/MessageCell.h"
#include "meta/PopupMessageBox.h"
#include "platform/Button.h"
#include "platform/Image.h"
#include "platform/Node.h"
#include "platform/ScriptCommands.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"

namespace MetaGame {

namespace {
using Platform::ScriptError;
using Json = nlohmann::ordered_json;

// GetPopup may return a popup that is not on screen, so being active in the hierarchy is what
// counts as open.
PopupMessageBox& OpenBox() {
    auto* box = dynamic_cast<PopupMessageBox*>(PopupManager::GetPopup<PopupMessageBox>());
    if (!box || !box->node()->activeInHierarchy() || !box->mScrollView)
        throw ScriptError("the inbox is not open");
    return *box;
}

// The row bound to entry index, scrolled into view when it is not bound.
MessageCell* RowOf(PopupMessageBox& box, int index, bool scroll) {
    Platform::Node* row = box.mScrollView->RowForItem(index);
    // A recycled row can still be bound to the entry while switched off, so an inactive one also
    // needs the scroll.
    if ((!row || !row->activeSelf()) && scroll) {
        box.mScrollView->ScrollTo(index);
        row = box.mScrollView->RowForItem(index);
    }
    return row ? row->GetComponent<MessageCell>() : nullptr;
}

// A missing part counts as hidden, which lets callers pass optional fields unchecked.
bool Shown(const Platform::Component* part) {
    return part && part->node()->activeInHierarchy();
}

std::string TextOf(const Platform::Text* label) {
    return Shown(label) ? label->text() : std::string();
}

Json Describe(PopupMessageBox& box) {
    Json entries = Json::array();
    for (int i = 0; i < box.Count(); ++i) {
        const auto& m = box.GetData(i);
        Json entry = {{"index", i}, {"id", m.id},     {"type", m.type}, {"msg", m.msg},
                      {"tm", m.tm}, {"cash", m.cash}, {"hint", m.hint}};
        if (MessageCell* cell = RowOf(box, i, true)) {
            entry["time"] = TextOf(cell->mRemaind);
            entry["button"] = Shown(cell->mBtn) ? Json(TextOf(cell->mLabelBtn)) : Json();
            entry["enabled"] = cell->mBtn && cell->mBtn->interactable;
            entry["expired"] = cell->_isExpiredMsg;
            entry["taken"] = Shown(cell->mIconAccept);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}

// tap-msg N: the button of entry N's row, as a finger presses it. An entry without a row to
// press (past the list, or taken, its button gone) is an error, not a press on nothing.
void TapEntry(const Platform::ScriptCommands::Args& args, Platform::ScriptHost& host) {
    PopupMessageBox& box = OpenBox();
    int index = args.Int(0);
    if (index >= box.Count())
        throw ScriptError("the inbox lists " + std::to_string(box.Count()) +
                          " entries, not entry " + args[0]);
    MessageCell* cell = RowOf(box, index, true);
    if (!cell || !cell->mBtn) throw ScriptError("the inbox has no row for entry " + args[0]);
    host.RunFrames(1); // the layout places a row that was just scrolled to
    host.Tap(*cell->mBtn, "inbox entry " + args[0]);
}
} // namespace

void InboxCommands::Register() {
    using Platform::ScriptCommands;
    ScriptCommands::AddPrint("inbox", {"print inbox"}, [](const auto&) {
        return Json{{"inbox", Describe(OpenBox())}};
    });
    ScriptCommands::AddCommand(
        "tap-msg",
        {"tap-msg N", {ScriptCommands::Param::Whole("N", 0)}, {}, ScriptCommands::kStart},
        TapEntry);
}

} // namespace MetaGame
