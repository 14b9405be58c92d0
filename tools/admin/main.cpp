// findlet-admin: what the people who run Findlet use to reach players and read the game's
// numbers, through the server's /admin/ API. The server's address and the admin key come from
// a settings file or the environment. Bad input is refused here, before anything is sent.

#include <cstdio>
#include <ctime>
#include <iostream>

#include <CLI/CLI.hpp>

#include "AdminClient.h"
#include "OpsNumbers.h"
#include "OpsRecords.h"

namespace {

using FindletAdmin::Json;

constexpr const char* kSettingsHelp =
    "Settings: --settings FILE, else $XDG_CONFIG_HOME/findlet/admin.json (or\n"
    "~/.config/findlet/admin.json): {\"server\": \"https://backend.example.com/\", \"adminKey\":\n"
    "\"...\"} (mode 600 when it holds the key). FINDLET_ADMIN_SERVER and FINDLET_ADMIN_KEY in the\n"
    "environment override the file.";

constexpr const char* kExamples =
    "Examples:\n"
    "  findlet-admin send --device 3f2a9c01 --text \"Sorry for the outage\" --coins 100\n"
    "  findlet-admin send --every-device --type url --text \"New words!\" --address "
    "https://example.com/news --expire-days 14\n"
    "  findlet-admin rewards list\n"
    "  findlet-admin rewards add --id winter27 --text \"Winter gift\" --coins 200 --end "
    "\"2027-02-28 23:59:59\"\n"
    "  findlet-admin rewards end winter27\n"
    "  findlet-admin devices --limit 20\n"
    "  findlet-admin numbers\n";

// Exit code 2 means that the command was refused before any request was tried. Failed returns 1,
// for a request that was tried and did not succeed, so a script can tell the two apart.
int Refuse(const std::string& reason) {
    std::cerr << "findlet-admin: " << reason << '\n';
    return 2;
}

int Failed(const std::string& reason) {
    std::cerr << "findlet-admin: " << reason << '\n';
    return 1;
}

// Strings are shown without their JSON quotes; other values appear as JSON text, so 200 prints as
// 200 and a null as "null". Both pass through TerminalText before they reach the terminal.
std::string Cell(const Json& value) {
    std::string text = value.is_string() ? value.get<std::string>() : value.dump();
    return FindletOps::TerminalText(text);
}

// Each title heads the column of the key at the same position, so both lists must have the same
// length and order: widths is sized by titles but indexed by keys. If rows is empty or null, only
// the titles are printed.
void PrintTable(const std::vector<std::string>& titles, const Json& rows,
                const std::vector<std::string>& keys) {
    std::vector<size_t> widths;
    for (auto& title : titles)
        widths.push_back(title.size());
    std::vector<std::vector<std::string>> cells;
    for (auto& row : rows) {
        std::vector<std::string> line;
        for (size_t i = 0; i < keys.size(); ++i) {
            // A row without the key gets an empty cell, so the columns after it stay in line.
            line.push_back(row.contains(keys[i]) ? Cell(row[keys[i]]) : "");
            widths[i] = std::max(widths[i], line.back().size());
        }
        cells.push_back(std::move(line));
    }
    // Runs only after all rows are measured, so no cell is longer than its width and the
    // subtraction cannot go below zero. With "winter27" as the longest id the column is 8 wide,
    // and the title "id" gets 8 - 2 + 2 = 8 spaces. The last column is not padded, which avoids
    // trailing blanks.
    auto print = [&](const std::vector<std::string>& line) {
        std::string out;
        for (size_t i = 0; i < line.size(); ++i) {
            out += line[i];
            if (i + 1 < line.size()) out += std::string(widths[i] - line[i].size() + 2, ' ');
        }
        std::cout << out << '\n';
    };
    print(titles);
    for (auto& line : cells)
        print(line);
}

} // namespace

int main(int argc, char** argv) {
    CLI::App app{"Findlet's operator tool: gifts, connect rewards, devices and the game's numbers, "
                 "through the server's admin API.",
                 "findlet-admin"};
    app.footer(std::string(kSettingsHelp) + "\n\n" + kExamples);
    // Exactly one subcommand must be given. The chain of parsed() tests at the end relies on this
    // when it treats whatever is left as numbers.
    app.require_subcommand(1);
    std::string settingsFile;
    app.add_option("--settings", settingsFile, "Settings file with the server and the admin key");

    // Parsing writes straight into these variables, so they must live until app.parse has run. An
    // option left out keeps the value its variable started with, so the defaults named in the help
    // texts have to be kept in step with GiftMessage.
    FindletOps::GiftMessage gift;
    std::string device, messageId;
    bool everyDevice = false;
    auto* send = app.add_subcommand("send", "Send a gift message to one device or to every device");
    send->footer("Example:\n  findlet-admin send --device 3f2a9c01 --text \"Sorry for the outage\" "
                 "--coins 100\n  findlet-admin send --every-device --type url --text \"New "
                 "words!\" --address https://example.com/news");
    auto* toOne = send->add_option("--device", device, "The device id (as in `devices`)");
    auto* toAll = send->add_flag("--every-device", everyDevice,
                                 "Every device the server knows, in one write");
    // Giving both is a parse error, so the later check only has to catch the case where neither
    // was given.
    toOne->excludes(toAll);
    send->add_option("--type", gift.type, "reward_cash (default), url, report or review");
    send->add_option("--text", gift.text, "The message shown in the inbox")->required();
    send->add_option("--time", gift.time,
                     "From when it can be taken, \"yyyy-MM-dd HH:mm:ss\" (default: now)");
    send->add_option("--expire-days", gift.expireDays, "Days after --time that it expires (7)");
    send->add_option("--coins", gift.coins, "Coins paid when it is taken (0)");
    send->add_option("--hints", gift.hints, "Hints; a gift message pays none, so only 0");
    send->add_option("--button", gift.button, "The button's text (OK)");
    send->add_option("--address", gift.address, "An http, https or mailto address it opens");
    send->add_option("--id", messageId, "The message id (default: a new one)");

    auto* rewards = app.add_subcommand("rewards", "List, add or end connect rewards");
    // One of list, add or end must follow; a bare "rewards" is refused while parsing instead of
    // falling through to numbers.
    rewards->require_subcommand(1);
    rewards->footer("Examples:\n  findlet-admin rewards list\n  findlet-admin rewards add --id "
                    "winter27 --text \"Winter gift\" --coins 200 --end \"2027-02-28 23:59:59\"\n"
                    "  findlet-admin rewards end winter27");
    auto* list = rewards->add_subcommand("list", "Every connect reward with its window");
    list->footer("Example:\n  findlet-admin rewards list");
    // Filled by the options of add in the same way as gift is by those of send.
    FindletOps::ConnectRewardRecord reward;
    auto* add = rewards->add_subcommand("add", "Add a connect reward that every device takes once");
    add->footer("Example:\n  findlet-admin rewards add --id winter27 --text \"Winter gift\" "
                "--coins 200 --end \"2027-02-28 23:59:59\"");
    add->add_option("--id", reward.id, "Its id, also each device's mark of having it")->required();
    add->add_option("--text", reward.text, "The message shown in the inbox")->required();
    add->add_option("--coins", reward.coins, "Coins (0)");
    add->add_option("--hints", reward.hints, "Hints (0); a reward gives coins or hints, not both");
    add->add_option("--begin", reward.begin, "Start, \"yyyy-MM-dd HH:mm:ss\" (default: now)");
    add->add_option("--end", reward.end, "End, \"yyyy-MM-dd HH:mm:ss\"")->required();
    std::string endId;
    auto* end = rewards->add_subcommand("end", "End a connect reward now");
    end->footer("Example:\n  findlet-admin rewards end winter27");
    end->add_option("id", endId, "The reward's id")->required();

    int limit = 100;
    auto* devices = app.add_subcommand("devices", "Devices with their last upload, newest first");
    devices->footer("Example:\n  findlet-admin devices --limit 20");
    // The range is checked while parsing, so 0 or 10001 ends as a refusal with exit code 2 and no
    // request is made.
    devices->add_option("--limit", limit, "How many (1 to 10000)")->check(CLI::Range(1, 10000));

    bool asJson = false;
    auto* numbers = app.add_subcommand("numbers", "The game's numbers as text");
    numbers->footer("Example:\n  findlet-admin numbers\n  findlet-admin numbers --json");
    numbers->add_flag("--json", asJson, "The numbers as the API gives them");

    // Both help exceptions derive from ParseError and must be caught before it. Otherwise --help
    // would be reported as a refusal with exit code 2 instead of printing the help and returning
    // 0.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::ParseError& e) {
        // One line, as every other refusal.
        return Refuse(e.what());
    }

    // Everything the server would refuse is refused here first, before the settings are read.
    std::time_t now = std::time(nullptr);
    if (send->parsed()) {
        // An empty --device "" counts as not given.
        if (!everyDevice && device.empty())
            return Refuse("send needs --device ID or --every-device");
        if (!device.empty() && !FindletOps::ValidId(device))
            return Refuse("the device id \"" + device + "\" is not 1 to 64 of A-Z a-z 0-9 _ -");
        if (!messageId.empty() && !FindletOps::ValidId(messageId))
            return Refuse("the message id \"" + messageId + "\" is not 1 to 64 of A-Z a-z 0-9 _ -");
        if (auto error = FindletOps::CheckGift(gift, now)) return Refuse(*error);
    }
    if (add->parsed())
        if (auto error = FindletOps::CheckConnectReward(reward, now)) return Refuse(*error);
    // The id becomes part of the request path further down, so it has to pass this check before
    // the path is built.
    if (end->parsed() && !FindletOps::ValidId(endId))
        return Refuse("the reward id \"" + endId + "\" is not 1 to 64 of A-Z a-z 0-9 _ -");

    std::string error;
    auto connection = FindletAdmin::LoadConnection(settingsFile, error);
    if (!connection) return Refuse(error);

    if (send->parsed()) {
        // The inner pair starts with a string, so the braces build an object, {"message": ...},
        // and not an array. The target is then added as either "everyDevice" or "device".
        Json body = {{"message", FindletOps::GiftToJson(gift)}};
        if (everyDevice)
            body["everyDevice"] = true;
        else
            body["device"] = device;
        // The id is sent only when the operator chose one; the id printed below is taken from the
        // answer, so it is shown in both cases.
        if (!messageId.empty()) body["id"] = messageId;
        auto answer = FindletAdmin::Call(*connection, "POST", "admin/api/messages", body);
        if (!answer.error.empty()) return Failed(answer.error);
        char seconds[32];
        // A missing "seconds" or "devices" field counts as 0. A time of 1.234 with one device ends
        // the line with "to 1 device in 1.23 s".
        std::snprintf(seconds, sizeof seconds, "%.2f", answer.body.value("seconds", 0.0));
        long long count = answer.body.value("devices", 0LL);
        std::cout << "sent " << Cell(answer.body["id"]) << " to " << count
                  << (count == 1 ? " device" : " devices") << " in " << seconds << " s\n";
        return 0;
    }
    if (list->parsed()) {
        auto answer = FindletAdmin::Call(*connection, "GET", "admin/api/connect_rewards");
        if (!answer.error.empty()) return Failed(answer.error);
        // Titles and keys are the same here because the field names serve as headings; the devices
        // table below needs two different lists.
        PrintTable({"id", "begin", "end", "coins", "hints", "text"}, answer.body["rewards"],
                   {"id", "begin", "end", "coins", "hints", "text"});
        return 0;
    }
    if (add->parsed()) {
        auto answer = FindletAdmin::Call(*connection, "POST", "admin/api/connect_rewards",
                                         FindletOps::ConnectRewardToJson(reward));
        if (!answer.error.empty()) return Failed(answer.error);
        // The window is printed from the server's answer and not from the options, so the operator
        // sees what the server reports for the reward.
        const Json& record = answer.body["reward"];
        std::cout << "added " << Cell(answer.body["id"]) << " from " << Cell(record["begin"])
                  << " to " << Cell(record["end"]) << '\n';
        return 0;
    }
    if (end->parsed()) {
        // The id travels in the path, as in "admin/api/connect_rewards/winter27/end". No body is
        // passed, so Call posts its default, the JSON text null.
        auto answer =
            FindletAdmin::Call(*connection, "POST", "admin/api/connect_rewards/" + endId + "/end");
        if (!answer.error.empty()) return Failed(answer.error);
        std::cout << "ended " << Cell(answer.body["id"]) << " at " << Cell(answer.body["end"])
                  << '\n';
        return 0;
    }
    if (devices->parsed()) {
        // The limit goes out as a query, "?limit=20" for --limit 20, and limit is 100 when the
        // option is left out.
        auto answer = FindletAdmin::Call(*connection, "GET",
                                         "admin/api/devices?limit=" + std::to_string(limit));
        if (!answer.error.empty()) return Failed(answer.error);
        PrintTable({"device", "last played", "day", "coins", "hints", "version"},
                   answer.body["devices"],
                   {"device", "lastPlayed", "day", "coins", "hints", "version"});
        // The total is a field of the answer, not a count of the printed rows, so it can be larger
        // than the table when the limit cuts the list.
        long long total = answer.body.value("total", 0LL);
        std::cout << total << (total == 1 ? " device" : " devices") << " in all\n";
        return 0;
    }
    // Only numbers gets this far, since each of the other commands has returned by now.
    auto answer = FindletAdmin::Call(*connection, "GET", "admin/api/numbers");
    if (!answer.error.empty()) return Failed(answer.error);
    // The JSON is indented by one space and keeps the order in which the server sent the keys,
    // because Json is the ordered type.
    if (asJson)
        std::cout << answer.body.dump(1) << '\n';
    else
        std::cout << FindletOps::NumbersText(answer.body);
    return 0;
}
