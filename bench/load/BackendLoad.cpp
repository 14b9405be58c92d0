// A bounded load client for the local backend: N clients on loopback GET one message node for
// a fixed time each, then the total requests per second is printed. It talks to 127.0.0.1
// only and stops by itself.
//
//   findlet-backend-load PORT [CLIENTS] [SECONDS]

#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include <httplib.h>
#include <nlohmann/json.hpp>

// Signs up a throwaway account, writes one message node with the returned token, then lets every
// client thread GET that node until a shared deadline. The threads meet only in two atomic
// counters, which are read after all joins. The exit code is 2 for bad arguments, 1 when the setup
// or any single GET failed, and 0 otherwise.
int main(int argc, char** argv) {
    if (argc < 2 || argc > 4) {
        std::fprintf(stderr, "usage: findlet-backend-load PORT [CLIENTS] [SECONDS]\n");
        return 2;
    }
    int port = std::atoi(argv[1]);
    int clients = argc > 2 ? std::atoi(argv[2]) : 50;
    double seconds = argc > 3 ? std::atof(argv[3]) : 3;
    // Text that is not a number becomes 0 in atoi and is refused here as a port or client count.
    // Writing !(seconds > 0) instead of seconds <= 0 also refuses NaN, which atof accepts.
    if (port <= 0 || port > 65535 || clients < 1 || clients > 500 || !(seconds > 0) ||
        seconds > 60) {
        std::fprintf(stderr, "findlet-backend-load: port 1-65535, 1-500 clients, 0-60 s\n");
        return 2;
    }
    httplib::Client setup("127.0.0.1", port);
    auto signUp = setup.Post("/v1/accounts:signUp?key=load", R"({"returnSecureToken":true})",
                             "application/json");
    if (!signUp || signUp->status != 200) {
        std::fprintf(stderr, "findlet-backend-load: sign-up failed\n");
        return 1;
    }
    std::string token = nlohmann::json::parse(signUp->body).value("idToken", "");
    std::string node = "/messages/loaddevice/m1.json?auth=" + token;
    auto put = setup.Put(node, R"({"type":1,"msg":"Load test","tm":"2026-01-01 00:00:00",)"
                               R"("expire_day":7,"cash":10,"hint":0,"accept":"Take","url":""})",
                         "application/json");
    if (!put || put->status != 200) {
        std::fprintf(stderr, "findlet-backend-load: could not write the message node\n");
        return 1;
    }

    std::atomic<long> done{0}, failed{0};
    auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    std::vector<std::thread> threads;
    for (int i = 0; i < clients; ++i)
        threads.emplace_back([&] {
            // Each thread owns its client, so N clients mean N separate connections.
            httplib::Client client("127.0.0.1", port);
            client.set_keep_alive(true);
            client.set_tcp_nodelay(true);
            // The deadline is checked only between requests, so the last reply may arrive a little
            // after it and still counts.
            while (std::chrono::steady_clock::now() < end) {
                auto reply = client.Get(node);
                if (reply && reply->status == 200)
                    ++done;
                else
                    ++failed;
            }
        });
    for (auto& t : threads)
        t.join();
    std::printf("local backend: %d clients, %.1f s: %ld GETs of a message node, %.0f requests/s, "
                "%ld failed\n",
                clients, seconds, done.load(), done.load() / seconds, failed.load());
    return failed.load() == 0 ? 0 : 1;
}
