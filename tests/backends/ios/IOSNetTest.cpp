/*
 * Checks the two things the net module does for a game: handing an address to the desktop's opener
 * and sending an HTTP request. For the first, a script placed ahead on PATH records what it was
 * started with, so the tests see the exact arguments. For the second, a local server answers and a
 * listener passes the outcome to the waiting test under a lock.
 */
#include "backends/ios/IOSNet.h"

#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <thread>

#include "support/TempDir.h"
#include "support/TestHttpServer.h"
#include "support/ios/IOSHarness.h"
#include "support/ios/RecordingListener.h"
#include "vuz/Vuz.h"

namespace vuz {
namespace {

using test::IOSHarness;
using test::RecordingListener;

// A desktop opener on PATH that writes each of its arguments on a line of its own into a file and then, like
// an opener running the browser itself, stays until released (5 s at most).
class FakeOpener {
public:
    // An unset PATH is kept as an empty string, because building a string from a null pointer is
    // undefined.
    FakeOpener() : previous_(std::getenv("PATH") != nullptr ? std::getenv("PATH") : "") {
        std::filesystem::path script = dir_.path() / "xdg-open";
        std::string dir = dir_.path().string();
        // The stream is a temporary that closes at the end of this statement, so the script is
        // complete before it can be run. Its loop waits up to 100 * 0.05 s = 5 s for the release
        // file, then adds a line to the finished file.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '" << dir
                              << "/opened'; done\ni=0\nwhile [ ! -e '" << dir
                              << "/release' ] && [ $i -lt 100 ]; do sleep 0.05; i=$((i+1)); done\necho >> '" << dir
                              << "/finished'\n";
        std::filesystem::permissions(script, std::filesystem::perms::owner_all);
        // The script's folder goes first so that it wins the lookup; the old entries stay behind
        // it, since the script itself needs sleep.
        setenv("PATH", (dir_.path().string() + ":" + previous_).c_str(), 1);
    }
    // Runs before the members are destroyed, so PATH no longer names the folder when the folder
    // goes.
    ~FakeOpener() { setenv("PATH", previous_.c_str(), 1); }

    std::vector<std::string> opened() const { return lines("opened"); }
    // Lets every opener go and waits (bounded) until the given number have ended.
    bool release(size_t openers) {
        // The scripts look only at whether this file exists, so it can stay empty.
        std::ofstream(dir_.path() / "release") << "";
        return waitFor([&] { return lines("finished").size() >= openers; });
    }
    // Polls every 10 ms for up to 10 s. The last evaluation decides the result, so a condition
    // that comes true right at the deadline still counts.
    static bool waitFor(const std::function<bool()> &condition) {
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!condition() && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        return condition();
    }

private:
    // A file that does not exist yet reads as no lines, which is the state before an opener has
    // written anything.
    std::vector<std::string> lines(const std::string &name) const {
        std::vector<std::string> read;
        std::ifstream in(dir_.path() / name);
        for (std::string line; std::getline(in, line);)
            read.push_back(line);
        return read;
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
    // Shell characters pass through unchanged, the scheme may be in upper case, and a space or
    // line break inside the address refuses it, as do other schemes and a missing one.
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
        auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Vuz::net->openURI(c.uri), c.opens);
        // The limit of 2 s lies below the 5 s an unreleased script stays, so a call that waited
        // for the opener would fail here.
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2))
            << "the game does not wait for the opener";
        if (c.opens) {
            expected.push_back(c.uri);
            // The opener runs on its own, so the test waits for its line before starting the next;
            // otherwise the lines could land in another order than expected.
            ASSERT_TRUE(FakeOpener::waitFor([&] { return opener.opened().size() == expected.size(); }));
        }
    }
    // An opener started for a refused address, or an address split into several arguments, would
    // show up as extra lines.
    EXPECT_EQ(opener.opened(), expected) << "each address whole, as one argument, nothing else started";
    // Lets the scripts end before the folder they write to is removed.
    EXPECT_TRUE(opener.release(expected.size()));
}

TEST(IOSNetTest, RequestsGoThroughTheEnginesClient) {
    test::TestHttpServer server([](const test::TestHttpServer::Request &request, const auto &) {
        return test::TestHttpServer::Response{200, {}, "got " + request.target};
    });
    IOSHarness harness(make<RecordingListener>());
    harness.launch();
    // Every outcome goes through done, so a failed or cancelled request ends the wait at once with
    // a telling text instead of running into the timeout.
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
    // The predicate is checked before waiting, so a response that came before the lock was taken
    // is not missed. An empty result means no outcome yet.
    ASSERT_TRUE(listener->changed.wait_for(guard, std::chrono::seconds(10), [&] { return !listener->result.empty(); }));
    EXPECT_EQ(listener->result, "got /ping");
}

} // namespace
} // namespace vuz
