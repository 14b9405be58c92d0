// Line breaking in every language the game speaks: the break opportunities (UAX #14 with the
// game's tailorings) and the lines the layout makes of the game's own texts in their boxes.
#include <SDL2/SDL_ttf.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "EngineFixture.h"
#include "TextLines.h"
#include "platform/Text.h"
#include "platform/Utf8.h"
#include "platform/text/LineBreaks.h"
#include "platform/text/TextLayout.h"

using namespace Platform;
using namespace Platform::Sdl;

namespace {

// The text with "|" wherever a line may start.
std::string Marked(const std::u32string& text, const std::vector<bool>& allowed) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (allowed[i]) out += '|';
        Utf8::Append(out, text[i]);
    }
    return out;
}

TEST(LineBreakRulesTest, OpportunitiesFollowUax14WithTheGamesTailorings) {
    struct Case {
        const char* language;
        const char* marked; // the text, "|" before every character a line may start with
    };
    const Case cases[] = {
        // Kinsoku: no "！", "。", closing bracket or small kana at a line's start, no opening
        // bracket at its end; a katakana word stays whole.
        {"ja", "ステージ|を|クリア|し|ま|し|た！"},
        {"ja", "ちょっ|と|待っ|て|「は|い」。"},
        {"ja", "メールボックス|は|空|で|す。"},
        // A number keeps its unit and its "x".
        {"ja", "コイン x 100"},
        {"ja", "動|画|を|見|る|と|報|酬|が|2倍！"},
        {"zh", "每|日|奖|励，|（测|试）！|好|的。"},
        {"zh", "领|取|100个|金|币！"},
        // Thai between dictionary words.
        {nullptr, "ค้น|หา|คำ|ศัพท์"},
        {nullptr, "ดู|วิดีโอ|แล้ว|รับ |100 เหรียญ!"},
        // Korean between words, never before a particle.
        {"ko", "Findlet을 |종료할까요?"},
        {"ko", "영상을 |보고 |코인 |100개를 |받으세요!"},
        {nullptr, "Watch |a |video |and |get |100 coins!"},
        {nullptr, "Gift : |Coins x 100"},
        {nullptr, "Récompense |dans |5 s"},
        {nullptr, "Tu |veux |quitter |Findlet\u00a0?"},
        {nullptr, "Schau |ein |Video |und |hol |dir |100 Münzen!"},
        {nullptr, "well-|known"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        std::string plain = c.marked;
        std::erase(plain, '|');
        std::u32string text = Decode(plain);
        EXPECT_EQ(Marked(text, LineBreakOpportunities(text, c.language)), c.marked);
    }
}

class TextWrapTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        fonts = FontLibrary::ForResources();
    }
    std::shared_ptr<FontLibrary> fonts;
};

// The game's texts in the boxes that show them (pixels at the reference resolution): the
// dialogs' contents are 548 wide at 32 px, the out-of-coins notice 478 at 26 px, an inbox row's
// text 280 at 26 px. Before, these left "ん。", "せん。" or "す！" alone on a last line, and split
// "コイン x" from "100" and "2" from "倍".
TEST_F(TextWrapTest, GameTextsBreakWhereAReaderExpects) {
    struct Case {
        Typeface typeface;
        int pixels;
        float box;
        const char* text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {Typeface::Japanese,
         32,
         548,
         "ステージをやめますか？\nここまで見つけた単語は保存されません。",
         {"ステージをやめますか？", "ここまで見つけた単語", "は保存されません。"}},
        {Typeface::Japanese,
         32,
         548,
         "文字をなぞって隠れた単語を見つけよう。\n単語はどの方向にも、逆向きにも隠れています！",
         {"文字をなぞって隠れ", "た単語を見つけよう。", "単語はどの方向にも、逆向きにも隠れ",
          "ています！"}},
        {Typeface::Japanese,
         32,
         548,
         "報酬はメールボックスで受け取れます！",
         {"報酬はメールボックス", "で受け取れます！"}},
        {Typeface::Japanese,
         26,
         280,
         "プレゼント : コイン x 100",
         {"プレゼント :", "コイン x 100"}},
        {Typeface::Japanese, 26, 280, "動画を見ると報酬が2倍！", {"動画を見ると", "報酬が2倍！"}},
        {Typeface::Japanese,
         26,
         478,
         "次のステージを遊ぶにはコインが足りません。",
         {"次のステージを遊ぶには", "コインが足りません。"}},
        {Typeface::Japanese,
         30,
         480,
         "動画を見てコイン100枚をもらおう！",
         {"動画を見てコイン", "100枚をもらおう！"}},
        {Typeface::SimplifiedChinese,
         32,
         548,
         "在字母上滑动，找出隐藏的单词。\n单词可能朝任何方向排列，甚至是倒着的！",
         {"在字母上滑动，找出隐藏的单词。", "单词可能朝任何方向排", "列，甚至是倒着的！"}},
        {Typeface::SimplifiedChinese,
         26,
         280,
         "在00:40内找到了所有单词！",
         {"在00:40内找到", "了所有单词！"}},
        {Typeface::Thai,
         26,
         280,
         "เหรียญฟรีจะกลับมาเร็ว ๆ นี้\nแวะมาใหม่ภายหลังนะ!",
         {"เหรียญฟรีจะ", "กลับมาเร็ว ๆ นี้", "แวะมาใหม่ภายหลังนะ!"}},
        {Typeface::Thai, 26, 200, "ดูวิดีโอแล้วรับ 100 เหรียญ!", {"ดูวิดีโอแล้วรับ", "100 เหรียญ!"}},
        {Typeface::Korean, 26, 160, "선물 : 코인 x 100", {"선물 :", "코인 x 100"}},
        {Typeface::Korean,
         26,
         280,
         "힌트를 모두 사용했어요!\n코인으로 힌트를 구매할까요?",
         {"힌트를 모두 사용했어요!", "코인으로 힌트를", "구매할까요?"}},
        {Typeface::Latin, 26, 150, "Gift : Coins x 100", {"Gift :", "Coins x 100"}},
        {Typeface::Latin,
         26,
         280,
         "Watch a video and get 100 coins!",
         {"Watch a video and get", "100 coins!"}},
        {Typeface::Latin, 26, 200, "Récompense dans 5 s", {"Récompense", "dans 5 s"}},
        {Typeface::Latin,
         26,
         280,
         "Wisch über die Buchstaben, um die versteckten Wörter zu finden.",
         {"Wisch über die", "Buchstaben, um die", "versteckten Wörter zu", "finden."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TextStyle style;
        style.pixelSize = c.pixels;
        style.typeface = c.typeface;
        TextLayout layout = LayoutText(*fonts, c.text, style, c.box);
        std::vector<std::string> lines;
        for (const TextLine& line : layout.lines) {
            lines.push_back(LineText(line));
            EXPECT_LE(line.width, c.box) << lines.back();
        }
        EXPECT_EQ(lines, c.lines);
    }
}

// Rebalancing never costs a line: a short last line that only a taller text could avoid stays.
TEST_F(TextWrapTest, AShortLastLineStaysWhenOnlyMoreLinesWouldAvoidIt) {
    TextStyle style;
    style.pixelSize = 32;
    float box = LayoutText(*fonts, "Unbreakable", style, 0).width + 1;
    TextLayout layout = LayoutText(*fonts, "Unbreakable ok", style, box);
    ASSERT_EQ(layout.lines.size(), 2u);
    EXPECT_EQ(LineText(layout.lines[1]), "ok");
}

} // namespace
