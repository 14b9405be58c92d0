// The ledger: each key pays once, amounts saturate and are never negative, every watcher hears
// each change, a durable grant is on disk before anything else happens.
#include <gtest/gtest.h>

#include <limits>
#include <vector>

#include "TestEngine.h"
#include "player/Ledger.h"

namespace {

// Drives the static ledger against the player's balances. Pay and Charge take a key, a currency
// and an amount, change the balance that LXUser holds and tell the watchers. SetUp loads the
// player, and each test sets a known balance before it moves anything. StoredCash replaces the
// balance in memory with the one on disk, so whatever was not saved is gone after it.
class LedgerTest : public DataTest {
protected:
    void SetUp() override {
        DataTest::SetUp();
        LoadTables();
        LXUser::Init();
    }
    // The balance a restart would find.
    static int32_t StoredCash() {
        LXUser::Unload();
        LXUser::Init();
        return LXUser::Cash();
    }
};

TEST_F(LedgerTest, AKeyIsPaidOnceAndEveryWatcherHearsIt) {
    LXUser::SetCash(100);
    std::vector<int32_t> heardByHud, heardByAnalytics;
    Ledger::Watch([&](const LedgerEntry& e) { heardByHud.push_back(e.balance); });
    Ledger::Watch([&](const LedgerEntry& e) { heardByAnalytics.push_back(e.change); });

    EXPECT_TRUE(Ledger::Pay({"gift:1", Currency::Coins, 50}));
    EXPECT_FALSE(Ledger::Pay({"gift:1", Currency::Coins, 50})); // a second press, a late video
    EXPECT_TRUE(Ledger::Pay(Grant{"gift:1", Currency::Coins, 50}.Doubling()));
    EXPECT_TRUE(Ledger::Charge("unlock:3/4#1", Currency::Coins, 30));
    EXPECT_FALSE(Ledger::Charge("unlock:3/4#1", Currency::Coins, 30));
    EXPECT_EQ(LXUser::Cash(), 170);
    // 100 + 50 is 150, the doubling under its own key makes 200, the charge leaves 170. The two
    // refused repeats tell the watchers nothing.
    EXPECT_EQ(heardByHud, (std::vector<int32_t>{150, 200, 170}));
    EXPECT_EQ(heardByAnalytics, (std::vector<int32_t>{50, 50, -30}));
}

TEST_F(LedgerTest, BadAmountsAreRefusedAndBalancesNeverWrap) {
    struct Case {
        const char* name;
        int32_t start;
        bool grant;
        int32_t amount;
        bool done;
        int32_t after;
    };
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    const Case cases[] = {
        {"negative grant", 100, true, -50, false, 100},
        {"negative charge", 100, false, -50, false, 100},
        {"charge beyond the balance", 20, false, 30, false, 20},
        {"grant at the int32 edge", 100, true, kMax, true, kMax},
        {"grant on a full purse", kMax, true, 1, true, kMax},
        {"charge of everything", kMax, false, kMax, true, 0},
    };
    int serial = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LXUser::SetCash(c.start);
        // Each case gets a fresh key, or it could be refused for a repeated key instead of its
        // amount.
        std::string key = "case#" + std::to_string(++serial);
        bool done = c.grant ? Ledger::Pay({key, Currency::Coins, c.amount})
                            : Ledger::Charge(key, Currency::Coins, c.amount);
        EXPECT_EQ(done, c.done);
        EXPECT_EQ(LXUser::Cash(), c.after);
    }
    // Only the two negative amounts are logged as refused. The charge beyond the balance just
    // returns false, and a grant cut off at kMax still counts as done.
    EXPECT_EQ(LogsWith("[Ledger] refused").size(), 2u);
}

TEST_F(LedgerTest, ADurableGrantIsOnDiskAtOnceAndAPlainOneAtTheNextSavePoint) {
    LXUser::SetCash(100);
    LXUser::Save();
    Ledger::Pay({"clear:4x4_1#1", Currency::Coins, 10});
    EXPECT_EQ(StoredCash(), 100) << "a plain grant waits for the save point";
    Ledger::Pay({"server:m1", Currency::Coins, 50, true});
    // 150 and not 160: the reload inside StoredCash has already dropped the plain grant of 10.
    EXPECT_EQ(StoredCash(), 150);
}

TEST_F(LedgerTest, HintsAreAccountedApartFromCoins) {
    LXUser::SetCash(100);
    LXUser::SetHint(0);
    // The 100 coins cannot stand in for the missing hint.
    EXPECT_FALSE(Ledger::Charge("hint_use:4x4_1#1", Currency::Hints, 1));
    EXPECT_TRUE(Ledger::Pay({"hints", Currency::Hints, 3}));
    EXPECT_EQ(LXUser::Hint(), 3);
    EXPECT_EQ(LXUser::Cash(), 100);
}

} // namespace
