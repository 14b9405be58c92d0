// A bounded load client for the local backend. It talks to 127.0.0.1 only (connections may
// come from other loopback addresses, 127.0.0.2 and up) and every loop stops by itself.
//
//   findlet-backend-load tree LEAVES FILE     a tree file of the file store with LEAVES leaves
//                                             (messages of five values, ten a device)
//   findlet-backend-load measure PORT PID     one PUT alone, PUTs of 50 clients, GETs of 50
//                                             clients alone and beside one writer; PID is the
//                                             server's, for the bytes it writes
//   findlet-backend-load connections PORT     how many idle and how many stalled connections
//                                             the server holds while it still answers a new
//                                             client within a second
// Each figure is printed as "name value" on a line of its own.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kClients = 50;
constexpr double kSeconds = 3;

const std::string kMessage = R"({"type":1,"msg":"Load test","tm":"2026-01-01 00:00:00",)"
                             R"("expire_day":7,"cash":10})";

int Tree(long leaves, const std::string& file) {
    std::ofstream out(file, std::ios::binary);
    out << R"({"tree": {"messages": {)";
    // At least one device a client, at most ten messages a device.
    long messages = std::max(1L, leaves / 5);
    long perDevice = std::clamp(messages / kClients, 1L, 10L);
    for (long m = 0; m < messages; ++m) {
        if (m % perDevice == 0)
            out << (m ? "}, " : "") << "\"d" << m / perDevice << "\": {";
        else
            out << ", ";
        out << "\"m" << m % perDevice << "\": " << kMessage;
    }
    out << "}}}}\n";
    return out ? 0 : 1;
}

std::string SignUp(int port) {
    httplib::Client client("127.0.0.1", port);
    auto r = client.Post("/v1/accounts:signUp?key=load", R"({"returnSecureToken":true})",
                         "application/json");
    if (!r || r->status != 200) return {};
    return nlohmann::json::parse(r->body).value("idToken", "");
}

long WrittenBytes(int pid) {
    std::ifstream io("/proc/" + std::to_string(pid) + "/io");
    std::string name;
    long value = 0;
    while (io >> name >> value)
        if (name == "wchar:") return value;
    return -1;
}

double Percentile(std::vector<double> values, double p) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    return values[std::min(values.size() - 1, size_t(p * double(values.size())))];
}

struct Run {
    long done = 0, failed = 0;
    std::vector<double> ms; // latency of each answer
};

// `clients` loops of `request` (given the client and its index) until the time is up.
Run Loop(int port, int clients, double seconds, const std::vector<std::string>& tokens,
         const std::function<httplib::Result(httplib::Client&, int, const std::string&)>& request,
         std::atomic<bool>* stop = nullptr) {
    std::vector<Run> runs(static_cast<size_t>(clients));
    auto end = Clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&, i] {
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            client.set_read_timeout(std::chrono::seconds(30));
            auto& run = runs[size_t(i)];
            while (Clock::now() < end && !(stop && *stop)) {
                auto started = Clock::now();
                auto r = request(client, i, tokens[size_t(i) % tokens.size()]);
                run.ms.push_back(
                    std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                if (r && r->status == 200)
                    ++run.done;
                else
                    ++run.failed;
            }
        });
    for (auto& t : threads)
        t.join();
    Run total;
    for (auto& r : runs) {
        total.done += r.done;
        total.failed += r.failed;
        total.ms.insert(total.ms.end(), r.ms.begin(), r.ms.end());
    }
    return total;
}

int Measure(int port, int pid) {
    std::vector<std::string> tokens;
    for (int i = 0; i < kClients + 1; ++i)
        tokens.push_back(SignUp(port));
    if (std::count(tokens.begin(), tokens.end(), std::string()) > 0) {
        std::fprintf(stderr, "findlet-backend-load: sign-up failed\n");
        return 1;
    }
    auto put = [](httplib::Client& c, int i, const std::string& token) {
        return c.Put("/users/load" + std::to_string(i) + ".json?auth=" + token, kMessage,
                     "application/json");
    };
    auto get = [](httplib::Client& c, int i, const std::string& token) {
        return c.Get("/messages/d" + std::to_string(i) + ".json?auth=" + token);
    };
    // The first reads bind each client's device.
    Loop(port, kClients, 0.2, tokens, get);

    // One client alone: the median of its PUTs, and the bytes the server wrote for each.
    long before = WrittenBytes(pid);
    Run one = Loop(port, 1, 2, {tokens[kClients]}, put);
    long after = WrittenBytes(pid);
    std::printf("put_one_client_median_ms %.3f\n", Percentile(one.ms, 0.5));
    if (before >= 0 && after >= 0 && one.done > 0)
        std::printf("bytes_written_per_put %ld\n", (after - before) / (one.done + one.failed));

    Run puts = Loop(port, kClients, kSeconds, tokens, put);
    std::printf("puts_per_s_50_clients %.0f\n", double(puts.done) / kSeconds);

    Run alone = Loop(port, kClients, kSeconds, tokens, get);
    std::printf("gets_per_s_alone %.0f\n", double(alone.done) / kSeconds);
    std::printf("gets_p99_ms_alone %.2f\n", Percentile(alone.ms, 0.99));

    std::atomic<bool> stop{false};
    std::thread writer([&] { Loop(port, 1, kSeconds, {tokens[kClients]}, put, &stop); });
    Run beside = Loop(port, kClients, kSeconds, tokens, get);
    stop = true;
    writer.join();
    std::printf("gets_per_s_beside_writer %.0f\n", double(beside.done) / kSeconds);
    std::printf("gets_p99_ms_beside_writer %.2f\n", Percentile(beside.ms, 0.99));
    long failed = one.failed + puts.failed + alone.failed + beside.failed;
    std::printf("failed %ld\n", failed);
    return 0;
}

// A connection from 127.0.0.(2 + n % 200), as many clients would come.
int ConnectFrom(int n, int port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in from{}, to{};
    from.sin_family = to.sin_family = AF_INET;
    from.sin_addr.s_addr = htonl(0x7f000000u | uint32_t(2 + n % 200));
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(uint16_t(port));
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&from), sizeof from) != 0 ||
        connect(fd, reinterpret_cast<sockaddr*>(&to), sizeof to) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    return fd;
}

bool NewClientAnswered(int port) {
    httplib::Client client("127.0.0.1", port);
    client.set_connection_timeout(1);
    client.set_read_timeout(1);
    auto r = client.Post("/v1/accounts:signUp?key=load", "{}", "application/json");
    return r && r->status == 200;
}

// The most connections (of the steps tried) held open while a new client is still answered.
int Held(int port, bool stalled) {
    static const int kSteps[] = {16, 32, 63, 64, 128, 256, 512, 1024, 2000};
    int best = 0;
    for (int count : kSteps) {
        std::vector<int> held;
        for (int i = 0; i < count; ++i) {
            int fd = ConnectFrom(i, port);
            if (fd < 0) break;
            // A stalled client stops in the middle of its headers.
            if (stalled) send(fd, "GET /connect_reward.json HTTP/1.1\r\nHo", 37, 0);
            held.push_back(fd);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        bool answered = int(held.size()) == count && NewClientAnswered(port);
        for (int fd : held)
            close(fd);
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        if (!answered) break;
        best = count;
    }
    return best;
}

int Connections(int port) {
    std::printf("idle_connections_held %d\n", Held(port, false));
    std::printf("stalled_connections_held %d\n", Held(port, true));
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "tree" && argc == 4) return Tree(std::atol(argv[2]), argv[3]);
    int port = argc > 2 ? std::atoi(argv[2]) : 0;
    if (port > 0 && port < 65536) {
        if (mode == "measure" && argc == 4) return Measure(port, std::atoi(argv[3]));
        if (mode == "connections" && argc == 3) return Connections(port);
    }
    std::fprintf(stderr, "usage: findlet-backend-load tree LEAVES FILE | measure PORT PID | "
                         "connections PORT\n");
    return 2;
}
