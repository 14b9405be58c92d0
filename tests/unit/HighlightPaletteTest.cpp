// The found-word capsule colours stay apart for players with the common colour-vision
// deficiencies, and the letters stay readable on every capsule and where two cross. Capsules
// are translucent over an opaque backing, so every check is on the colours as blended there.
// Vision is simulated with the Machado, Oliveira and Fernandes (2009) matrices at full
// severity, in linear RGB; distances are CIEDE2000 in CIELAB (D65).
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

#include "EngineFixture.h"
#include "platform/ClassRegistry.h"
#include "platform/Math.h"
#include "platform/Resources.h"

using namespace Platform;

namespace {

// Two capsules side by side must tell apart at a glance; about 10 is where colours stop being
// "similar" and become different ones.
constexpr double kMinPairDistance = 11;
// A capsule must not melt into the board under it. A capsule is a large shape with an edge, so
// it needs less than two capsules side by side.
constexpr double kMinBoardDistance = 10;
// WCAG 2 level AA for text.
constexpr double kMinLetterContrast = 4.5;

using Rgb = std::array<double, 3>; // linear RGB, 0…1
using Matrix = std::array<Rgb, 3>;
// A colour in CIELAB. L goes from 0 for black to 100 for white; a and b are both near 0 for greys
// and move away from it as the colour gets stronger.
struct Lab {
    double L, a, b;
};

enum class Vision { Normal, Protanopia, Deuteranopia, Tritanopia };
// The tests loop over this list, so a new kind of vision must be added here as well as in Name and
// Simulation; otherwise it is not checked, or is checked as normal vision.
constexpr std::array kVisions{Vision::Normal, Vision::Protanopia, Vision::Deuteranopia,
                              Vision::Tritanopia};

const char* Name(Vision v) {
    switch (v) {
    case Vision::Normal:
        return "normal vision";
    case Vision::Protanopia:
        return "protanopia";
    case Vision::Deuteranopia:
        return "deuteranopia";
    case Vision::Tritanopia:
        return "tritanopia";
    }
    // Reached only by a value outside the enum. Without a default case, compilers can warn when an
    // enumerator is left out above.
    return "?";
}

// Each row gives one output channel as a mix of linear red, green and blue. The rows add up to 1
// within rounding, which is why greys come through unchanged. The matrices are static, so the
// returned reference stays valid.
const Matrix& Simulation(Vision v) {
    static const Matrix kIdentity{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}};
    static const Matrix kProtanopia{{{0.152286, 1.052583, -0.204868},
                                     {0.114503, 0.786281, 0.099216},
                                     {-0.003882, -0.048116, 1.051998}}};
    static const Matrix kDeuteranopia{{{0.367322, 0.860646, -0.227968},
                                       {0.280085, 0.672501, 0.047413},
                                       {-0.011820, 0.042940, 0.968881}}};
    static const Matrix kTritanopia{{{1.255528, -0.076749, -0.178779},
                                     {-0.078411, 0.930809, 0.147602},
                                     {0.004733, 0.691367, 0.303900}}};
    switch (v) {
    case Vision::Protanopia:
        return kProtanopia;
    case Vision::Deuteranopia:
        return kDeuteranopia;
    case Vision::Tritanopia:
        return kTritanopia;
    default:
        return kIdentity;
    }
}

// Decodes one sRGB channel to linear light, with a straight piece near black and a power curve
// above it. For example 0x77 is 0.467 and becomes about 0.184.
double Linear(double c) {
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// Decodes before applying the matrix, because the matrices are meant for linear values. Alpha
// plays no part.
Rgb Seen(const Color& c, Vision v) {
    Rgb in{Linear(c.r), Linear(c.g), Linear(c.b)}, out{};
    const Matrix& m = Simulation(v);
    // Some coefficients are negative or above 1, so results can leave the range: pure green under
    // protanopia gives 1.053 for red and -0.048 for blue, which are clamped to 1 and 0.
    for (int i = 0; i < 3; ++i)
        out[i] = std::clamp(m[i][0] * in[0] + m[i][1] * in[1] + m[i][2] * in[2], 0.0, 1.0);
    return out;
}

Lab ToLab(const Rgb& l) {
    // Dividing by the D65 white point makes white come out as 1 on all three axes. The y weights
    // already add up to 1 and need no division.
    double x = (0.4124564 * l[0] + 0.3575761 * l[1] + 0.1804375 * l[2]) / 0.95047;
    double y = 0.2126729 * l[0] + 0.7151522 * l[1] + 0.0721750 * l[2];
    double z = (0.0193339 * l[0] + 0.1191920 * l[1] + 0.9503041 * l[2]) / 1.08883;
    // The cube root is too steep near zero, so small values use a line instead. Both pieces give
    // 24/116 at the switch point, so there is no jump.
    auto f = [](double t) {
        return t > 216.0 / 24389 ? std::cbrt(t) : (24389.0 / 27 * t + 16) / 116;
    };
    // White has f = 1 on all axes, giving L = 100 with a and b at 0; for black f is 16/116, giving
    // L = 0.
    return {116 * f(y) - 16, 500 * (f(x) - f(y)), 200 * (f(y) - f(z))};
}

double Radians(double degrees) {
    return degrees * std::numbers::pi / 180;
}

// The result is the same whichever colour comes first, and 0 for equal colours. The steps build on
// each other: adjusted a, then chroma and hue, then differences, means and weights.
double DeltaE2000(const Lab& p, const Lab& q) {
    double c1 = std::hypot(p.a, p.b), c2 = std::hypot(q.a, q.b);
    double cMean7 = std::pow((c1 + c2) / 2, 7);
    // Stretches the a axis for weak colours: g is close to 0.5 near grey and falls towards 0 as
    // the mean chroma rises well past 25.
    double g = 0.5 * (1 - std::sqrt(cMean7 / (cMean7 + std::pow(25.0, 7))));
    double a1 = (1 + g) * p.a, a2 = (1 + g) * q.a;
    double c1p = std::hypot(a1, p.b), c2p = std::hypot(a2, q.b);
    // Hue angle in degrees from 0 up to 360. Note that b comes first, as in atan2. A grey has no
    // hue and gets 0.
    auto hue = [](double b, double a) {
        if (a == 0 && b == 0) return 0.0;
        double h = std::atan2(b, a) * 180 / std::numbers::pi;
        return h < 0 ? h + 360 : h;
    };
    double h1 = hue(p.b, a1), h2 = hue(q.b, a2);
    double dL = q.L - p.L, dC = c2p - c1p, dh = 0;
    // The product is 0 when either colour is grey; the hue difference then stays 0.
    if (c1p * c2p != 0) {
        dh = h2 - h1;
        // Takes the short way round the circle: from 350 to 10 degrees is first -340 and then 20.
        if (dh > 180) dh -= 360;
        if (dh < -180) dh += 360;
    }
    double dH = 2 * std::sqrt(c1p * c2p) * std::sin(Radians(dh / 2));
    double lMean = (p.L + q.L) / 2, cMean = (c1p + c2p) / 2;
    // Kept as the plain sum when one colour is grey: its hue is 0, so the sum is the other
    // colour's hue.
    double hMean = h1 + h2;
    if (c1p * c2p != 0) {
        // Hues more than 180 degrees apart need the mean on the short side. For 350 and 10 the
        // plain mean would be 180; the last branch gives 0.
        hMean = std::abs(h1 - h2) <= 180 ? (h1 + h2) / 2
                : h1 + h2 < 360          ? (h1 + h2 + 360) / 2
                                         : (h1 + h2 - 360) / 2;
    }
    double t = 1 - 0.17 * std::cos(Radians(hMean - 30)) + 0.24 * std::cos(Radians(2 * hMean)) +
               0.32 * std::cos(Radians(3 * hMean + 6)) - 0.20 * std::cos(Radians(4 * hMean - 63));
    // A bell curve around hue 275, in the blues. Through rT it ties the chroma and hue differences
    // together there and fades out for other hues.
    double dTheta = 30 * std::exp(-std::pow((hMean - 275) / 25, 2));
    double cMeanP7 = std::pow(cMean, 7);
    double rC = 2 * std::sqrt(cMeanP7 / (cMeanP7 + std::pow(25.0, 7)));
    // Lightness differences count in full at a mean L of 50 and less towards black or white; at
    // 100 the divisor is about 1.75.
    double sL = 1 + 0.015 * std::pow(lMean - 50, 2) / std::sqrt(20 + std::pow(lMean - 50, 2));
    double sC = 1 + 0.045 * cMean, sH = 1 + 0.015 * cMean * t;
    double rT = -std::sin(Radians(2 * dTheta)) * rC;
    return std::sqrt(std::pow(dL / sL, 2) + std::pow(dC / sC, 2) + std::pow(dH / sH, 2) +
                     rT * (dC / sC) * (dH / sH));
}

// Both colours go through the same simulation first, so this is the difference as that viewer
// would see it.
double Distance(const Color& p, const Color& q, Vision v) {
    return DeltaE2000(ToLab(Seen(p, v)), ToLab(Seen(q, v)));
}

double Contrast(const Color& p, const Color& q) {
    auto luminance = [](const Color& c) {
        Rgb l = Seen(c, Vision::Normal);
        return 0.2126 * l[0] + 0.7152 * l[1] + 0.0722 * l[2];
    };
    double x = luminance(p), y = luminance(q);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

Color FromHex(const char* text) {
    // The text must be a valid colour, because the parsed result is used without a check.
    return *Color::Parse(text);
}

TEST(ColourVisionMathTest, DistanceMatchesPublishedCiede2000Pairs) {
    // Pairs and results from Sharma, Wu and Dalal's CIEDE2000 test data.
    struct Case {
        Lab p, q;
        double expected;
    };
    // The pairs reach different branches: the first lies in the blues where the rotation term
    // counts, the second has a grey, and the third has hues of 0 and about 332, so its difference
    // and mean wrap around.
    const Case cases[] = {
        {{50, 2.6772, -79.7751}, {50, 0, -82.7485}, 2.0425},
        {{50, 0, 0}, {50, -1, 2}, 2.3669},
        {{50, 2.5, 0}, {73, 25, -18}, 27.1492},
        {{60.2574, -34.0099, 36.2677}, {60.4626, -34.1751, 39.4387}, 1.2644},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(DeltaE2000(c.p, c.q), c.expected, 1e-4);
        // Swapped arguments must give the same distance, which catches a sign slip in the hue
        // steps.
        EXPECT_NEAR(DeltaE2000(c.q, c.p), c.expected, 1e-4);
    }
}

TEST(ColourVisionMathTest, SimulationsKeepGreysAndSeparateKnownConfusions) {
    for (Vision v : kVisions)
        for (const char* grey : {"#000000", "#777777", "#FFFFFF"})
            EXPECT_LT(DeltaE2000(ToLab(Seen(FromHex(grey), v)),
                                 ToLab(Seen(FromHex(grey), Vision::Normal))),
                      0.5)
                << grey << " under " << Name(v);

    // Pairs far apart for most viewers that one deficiency merges: the check must see that.
    struct Case {
        const char* name;
        const char* p;
        const char* q;
        std::vector<Vision> merged;
    };
    const Case cases[] = {
        {"orange and leaf green", "#E8743B", "#7DA33C", {Vision::Protanopia, Vision::Deuteranopia}},
        {"sky blue and mint green", "#4FA3E0", "#5CC08A", {Vision::Tritanopia}},
    };
    for (const auto& c : cases)
        for (Vision v : kVisions) {
            bool merged = std::find(c.merged.begin(), c.merged.end(), v) != c.merged.end();
            // Checks both directions: a pair must fall below the palette's own limit under the
            // listed deficiencies and stay at or above it under the others.
            EXPECT_EQ(Distance(FromHex(c.p), FromHex(c.q), v) < kMinPairDistance, merged)
                << c.name << " under " << Name(v);
        }
}

// Keeps the # and six digits and drops the alpha, for failure messages.
std::string HexOf(const Color& c) {
    return c.ToHex().substr(0, 7);
}

// A colour text or a list of them, as the palette file and the scenes write colours; null when
// anything in it is not a colour.
std::optional<std::vector<Color>> ColoursOf(const Json& value) {
    std::vector<Color> out;
    // A single value is wrapped in a list so that one loop serves both forms. An empty list gives
    // an empty result, not null, so callers check for that themselves.
    for (auto& item : value.is_array() ? value : Json::array({value})) {
        auto c = item.is_string() ? Color::Parse(item.get<std::string>()) : std::nullopt;
        if (!c) return std::nullopt;
        out.push_back(*c);
    }
    return out;
}

// A translucent colour drawn over an opaque one, blended as the renderer blends: in sRGB.
Color Over(const Color& top, const Color& under) {
    auto mix = [&](float t, float u) { return t * top.a + u * (1 - top.a); };
    return {mix(top.r, under.r), mix(top.g, under.g), mix(top.b, under.b), 1};
}

struct Palette {
    std::vector<Color> highlights; // translucent
    Color backing;                 // opaque, under every capsule
    Color letter;                  // the letters on a capsule
    std::vector<Color> board;      // the cell wells and the panel around them

    // The capsules as the player sees them: each alone over its backing.
    std::vector<Color> Seen() const {
        std::vector<Color> out;
        for (const Color& h : highlights)
            out.push_back(Over(h, backing));
        return out;
    }
};

class HighlightPaletteTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        auto text = Resources::LoadText("art/palette");
        ASSERT_TRUE(text) << "art/palette is missing";
        palette = Json::parse(*text, nullptr, false);
        ASSERT_TRUE(palette.is_object()) << "art/palette is not a JSON object";
        for (const char* key :
             {"highlightColors", "highlightBackingColor", "letterHighlightedColor", "board"}) {
            auto colours = ColoursOf(palette.value(key, Json()));
            ASSERT_TRUE(colours && !colours->empty()) << key << " is missing or not colours";
        }
        colours.highlights = *ColoursOf(palette["highlightColors"]);
        colours.backing = ColoursOf(palette["highlightBackingColor"])->front();
        colours.letter = ColoursOf(palette["letterHighlightedColor"])->front();
        colours.board = *ColoursOf(palette["board"]);
    }
    Json palette;
    Palette colours;
};

TEST_F(HighlightPaletteTest, HasAtLeastEightTranslucentColoursOverAnOpaqueBacking) {
    EXPECT_GE(colours.highlights.size(), 8u);
    for (const Color& h : colours.highlights) {
        // Where two capsules cross, the lower one must show through the upper.
        EXPECT_LE(h.a, 0.85f) << HexOf(h);
        EXPECT_GT(h.a, 0.f) << HexOf(h);
    }
    EXPECT_EQ(colours.backing.a, 1.f);
}

TEST_F(HighlightPaletteTest, EveryPairStaysApartInEveryVision) {
    const auto seen = colours.Seen();
    double worst = 100;
    for (Vision v : kVisions)
        for (size_t i = 0; i < seen.size(); ++i)
            for (size_t j = i + 1; j < seen.size(); ++j) {
                double d = Distance(seen[i], seen[j], v);
                worst = std::min(worst, d);
                EXPECT_GE(d, kMinPairDistance)
                    << HexOf(colours.highlights[i]) << " and " << HexOf(colours.highlights[j])
                    << " under " << Name(v);
            }
    RecordProperty("closest_pair", std::to_string(worst));
}

TEST_F(HighlightPaletteTest, CapsulesStandOutFromTheBoardAndLettersReadOnThem) {
    const auto seen = colours.Seen();
    double closest = 100, lowest = 100;
    for (size_t i = 0; i < seen.size(); ++i) {
        const std::string name = HexOf(colours.highlights[i]);
        for (const Color& board : colours.board)
            for (Vision v : kVisions) {
                double d = Distance(seen[i], board, v);
                closest = std::min(closest, d);
                EXPECT_GE(d, kMinBoardDistance)
                    << name << " on " << HexOf(board) << " under " << Name(v);
            }
        double contrast = Contrast(seen[i], colours.letter);
        lowest = std::min(lowest, contrast);
        EXPECT_GE(contrast, kMinLetterContrast) << "letters on " << name;
    }
    RecordProperty("closest_to_board", std::to_string(closest));
    RecordProperty("lowest_letter_contrast", std::to_string(lowest));
}

TEST_F(HighlightPaletteTest, LettersReadWhereTwoCapsulesCross) {
    const auto seen = colours.Seen();
    double lowest = 100;
    for (size_t lower = 0; lower < seen.size(); ++lower)
        for (size_t upper = 0; upper < seen.size(); ++upper) {
            if (upper == lower) continue;
            double contrast =
                Contrast(Over(colours.highlights[upper], seen[lower]), colours.letter);
            lowest = std::min(lowest, contrast);
            EXPECT_GE(contrast, kMinLetterContrast)
                << "letters on " << HexOf(colours.highlights[upper]) << " over "
                << HexOf(colours.highlights[lower]);
        }
    RecordProperty("lowest_crossing_letter_contrast", std::to_string(lowest));
}

// The grid's scene settings are where the colours take effect: they must be the ones checked.
void CollectGrids(const Json& node, std::vector<Json>& found) {
    if (node.is_array())
        for (auto& item : node)
            CollectGrids(item, found);
    // Ends the walk at plain values, and for arrays once their items are done. The lookup by key
    // below needs an object.
    if (!node.is_object()) return;
    std::string type = node.value("type", "");
    // Accepts the bare name or one with a namespace. The dot keeps out a longer class name that
    // merely ends the same way.
    if (type == "CharacterGrid" || type.ends_with(".CharacterGrid")) found.push_back(node);
    // Goes on inside a grid that was just found, so nested nodes are searched too.
    for (auto& [key, value] : node.items())
        CollectGrids(value, found);
}

TEST_F(HighlightPaletteTest, EveryCharacterGridInTheScenesUsesThePalette) {
    auto scenes = std::filesystem::path(FINDLET_TEST_RESOURCES_DIR) / "scenes";
    for (auto& entry : std::filesystem::recursive_directory_iterator(scenes)) {
        if (entry.path().extension() != ".json") continue;
        auto rel = std::filesystem::relative(entry.path(), scenes).replace_extension();
        auto text = Resources::LoadText("scenes/" + rel.generic_string());
        ASSERT_TRUE(text);
        std::vector<Json> grids;
        CollectGrids(Json::parse(*text, nullptr, false), grids);
        for (auto& grid : grids)
            for (const char* key :
                 {"highlightColors", "highlightBackingColor", "letterHighlightedColor"})
                EXPECT_EQ(ColoursOf(grid.value(key, Json())), ColoursOf(palette[key]))
                    << rel << ": " << key << " " << grid.value(key, Json()).dump();
    }
}

} // namespace
