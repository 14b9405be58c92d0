// Splitting scenario script lines into words, and walking a script by command.
#include <gtest/gtest.h>
#include <sstream>

#include "CaseName.h"

#include "platform/ScriptCommands.h"
#include "platform/headless/ScriptParser.h"

using Platform::Headless::ScriptParser;

namespace {

// An empty `words` means the line holds no command at all, which differs from a list holding one
// empty string, the result of a bare pair of quotes.
struct SplitCase {
    const char* line;
    std::vector<std::string> words;
};

class ScriptSplit : public ::testing::TestWithParam<SplitCase> {};

TEST_P(ScriptSplit, GivesTheWords) {
    std::string error;
    EXPECT_EQ(ScriptParser::Split(GetParam().line, error), GetParam().words);
    EXPECT_EQ(error, "");
}

// The cases pin these rules: `#` opens a comment at the start of a word but not inside one (`a#b`)
// or inside quotes; quotes may open mid-word and join what touches them, so `pre"fix x"post` is
// one word; within quotes a backslash keeps the next quote or backslash literal.
INSTANTIATE_TEST_SUITE_P(
    Lines, ScriptSplit,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"   \t ", {}}, SplitCase{"# only a comment", {}},
                      SplitCase{"wait 1.5", {"wait", "1.5"}},
                      SplitCase{"  tap-at   10\t20  ", {"tap-at", "10", "20"}},
                      SplitCase{"quit\r", {"quit"}}, // scripts saved with Windows line ends
                      SplitCase{"frames 3 # run three", {"frames", "3"}},
                      SplitCase{"print static a#b", {"print", "static", "a#b"}},
                      SplitCase{"clock \"2026-12-23 10:00:00\"", {"clock", "2026-12-23 10:00:00"}},
                      SplitCase{"say \"a # b\" c", {"say", "a # b", "c"}},
                      SplitCase{"say \"\"", {"say", ""}},
                      SplitCase{"say pre\"fix x\"post", {"say", "prefix xpost"}},
                      SplitCase{R"(say "a \"q\" \\ b")", {"say", R"(a "q" \ b)"}}),
    // Lines can share their letters ("say \"\"" and "say"), so the index keeps names apart.
    [](const ::testing::TestParamInfo<SplitCase>& info) {
        return std::to_string(info.index) + "_" + CaseName(info.param.line);
    });

TEST(ScriptParser, AnUnclosedQuoteIsAnError) {
    std::string error;
    EXPECT_TRUE(ScriptParser::Split("tap \"Popup.OnOk", error).empty());
    // The column counts from 1 and points at the opening quote: `tap` fills columns 1 to 3, the
    // space is 4, the quote 5.
    EXPECT_NE(error.find("column 5"), std::string::npos) << error;
}

TEST(ScriptParser, NextSkipsBlankAndCommentLinesAndKeepsLineNumbers) {
    std::istringstream in("# header\n\nstart\n   \nwait 1 # sec\nbad \"quote\nquit");
    ScriptParser parser(in);
    std::string error;
    std::vector<std::pair<int, size_t>> seen; // line, word count
    std::vector<std::string> errors;
    // A bad line still yields a command, with no words and `error` set, so the loop ends only when
    // the input does. `error` is reused by each call, hence the copy per pass.
    while (auto command = parser.Next(error)) {
        seen.emplace_back(command->line, command->words.size());
        errors.push_back(error);
    }
    EXPECT_EQ(seen, (std::vector<std::pair<int, size_t>>{{3, 1}, {5, 2}, {6, 0}, {7, 1}}));
    EXPECT_EQ(errors[0], "");
    EXPECT_NE(errors[2], "");
    EXPECT_EQ(errors[3], "");
}

TEST(ScriptParser, QuotesCutBadTextAtACharacterBoundary) {
    EXPECT_EQ(Platform::ScriptCommands::Quote("short"), "\"short\"");
    // 199 ASCII bytes, then a two-byte letter across the cut: the letter is left out whole.
    std::string text = std::string(199, 'a') + "\xC3\xA9" + std::string(50, 'b');
    // The cut falls after 200 bytes, between the letter's two bytes, so only the 199 before it
    // stay; the dots go inside the closing quote.
    EXPECT_EQ(Platform::ScriptCommands::Quote(text), "\"" + std::string(199, 'a') + "...\"");
}

TEST(ScriptParser, ReadingStopsAtAnOverlongLine) {
    std::istringstream in("start\n" + std::string(ScriptParser::kMaxLineBytes + 1, 'x') +
                          "\nquit\n");
    ScriptParser parser(in);
    std::string error;
    ASSERT_TRUE(parser.Next(error));
    auto bad = parser.Next(error);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->line, 2);
    EXPECT_TRUE(bad->words.empty());
    EXPECT_NE(error.find("longer than 65536 bytes"), std::string::npos);
    // Unlike an unclosed quote, this error ends the reading, so `quit` is never returned.
    EXPECT_FALSE(parser.Next(error)) << "nothing after an over-long line is read";
    // A line of exactly the limit is still a line.
    std::istringstream full("say " + std::string(ScriptParser::kMaxLineBytes - 4, 'x') + "\n");
    // `say ` takes 4 bytes and the x's the other 65532; the newline isn't counted towards the
    // limit.
    ScriptParser fits(full);
    auto command = fits.Next(error);
    ASSERT_TRUE(command);
    EXPECT_EQ(error, "");
    EXPECT_EQ(command->words.size(), 2u);
}

} // namespace
