#pragma once
// Scenario commands of the inbox: its rows are recycled clones that `print field` cannot name,
// so scripts read the entries and tap a row's button through these.
//
//   print inbox   every entry: id, type, text, time text, caption, button state, taken
//   tap-msg N     a real press and release on entry N's button (scrolled into view)

namespace MetaGame {

class InboxCommands {
public:
    static void Register();
};

} // namespace MetaGame
