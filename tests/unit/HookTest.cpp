// Hooks, the one way a lower part of the game calls a higher one: what it answers with nothing
// assigned matters, since callers act on it (a stage that did not start is not charged).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Hook.h"
#include "platform/Log.h"

namespace {

TEST(Hook, AnUnassignedCallLogsItsNameAndAnswersTheDefault) {
    std::vector<std::string> lines;
    int handler =
        Platform::Log::AddHandler([&lines](Platform::LogType, const std::string& text,
                                           const std::string&) { lines.push_back(text); });
    Platform::Hook<bool(int day, int stage)> play("PlayFlow.Play");
    EXPECT_FALSE(play(3, 1));
    play = [](int day, int stage) { return day == 3 && stage == 1; };
    EXPECT_TRUE(play(3, 1));
    play.Clear();
    EXPECT_FALSE(bool(play));
    EXPECT_FALSE(play(3, 1));
    Platform::Log::RemoveHandler(handler);
    EXPECT_EQ(lines, std::vector<std::string>(
                         2, "[PlayFlow.Play] nothing is assigned: the call is skipped"));
}

} // namespace
