// What a player would see, checked over every screen and dialog of the game in each of the ten
// languages: every text shown has a glyph for each character in the face it is drawn with,
// wrapped texts fit the height of their box, single-line ones the width too, and each lies on
// the screen. And on three screen shapes, from 9:16 with a notch to 9:21: every control a
// player can tap lies whole on the screen and clear of the notch, and no two overlap. The
// screens are brought up through the real scene with the data that shows the most words.
// FINDLET_SWEEP_SHOTS names a folder to keep a screenshot of each screen in each language
// (SCREEN_LANG.png) and shape (SCREEN_SHAPE.png).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <iterator>
#include <string>
#include <vector>

#include "MetaFixture.h"
#include "app/AppCommon.h"
#include "app/LocaleFontAssets.h"
#include "app/PopupLanguage.h"
#include "app/PopupManager.h"
#include "app/PopupOption.h"
#include "data/RewardType.h"
#include "data/ServerData.h"
#include "ingame/LevelViewer.h"
#include "ingame/UIController.h"
#include "ingame/WordBalloon.h"
#include "kestrel/ExtensionMethod.h"
#include "meta/PopupBuyItem.h"
#include "meta/PopupCashShop.h"
#include "meta/PopupMessageBox.h"
#include "meta/PopupNoCoin.h"
#include "meta/PopupRewardAlert.h"
#include "meta/PopupStageClear.h"
#include "meta/PopupStageSelect.h"
#include "meta/PopupTutorial.h"
#include "meta/PopupUnlockStage.h"
#include "meta/TopHud.h"
#include "meta/UIController.h"
#include "platform/FileSystem.h"
#include "platform/ScrollList.h"
#include "platform/Text.h"
#include "platform/core/InputRouter.h"
#include "platform/sdl/Screenshot.h"
#include "platform/services/AdSimulator.h"
#include "platform/text/TextLayout.h"
#include "player/UserData.h"

using namespace Platform;
using App::ELanguage;
using KestrelUtil::ExtensionMethod;
using MetaGame::PopupManager;
using Server::Data::Message;
using Server::Static::RewardType;

namespace {

// The locale table's columns in the order of ELanguage (En = 1), with the face each draws with.
const char* const kColumns[] = {"en", "ko", "ja", "zh_simp", "zh_trad",
                                "de", "fr", "es", "th",      "id_"};
const Typeface kFaces[] = {Typeface::Latin,
                           Typeface::Korean,
                           Typeface::Japanese,
                           Typeface::SimplifiedChinese,
                           Typeface::TraditionalChinese,
                           Typeface::Latin,
                           Typeface::Latin,
                           Typeface::Latin,
                           Typeface::Thai,
                           Typeface::Latin};

// Decodes one UTF-8 sequence; the layout has already rejected nothing, so text is valid.
char32_t NextCodePoint(const std::string& s, size_t& i) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + size_t(k) < s.size(); ++k)
        cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
    i += size_t(extra) + 1;
    return cp;
}

bool IsLayoutOnly(char32_t cp) {
    return cp == ' ' || cp == '\n' || cp == 0x200B || cp == 0x00A0;
}

// Every character of the text, laid out in that face, has a glyph in the face it lands in.
void ExpectGlyphs(Sdl::FontLibrary& fonts, const std::string& value, Typeface face,
                  const std::string& context) {
    Sdl::TextStyle style;
    style.typeface = face;
    auto layout = Sdl::LayoutText(fonts, value, style, 0);
    for (auto& line : layout.lines)
        for (auto& run : line.runs)
            for (size_t i = 0; i < run.utf8.size();) {
                char32_t cp = NextCodePoint(run.utf8, i);
                if (IsLayoutOnly(cp)) continue;
                EXPECT_TRUE(fonts.HasGlyph(run.face, cp))
                    << context << " U+" << std::hex << uint32_t(cp) << " has no glyph";
            }
}

class ScreenSweep;

// One screen of the sweep: its name in case and file names, whether the device is online with
// videos that load at once (the offers that only show then), and how to bring it up.
struct Screen {
    const char* name;
    bool online;
    void (*show)(ScreenSweep&);
};

// A phone screen: its pixels and the height of its notch or cut-out, in pixels.
struct Shape {
    const char* name;
    Vec2 pixels;
    float topInset;
};

const Shape kPlainPhone = {"plain_9x16", {720, 1280}, 0};
const Shape kShapes[] = {
    {"notch_9x16", {720, 1280}, 60},
    {"notch_9x19_5", {1080, 2340}, 90},
    {"notch_9x21", {1080, 2520}, 100},
};

struct SweepCase {
    const Screen* screen;
    ELanguage language;
    const Shape* shape = &kPlainPhone;
};

// The language's short name in file names: its column without the trailing "_" ("id_" -> "id").
std::string ShortName(ELanguage language) {
    std::string column = kColumns[int(language) - 1];
    if (column.back() == '_') column.pop_back();
    return column;
}

class ScreenSweep : public MetaFixture, public ::testing::WithParamInterface<SweepCase> {
public:
    ScreenSweep() {
        realText = true;
        withVideos = GetParam().screen->online;
        screenPixels = GetParam().shape->pixels;
    }
    void SetUp() override {
        MetaFixture::SetUp();
        const Shape& shape = *GetParam().shape;
        float scale = shape.pixels.x / engine->canvasSize().x;
        engine->SetSafeAreaInsets(shape.topInset / scale, 0);
        Frames(1);
    }
    using EngineFixture::Frames;
    using EngineFixture::Seconds;
    using MetaFixture::LoadVideo;

    // Every text shown on the screen fits its box, lies on the screen and has its glyphs.
    void ExpectTextsFit(const std::string& context) {
        engine->LayoutNow();
        std::vector<Text*> texts;
        Engine::Root()->GetComponentsInChildren(texts, false);
        for (Text* t : texts) {
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            const std::string where = context + ": " + t->node()->Path() + " \"" + t->text() + "\"";
            ExpectGlyphs(*fonts, t->text(), t->ResolvedTypeface(), where);
            const Rect& box = t->node()->rect();
            Vec2 need = engine->textMeasurer()->Measure(*t, t->wrap ? box.w : 0);
            // One unit of slack for rounding.
            EXPECT_LE(need.y, box.h + 1) << where << " is taller than its box";
            if (!t->wrap) {
                EXPECT_LE(need.x, box.w + 1) << where << " is wider than its box";
            }
            Vec2 c = t->node()->ScreenCenter();
            Vec2 canvas = engine->canvasSize();
            EXPECT_TRUE(c.x >= 0 && c.y >= 0 && c.x <= canvas.x && c.y <= canvas.y)
                << where << " lies off the screen";
        }
    }

    // The screen in the case's language, as the player meets it.
    void BringUp() {
        const SweepCase& c = GetParam();
        // As the language popup switches it: every label, shown or hidden, follows at once.
        App::AppCommon::SetLanguage(c.language);
        App::LocaleFontAssets::Refresh();
        App::AppCommon::instance->RefreshText();
        Frames(2);
        c.screen->show(*this);
        Frames(30); // past the show clips
    }

    // The buttons a press can reach now: shown, interactable, not faded out, and the one the
    // input router gives a press at their centre to.
    std::vector<Button*> TappableButtons() {
        engine->LayoutNow();
        std::vector<Button*> buttons, tappable;
        Engine::Root()->GetComponentsInChildren(buttons, false);
        for (Button* b : buttons) {
            if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
            if (engine->input().PressReceiverAt(b->node()->ScreenCenter()) == b)
                tappable.push_back(b);
        }
        return tappable;
    }

    // A node's rectangle on the screen: reference units, top-left origin, y down.
    Rect ScreenRect(const Node& n) {
        const Rect& r = n.rect();
        const Affine& m = n.worldMatrix();
        float h = engine->canvasSize().y;
        Vec2 corners[] = {m.Apply({r.x, r.y}), m.Apply({r.x + r.w, r.y}), m.Apply({r.x, r.y + r.h}),
                          m.Apply({r.x + r.w, r.y + r.h})};
        float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
        for (Vec2 c : corners) {
            x0 = std::min(x0, c.x), x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y), y1 = std::max(y1, c.y);
        }
        return {x0, h - y1, x1 - x0, y1 - y0};
    }

    // A control in a scrolling list shows, and takes taps, only inside the list's rectangle:
    // the panel's header and footer cover the rest of a row that is scrolled half out.
    Rect VisibleRect(const Node& n) {
        Rect r = ScreenRect(n);
        for (const Node* p = n.parent(); p; p = p->parent()) {
            if (!p->GetComponent<ScrollList>()) continue;
            Rect view = ScreenRect(*p);
            float top = std::max(r.y, view.y), bottom = std::min(r.y + r.h, view.y + view.h);
            r.y = top;
            r.h = std::max(0.0f, bottom - top);
        }
        return r;
    }

    // Every tappable control lies whole inside the safe area (and so on the screen), and no
    // two overlap. One unit of slack for rounding.
    void ExpectControlsApart(const std::string& context) {
        Vec2 canvas = engine->canvasSize();
        Rect safe = Engine::SafeArea(); // y up
        float safeTop = canvas.y - (safe.y + safe.h), safeBottom = canvas.y - safe.y;
        std::vector<Button*> buttons = TappableButtons();
        std::vector<Rect> rects;
        for (Button* b : buttons) {
            Rect r = VisibleRect(*b->node());
            rects.push_back(r);
            const std::string where = context + ": " + b->node()->Path();
            EXPECT_TRUE(r.x >= -1 && r.x + r.w <= canvas.x + 1)
                << where << " runs off the side of the screen";
            EXPECT_GE(r.y, safeTop - 1) << where << " lies under the notch";
            EXPECT_LE(r.y + r.h, safeBottom + 1) << where << " runs off the bottom";
        }
        for (size_t i = 0; i < rects.size(); ++i)
            for (size_t j = i + 1; j < rects.size(); ++j) {
                const Rect &a = rects[i], &b = rects[j];
                float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
                float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
                EXPECT_FALSE(w > 1 && h > 1) << context << ": " << buttons[i]->node()->Path()
                                             << " and " << buttons[j]->node()->Path() << " overlap";
            }
    }

    // A coin balloon's badge sits on the balloon's corner: on every balloon, with a word of
    // either balloon size, it lies whole on the screen.
    void ExpectCoinBadgesOnScreen(const std::string& context) {
        std::vector<InGame::WordBalloon*> balloons;
        Engine::Root()->GetComponentsInChildren(balloons, false);
        float width = engine->canvasSize().x;
        for (InGame::WordBalloon* b : balloons) {
            if (!b->isActiveAndEnabled() || !b->_bgCoinT) continue;
            for (const char16_t* word : {u"BALLOONS", u"COIN"}) {
                b->SetState(std::u16string(word), 8, false);
                Frames(30); // past the balloon's "begin" clip
                engine->LayoutNow();
                Rect r = ScreenRect(*b->_bgCoinT);
                EXPECT_TRUE(r.x >= -1 && r.x + r.w <= width + 1)
                    << context << ": the coin badge of " << b->node()->Path()
                    << " runs off the screen";
            }
        }
    }

    void KeepScreenshot(const std::string& name) {
        const char* folder = std::getenv("FINDLET_SWEEP_SHOTS");
        if (!folder || !*folder) return;
        EXPECT_TRUE(Sdl::SaveScreenshot(std::string(folder) + "/" + name));
    }

    // ---- What the screens are brought up with ----

    // Today's progress as the record keeps it; played an hour ago, so no new day starts.
    void SetToday(int lastPlayDay, int todayPlayCount, int playCount, int paidPlayCount) {
        LXUser::SetLastPlayTime(clock->now.AddHours(-1));
        LXUser::SetLastPlayDay(lastPlayDay);
        LXUser::SetTodayPlayCount(todayPlayCount);
        LXUser::SetPlayCount(playCount);
        LXUser::SetPaidPlayCount(paidPlayCount);
    }
    void SetGiftClaimed(bool claimed) {
        LXUser::SetLastDailyBonusTime(claimed ? clock->now.AddHours(-1) : DateTime::MinValue());
    }
    void ShowMain(int lastPlayDay, int today, int played, int paid, bool giftClaimed) {
        SetToday(lastPlayDay, today, played, paid);
        SetGiftClaimed(giftClaimed);
        MetaGame::UIController::ShowTitle();
    }

    static void SetDay(int day, std::array<StageStatus, 5> statuses) {
        for (int s = 0; s < 5; ++s)
            LXUser::SetPlayMap(day, s, statuses[size_t(s)]);
    }

    // The inbox with an entry of each kind, in the current language: the game's own gift and
    // mission texts, and server messages as the backend sends them.
    void FillInbox() {
        std::vector<std::string> ids;
        for (const Message& m : LXUser::Messages())
            ids.push_back(m.id);
        for (const auto& id : ids)
            LXUser::Messages().Remove(id);
        auto local = [this](const char* id, Message::EType type, std::string msg, int hoursAgo,
                            int cash, int hint) {
            Message m;
            m.id = id;
            m.type = int32_t(type);
            m.msg = std::move(msg);
            m.tm = clock->now.AddHours(-hoursAgo).ToString();
            m.expire_day = 7;
            m.cash = cash;
            m.hint = hint;
            m.accept = ExtensionMethod::Locale("MSG_ACCEPT");
            return m;
        };
        const std::string gift = ExtensionMethod::Locale("GIFT") + " : <color=red>";
        LXUser::Messages().Add(local("m_8_4", Message::EType::MISSON,
                                     "9-5 " + ExtensionMethod::Locale("MISSION_REWARD_TITLE"), 2,
                                     30, 0));
        LXUser::Messages().Add(local("1", Message::EType::REWARD_ATTEND,
                                     gift + ExtensionMethod::Locale("INGAME_HINT") + " x 3</color>",
                                     26, 0, 3));
        LXUser::Messages().Add(local("2", Message::EType::REWARD_ATTEND,
                                     gift + ExtensionMethod::Locale("COIN") + " x 100</color>", -5,
                                     100, 0));
        LXUser::Messages().Add(local("cr_welcome_back", Message::EType::REWARD_CONNECT,
                                     "Thanks for playing! A gift of coins", 1, 150, 0));
        auto& server = ServerData::singleton().messageList;
        Message welcome = local("m_welcome", Message::EType::REWARD_CASH,
                                "Welcome to Findlet! Here are some coins to start", 3, 100, 0);
        welcome.expire_day = 3650;
        server.push_back(welcome);
        Message news =
            local("m_news", Message::EType::URL, "New word lists every season", 170, 20, 0);
        news.url = "https://example.com/";
        server.push_back(news);
    }

    // The index of the inbox entry with this id.
    static int EntryOf(const MetaGame::PopupMessageBox& box, const std::string& id) {
        for (int i = 0; i < box.Count(); ++i)
            if (box.GetData(i).id == id) return i;
        ADD_FAILURE() << "no inbox entry " << id;
        return -1;
    }

    MetaGame::PopupMessageBox* OpenInbox() {
        auto* box = PopupManager::ShowPopup<MetaGame::PopupMessageBox>();
        Frames(30);
        return box;
    }

    // The full inbox, and the entry with this id taken: its reward dialog shows.
    void TakeInboxEntry(const std::string& id) {
        FillInbox();
        auto* box = OpenInbox();
        ASSERT_TRUE(box);
        box->AcceptMsg(EntryOf(*box, id));
    }

    void OpenLevel(const std::string& folder) {
        ASSERT_TRUE(InGame::LevelViewer::Open("text/fixture/" + folder + "/level_12x12_1", 12));
        Frames(30);
    }

    // The desktop's advert simulator in place of the network whose videos always pay.
    void UseAdSimulator() {
        Services::AdSimulator::Install({});
        App::AppCommon::instance->InitAdManager();
        Seconds(1.5); // past the loads
    }

    void ShowStageClear(int day, int stage, int reward, int bonus, int cost) {
        auto* clear = PopupManager::ShowPopup<MetaGame::PopupStageClear>();
        ASSERT_TRUE(clear);
        clear->SetDayStage(day, stage);
        clear->SetReward(reward, bonus);
        clear->SetCost(cost);
    }
};

// ---- The screens ----

const Screen kScreens[] = {
    // The first scene as start-up leaves it for a new player.
    {"first_scene", false, [](ScreenSweep&) {}},
    // The main screen in each post mode, with the daily gift available and claimed.
    {"main_new", false, [](ScreenSweep& s) { s.ShowMain(4, 0, 20, 0, false); }},
    {"main_new_gift_claimed", false, [](ScreenSweep& s) { s.ShowMain(4, 0, 20, 0, true); }},
    {"main_played", true, [](ScreenSweep& s) { s.ShowMain(4, 2, 22, 0, false); }},
    {"main_played_gift_claimed", true, [](ScreenSweep& s) { s.ShowMain(4, 2, 22, 0, true); }},
    {"main_countdown", true, [](ScreenSweep& s) { s.ShowMain(4, 3, 23, 20, false); }},
    {"main_countdown_gift_claimed", true, [](ScreenSweep& s) { s.ShowMain(4, 3, 23, 20, true); }},
    {"main_coming_soon", false, [](ScreenSweep& s) { s.ShowMain(500, 2, 2500, 0, false); }},
    {"main_coming_soon_gift_claimed", false,
     [](ScreenSweep& s) { s.ShowMain(500, 2, 2500, 0, true); }},
    {"loading", false, [](ScreenSweep&) { MetaGame::UIController::ShowLoading(); }},

    // The in-game screen on a level of each market's folder, and a stage with its mission.
    {"ingame_korea", false, [](ScreenSweep& s) { s.OpenLevel("level"); }},
    {"ingame_global", false, [](ScreenSweep& s) { s.OpenLevel("level_en"); }},
    {"ingame_japan", false, [](ScreenSweep& s) { s.OpenLevel("level_ja"); }},
    {"ingame_stage", true,
     [](ScreenSweep& s) {
         s.SetToday(2, 4, 14, 10);
         ASSERT_TRUE(MetaGame::UIController::PlayIngame(2, 4));
     }},
    {"ingame_quit", false,
     [](ScreenSweep& s) {
         s.OpenLevel("level");
         InGame::UIController::singleton->OnExit();
     }},
    {"ingame_report", false,
     [](ScreenSweep& s) {
         s.OpenLevel("level");
         InGame::UIController::singleton->OnReport();
     }},

    // The stage select with a stage in every status, and the unlock of a locked one.
    {"stage_select", false,
     [](ScreenSweep& s) {
         using S = StageStatus;
         s.SetToday(2, 2, 12, 10);
         s.SetDay(0, {S::mission_succes, S::played, S::paid, S::not_played, S::locked});
         s.SetDay(1, {S::played, S::played, S::not_played, S::paid, S::mission_succes});
         s.SetDay(2, {S::played, S::mission_succes, S::not_played, S::locked, S::locked});
         PopupManager::ShowPopup<MetaGame::PopupStageSelect>();
     }},
    {"unlock_stage", false,
     [](ScreenSweep& s) {
         s.SetToday(2, 2, 12, 10);
         auto* select = PopupManager::ShowPopup<MetaGame::PopupStageSelect>();
         ASSERT_TRUE(select);
         s.Seconds(0.5);
         select->BuyUnlockStage([] {}, 0, 4);
     }},

    // The inbox with an entry of each kind, and empty.
    {"inbox", true,
     [](ScreenSweep& s) {
         s.LoadVideo();
         s.FillInbox();
         s.OpenInbox();
     }},
    {"inbox_empty", false,
     [](ScreenSweep& s) {
         s.FillInbox();
         for (const char* id : {"m_8_4", "1", "2", "cr_welcome_back"})
             LXUser::Messages().Remove(id);
         ServerData::singleton().messageList.clear();
         s.OpenInbox();
     }},

    // The stage clear in each of its layouts.
    {"stage_clear_free", false, [](ScreenSweep& s) { s.ShowStageClear(0, 0, 100, 20, 0); }},
    {"stage_clear_priced", false, [](ScreenSweep& s) { s.ShowStageClear(3, 3, 1000, 25, 30); }},
    {"stage_clear_next_day", true,
     [](ScreenSweep& s) { s.ShowStageClear(3, 4, 10, 0, 2147483647); }},
    {"stage_clear_replay", false,
     [](ScreenSweep&) {
         auto* clear = PopupManager::ShowPopup<MetaGame::PopupStageClear>();
         ASSERT_TRUE(clear);
         clear->SetReward(0, 25);
         clear->SetExitOnlyState(true);
     }},
    {"stage_clear_mission", false,
     [](ScreenSweep& s) {
         s.ShowStageClear(3, 3, 1000, 25, 30);
         MetaGame::TopHud::ShowMissionFx(30, 95, true);
     }},
    {"day_closing_notice", false, [](ScreenSweep& s) { s.ShowStageClear(3, 2, 500, 0, 30); }},

    // The play loop's dialogs.
    {"no_coin", true,
     [](ScreenSweep& s) {
         s.SetToday(3, 3, 18, 15);
         LXUser::SetCash(0);
         PopupManager::ShowPopup<MetaGame::PopupNoCoin>();
     }},
    {"no_coin_offline", false,
     [](ScreenSweep&) {
         LXUser::SetCash(0);
         PopupManager::ShowPopup<MetaGame::PopupNoCoin>();
     }},
    {"buy_hint", false,
     [](ScreenSweep&) {
         auto* buy = PopupManager::ShowPopup<MetaGame::PopupBuyItem>();
         ASSERT_TRUE(buy);
         buy->SetHint();
     }},
    {"tutorial", false, [](ScreenSweep&) { PopupManager::ShowPopup<MetaGame::PopupTutorial>(); }},
    {"cash_shop", true,
     [](ScreenSweep& s) {
         s.LoadVideo();
         PopupManager::ShowPopup<MetaGame::PopupCashShop>();
     }},
    {"cash_shop_offer_later", false,
     [](ScreenSweep&) { PopupManager::ShowPopup<MetaGame::PopupCashShop>(); }},

    // The reward dialog as each giver opens it.
    {"reward_daily_bonus", true,
     [](ScreenSweep& s) {
         s.ShowMain(4, 0, 20, 0, false);
         s.Frames(2);
         MetaGame::UIController::singleton->OnClickDailyBonus();
     }},
    {"daily_bonus_notice", true,
     [](ScreenSweep& s) {
         s.ShowMain(4, 0, 20, 0, false);
         s.Frames(2);
         MetaGame::UIController::singleton->OnClickDailyBonus();
         s.Seconds(0.5);
         PopupManager::GetCurrentPopup()->OnClose();
     }},
    {"reward_gift", true, [](ScreenSweep& s) { s.TakeInboxEntry("1"); }},
    {"reward_mission", true, [](ScreenSweep& s) { s.TakeInboxEntry("m_8_4"); }},
    {"reward_extra", false,
     [](ScreenSweep&) {
         auto* reward = PopupManager::ShowPopup<MetaGame::PopupRewardAlert>();
         ASSERT_TRUE(reward);
         reward->SetReward(RewardType::Coin, 1240, false);
         reward->m_Title->SetText(ExtensionMethod::Locale("EXTRA_REWARD_TITLE"));
     }},

    // The desktop's stand-in adverts, whose words come from the game.
    {"advert_banner", true,
     [](ScreenSweep& s) {
         s.UseAdSimulator();
         // The start-up's banner came from the other network: this one asks anew.
         App::AppCommon::instance->HideAdBanner();
         App::AppCommon::instance->ShowAdBanner();
         s.Seconds(1.5);
     }},
    {"advert_interstitial", true,
     [](ScreenSweep& s) {
         s.UseAdSimulator();
         auto* app = App::AppCommon::instance;
         app->ShowInterstitial(app->StageClearAdUnit());
         s.Seconds(1.5);
     }},
    {"advert_video", true,
     [](ScreenSweep& s) {
         s.UseAdSimulator();
         App::AppCommon::instance->ShowRewardBasedVideo([](bool) {});
         s.Seconds(2.5);
     }},

    // Settings, language, the questions and the notices of the main screen.
    {"option", false, [](ScreenSweep&) { PopupManager::ShowPopup<MetaGame::PopupOption>(); }},
    {"language", false,
     [](ScreenSweep&) {
         PopupManager::ShowPopup<MetaGame::PopupOption>();
         PopupManager::ShowPopup<MetaGame::PopupLanguage>();
     }},
    {"quit", false, [](ScreenSweep&) { App::AppCommon::instance->ShowQuitPopup(); }},
    {"enjoy", false, [](ScreenSweep&) { App::AppCommon::instance->ShowEnjoy(); }},
    {"rate_us", false, [](ScreenSweep&) { App::AppCommon::instance->ShowRateUs(); }},
    {"level_load_fail", false,
     [](ScreenSweep&) { EXPECT_FALSE(MetaGame::UIController::PlayIngame(800, 0)); }},
};

std::vector<SweepCase> CasesIn(ELanguage language) {
    std::vector<SweepCase> cases;
    for (const Screen& screen : kScreens)
        cases.push_back({&screen, language});
    return cases;
}

std::string NameOfScreen(const testing::TestParamInfo<SweepCase>& info) {
    return info.param.screen->name;
}

TEST_P(ScreenSweep, ShowsEveryTextWholeOnTheScreen) {
    const SweepCase& c = GetParam();
    BringUp();
    std::string name = std::string(c.screen->name) + "_" + ShortName(c.language);
    ExpectTextsFit(name);
    KeepScreenshot(name + ".png");
}

#define SWEEP_LANGUAGE(NAME, LANGUAGE)                                                             \
    INSTANTIATE_TEST_SUITE_P(NAME, ScreenSweep, ::testing::ValuesIn(CasesIn(LANGUAGE)),            \
                             NameOfScreen)
SWEEP_LANGUAGE(en, ELanguage::En);
SWEEP_LANGUAGE(ko, ELanguage::Ko);
SWEEP_LANGUAGE(ja, ELanguage::Ja);
SWEEP_LANGUAGE(zh_simp, ELanguage::Zh_Simp);
SWEEP_LANGUAGE(zh_trad, ELanguage::Zh_Trad);
SWEEP_LANGUAGE(de, ELanguage::De);
SWEEP_LANGUAGE(fr, ELanguage::Fr);
SWEEP_LANGUAGE(es, ELanguage::Es);
SWEEP_LANGUAGE(th, ELanguage::Th);
SWEEP_LANGUAGE(id, ELanguage::Id);

// The same screens, in English, on the screen shapes of phones with a notch.
class ScreenShapes : public ScreenSweep {};

TEST_P(ScreenShapes, KeepsEveryControlWholeApartAndClearOfTheNotch) {
    const SweepCase& c = GetParam();
    BringUp();
    std::string name = std::string(c.screen->name) + "_" + c.shape->name;
    ExpectControlsApart(name);
    KeepScreenshot(name + ".png");
    ExpectCoinBadgesOnScreen(name);
}

std::vector<SweepCase> CasesOn(const Shape& shape) {
    std::vector<SweepCase> cases;
    for (const Screen& screen : kScreens)
        cases.push_back({&screen, ELanguage::En, &shape});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(notch_9x16, ScreenShapes, ::testing::ValuesIn(CasesOn(kShapes[0])),
                         NameOfScreen);
INSTANTIATE_TEST_SUITE_P(notch_9x19_5, ScreenShapes, ::testing::ValuesIn(CasesOn(kShapes[1])),
                         NameOfScreen);
INSTANTIATE_TEST_SUITE_P(notch_9x21, ScreenShapes, ::testing::ValuesIn(CasesOn(kShapes[2])),
                         NameOfScreen);

// ---- The faces themselves ----

class LanguageFaces : public EngineFixture {};

TEST_F(LanguageFaces, EveryInterfaceTextHasItsGlyphs) {
    auto fonts = Sdl::FontLibrary::ForResources();
    auto text = FileSystem::ReadFile(std::string(FINDLET_TEST_RESOURCES_DIR) +
                                     "/text/statics/locale1.json");
    ASSERT_TRUE(text);
    auto rows = Json::parse(*text, nullptr, false);
    ASSERT_TRUE(rows.is_array());
    for (auto& row : rows)
        for (size_t c = 0; c < std::size(kColumns); ++c)
            ExpectGlyphs(*fonts, row.value(kColumns[c], ""), kFaces[c],
                         row.value("key", "") + " (" + kColumns[c] + ")");
}

TEST_F(LanguageFaces, EachLanguageDrawsInItsOwnFace) {
    for (size_t c = 0; c < std::size(kColumns); ++c) {
        App::AppCommon::SetLanguage(ELanguage(c + 1));
        EXPECT_EQ(App::LocaleFontAssets::currentFont(), kFaces[c]) << kColumns[c];
    }
}

} // namespace
