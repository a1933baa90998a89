#include "backends/ios/IOSNet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>

#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/Vuz.h"

namespace vuz {
namespace {

using test::IOSHarness;
using test::RecordingListener;

// A desktop opener on PATH that writes each of its arguments on a line of its own into a file.
class FakeOpener {
public:
    FakeOpener() : previous_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        std::filesystem::path script = dir_.path() / "xdg-open";
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '"
                              << (dir_.path() / "opened").string() << "'; done\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        setenv("PATH", (dir_.path().string() + ":" + previous_).c_str(), 1);
    }
    ~FakeOpener() { setenv("PATH", previous_.c_str(), 1); }

    std::vector<std::string> opened() const {
        std::vector<std::string> lines;
        std::ifstream in(dir_.path() / "opened");
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

private:
    test::TempDir dir_;
    std::string previous_;
};

TEST(IOSNetTest, OnlyWebAndMailAddressesReachTheOpener) {
    FakeOpener opener;
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    struct Case {
        std::string uri;
        bool opens;
    };
    Case cases[] = {
        {"https://example.org/credits?a=1&b=2", true},
        {"http://example.org/$(id);'\"`id`|cat", true},
        {"mailto:support@example.org?subject=Hi", true},
        {"HTTPS://EXAMPLE.ORG", true},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"tel:123", false},
        {"example.org", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--help", false},
        {"", false},
    };
    std::vector<std::string> expected;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.uri);
        EXPECT_EQ(Vuz::net->openURI(c.uri), c.opens);
        if (c.opens) expected.push_back(c.uri);
    }
    EXPECT_EQ(opener.opened(), expected) << "each address whole, as one argument, nothing else started";
}

TEST(IOSNetTest, RequestsGoThroughTheEnginesClient) {
    test::TestHttpServer server([](const test::TestHttpServer::Request &request, const auto &) {
        return test::TestHttpServer::Response{200, {}, "got " + request.target};
    });
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    class Listener : public Object, public Net::HttpResponseListener {
    public:
        void handleHttpResponse(const Ref<Net::HttpResponse> &response) override {
            done(response->getResultAsString());
        }
        void failed(std::exception_ptr) override { done("failed"); }
        void cancelled() override { done("cancelled"); }
        void done(std::string outcome) {
            std::lock_guard guard(lock);
            result = std::move(outcome);
            changed.notify_all();
        }
        std::mutex lock;
        std::condition_variable changed;
        std::string result;
    };
    auto listener = make<Listener>();
    auto request = make<Net::HttpRequest>("GET");
    request->setUrl(server.url("/ping"));
    Vuz::net->sendHttpRequest(request, listener);
    std::unique_lock guard(listener->lock);
    ASSERT_TRUE(listener->changed.wait_for(guard, std::chrono::seconds(10), [&] { return !listener->result.empty(); }));
    EXPECT_EQ(listener->result, "got /ping");
}

} // namespace
} // namespace vuz
