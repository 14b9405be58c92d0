#pragma once
// What a prize pays: the kinds of the daily-bonus and gift tables and of the reward popup.

namespace Server::Static {

enum class RewardType { NONE = 0, Coin = 1, Hint = 2 };

} // namespace Server::Static
