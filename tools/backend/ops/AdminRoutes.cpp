/*
 * Serves the operators' page and the JSON routes under /admin/api/, and takes in analytics batches
 * and error reports. Register wraps the API handlers in a key check; behind it they validate the
 * request, read or write the store, and answer through SendJson or SendError. Incoming batches and
 * reports go to arrivals_, which the numbers route reads back, while devices, gifts and connect
 * rewards live in the store. The handlers keep this object and a reference to the store, so both
 * must live as long as the server answers.
 */
#include "AdminRoutes.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "AdminPage.h"
#include "OpsRecords.h"

namespace FindletOps {

namespace {

using FindletBackend::Store;
using FindletBackend::WriteOp;

constexpr int kDefaultDeviceRows = 100;
// The refusal text in the devices route spells this number out, so change both together.
constexpr int kMaxDeviceRows = 10000;

void SendJson(httplib::Response& response, int status, const Json& body) {
    response.status = status;
    response.set_header("Cache-Control", "no-store");
    // With the replace handler, bytes that are not valid UTF-8 come out as a replacement
    // character; the default handler would throw, and one bad device text would cost the whole
    // answer.
    response.set_content(body.dump(-1, ' ', false, Json::error_handler_t::replace),
                         "application/json");
}

void SendError(httplib::Response& response, int status, const std::string& message) {
    SendJson(response, status, Json{{"error", message}});
}

// The page and its files say where they may load from: only this server, no inline script, so
// a device text that slipped through as markup could still run nothing.
void PageHeaders(httplib::Response& response) {
    response.set_header("Content-Security-Policy",
                        "default-src 'none'; script-src 'self'; style-src 'self'; "
                        "connect-src 'self'; img-src 'self' data:; base-uri 'none'; "
                        "form-action 'none'; frame-ancestors 'none'");
    response.set_header("X-Content-Type-Options", "nosniff");
    // The page's address can carry ?auth=KEY, and this keeps the browser from passing that address
    // on as a referrer.
    response.set_header("Referrer-Policy", "no-referrer");
}

// On nullopt the 400 is already in response, so the caller just returns. An empty body fails to
// parse and is refused the same way.
std::optional<Json> ParseBody(const httplib::Request& request, httplib::Response& response) {
    Json body = Json::parse(request.body, nullptr, false);
    if (body.is_discarded() || !body.is_object()) {
        SendError(response, 400, "the body is not a JSON object");
        return std::nullopt;
    }
    return body;
}

// Builds an id from the time and 24 random bits. Stripping "-" and ":" and turning spaces into "_"
// keeps it within the characters that ValidId's refusal lists: a time written 2030-01-02 03:04:05
// would give gift_20300102_030405_ and six hex digits. The random part tells apart gifts sent
// within the same second.
std::string NewMessageId(std::time_t now) {
    static std::mutex mutex;
    static std::mt19937_64 engine{std::random_device{}()};
    // Requests may be handled on several threads, and the engine changes its state with each draw.
    std::lock_guard lock(mutex);
    char suffix[16];
    std::snprintf(suffix, sizeof suffix, "%06llx",
                  static_cast<unsigned long long>(engine() & 0xFFFFFF));
    std::string time = FormatTime(now);
    std::erase_if(time, [](char c) { return c == '-' || c == ':'; });
    std::replace(time.begin(), time.end(), ' ', '_');
    return "gift_" + time + "_" + suffix;
}

// Every device the server knows: those with a player summary and those with messages.
std::optional<std::vector<std::string>> AllDevices(Store& store) {
    std::vector<std::string> devices;
    for (const char* node : {"users", "messages"}) {
        auto keys = store.ChildKeys({node});
        if (!keys) return std::nullopt;
        devices.insert(devices.end(), keys->begin(), keys->end());
    }
    std::sort(devices.begin(), devices.end());
    // unique drops only neighbours, hence the sort. A device under both nodes would otherwise get
    // the gift twice in one batch and be counted twice in the answer.
    devices.erase(std::unique(devices.begin(), devices.end()), devices.end());
    return devices;
}

// Translates the stored names into the page's: cash becomes coins, hint becomes hints and msg
// becomes text. Anything but an object, such as null when no reward is stored, gives an empty
// list, and entries that are not objects are left out.
Json RewardRows(const Json& rewards) {
    Json rows = Json::array();
    if (!rewards.is_object()) return rows;
    for (auto& [id, reward] : rewards.items()) {
        if (!reward.is_object()) continue;
        rows.push_back({{"id", id},
                        {"begin", reward.value("begin", "")},
                        {"end", reward.value("end", "")},
                        {"coins", reward.value("cash", 0LL)},
                        {"hints", reward.value("hint", 0LL)},
                        {"text", reward.value("msg", "")}});
    }
    return rows;
}

// A field that is missing or of another type reads as "" or 0, so an odd summary still gets its
// row. Only integers count as numbers: a stored 3.5 shows as 0.
Json DeviceRow(const std::string& device, const Json& summary) {
    auto text = [&](const char* key) {
        return summary.is_object() && summary.contains(key) && summary[key].is_string()
                   ? summary[key].get<std::string>()
                   : std::string();
    };
    auto number = [&](const char* key) {
        return summary.is_object() && summary.contains(key) && summary[key].is_number_integer()
                   ? summary[key].get<long long>()
                   : 0LL;
    };
    return {{"device", device},
            {"lastPlayed", text("last_played_tm")},
            {"firstPlayed", text("first_played_tm")},
            {"day", number("step_1")},
            {"coins", number("cash")},
            {"hints", number("hint")},
            {"version", text("c_v")}};
}

} // namespace

void AdminRoutes::OnAnalyticsBatch(const Json& batch) {
    // One reading of the clock serves both calls, so the batch is read and filed under the same
    // time.
    std::time_t now = std::time(nullptr);
    arrivals_.Add(ReadAnalyticsBatch(batch, now, arrivals_.limits()), now);
}

void AdminRoutes::OnErrorReport(const std::string& body) {
    std::time_t now = std::time(nullptr);
    arrivals_.Add(ReadErrorReport(body, now, arrivals_.limits()), now);
}

void AdminRoutes::Register(httplib::Server& server) {
    Store& store = store_;
    auto guarded = [this](auto handler) {
        // The handler is copied into the returned lambda, which outlives this call. When Check
        // says no, the handler does not run and the response stays as Check left it.
        return [this, handler](const httplib::Request& request, httplib::Response& response) {
            if (!admin_.Check(request, response)) return;
            handler(request, response);
        };
    };

    // The page holds no data, but it is the operators' own: behind the key like the rest. A
    // browser opens it with the key in its address (?auth=KEY), the one route that takes it so;
    // the page then sends it as a bearer token. Its script and style are public code.
    server.Get("/admin/?", [this](const httplib::Request& request, httplib::Response& response) {
        // Check is not used here because this route also takes the key from the address, so the
        // refusal is made by hand below.
        if (!admin_.IsKey(FindletBackend::AdminAuth::Credential(request, true))) {
            // Refused as AdminAuth::Check refuses, so that the page tells nothing more.
            admin_.Refused(request.remote_addr);
            response.status = 401;
            response.set_content(R"({"error": "Permission denied"})", "application/json");
            return;
        }
        PageHeaders(response);
        response.set_header("Cache-Control", "no-store");
        const PageFile* page = FindPageFile("index.html");
        response.set_content(page->content.data(), page->content.size(), page->contentType);
    });
    // Not guarded, since the page's script and style requests come without the key. The pattern
    // allows only lower-case letters and dots, so no slash or "%" gets into the name, and
    // FindPageFile decides which names exist.
    server.Get(R"(/admin/([a-z.]+\.(js|css)))", [](const httplib::Request& request,
                                                   httplib::Response& response) {
        const PageFile* file = FindPageFile(request.matches[1].str());
        if (!file) return SendError(response, 404, "no such file");
        PageHeaders(response);
        response.set_content(file->content.data(), file->content.size(), file->contentType);
    });

    server.Get("/admin/api/numbers",
               guarded([this](const httplib::Request&, httplib::Response& response) {
                   auto kept = arrivals_.Read(std::time(nullptr));
                   if (!kept) return SendError(response, 500, "Cannot read the store");
                   Json numbers = ComputeNumbers(kept->analytics, kept->errors);
                   numbers["kept"] = {{"analyticsBatches", kept->analytics.size()},
                                      {"errorReports", kept->errors.size()},
                                      {"bytes", kept->bytes},
                                      {"dropped", kept->dropped}};
                   SendJson(response, 200, numbers);
               }));

    server.Get("/admin/api/devices",
               guarded([&store](const httplib::Request& request, httplib::Response& response) {
                   int limit = kDefaultDeviceRows;
                   if (request.has_param("limit")) {
                       try {
                           limit = std::stoi(request.get_param_value("limit"));
                       } catch (const std::exception&) {
                           // Text that is no number, or one too large for an int, lands here and
                           // fails the range check below.
                           limit = -1;
                       }
                       if (limit < 1 || limit > kMaxDeviceRows)
                           return SendError(response, 400, "limit must be 1 to 10000");
                   }
                   // The newest uploads first: each device's time, then the summaries shown.
                   auto devices = store.ChildKeys({"users"});
                   if (!devices) return SendError(response, 500, "Cannot read the store");
                   // Two passes keep the reads small: with 250 devices and the default limit of
                   // 100, one time is read for each of the 250, but only 100 whole summaries.
                   std::vector<std::pair<std::string, std::string>> byTime;
                   for (auto& device : *devices) {
                       auto time = store.Get({"users", device, "last_played_tm"});
                       if (!time) return SendError(response, 500, "Cannot read the store");
                       // A device without a text time gets "", which sorts after every real time.
                       byTime.emplace_back(time->is_string() ? time->get<std::string>() : "",
                                           device);
                   }
                   // Times are compared as text, so newest first holds only while their text order
                   // is their time order. Devices with equal times keep the order the store gave
                   // them.
                   std::stable_sort(byTime.begin(), byTime.end(),
                                    [](auto& a, auto& b) { return a.first > b.first; });
                   if (byTime.size() > size_t(limit)) byTime.resize(limit);
                   Json rows = Json::array();
                   for (auto& [time, device] : byTime) {
                       auto summary = store.Get({"users", device});
                       if (!summary) return SendError(response, 500, "Cannot read the store");
                       rows.push_back(DeviceRow(device, *summary));
                   }
                   // The total counts the devices under "users", also when the list was cut to the
                   // limit.
                   SendJson(response, 200, {{"total", devices->size()}, {"devices", rows}});
               }));
    server.Post(
        "/admin/api/messages",
        guarded([&store](const httplib::Request& request, httplib::Response& response) {
            auto body = ParseBody(request, response);
            if (!body) return;
            std::time_t now = std::time(nullptr);
            GiftMessage gift;
            if (!body->contains("message"))
                return SendError(response, 400, "the body has no \"message\"");
            // GiftFromJson and CheckGift return an error text or nothing, and the first one ends
            // the request. All these checks come before the store is touched.
            if (auto error = GiftFromJson((*body)["message"], gift))
                return SendError(response, 400, *error);
            if (auto error = CheckGift(gift, now)) return SendError(response, 400, *error);
            std::string device = body->value("device", "");
            bool everyDevice = body->value("everyDevice", false);
            // True when both or neither are given. A device with everyDevice true compares true
            // with true, and neither compares false with false; both are refused. A device alone
            // compares false with true and passes.
            if (everyDevice == !device.empty())
                return SendError(response, 400, "give either \"device\" or \"everyDevice\": true");
            if (!everyDevice && !ValidId(device))
                return SendError(response, 400, "the device id is not 1 to 64 of A-Z a-z 0-9 _ -");
            std::string id = body->value("id", "");
            // A given id is used as it stands, and the check below covers it too. It names the
            // message under each inbox, so sending the same id again writes to the same place
            // instead of adding a second message.
            if (id.empty()) id = NewMessageId(now);
            if (!ValidId(id))
                return SendError(response, 400, "the message id is not 1 to 64 of A-Z a-z 0-9 _ -");

            if (!everyDevice) {
                // A mistyped id would otherwise make a device of its own and report success.
                auto summary = store.ChildKeys({"users", device});
                auto inbox = store.ChildKeys({"messages", device});
                if (!summary || !inbox) return SendError(response, 500, "Cannot read the store");
                // Either one is enough: a device may have messages before it has uploaded a
                // summary.
                if (summary->empty() && inbox->empty())
                    return SendError(response, 404, "no device " + device + " on this server");
            }
            auto started = std::chrono::steady_clock::now();
            // A single device becomes a list of one, so both cases share the batch below.
            auto devices = everyDevice ? AllDevices(store) : std::vector{device};
            if (!devices) return SendError(response, 500, "Cannot read the store");
            // One batch: every device gets the gift, or none does.
            Json message = GiftJson(gift, now);
            FindletBackend::WriteBatch batch;
            batch.reserve(devices->size());
            for (auto& to : *devices)
                batch.push_back({WriteOp::Kind::Put, {"messages", to, id}, message});
            if (!store.Write(batch)) return SendError(response, 500, "Cannot store the gift");
            // Covers listing the devices and writing the batch, not the checks before them. The
            // steady clock keeps a change of the system time out of the figure.
            double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
            SendJson(response, 200,
                     {{"id", id}, {"devices", devices->size()}, {"seconds", seconds}});
        }));

    server.Get("/admin/api/connect_rewards",
               guarded([&store](const httplib::Request&, httplib::Response& response) {
                   auto rewards = store.Get({"connect_reward"});
                   if (!rewards) return SendError(response, 500, "Cannot read the store");
                   SendJson(response, 200, {{"rewards", RewardRows(*rewards)}});
               }));

    server.Post("/admin/api/connect_rewards",
                guarded([&store](const httplib::Request& request, httplib::Response& response) {
                    auto body = ParseBody(request, response);
                    if (!body) return;
                    std::time_t now = std::time(nullptr);
                    ConnectRewardRecord reward;
                    if (auto error = ConnectRewardFromJson(*body, reward))
                        return SendError(response, 400, *error);
                    if (auto error = CheckConnectReward(reward, now))
                        return SendError(response, 400, *error);
                    // A running reward is never changed under the players: end it and add a new
                    // one.
                    auto existing = store.Get({"connect_reward", reward.id});
                    if (!existing) return SendError(response, 500, "Cannot read the store");
                    // An ended reward stays in the store, so its id remains taken as well.
                    if (!existing->is_null())
                        return SendError(response, 409,
                                         "a connect reward " + reward.id + " exists already");
                    Json record = ConnectRewardJson(reward, now);
                    if (!store.Write({{WriteOp::Kind::Put, {"connect_reward", reward.id}, record}}))
                        return SendError(response, 500, "Cannot store the reward");
                    // Returns the record as stored, with the stored names rather than those of
                    // RewardRows.
                    SendJson(response, 200, {{"id", reward.id}, {"reward", record}});
                }));

    server.Post(
        R"(/admin/api/connect_rewards/([A-Za-z0-9_-]{1,64})/end)",
        guarded([&store](const httplib::Request& request, httplib::Response& response) {
            std::string id = request.matches[1].str();
            auto stored = store.Get({"connect_reward", id});
            if (!stored) return SendError(response, 500, "Cannot read the store");
            Json reward = *stored;
            if (!reward.is_object()) return SendError(response, 404, "no connect reward " + id);
            std::time_t now = std::time(nullptr);
            // A missing or unreadable end gives nothing here, so such a reward passes as still
            // open and gets a proper end below.
            auto end = ParseTime(reward.value("end", ""));
            // An end equal to now already counts as ended, which is why the new end is set a
            // second earlier: a repeated call then gets this 409.
            if (end && *end <= now)
                return SendError(response, 409, "the connect reward " + id + " has ended");
            // Kept, with its end moved to just before now: devices that have it keep their
            // mark, and no device gets it any more.
            reward["end"] = FormatTime(now - 1);
            // Writes the end alone, so the reward's other fields stay untouched in the store.
            if (!store.Write({{WriteOp::Kind::Put, {"connect_reward", id, "end"}, reward["end"]}}))
                return SendError(response, 500, "Cannot store the reward");
            SendJson(response, 200, {{"id", id}, {"end", reward["end"]}});
        }));

    // Anything else under /admin/ is refused the same way, key or not.
    server.Get(R"(/admin/.*)", guarded([](const httplib::Request&, httplib::Response& response) {
                   // The server tries its handlers in the order they were registered, so this one
                   // has to stay last: a GET route under /admin/ registered after it would never
                   // be reached. It answers GET only.
                   SendError(response, 404, "no such admin route");
               }));
}

} // namespace FindletOps
