/*
 * Lets scripts read the open inbox and press its buttons. Both commands find the popup first, then
 * the row bound to an entry, scrolling the list when needed. The printed data joins the stored
 * message with what its row shows, while a tap goes through the host as touch events and frames.
 */
#include "meta/InboxCommands.h"

#include <charconv>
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

// Reads the whole text as an index; "-1" and "2x" throw. The message quotes at most 40 characters
// of the argument.
int Number(const std::string& text) {
    int value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || value < 0)
        throw ScriptError("N must be a whole number of at least 0, not " + text.substr(0, 40));
    return value;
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

// Printing scrolls the list as it goes and leaves it where the last scroll put it.
Json Describe(PopupMessageBox& box) {
    Json entries = Json::array();
    for (int i = 0; i < box.Count(); ++i) {
        const auto& m = box.GetData(i);
        Json entry = {{"index", i}, {"id", m.id},     {"type", m.type}, {"msg", m.msg},
                      {"tm", m.tm}, {"cash", m.cash}, {"hint", m.hint}};
        // The row is read before the next entry is scrolled to, since that scroll may bind the
        // same row to other data. Without a row, the entry has only its message values.
        if (MessageCell* cell = RowOf(box, i, true)) {
            entry["time"] = TextOf(cell->mRemaind);
            // A hidden button prints as null, which differs from a visible one with an empty
            // caption.
            entry["button"] = Shown(cell->mBtn) ? Json(TextOf(cell->mLabelBtn)) : Json();
            entry["enabled"] = cell->mBtn && cell->mBtn->interactable;
            entry["expired"] = cell->_isExpiredMsg;
            entry["taken"] = Shown(cell->mIconAccept);
        }
        entries.push_back(std::move(entry));
    }
    return entries;
}
} // namespace

void InboxCommands::Register() {
    Platform::ScriptCommands::AddPrint("inbox", "print inbox", 0, 0, [](const auto&) {
        return Json{{"inbox", Describe(OpenBox())}};
    });
    Platform::ScriptCommands::AddCommand(
        "tap-msg", "tap-msg N", 1, 1,
        [](const Platform::ScriptCommands::Args& args, Platform::ScriptHost& host) {
            if (!host.Started()) throw ScriptError("tap-msg needs start first");
            PopupMessageBox& box = OpenBox();
            int index = Number(args[0]);
            if (index >= box.Count())
                throw ScriptError("the inbox lists " + std::to_string(box.Count()) +
                                  " entries, not entry " + args[0]);
            MessageCell* cell = RowOf(box, index, true);
            // Only the button's existence is checked: a disabled one is still pressed, as a finger
            // would do.
            if (!cell || !cell->mBtn) throw ScriptError("the inbox has no row for " + args[0]);
            host.RunFrames(1); // the layout places a row that was just scrolled to
            // Read after the frame above, because scrolling changes where the button lies.
            Platform::Vec2 at = cell->mBtn->node()->ScreenCenter();
            host.Touch(Platform::TouchPhase::Down, 0, at);
            // A frame passes between press and release, so the two are not delivered together; the
            // last frame lets the release take effect before the next command.
            host.RunFrames(1);
            host.Touch(Platform::TouchPhase::Up, 0, at);
            host.RunFrames(1);
        });
}

} // namespace MetaGame
