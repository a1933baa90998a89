/*
 * Fetches images from a local HTTP server with Pixmap::downloadFromUrl and records what the
 * listener is told and on which thread. ClientNet puts itself in Vuz::net, so the download runs
 * through the real HTTP client. An answer that arrives is posted to the RecordingApplication, and
 * the listener hears of it once the test calls runPending on its own thread. A request that gets
 * no answer is reported straight from another thread, and a cancelled one is not reported.
 */
#include "vuz/graphics/Pixmap.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "support/RecordingApplication.h"
#include "support/TestHttpServer.h"
#include "vuz/Net.h"
#include "vuz/Vuz.h"
#include "vuz/net/NetClientImpl.h"
#include "vuz/utils/Exceptions.h"
#include "vuz2d/PngBytes.h"

using namespace vuz;
using namespace std::chrono_literals;
using test::TestHttpServer;

namespace {

// An upper limit, not a delay: a wait ends as soon as its condition holds.
constexpr auto WAIT = 5s;

// The network service over the engine's HTTP runner, remembering the requests sent so a test can cancel one.
class ClientNet : public Net {
public:
    // The previous service is kept and put back by the destructor, so instances must be destroyed
    // in the reverse order of their creation.
    ClientNet() : previous_(Vuz::net) { Vuz::net = this; }
    ~ClientNet() override { Vuz::net = previous_; }

    void sendHttpRequest(const Ref<HttpRequest> &request, const Ref<HttpResponseListener> &listener) override {
        {
            // The request is stored before it is sent, so onlySent finds it once the server has
            // seen it. The lock ends before the client is called, which keeps the client's work
            // outside the mutex.
            std::lock_guard lock(mutex_);
            sent_.push_back(request);
        }
        client_->sendHttpRequest(request, listener);
    }
    void cancelHttpRequest(const Ref<HttpRequest> &request) override { client_->cancelHttpRequest(request); }
    Ref<ServerSocket> newServerSocket(Protocol, const std::string &, int32_t, const Ref<ServerSocketHints> &) override {
        // The socket calls play no part in a download; a test that reached one would get this
        // exception.
        throw UnsupportedException();
    }
    Ref<ServerSocket> newServerSocket(Protocol, int32_t, const Ref<ServerSocketHints> &) override {
        throw UnsupportedException();
    }
    Ref<Socket> newClientSocket(Protocol, const std::string &, int32_t, const Ref<SocketHints> &) override {
        throw UnsupportedException();
    }
    bool openURI(const std::string &) override { return false; }

    Ref<HttpRequest> onlySent() {
        std::lock_guard lock(mutex_);
        EXPECT_EQ(1u, sent_.size());
        // A failed EXPECT does not stop the function, so the empty list needs its own result;
        // back() on it would be undefined.
        return sent_.empty() ? nullptr : sent_.back();
    }

private:
    Net *previous_;
    const Ref<NetClientImpl> client_ = make<NetClientImpl>();
    std::mutex mutex_;
    std::vector<Ref<HttpRequest>> sent_;
};

// Records what the download told it and on which thread; may throw from downloadComplete.
class RecordingDownloadListener : public Object, public Pixmap::DownloadPixmapResponseListener {
public:
    explicit RecordingDownloadListener(bool throwOnComplete = false) : throwOnComplete_(throwOnComplete) {}

    void downloadComplete(const Ref<Pixmap> &pixmap) override {
        // The pixel at (1, 0) is the second one, so its value also shows that the pixels arrive in
        // order.
        record("complete", std::to_string(pixmap->getWidth()) + "x" + std::to_string(pixmap->getHeight()) + " " +
                               toHexString(pixmap->getPixel(1, 0)));
        // Disposed after the size and pixel are read and before the possible throw, so the
        // throwing case releases the pixmap too.
        pixmap->dispose();
        if (throwOnComplete_) throw StateException("listener broke");
    }
    void downloadFailed(std::exception_ptr error) override {
        try {
            // An exception_ptr gives no access to the message by itself; it has to be rethrown and
            // caught. Something not derived from std::exception would leave this method.
            std::rethrow_exception(error);
        } catch (const std::exception &e) {
            record("failed", e.what());
        }
    }

    bool waitFor(size_t count) {
        std::unique_lock lock(mutex_);
        // The predicate is checked under the lock before and after each wake-up, so a call
        // recorded before the wait began still counts. The result is false if the time runs out
        // first.
        return heard_.wait_for(lock, WAIT, [&] { return outcomes.size() >= count; });
    }

    struct Outcome {
        std::string kind, detail;
        std::thread::id thread;
    };
    // Written under mutex_ but read by the tests without it, so a test must read it only when no
    // further call can be running.
    std::vector<Outcome> outcomes;

private:
    void record(std::string kind, std::string detail) {
        {
            std::lock_guard lock(mutex_);
            outcomes.push_back({std::move(kind), std::move(detail), std::this_thread::get_id()});
        }
        heard_.notify_all();
    }

    const bool throwOnComplete_;
    std::mutex mutex_;
    std::condition_variable heard_;
};

std::string pngBody() {
    // Two RGBA pixels of four bytes each. The second reads back as 11223344, the text the cases
    // expect.
    auto png = vuz::test::pngBytes(2, 1, 6, 4, {1, 2, 3, 4, 0x11, 0x22, 0x33, 0x44});
    return {png.begin(), png.end()};
}

} // namespace

// The 404 case carries a valid image, so only the status can make it fail. In the last case the
// listener hears of success first and then of its own exception, which comes back to it through
// downloadFailed.
TEST(PixmapDownloadTest, TheBodyIsDecodedOnTheMainThreadAndEveryFailureIsTold) {
    struct Case {
        const char *name;
        int status;
        std::string body;
        bool listenerThrows;
        std::vector<std::string> heard; // kind and detail of each call, in order
    } cases[] = {
        {"image", 200, pngBody(), false, {"complete", "2x1 11223344"}},
        {"error page that is an image", 404, pngBody(), false, {"failed", "Download failed with HTTP status 404"}},
        {"not an image", 200, "<html>hello</html>", false, {"failed", "Couldn't load pixmap from image data"}},
        {"listener throws", 200, pngBody(), true, {"complete", "2x1 11223344", "failed", "listener broke"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Application, network service and server are new for each case, so the counts of posted
        // tasks and requests start from zero.
        test::RecordingApplication app;
        ClientNet net;
        TestHttpServer server([&](const TestHttpServer::Request &, const TestHttpServer::Exchange &) {
            return TestHttpServer::Response{c.status, {{"Content-Type", "image/png"}}, c.body};
        });
        auto listener = make<RecordingDownloadListener>(c.listenerThrows);

        Pixmap::downloadFromUrl(server.url("/picture.png"), listener);
        // The answer arrives on another thread, so the test waits for the posted task before it
        // can run it here.
        ASSERT_TRUE(app.waitForPosted(1, WAIT));
        EXPECT_TRUE(listener->outcomes.empty()) << "nothing is decoded or told before the main thread runs the task";
        EXPECT_EQ(1, app.runPending());

        std::vector<std::string> heard;
        for (const auto &outcome : listener->outcomes) {
            // Adds two strings per call, so the case with a throwing listener yields four.
            heard.insert(heard.end(), {outcome.kind, outcome.detail});
            EXPECT_EQ(std::this_thread::get_id(), outcome.thread);
        }
        EXPECT_EQ(c.heard, heard);
        auto requests = server.requests();
        ASSERT_EQ(1u, requests.size());
        EXPECT_EQ("GET", requests[0].method);
        EXPECT_EQ("/picture.png", requests[0].target);
    }
}

TEST(PixmapDownloadTest, ARequestThatFailsIsToldOnTheNetworkThread) {
    test::RecordingApplication app;
    ClientNet net;
    auto listener = make<RecordingDownloadListener>();
    // Nothing listens on this port, so the connection fails before there is any response to
    // decode.
    Pixmap::downloadFromUrl("http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort()) + "/x.png", listener);
    ASSERT_TRUE(listener->waitFor(1));
    EXPECT_EQ("failed", listener->outcomes[0].kind);
    EXPECT_NE(std::this_thread::get_id(), listener->outcomes[0].thread);
    // The failure went directly to the listener; no task was posted to the main thread.
    EXPECT_EQ(0, app.postedCount());
}

TEST(PixmapDownloadTest, ACancelledDownloadTellsNothing) {
    test::RecordingApplication app;
    ClientNet net;
    // Set by the server's handler and read by the test thread, hence atomic.
    std::atomic<bool> clientLeft = false;
    // The answer waits until the client hangs up, so only the cancel can end the request.
    std::optional<TestHttpServer> server(std::in_place, [&](const auto &, const TestHttpServer::Exchange &exchange) {
        clientLeft = exchange.waitForClientClose(WAIT);
        return TestHttpServer::Response{200, {}, pngBody()};
    });
    auto listener = make<RecordingDownloadListener>();
    Pixmap::downloadFromUrl(server->url("/slow.png"), listener);
    // Cancelling is only meaningful once the request is under way. By now the server has it, so
    // ClientNet has stored it as well.
    ASSERT_TRUE(server->waitForRequests(1, WAIT));

    Vuz::net->cancelHttpRequest(net.onlySent());
    server.reset(); // waits for the handler
    // True means that the handler's wait ended because the client hung up, not because WAIT ran
    // out.
    EXPECT_TRUE(clientLeft);
    // The handler has finished by now, and neither a task nor a call to the listener came of it.
    EXPECT_EQ(0, app.runPending());
    EXPECT_TRUE(listener->outcomes.empty());
}
