#pragma once
// Scenario commands of the stage select: its rows are recycled clones that `print field` cannot
// name, so scripts read a day's row and tap its stage buttons through these.
//
//   print stage-select DAY   the row of DAY (scrolled into view): caption and each stage's
//                            status and icons
//   tap-stage DAY STAGE      a real press and release on that stage button

namespace MetaGame {

class StageSelectCommands {
public:
    static void Register();
};

} // namespace MetaGame
