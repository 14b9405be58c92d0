/*
 * Moves coins and hints in and out of the player's record. Pay and Charge both test the amount's
 * sign and the key, then hand over to Apply, which marks the key, stores the new balance through
 * LXUser and tells the watchers. Keys, watchers and the token counter share one state.
 */
#include "player/Ledger.h"

#include <algorithm>
#include <limits>
#include <map>
#include <set>
#include <vector>

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/PlayerPrefs.h"
#include "player/LXUser.h"

namespace {

struct LedgerState {
    std::set<std::string> paid;
    std::map<int, Ledger::Watcher> watchers;
    int nextToken = 1;
};

LedgerState& State() {
    // Built on first use, so a caller running during static initialization still finds a
    // constructed state.
    static LedgerState state;
    return state;
}

[[maybe_unused]] const bool kResetRegistered = Platform::Engine::RegisterReset(Ledger::Reset);

bool Refused(const std::string& key, int32_t amount, const char* what) {
    // Zero passes: a grant or charge of 0 still uses up its key.
    if (amount >= 0) return false;
    Platform::Log::Error(std::string("[Ledger] refused a ") + what + " of " +
                         std::to_string(amount) + " for \"" + key.substr(0, 120) + "\"");
    return true;
}

} // namespace

int32_t SaturatedAmount(int64_t amount) {
    // Clamped while still 64 bits wide, then narrowed: 2 x 2,000,000,000 gives 2,147,483,647
    // instead of wrapping.
    return int32_t(std::clamp<int64_t>(amount, 0, std::numeric_limits<int32_t>::max()));
}

int32_t Grant::DoubledAmount() const {
    return SaturatedAmount(2 * int64_t(amount));
}

Grant Grant::Doubling() const {
    Grant extra = *this;
    extra.key += ":x2";
    return extra;
}

const char* Ledger::Name(Currency currency) {
    return currency == Currency::Coins ? "CASH" : "HINT";
}

int32_t Ledger::Balance(Currency currency) {
    return currency == Currency::Coins ? LXUser::Cash() : LXUser::Hint();
}

bool Ledger::IsPaid(const std::string& key) {
    return State().paid.count(key) > 0;
}

bool Ledger::Pay(const Grant& grant) {
    if (Refused(grant.key, grant.amount, "grant") || IsPaid(grant.key)) return false;
    Apply(grant.key, grant.currency, grant.amount);
    if (grant.durable) {
        // Once-only marks kept in the preference store go to disk before the record that holds
        // what they guard, so that a crash in between can never pay again.
        Platform::PlayerPrefs::Save();
        LXUser::Save();
    }
    return true;
}

bool Ledger::Charge(const std::string& key, Currency currency, int32_t amount) {
    if (Refused(key, amount, "charge") || IsPaid(key)) return false;
    // A short balance leaves the key unmarked, so the same charge can succeed later.
    if (Balance(currency) < amount) return false;
    Apply(key, currency, -int64_t(amount));
    return true;
}

void Ledger::Apply(const std::string& key, Currency currency, int64_t change) {
    // Marked before any watcher runs, so a watcher that pays the same key again is turned away.
    State().paid.insert(key);
    if (change == 0) return;
    const int64_t before = Balance(currency);
    const int32_t after = SaturatedAmount(before + change);
    if (currency == Currency::Coins)
        LXUser::SetCash(after);
    else
        LXUser::SetHint(after);
    // Holds the change that took effect: granting 100 at 2,147,483,600 records 47.
    const LedgerEntry entry{key, currency, int32_t(after - before), after};
    if (entry.change == 0) return;
    // A copy: a watcher may add or remove watchers.
    std::vector<Watcher> watchers;
    for (const auto& [token, watcher] : State().watchers)
        watchers.push_back(watcher);
    for (const auto& watcher : watchers)
        watcher(entry);
}

int Ledger::Watch(Watcher watcher) {
    int token = State().nextToken++;
    State().watchers.emplace(token, std::move(watcher));
    return token;
}

void Ledger::Unwatch(int token) {
    State().watchers.erase(token);
}

void Ledger::Reset() {
    // The token counter keeps running, so a token from before the reset cannot remove a later
    // watcher.
    State().paid.clear();
    State().watchers.clear();
}
