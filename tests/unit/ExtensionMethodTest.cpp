// Text lookup, number reading, the record's Base64 wrapping and the field-by-field reader.

#include <gtest/gtest.h>

#include "TestEngine.h"
#include "data/GameSystems.h"
#include "data/Locale.h"
#include "kestrel/ExtensionMethod.h"

using KestrelUtil::ExtensionMethod;
using KestrelUtil::Json;
using Language = App::AppCommon::ELanguage;

// Only empty text and the exact lower-case word null count as missing. Another case, a blank or a
// shortened word makes it a real value.
TEST(ExtensionMethod, IsNullOrEmpty) {
    struct Case {
        const char* text;
        bool expected;
    } cases[] = {{"", true},   {"null", true}, {"NULL", false},  {"Null", false},
                 {" ", false}, {"nul", false}, {"null ", false}, {"x", false}};
    for (auto c : cases)
        EXPECT_EQ(ExtensionMethod::IsNullOrEmpty(c.text), c.expected) << c.text;
}

// The whole text must be one decimal integer once the white space around it is dropped. Anything
// else gives 0, and so does a number outside 32 bits: 2147483647 is read, while 2147483648 becomes
// 0 and is not held at the limit. A caller therefore can't tell a real 0 from a failed read.
TEST(ExtensionMethod, IntValue) {
    struct Case {
        const char* text;
        int32_t expected;
    } cases[] = {
        {"42", 42},
        {" 42 ", 42},
        {"\t-7\n", -7},
        {"+5", 5},
        {"4.5", 0},
        {"", 0},
        {"abc", 0},
        {"12abc", 0},
        {"2147483647", 2147483647},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {"-", 0},
        {"+", 0},
        {"1 2", 0},
        {"0x10", 0},
    };
    for (auto c : cases)
        EXPECT_EQ(ExtensionMethod::IntValue(c.text), c.expected) << c.text;
}

// The sign takes no part in the grouping, so -1234 gives -1,234 and no comma follows a bare minus.
// INT64_MIN is the hard case: it has no positive counterpart in 64 bits, so its digits can't be
// had by simply negating it.
TEST(ExtensionMethod, GroupedCounts) {
    struct Case {
        int64_t value;
        const char* expected;
    } cases[] = {{0, "0"},          {999, "999"},
                 {1000, "1,000"},   {1234567, "1,234,567"},
                 {-1234, "-1,234"}, {INT64_MIN, "-9,223,372,036,854,775,808"}};
    for (auto c : cases)
        EXPECT_EQ(ExtensionMethod::Grouped(c.value), c.expected) << c.value;
}

// The bytes under the Base64 are UTF-16 with the low byte first and no byte order mark. The letter
// a is 61 00, which encodes to YQA=, and U+1F600 is the pair D83D DE00, stored as 3D D8 00 DE.
TEST(ExtensionMethod, Base64RoundTripsUtf16) {
    struct Case {
        const char* text;
        const char* base64;
    } cases[] = {
        {"abc", "YQBiAGMA"},
        {"user_data", "dQBzAGUAcgBfAGQAYQB0AGEA"},
        {"", ""},
        {"a", "YQA="},
        {"\xc3\xa9", "6QA="},             // U+00E9: one unit
        {"\xea\xb8\x80", "AK4="},         // U+AE00, Hangul
        {"\xf0\x9f\x98\x80", "PdgA3g=="}, // U+1F600: a surrogate pair
    };
    for (auto c : cases) {
        EXPECT_EQ(ExtensionMethod::EncodeToBase64(c.text), c.base64) << c.text;
        // Decoding reports failure apart from its text, so the empty row also shows that empty
        // input decodes to empty text and isn't taken for damage.
        EXPECT_EQ(ExtensionMethod::DecodeFromBase64(c.base64), std::string(c.text)) << c.base64;
    }
}

// One bad spot refuses the whole input; no partly decoded text comes back. The checks work on two
// levels: first the Base64 form, then the decoded bytes, which must make whole UTF-16 units with
// every surrogate in a proper pair.
TEST(ExtensionMethod, DecodeFromBase64RefusesDamage) {
    const char* cases[] = {
        "YQBiAGM",  // length not a multiple of four
        "YQBiAG=A", // fill in the middle
        "YQB*AGMA", // outside the alphabet
        "YQ==",     // one byte: not UTF-16
        "YWJj",     // three bytes
        "ANg=",     // a lone high surrogate (D800)
        "ANxhAA==", // a lone low surrogate (DC00) before "a"
        "ANhhAA==", // a high surrogate followed by "a"
        "====",
    };
    for (auto text : cases)
        EXPECT_FALSE(ExtensionMethod::DecodeFromBase64(text)) << text;
    // The rule of four counts only what is left after the skipping: the text has 11 characters, 8
    // of them in the alphabet.
    EXPECT_EQ(ExtensionMethod::DecodeFromBase64("YQBi\nAGMA\r\n"), "abc"); // line breaks skipped
}

// Encoding mends bad input where decoding refuses it, so a damaged character costs only itself and
// the letters around it survive the round trip.
TEST(ExtensionMethod, EncodeReplacesMalformedUtf8) {
    // A stray continuation byte becomes U+FFFD rather than garbage or a failure.
    EXPECT_EQ(ExtensionMethod::DecodeFromBase64(ExtensionMethod::EncodeToBase64("a\x80z")),
              "a\xef\xbf\xbdz");
}

// Looks up texts in a small table parsed afresh for each test. The table and the chosen language
// are both reached through static calls, so neither is handed to the lookup.
class LocaleTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        // The Indonesian column is called id_ because id already holds the row number. In this raw
        // string the English TWO_LINES carries a backslash and an n as two characters, while the
        // German one carries a real line break; both must come out as a line break.
        ServerStatic::Parse<Statics::Locale>(R"([
            {"id": 1, "key": "GIFT", "en": "Gift", "ko": "선물", "id_": "Hadiah", "ja": "ギフト"},
            {"id": 2, "key": "TWO_LINES", "en": "Well\\ndone", "de": "Gut\ngemacht"},
            {"id": 3, "key": "GIFT", "en": "Second gift"},
            {"id": 4, "key": "EMPTY", "en": ""}
        ])");
    }
};

// A key with no row comes back as itself, but a row whose column is absent or blank gives empty
// text. The two cases must stay apart, since the first shows the key and the second shows nothing.
TEST_F(LocaleTest, PicksTheLanguageColumn) {
    struct Case {
        Language language;
        const char* key;
        const char* expected;
    } cases[] = {
        {Language::En, "GIFT", "Gift"},
        {Language::Ko, "GIFT", "선물"},
        {Language::Id, "GIFT", "Hadiah"},
        {Language::Ja, "GIFT", "ギフト"},
        {Language::None, "GIFT", "GIFT"}, // no language: the key
        {Language::Th, "GIFT", ""},       // no Thai member: empty, no English fallback
        {Language::En, "MISSING_KEY", "MISSING_KEY"},
        {Language::En, "EMPTY", ""},
        {Language::En, "TWO_LINES", "Well\ndone"}, // backslash-n becomes a line break
        {Language::De, "TWO_LINES", "Gut\ngemacht"},
    };
    for (auto c : cases) {
        // Locale takes only the key, so the language has to be set before each lookup.
        App::AppCommon::SetLanguage(c.language);
        EXPECT_EQ(ExtensionMethod::Locale(c.key), c.expected) << c.key << " " << int(c.language);
    }
}

// Rows 1 and 3 share the key GIFT. For an unknown key Get gives a null pointer, unlike the text
// lookup, which gives the key back. No language is set here, so the first check needs English to
// be in force already.
TEST_F(LocaleTest, FirstRowOfADuplicatedKeyWins) {
    EXPECT_EQ(ExtensionMethod::Locale("GIFT"), "Gift");
    EXPECT_EQ(Statics::Locale::Get("GIFT")->id, 1);
    EXPECT_EQ(Statics::Locale::Get("NOPE"), nullptr);
}

namespace {
// Holds one field of each kind the reader handles. Each default differs from the blank value the
// reader writes, such as -1 against 0 or a list of one against an empty one, so a test can tell a
// field that was blanked from one left untouched.
struct Sample {
    enum class Kind { NONE = 0, ALPHA = 1, BETA = 7 };
    bool flag = true;
    int32_t count = -1;
    float share = -1;
    std::string text = "unset";
    Kind kind = Kind::ALPHA;
    std::vector<int32_t> list{9};

    // The reader learns the fields from this list alone: each call pairs a JSON member name with
    // the field it fills. A field left out here would keep its default whatever the JSON holds.
    template <class R, class V> static void Fields(R& r, V&& v) {
        v("flag", r.flag);
        v("count", r.count);
        v("share", r.share);
        v("text", r.text);
        v("kind", r.kind);
        v("list", r.list);
    }
    // Found by argument-dependent lookup, because Kind is nested in Sample. The parameter has no
    // name since only its type matters, for choosing the table.
    friend constexpr std::span<const KestrelUtil::EnumName<Kind>> EnumNameTable(Kind) {
        return kNames;
    }
    // The values have a gap, so the number 7 must be matched against the value and not against the
    // position in the table.
    static constexpr KestrelUtil::EnumName<Kind> kNames[] = {
        {"NONE", Kind::NONE}, {"ALPHA", Kind::ALPHA}, {"BETA", Kind::BETA}};
};

// Uses EXPECT because the ASSERT macros can't be used in a function that returns a value; after a
// failure the caller still gets the sample.
Sample Decode(const char* json) {
    Sample s;
    EXPECT_TRUE(ExtensionMethod::DecodeTo(Json::parse(json), s)) << json;
    return s;
}
} // namespace

TEST(DecodeTo, ReadsEachFieldByType) {
    // The member called other has no field in Sample and is passed over without failing the read.
    Sample s = Decode(R"({"flag": true, "count": 12, "share": 0.25, "text": "hi",
                          "kind": "BETA", "list": [1, 2, 3], "other": 5})");
    EXPECT_TRUE(s.flag);
    EXPECT_EQ(s.count, 12);
    EXPECT_FLOAT_EQ(s.share, 0.25f);
    EXPECT_EQ(s.text, "hi");
    EXPECT_EQ(s.kind, Sample::Kind::BETA);
    EXPECT_EQ(s.list, (std::vector<int32_t>{1, 2, 3}));
}

// Text is tried as a name and as a number, with blanks around the number allowed, and a fraction
// is cut, so 7.9 gives 7. Whatever matches nothing gives NONE, and so does a missing member,
// although Sample starts at ALPHA.
TEST(DecodeTo, EnumerationByNameOrNumber) {
    struct Case {
        const char* json;
        Sample::Kind expected;
    } cases[] = {
        {R"({"kind": "BETA"})", Sample::Kind::BETA},
        {R"({"kind": "7"})", Sample::Kind::BETA},
        {R"({"kind": 7})", Sample::Kind::BETA},
        {R"({"kind": " 7 "})", Sample::Kind::BETA},
        {R"({"kind": "beta"})", Sample::Kind::NONE}, // names are case-sensitive
        {R"({"kind": "GAMMA"})", Sample::Kind::NONE},
        {R"({"kind": ""})", Sample::Kind::NONE},
        {R"({})", Sample::Kind::NONE},
        {R"({"kind": 7.9})", Sample::Kind::BETA},
        {R"({"kind": [7]})", Sample::Kind::NONE},
    };
    for (auto c : cases)
        EXPECT_EQ(Decode(c.json).kind, c.expected) << c.json;
}

// The same rule on a real table's key: PLAY_COST and the text 7 reach one value, and an unknown
// name ends as NONE.
TEST(DecodeTo, TableKeysDecodeTheSameByNameAndByNumber) {
    using Server::Static::GameSystems;
    GameSystems byName, byNumber, unknown;
    ExtensionMethod::DecodeTo(Json::parse(R"({"key": "PLAY_COST"})"), byName);
    ExtensionMethod::DecodeTo(Json::parse(R"({"key": "7"})"), byNumber);
    ExtensionMethod::DecodeTo(Json::parse(R"({"key": "PLAY_PRICE"})"), unknown);
    EXPECT_EQ(byName.key, GameSystems::ID::PLAY_COST);
    EXPECT_EQ(byNumber.key, GameSystems::ID::PLAY_COST);
    EXPECT_EQ(unknown.key, GameSystems::ID::NONE);
}

// A present member that cannot be read is told, with why; a missing or null one is not.
TEST(DecodeTo, WrongTypesAndMissingMembersGiveBlankValues) {
    using Faults = std::vector<std::string>;
    // The faults are compared in order, which here is the order of Sample::Fields. The numbers sit
    // past the limits of their fields: -2147483649 is one below the lowest 32-bit integer, and
    // 1e300 and -1e39 fit a double but not a float.
    struct Case {
        const char* json;
        Faults faults;
    } cases[] = {
        {R"({})", {}},
        {R"({"flag": "true", "count": "12", "share": "0.5", "text": {"a": 1}, "list": {"0": 1}})",
         {"flag is not true or false", "count is not an integer", "share is not a number",
          "text is not a text", "list is not a list"}},
        {R"({"flag": 1, "count": 1e300, "share": 1e300, "text": [], "list": "1,2"})",
         {"flag is not true or false", "count is out of range", "share is out of range",
          "text is not a text", "list is not a list"}},
        {R"({"flag": null, "count": 99999999999, "share": null, "text": null, "list": null})",
         {"count is out of range"}},
        {R"({"count": -2147483649, "share": -1e39})",
         {"count is out of range", "share is out of range"}},
        {R"({"count": 18446744073709551615, "kind": "GAMMA"})",
         {"count is out of range", "kind names no value"}},
    };
    for (auto c : cases) {
        Sample s;
        Faults faults;
        // The callback is optional; other tests leave it out. It gets the field's name, the JSON
        // value and the reason.
        ExtensionMethod::DecodeTo(Json::parse(c.json), s,
                                  [&faults](const char* name, const Json&, const char* reason) {
                                      faults.push_back(std::string(name) + " " + reason);
                                  });
        // The same blank values are expected in each case, whether the member was missing, null or
        // unreadable.
        EXPECT_FALSE(s.flag) << c.json;
        EXPECT_EQ(s.count, 0) << c.json;
        EXPECT_EQ(s.share, 0.0f) << c.json;
        EXPECT_EQ(s.text, "") << c.json;
        EXPECT_TRUE(s.list.empty()) << c.json;
        EXPECT_EQ(faults, c.faults) << c.json;
    }
}

// The record parser builds the library's own tree, repeated keys included, in linear time.
TEST(RecordJson, ParseGivesTheLibraryTree) {
    // The library serves as the measure: for each text both parsers must accept or both refuse. In
    // the second text k comes three times, and what the library keeps for it is what the record
    // parser must keep.
    for (const char* text :
         {R"({"b": 1, "a": [true, null, {"x": -2, "y": 1.5e3}], "c": "t\u00e9xt"})",
          R"({"k": 1, "j": 2, "k": {"deep": [1]}, "k": 3})",
          R"([[], {}, [{}], 18446744073709551615])", R"("just text")", "  42  ", R"({"a": 1,})",
          R"({"a" 1})", "[1, 2", "", "\xff"}) {
        auto mine = KestrelUtil::RecordJson::Parse(text);
        // The last argument turns exceptions off, so malformed text gives a discarded value that
        // can be set against the empty result.
        Json library = Json::parse(text, nullptr, false);
        ASSERT_EQ(mine.has_value(), !library.is_discarded()) << text;
        if (mine) {
            EXPECT_EQ(*mine, library) << text;
            EXPECT_EQ(mine->dump(), library.dump()) << text; // member order too
        }
    }
}

// Numbers and truth values are accepted for a text field, while lists and objects are faults. A
// fraction in an integer field is cut, so 4.9 gives 4. Unreadable list elements keep their place,
// so later ones don't move up.
TEST(DecodeTo, NumbersInTextFieldsKeepTheirText) {
    EXPECT_EQ(Decode(R"({"text": 30})").text, "30");
    EXPECT_EQ(Decode(R"({"text": false})").text, "false");
    EXPECT_EQ(Decode(R"({"count": 4.9})").count, 4);
    // Elements of a number list that are not numbers read as 0.
    EXPECT_EQ(Decode(R"({"list": [1, "2", null, 4]})").list, (std::vector<int32_t>{1, 0, 0, 4}));
}

// The check on the outer value comes before any field is written, so a refused sample keeps its
// defaults. A null here is refused, though a null member only blanks its field. Each of the four
// refusals logs one line.
TEST(DecodeTo, RefusesWhatIsNotAnObject) {
    std::vector<std::string> logs;
    int handler = Platform::Log::AddHandler([&](Platform::LogType, const std::string& text,
                                                const std::string&) { logs.push_back(text); });
    for (const char* json : {"[1, 2]", "\"text\"", "12", "null"}) {
        Sample s;
        EXPECT_FALSE(ExtensionMethod::DecodeTo(Json::parse(json), s)) << json;
        EXPECT_EQ(s.count, -1) << json; // untouched
    }
    // The handler refers to the local list, so it must be gone before the test returns.
    Platform::Log::RemoveHandler(handler);
    EXPECT_EQ(logs, std::vector<std::string>(4, "Not JsonClass!!!"));
}
