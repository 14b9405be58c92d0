/*
 * Folds the kept arrivals into one JSON object of numbers, and prints such an object as plain
 * text. ComputeNumbers goes through the analytics once, in the order given, which must be the
 * order of arrival: the source of a coin event is remembered per device from an earlier event,
 * even across batches. Counts gather in sorted maps, so days, grids and sources come out in order.
 * NumbersText relies on the members that ComputeNumbers sets. Nothing is kept between calls.
 */
#include "OpsNumbers.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <map>
#include <set>

#include "OpsRecords.h"

namespace FindletOps {

namespace {

constexpr size_t kMaxErrorGroups = 200; // the most frequent; a page of more helps nobody

// The event's own time decides the day when it parses, so a batch sent late still counts for the
// day it was played; otherwise the arrival time does. Ten characters are the length of a
// year-month-day date.
std::string Day(const Json& event, std::time_t arrived) {
    if (event.contains("time") && event["time"].is_string()) {
        std::string time = event["time"].get<std::string>();
        if (ParseTime(time)) return time.substr(0, 10);
    }
    return FormatTime(arrived).substr(0, 10);
}

std::string Text(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key) || !object[key].is_string()) return {};
    return object[key].get<std::string>();
}

// A coin amount as the game sends it: a whole number 0 to INT_MAX; anything else counts 0.
long long Amount(const Json& object, const char* key) {
    if (!object.is_object() || !object.contains(key)) return 0;
    const Json& value = object[key];
    // Tested first because is_number_integer is true for unsigned values too. Comparing as
    // uint64_t keeps a huge value from turning negative: 2147483648 is one above INT_MAX and
    // counts 0.
    if (value.is_number_unsigned())
        return value.get<uint64_t>() <= INT_MAX ? value.get<long long>() : 0;
    if (value.is_number_integer()) {
        long long amount = value.get<long long>();
        return amount >= 0 && amount <= INT_MAX ? amount : 0;
    }
    return 0;
}

bool StartsWith(const std::string& text, const std::string& prefix) {
    // Searching backwards from position 0 can match just at the start, so the rest of the text is
    // not scanned.
    return text.rfind(prefix, 0) == 0;
}

// "8x8_1" and the mission event's "8x8e1": the grid size in front of the "x"; 0 when none.
int GridSize(const std::string& stage) {
    size_t x = stage.find('x');
    // At most three digits may precede the "x", which also keeps size far from overflowing.
    // "12x12_3" has its "x" at 2 and gives 1, then 12; "x8" and a text without an "x" give 0.
    if (x == 0 || x == std::string::npos || x > 3) return 0;
    int size = 0;
    for (size_t i = 0; i < x; ++i) {
        if (!std::isdigit(static_cast<unsigned char>(stage[i]))) return 0;
        size = size * 10 + (stage[i] - '0');
    }
    return size;
}

// The coins of an earn or spend event go to the source that the event just before it named:
// the game sends "coin_get_acquire_<source>" and then the earn event, and a purchase event and
// then the spend event, possibly in two batches.
std::string EarnSource(const std::string& name) {
    const std::string prefix = "coin_get_acquire_";
    // A name that is just the prefix gives an empty source, which the caller treats as none.
    return StartsWith(name, prefix) ? name.substr(prefix.size()) : std::string();
}

std::string SpendSource(const std::string& name) {
    if (name == "item_hint_purchase") return "hint";
    if (name == "stage_extend_purchase" || name == "stage_next_purchase_day") return "next_stage";
    return {};
}

// Rewarded videos by where they were offered: the reward events of the stage-clear popup, the
// daily bonus and the inbox, and the coin shop's.
std::string VideoPlacement(const std::string& name) {
    const std::string prefix = "ex_reward_";
    if (StartsWith(name, prefix)) return name.substr(prefix.size());
    // This name also matches EarnSource, so the one event counts as a shop video and names
    // "ads_shop" as the source of the coins that follow.
    if (name == "coin_get_acquire_ads_shop") return "shop";
    return {};
}

struct SourceCounter {
    std::string last;                                                  // the source named before
    std::map<std::string, std::map<std::string, long long>> perSource; // source -> day -> coins
};

// The sources named but not yet matched by a coin event; empty when none is waiting.
struct DeviceState {
    std::string earnSource, spendSource;
};

// Gives each source one value per entry of days, 0 where it has none, so that position i in perDay
// belongs to days[i]. With days Mon and Tue and a source holding 30 on Tue, the row is [0, 30]
// with total 30. A day missing from days would be left out of the total, so the caller has to list
// them all.
Json SourceRows(const std::map<std::string, std::map<std::string, long long>>& perSource,
                const std::vector<std::string>& days) {
    Json rows = Json::array();
    for (auto& [source, perDay] : perSource) {
        Json values = Json::array();
        long long total = 0;
        for (auto& day : days) {
            auto it = perDay.find(day);
            long long value = it == perDay.end() ? 0 : it->second;
            values.push_back(value);
            total += value;
        }
        rows.push_back({{"source", source}, {"perDay", values}, {"total", total}});
    }
    return rows;
}

} // namespace

Json ComputeNumbers(const std::vector<AnalyticsArrival>& analytics,
                    const std::vector<ErrorArrival>& errors) {
    // A set per day, so a device counts once however many events it sent.
    std::map<std::string, std::set<std::string>> devicesByDay;
    struct Funnel {
        long long started = 0, cleared = 0, mission = 0;
    };
    std::map<int, Funnel> funnel;
    // Looking a size up creates its entry, so these five appear even with zero counts; another
    // size appears once an event names it.
    for (int size : {4, 6, 8, 10, 12})
        funnel[size];
    std::map<std::string, std::map<std::string, long long>> earned, spent;
    std::set<std::string> coinDays;
    std::map<std::string, long long> videos;
    std::map<std::string, DeviceState> devices;

    for (auto& arrival : analytics) {
        if (!arrival.events.is_array()) continue;
        // Looked up by device and not by batch, so that a source named at the end of one batch
        // still serves a coin event at the start of the next.
        DeviceState& state = devices[arrival.device];
        for (auto& event : arrival.events) {
            std::string name = Text(event, "name");
            if (name.empty()) continue;
            std::string day = Day(event, arrival.arrived);
            // Events without a device still count in the other numbers, but not as an active
            // device.
            if (!arrival.device.empty()) devicesByDay[day].insert(arrival.device);
            const Json params = event.contains("params") ? event["params"] : Json::object();
            int grid = GridSize(Text(params, "stage"));
            if (grid > 0) {
                if (name == "stage_result_start") ++funnel[grid].started;
                if (name == "stage_result_success") ++funnel[grid].cleared;
                if (name == "bonus_mission_clear") ++funnel[grid].mission;
            }
            if (auto placement = VideoPlacement(name); !placement.empty()) ++videos[placement];
            // Remembered before the coin events are looked at; a later source event replaces one
            // that is still waiting.
            if (auto source = EarnSource(name); !source.empty()) state.earnSource = source;
            if (auto source = SpendSource(name); !source.empty()) state.spendSource = source;
            if (name == "earn_virtual_currency" &&
                Text(params, "virtual_currency_name") == "CASH") {
                // Takes the waiting source, or "other" when there is none, and clears it below so
                // that it serves one event only. After "coin_get_acquire_daily", an earn event of
                // 50 goes to "daily"; a second one of 20 directly after it goes to "other".
                std::string source = state.earnSource.empty() ? "other" : state.earnSource;
                earned[source][day] += Amount(params, "value");
                // Added together with the amount, so each day in earned or spent is also a column.
                // An amount that counts 0 still lists its day.
                coinDays.insert(day);
                state.earnSource.clear();
            }
            // Spending names the coin in item_name, where earning has it in virtual_currency_name.
            if (name == "spend_virtual_currency" && Text(params, "item_name") == "CASH") {
                std::string source = state.spendSource.empty() ? "other" : state.spendSource;
                spent[source][day] += Amount(params, "value");
                coinDays.insert(day);
                state.spendSource.clear();
            }
        }
    }

    Json numbers;
    Json active = Json::array();
    for (auto& [day, set] : devicesByDay)
        active.push_back({{"day", day}, {"devices", set.size()}});
    numbers["activeDevices"] = active;

    Json stages = Json::array();
    for (auto& [grid, counts] : funnel)
        stages.push_back({{"grid", grid},
                          {"started", counts.started},
                          {"cleared", counts.cleared},
                          {"mission", counts.mission}});
    numbers["funnel"] = stages;

    // One list of days serves both tables, so earned and spent have the same columns even if a day
    // saw just one of them.
    std::vector<std::string> days(coinDays.begin(), coinDays.end());
    numbers["coins"] = {
        {"days", days}, {"earned", SourceRows(earned, days)}, {"spent", SourceRows(spent, days)}};

    Json placements = Json::array();
    for (auto& [placement, count] : videos)
        placements.push_back({{"placement", placement}, {"count", count}});
    numbers["rewardedVideos"] = placements;

    struct Group {
        std::string condition;
        long long count = 0;
        std::time_t first = 0, last = 0;
    };
    std::map<std::string, Group> groups;
    for (auto& report : errors) {
        // Grouped by the stack text alone; the condition shown is that of the first report met
        // with this stack.
        Group& group = groups[report.stack];
        // first has to start from a real time: its default 0 would win each std::min below.
        if (group.count == 0) {
            group.condition = report.condition;
            group.first = report.arrived;
        }
        ++group.count;
        group.first = std::min(group.first, report.arrived);
        group.last = std::max(group.last, report.arrived);
    }
    // Points into groups to avoid copying the stacks; map entries stay where they are, and groups
    // is not changed from here on.
    std::vector<std::pair<const std::string*, const Group*>> ordered;
    for (auto& [stack, group] : groups)
        ordered.push_back({&stack, &group});
    std::stable_sort(ordered.begin(), ordered.end(), [](auto& a, auto& b) {
        // Most frequent first, then the one seen last most recently. The stable sort leaves full
        // ties in the order of their stack texts.
        return a.second->count != b.second->count ? a.second->count > b.second->count
                                                  : a.second->last > b.second->last;
    });
    // Cut after sorting, so the rarest groups are the ones that go; errorGroups below still counts
    // them all.
    if (ordered.size() > kMaxErrorGroups) ordered.resize(kMaxErrorGroups);
    Json reports = Json::array();
    for (auto& [stack, group] : ordered)
        reports.push_back({{"condition", group->condition},
                           {"stack", *stack},
                           {"count", group->count},
                           {"first", FormatTime(group->first)},
                           {"last", FormatTime(group->last)}});
    numbers["errors"] = reports;
    numbers["errorGroups"] = groups.size();
    return numbers;
}

std::string NumbersText(const Json& numbers) {
    // Sources, placements, conditions and stacks hold text that devices sent, so they go through
    // TerminalText before they are printed.
    auto text = [](const Json& value) { return TerminalText(value.get<std::string>()); };
    std::string out = "Devices active per day\n";
    for (auto& row : numbers["activeDevices"])
        out += "  " + row["day"].get<std::string>() + "  " + row["devices"].dump() + "\n";
    out += "\nStages per grid size   started  cleared  mission\n";
    for (auto& row : numbers["funnel"]) {
        // Three-digit grid sizes and 20-character counts need 77 characters, so a row fits;
        // snprintf would cut a longer one.
        char line[96];
        std::snprintf(line, sizeof line, "  %2dx%-2d %24lld %8lld %8lld\n", row["grid"].get<int>(),
                      row["grid"].get<int>(), row["started"].get<long long>(),
                      row["cleared"].get<long long>(), row["mission"].get<long long>());
        out += line;
    }
    // Prints one line per source, such as "hint: 30 (Mon 0, Tue 30)". perDay is read by the index
    // of days, which works because SourceRows makes both the same length.
    auto coins = [&, text](const char* title, const Json& rows) {
        out += std::string("\n") + title + "\n";
        const Json& days = numbers["coins"]["days"];
        for (auto& row : rows) {
            out += "  " + text(row["source"]) + ": " + row["total"].dump() + " (";
            for (size_t i = 0; i < days.size(); ++i)
                out += (i ? ", " : "") + days[i].get<std::string>() + " " + row["perDay"][i].dump();
            out += ")\n";
        }
    };
    coins("Coins earned per source", numbers["coins"]["earned"]);
    coins("Coins spent per source", numbers["coins"]["spent"]);
    out += "\nRewarded videos per placement\n";
    for (auto& row : numbers["rewardedVideos"])
        out += "  " + text(row["placement"]) + "  " + row["count"].dump() + "\n";
    out += "\nError reports by call stack\n";
    for (auto& row : numbers["errors"]) {
        std::string stack = row["stack"].get<std::string>();
        // With no line break, find gives npos and substr returns the whole stack.
        std::string firstLine = stack.substr(0, stack.find('\n'));
        out += "  " + row["count"].dump() + "x  " + row["first"].get<std::string>() + " .. " +
               row["last"].get<std::string>() + "  " + text(row["condition"]) + "\n      " +
               TerminalText(firstLine) + "\n";
    }
    return out;
}

} // namespace FindletOps
