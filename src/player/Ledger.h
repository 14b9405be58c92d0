#pragma once
// The one way coins and hints change. Every grant and charge names what it pays for (its key:
// the inbox message, the stage-clear reward of a play, the daily gift of a date, the reward of
// a video, the purchase of an unlock), and a key is paid at most once in a run, so a second
// press, a late video answer or a popup closed halfway can never pay twice. Each change is
// applied with saturating arithmetic, told to every watcher and left in the record for its
// next save point.

#include <cstdint>
#include <functional>
#include <string>

enum class Currency { Coins, Hints };

// A payment waiting to be made: what it is for, in what and how much.
struct Grant {
    std::string key;
    Currency currency = Currency::Coins;
    int32_t amount = 0;
    // Written to disk at once when paid: its source (a deleted server message, a used local
    // gift) is already gone, so a crash before the next save point would lose it.
    bool durable = false;

    // The extra half of a doubled reward, under its own key: the single grant and this one
    // together are the doubled reward, whichever way they arrive.
    Grant Doubling() const;
    // Twice the amount, as shown for a doubled reward, held to the int32 range.
    int32_t DoubledAmount() const;
};

// An amount held to the range a balance can hold (0 ... int32 max).
int32_t SaturatedAmount(int64_t amount);

// One change as it was applied.
struct LedgerEntry {
    std::string key;
    Currency currency = Currency::Coins;
    int32_t change = 0; // positive when granted, negative when charged
    int32_t balance = 0;
};

class Ledger {
public:
    using Watcher = std::function<void(const LedgerEntry&)>;

    // Pays the grant unless its key was paid already; a negative amount is refused and logged.
    // True when it was paid now.
    static bool Pay(const Grant& grant);
    // Takes the amount unless the key was charged already, the amount is negative, or the
    // balance is short (nothing is taken then). True when it was charged now.
    static bool Charge(const std::string& key, Currency currency, int32_t amount);
    static bool IsPaid(const std::string& key);
    static int32_t Balance(Currency currency);

    // Watchers hear every change after it is applied; the token removes one again.
    static int Watch(Watcher watcher);
    static void Unwatch(int token);

    // Forgets the keys and watchers (a new engine starts from nothing).
    static void Reset();

    // "CASH" or "HINT", the names the analytics events carry.
    static const char* Name(Currency currency);

private:
    static void Apply(const std::string& key, Currency currency, int64_t change);
};
