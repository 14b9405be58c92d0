// A web build calls the server from the pages of its own origins: exactly those get CORS
// answers (the preflight included), every other origin gets none.

#include <gtest/gtest.h>

#include "RunningServer.h"

namespace {

// One origin has no port and the other names one, so the tests can vary scheme, host and port
// separately.
FindletBackend::ServerOptions TwoOrigins() {
    FindletBackend::ServerOptions options;
    options.allowedOrigins = {"https://play.example.com", "http://localhost:8080"};
    return options;
}

TEST(CorsTest, TheAllowedOriginsGetTheirPreflightAndTheirAnswers) {
    RunningServer server(StoreKind::SQLite, TwoOrigins());
    ASSERT_GT(server.Port(), 0);
    auto client = server.Client();
    for (std::string origin : {"https://play.example.com", "http://localhost:8080"}) {
        SCOPED_TRACE(origin);
        // These are the headers a browser sends when it asks leave for a PUT with a JSON body.
        httplib::Headers headers{{"Origin", origin},
                                 {"Access-Control-Request-Method", "PUT"},
                                 {"Access-Control-Request-Headers", "content-type"}};
        auto preflight = client.Options("/users/device1.json", headers);
        ASSERT_TRUE(preflight);
        EXPECT_EQ(preflight->status, 204);
        // The answer names the one origin that asked, not the whole list, since this header can
        // hold only a single origin.
        EXPECT_EQ(preflight->get_header_value("Access-Control-Allow-Origin"), origin);
        // Each method is searched for within the header, so their order and separators do not
        // matter.
        std::string methods = preflight->get_header_value("Access-Control-Allow-Methods");
        for (const char* method : {"GET", "PUT", "PATCH", "DELETE", "POST"})
            EXPECT_NE(methods.find(method), std::string::npos) << method;
        std::string allowedHeaders = preflight->get_header_value("Access-Control-Allow-Headers");
        EXPECT_NE(allowedHeaders.find("Content-Type"), std::string::npos);
        EXPECT_NE(allowedHeaders.find("Authorization"), std::string::npos);

        // After the preflight the real request must carry the header too, or the browser would
        // keep the answer from the page.
        auto signUp = client.Post("/v1/accounts:signUp?key=web", {{"Origin", origin}},
                                  R"({"returnSecureToken":true})", "application/json");
        ASSERT_TRUE(signUp);
        EXPECT_EQ(signUp->status, 200);
        EXPECT_EQ(signUp->get_header_value("Access-Control-Allow-Origin"), origin);
        // Even a refusal carries the header, so the page can read why.
        auto refused = client.Get("/connect_reward.json", {{"Origin", origin}});
        ASSERT_TRUE(refused);
        // The request has no token, hence the 401.
        EXPECT_EQ(refused->status, 401);
        EXPECT_EQ(refused->get_header_value("Access-Control-Allow-Origin"), origin);
    }
}

// Both servers must behave alike here: one allows two origins, none of which is tried, and the
// other runs with default options.
TEST(CorsTest, OtherOriginsAndServersWithoutOriginsGetNoCorsHeaders) {
    RunningServer allowing(StoreKind::SQLite, TwoOrigins()), plain;
    for (auto* server : {&allowing, &plain}) {
        ASSERT_GT(server->Port(), 0);
        auto client = server->Client();
        // A look-alike, another scheme, another port, and no origin at all.
        for (std::string origin : {"https://play.example.com.evil.test", "http://play.example.com",
                                   "http://localhost:8081", "null", ""}) {
            // "null" is sent as that very text, as browsers do for pages without a usable origin;
            // the empty string means that no Origin header is sent.
            SCOPED_TRACE(origin);
            httplib::Headers headers;
            if (!origin.empty()) headers.emplace("Origin", origin);
            // The status is left open, as only the missing headers matter.
            auto preflight = client.Options("/users/device1.json", headers);
            ASSERT_TRUE(preflight);
            auto answer = client.Post("/v1/accounts:signUp?key=web", headers,
                                      R"({"returnSecureToken":true})", "application/json");
            ASSERT_TRUE(answer);
            // Checks the preflight and the ordinary answer alike, so a header added on only one of
            // the two paths is still found.
            for (auto* reply : {&preflight, &answer})
                for (const char* name :
                     {"Access-Control-Allow-Origin", "Access-Control-Allow-Methods",
                      "Access-Control-Allow-Headers", "Access-Control-Allow-Credentials"})
                    EXPECT_FALSE((*reply)->has_header(name)) << name;
        }
    }
}

} // namespace
