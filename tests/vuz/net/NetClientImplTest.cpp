/*
 * Runs the HTTP client against a small server inside the test process and checks what each
 * request's listener hears, in which order and on which thread. A test builds a server from a
 * handler, sends a request with a RecordingListener, then waits for the recorded events and
 * compares them with what the server received. Callbacks come from the client's own threads, so
 * the recorder guards its events with a mutex and tests wait on a condition variable instead of
 * sleeping. Handlers block on a Gate or on the exchange when a test needs a request held in a
 * known state.
 */
#include "vuz/net/NetClientImpl.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "support/TestHttpServer.h"
#include "vuz/net/HttpStatus.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/async/ThreadUtils.h"

namespace vuz {
namespace {

using namespace std::chrono_literals;
using test::TestHttpServer;
using Response = TestHttpServer::Response;

// Upper bound for a wait that should succeed, so that a lost callback fails the test instead of
// hanging it.
constexpr auto WAIT = 5s;

// Records what a request's listener hears, with the thread it heard it on.
class RecordingListener : public Object, public Net::HttpResponseListener {
public:
    // Fields that do not apply to the kind keep their defaults: a cancelled event has status 0 and
    // no response.
    struct Event {
        std::string kind; // "handled", "failed" or "cancelled"
        std::string thread;
        int status = 0;
        std::string body;
        std::string error;
        bool ioError = false;
        // Kept so that a test can look at headers and body after the callback has returned.
        Ref<Net::HttpResponse> response;
    };

    explicit RecordingListener(bool throwOnResponse = false) : throwOnResponse_(throwOnResponse) {}

    // Status and body are read on the thread that delivers the response, and the event is recorded
    // before the optional throw. A listener that throws therefore still shows "handled" ahead of
    // the "failed" that follows.
    void handleHttpResponse(const Ref<Net::HttpResponse> &response) override {
        Event event = now("handled");
        event.status = response->getStatus()->getStatusCode();
        event.body = response->getResultAsString();
        event.response = response;
        record(std::move(event));
        if (throwOnResponse_) throw StateException("listener broke");
    }
    // The error arrives as an exception_ptr, whose type can be seen only by rethrowing it. The
    // IOException handler stands first because a std::exception handler ahead of it would take the
    // error and leave ioError false.
    void failed(std::exception_ptr error) override {
        Event event = now("failed");
        try {
            std::rethrow_exception(error);
        } catch (const IOException &e) {
            event.error = e.what();
            event.ioError = true;
        } catch (const std::exception &e) {
            event.error = e.what();
        }
        record(std::move(event));
    }
    void cancelled() override { record(now("cancelled")); }

    // Returns true at once if count events are already there, and false when WAIT runs out. More
    // events than asked for also satisfy it, so a test that needs an exact number has to compare
    // that separately.
    bool waitFor(size_t count) {
        std::unique_lock lock(mutex_);
        return heard_.wait_for(lock, WAIT, [&] { return events_.size() >= count; });
    }
    // Hands out a copy, so the caller can walk through it without the lock while callbacks go on
    // adding events.
    std::vector<Event> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }
    std::vector<std::string> kinds() {
        std::vector<std::string> kinds;
        for (const Event &event : events())
            kinds.push_back(event.kind);
        return kinds;
    }
    // The one event heard, once it came.
    Event only() {
        EXPECT_TRUE(waitFor(1));
        std::vector<Event> all = events();
        EXPECT_EQ(all.size(), 1u);
        // After a time-out there is no element to return. The default Event lets the caller's own
        // expectations fail without reading past the end.
        return all.empty() ? Event{} : all[0];
    }

private:
    // Has to run inside the callback itself, since the thread name is taken from whoever calls it.
    static Event now(const char *kind) {
        Event event;
        event.kind = kind;
        event.thread = ThreadUtils::getCurrentThreadName();
        return event;
    }
    void record(Event event) {
        {
            std::lock_guard lock(mutex_);
            events_.push_back(std::move(event));
        }
        // Notifying after the lock is released spares the woken thread from blocking on the mutex
        // straight away.
        heard_.notify_all();
    }

    const bool throwOnResponse_;
    // Guards events_, which callbacks on client threads write while the test thread reads.
    std::mutex mutex_;
    std::condition_variable heard_;
    std::vector<Event> events_;
};

// A flag that handlers wait on, boundedly, until the test opens it.
class Gate {
public:
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    // The flag stays set once opened, so a wait that starts after open() returns at once. The
    // result is false if WAIT passes first.
    bool wait() {
        std::unique_lock lock(mutex_);
        return opened_.wait_for(lock, WAIT, [&] { return open_; });
    }

private:
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

Ref<Net::HttpRequest> requestFor(const std::string &method, const std::string &url) {
    auto request = make<Net::HttpRequest>(method);
    request->setUrl(url);
    return request;
}

// Targets come in the order of the server's request list, which lets a test show both the sequence
// and the absence of a request.
std::vector<std::string> targetsOf(TestHttpServer &server) {
    std::vector<std::string> targets;
    for (const auto &request : server.requests())
        targets.push_back(request.target);
    return targets;
}

TEST(NetClientImplTest, AGetCarriesItsQueryAndHeadersAndIsAnsweredOnANetThread) {
    // The handler echoes the target and the token, so the response body alone proves that query
    // and header reached the server.
    TestHttpServer server([](const TestHttpServer::Request &request, auto &) {
        return Response{
            200, {{"X-Reply", "yes"}, {"X-Reply", "again"}}, request.target + " " + request.header("X-Token")};
    });
    // Absent content and empty content must both leave the path without a trailing "?".
    struct Case {
        std::string path;
        std::optional<std::string> content;
        std::string target;
    };
    // A URL that has a query already gets the content joined with "&".
    for (const Case &c : {Case{"/path", "a=1&b=2", "/path?a=1&b=2"}, Case{"/path", "", "/path"},
                          Case{"/path", std::nullopt, "/path"}, Case{"/path?x=1", "a=1", "/path?x=1&a=1"}}) {
        SCOPED_TRACE(c.target);
        // A new client for each case starts with no threads in use, which is why the thread name
        // is NetThread0 every time.
        auto client = make<NetClientImpl>();
        auto request = requestFor("GET", server.url(c.path));
        request->setContent(c.content);
        request->setHeader("X-Token", "abc");
        auto listener = make<RecordingListener>();
        client->sendHttpRequest(request, listener);

        RecordingListener::Event event = listener->only();
        EXPECT_EQ(event.kind, "handled");
        EXPECT_EQ(event.status, HttpStatus::SC_OK);
        EXPECT_EQ(event.body, c.target + " abc");
        EXPECT_EQ(event.thread, "NetThread0");
        ASSERT_TRUE(event.response);
        // The lookup ignores case, and for a repeated header it gives the last value; the full map
        // below keeps both in order.
        EXPECT_EQ(event.response->getHeader("x-reply"), "again");
        EXPECT_EQ(event.response->getHeader("X-Missing"), std::nullopt);
        auto values = event.response->getHeaders()->get("X-Reply");
        ASSERT_TRUE(values);
        EXPECT_EQ(values->size, 2);
        EXPECT_EQ(values->get(0), "yes");
        EXPECT_EQ(values->get(1), "again");
    }
}

// The limit must hold whether the length is announced, unknown until the data arrives, or
// announced far beyond what is sent.
TEST(NetClientImplTest, AResponseBodyPastTheLimitFailsTheRequest) {
    TestHttpServer server([](const TestHttpServer::Request &request, auto &) {
        if (request.target == "/long") return Response{200, {}, std::string(5000, 'x')};
        if (request.target == "/unannounced") // no length: seen only as it arrives
            return Response{
                // A chunk starts with its size in hexadecimal: 1388 is 5000. The chunk of size 0
                // ends the body.
                200, {{"Transfer-Encoding", "chunked"}}, "1388\r\n" + std::string(5000, 'x') + "\r\n0\r\n\r\n"};
        // One byte is sent, so the failure can come only from the announced length, which is above
        // the default of 268435456 bytes (256 * 1024 * 1024).
        if (request.target == "/lying") return Response{200, {{"Content-Length", "10000000000"}}, "x"};
        return Response{200, {}, std::string(1000, 'y')};
    });
    struct Case {
        std::string path;
        int64_t limit; // -1: the default
        std::string error;
    };
    const Case cases[] = {
        {"/long", 1000, "Response body exceeds the limit of 1000 bytes"},
        {"/unannounced", 1000, "Response body exceeds the limit of 1000 bytes"},
        {"/lying", -1, "Response body exceeds the limit of 268435456 bytes"},
        {"/fits", 1000, ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path);
        auto client = make<NetClientImpl>();
        if (c.limit >= 0) client->setMaxResponseLength(c.limit);
        auto listener = make<RecordingListener>();
        client->sendHttpRequest(requestFor("GET", server.url(c.path)), listener);
        RecordingListener::Event event = listener->only();
        // An empty error marks the case that must succeed. Its body is exactly 1000 bytes long, so
        // a body equal to the limit is still accepted.
        if (c.error.empty()) {
            EXPECT_EQ(event.kind, "handled");
            EXPECT_EQ(event.body, std::string(1000, 'y'));
        } else {
            EXPECT_EQ(event.kind, "failed");
            EXPECT_TRUE(event.ioError);
            EXPECT_EQ(event.error, c.error);
        }
    }
    // A negative limit is refused by the setter itself, before any request is sent.
    EXPECT_THROW(make<NetClientImpl>()->setMaxResponseLength(-1), ArgumentException);
}

// An error status is not a failure to the listener: it hears "handled" with the status and body,
// while "failed" is for requests that got no usable response.
TEST(NetClientImplTest, AnErrorStatusIsAResponseWhoseBodyComesFromTheErrorStream) {
    TestHttpServer server([](auto &, auto &) { return Response{404, {}, "no such page"}; });
    auto client = make<NetClientImpl>();
    auto listener = make<RecordingListener>();
    client->sendHttpRequest(requestFor("GET", server.url("/missing")), listener);

    RecordingListener::Event event = listener->only();
    EXPECT_EQ(event.kind, "handled");
    EXPECT_EQ(event.status, HttpStatus::SC_NOT_FOUND);
    EXPECT_EQ(event.body, "no such page");
    ASSERT_TRUE(event.response);
    // The listener has already taken the body as a string, so this second read shows that it can
    // be fetched again.
    auto bytes = event.response->getResult();
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "no such page");
}

TEST(NetClientImplTest, AHeadRequestReadsHeadersButNoBody) {
    TestHttpServer server([](auto &, auto &) { return Response{200, {{"X-Kind", "head"}}, "not sent"}; });
    auto client = make<NetClientImpl>();
    auto request = requestFor("HEAD", server.url("/h"));
    // Content of a HEAD request goes into the query, as for GET, and not into a body.
    request->setContent("q=1");
    auto listener = make<RecordingListener>();
    client->sendHttpRequest(request, listener);

    RecordingListener::Event event = listener->only();
    EXPECT_EQ(event.kind, "handled");
    EXPECT_EQ(event.status, 200);
    EXPECT_EQ(event.body, "");
    ASSERT_TRUE(event.response);
    EXPECT_TRUE(event.response->getResult().empty());
    // With no body there is no stream at all, whereas the byte and string forms are merely empty.
    EXPECT_EQ(event.response->getResultAsStream(), nullptr);
    EXPECT_EQ(event.response->getHeader("X-Kind"), "head");
    ASSERT_EQ(server.requests().size(), 1u);
    EXPECT_EQ(server.requests()[0].method, "HEAD");
    EXPECT_EQ(server.requests()[0].target, "/h?q=1");
}

TEST(NetClientImplTest, PostPutAndPatchSendTheirBodyAndOtherMethodsSendNone) {
    TestHttpServer server([](auto &, auto &) { return Response{}; });
    struct Case {
        std::string method;
        std::optional<std::string> content;
        std::string stream;
        std::string body;
    };
    // The method is sent as written, so "put" stays in lower case and still carries its body.
    // DELETE drops its content, which appears neither in the body nor in the target.
    const Case cases[] = {
        {"POST", "name=vuz&level=3", "", "name=vuz&level=3"},
        {"put", "{\"a\":1}", "", "{\"a\":1}"},
        {"PATCH", std::nullopt, "from a stream", "from a stream"},
        {"POST", std::nullopt, "", ""},
        {"DELETE", "ignored", "", ""},
    };
    auto client = make<NetClientImpl>();
    for (size_t i = 0; i < std::size(cases); i++) {
        const Case &c = cases[i];
        SCOPED_TRACE(c.method);
        auto request = requestFor(c.method, server.url("/b"));
        request->setContent(c.content);
        // The stream is given with its length in bytes. Rows that use it leave content unset, so
        // the two sources do not compete.
        if (!c.stream.empty())
            request->setContent(make<ByteArrayInputStream>(std::vector<int8_t>(c.stream.begin(), c.stream.end())),
                                static_cast<int64_t>(c.stream.size()));
        auto listener = make<RecordingListener>();
        client->sendHttpRequest(request, listener);
        EXPECT_EQ(listener->only().kind, "handled");
        // One server serves the whole loop, so after case i it must have seen i + 1 requests and
        // the newest is at index i.
        ASSERT_EQ(server.requests().size(), i + 1);
        const TestHttpServer::Request received = server.requests()[i];
        EXPECT_EQ(received.method, c.method);
        EXPECT_EQ(received.target, "/b");
        EXPECT_EQ(received.body, c.body);
    }
}

TEST(NetClientImplTest, ARequestThatCannotBeMadeFailsAtOnceOnTheCallingThread) {
    struct Case {
        std::string name;
        std::function<void(Net::HttpRequest &)> spoil;
        std::string message;
    };
    // Each row spoils one property of an otherwise well-formed GET, so the expected message can be
    // traced to that property.
    const Case cases[] = {
        {"no URL", [](Net::HttpRequest &r) { r.setUrl(std::nullopt); }, "can't process a HTTP request without URL set"},
        {"no method", [](Net::HttpRequest &r) { r.setMethod(std::nullopt); },
         "can't process a HTTP request without method set"},
        {"empty URL", [](Net::HttpRequest &r) { r.setUrl(""); }, "Malformed URL: Bad scheme"},
        {"a local file", [](Net::HttpRequest &r) { r.setUrl("file:///etc/passwd"); }, "Unsupported protocol: file"},
        {"a method with a space", [](Net::HttpRequest &r) { r.setMethod("GET /other"); },
         "Invalid HTTP method: GET /other"},
        {"a header with a line break", [](Net::HttpRequest &r) { r.setHeader("X-A", "1\r\nX-Injected: 2"); },
         "Illegal character(s) in message header value of X-A"},
        {"a header name with a space", [](Net::HttpRequest &r) { r.setHeader("X A", "1"); },
         "Illegal character(s) in message header field: X A"},
    };
    auto client = make<NetClientImpl>();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto request = requestFor("GET", "http://127.0.0.1:1/");
        c.spoil(*request);
        auto listener = make<RecordingListener>();
        client->sendHttpRequest(request, listener);
        // The events are read without waiting, because the failure has to be reported before
        // sendHttpRequest returns. For the same reason the thread must be the caller's.
        std::vector<RecordingListener::Event> events = listener->events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].kind, "failed");
        EXPECT_EQ(events[0].thread, ThreadUtils::getCurrentThreadName());
        EXPECT_EQ(events[0].error, c.message);
        // Nothing of the request is left behind to cancel.
        client->cancelHttpRequest(request);
        EXPECT_EQ(listener->events().size(), 1u);
    }
}

TEST(NetClientImplTest, AConnectionRefusedOrAListenerThatThrowsReachesFailed) {
    auto client = make<NetClientImpl>();
    auto refused = make<RecordingListener>();
    // A port with no listener makes the connection itself fail, which reaches the listener as an
    // IOException.
    client->sendHttpRequest(requestFor("GET", "http://127.0.0.1:" + std::to_string(TestHttpServer::unusedPort())),
                            refused);
    RecordingListener::Event event = refused->only();
    EXPECT_EQ(event.kind, "failed");
    EXPECT_TRUE(event.ioError);
    EXPECT_NE(event.error.find("Couldn't connect"), std::string::npos) << event.error;

    TestHttpServer server([](auto &, auto &) { return Response{200, {}, "fine"}; });
    auto throwing = make<RecordingListener>(true);
    client->sendHttpRequest(requestFor("GET", server.url("/")), throwing);
    // The listener records "handled" and then throws. The client must catch that and pass the same
    // exception to failed(), which gives a second event from a single request.
    ASSERT_TRUE(throwing->waitFor(2));
    EXPECT_EQ(throwing->kinds(), (std::vector<std::string>{"handled", "failed"}));
    EXPECT_EQ(throwing->events()[1].error, "listener broke");
}

TEST(NetClientImplTest, ASilentServerRunsIntoTheReadTimeOut) {
    TestHttpServer server([](auto &, const TestHttpServer::Exchange &exchange) {
        // The handler holds back its answer until the client hangs up, so the client's own 100 ms
        // time-out has to end the request.
        exchange.waitForClientClose(WAIT);
        return Response{};
    });
    auto client = make<NetClientImpl>();
    auto request = requestFor("GET", server.url("/slow"));
    request->setTimeOut(100);
    auto listener = make<RecordingListener>();
    client->sendHttpRequest(request, listener);
    RecordingListener::Event event = listener->only();
    EXPECT_EQ(event.kind, "failed");
    EXPECT_EQ(event.error, "Read timed out");
}

TEST(NetClientImplTest, RedirectsFollowTheSettingOfEachRequestEvenAtTheSameTime) {
    // The handler needs the server it is passed to, which does not exist yet while the lambda is
    // written. The pointer is set before the first request is sent, so the handler does not meet
    // it as null.
    TestHttpServer *self = nullptr;
    TestHttpServer server([&](const TestHttpServer::Request &request, auto &) {
        if (request.target == "/final") return Response{200, {}, "final"};
        // Both requests are open before either is answered.
        self->waitForRequests(2, WAIT);
        return Response{302, {{"Location", "/final"}}, "moved"};
    });
    self = &server;
    auto client = make<NetClientImpl>();
    auto following = requestFor("GET", server.url("/redirect"));
    auto staying = requestFor("GET", server.url("/redirect"));
    // The setting belongs to one request and must not leak into the other, which runs through the
    // same client at the same moment.
    staying->setFollowRedirects(false);
    auto followed = make<RecordingListener>();
    auto stayed = make<RecordingListener>();
    client->sendHttpRequest(following, followed);
    client->sendHttpRequest(staying, stayed);

    RecordingListener::Event first = followed->only();
    EXPECT_EQ(first.status, 200);
    EXPECT_EQ(first.body, "final");
    RecordingListener::Event second = stayed->only();
    EXPECT_EQ(second.status, HttpStatus::SC_MOVED_TEMPORARILY);
    EXPECT_EQ(second.body, "moved");
    ASSERT_TRUE(second.response);
    EXPECT_EQ(second.response->getHeader("Location"), "/final");
    // The server answers neither redirect until both have arrived, so one thread could not have
    // carried both.
    EXPECT_NE(first.thread, second.thread);
}

TEST(NetClientImplTest, ARequestCancelledBeforeItStartsNeverRuns) {
    // Declared before the server and therefore destroyed after it, since the handler refers to it.
    Gate gate;
    TestHttpServer server([&](const TestHttpServer::Request &request, auto &) {
        if (request.target == "/hold") gate.wait();
        return Response{200, {}, request.target};
    });
    // A single thread makes the order certain: while /hold is waiting for its answer, a later
    // request can only queue.
    auto client = make<NetClientImpl>(1);
    auto holding = make<RecordingListener>();
    client->sendHttpRequest(requestFor("GET", server.url("/hold")), holding);
    // Once /hold has reached the server, the one thread is known to be busy. Without this wait the
    // test would not know that it has started.
    ASSERT_TRUE(server.waitForRequests(1, WAIT));

    auto queued = requestFor("GET", server.url("/queued"));
    auto cancelled = make<RecordingListener>();
    client->sendHttpRequest(queued, cancelled);
    client->cancelHttpRequest(queued);
    // Cancelling a queued request tells its listener before the call returns and on the caller's
    // thread, so no wait is needed.
    EXPECT_EQ(cancelled->kinds(), std::vector<std::string>{"cancelled"});
    EXPECT_EQ(cancelled->events()[0].thread, ThreadUtils::getCurrentThreadName());

    auto later = make<RecordingListener>();
    client->sendHttpRequest(requestFor("GET", server.url("/later")), later);
    gate.open();
    EXPECT_EQ(holding->only().body, "/hold");
    RecordingListener::Event last = later->only();
    EXPECT_EQ(last.body, "/later");
    EXPECT_EQ(last.thread, "NetThread0");
    // /later was queued behind the cancelled request, so its answer shows that the thread got past
    // that place without contacting the server for /queued.
    EXPECT_EQ(targetsOf(server), (std::vector<std::string>{"/hold", "/later"}));
    EXPECT_EQ(cancelled->kinds(), std::vector<std::string>{"cancelled"});

    // A finished request and one never sent are left alone.
    client->cancelHttpRequest(queued);
    client->cancelHttpRequest(requestFor("GET", server.url("/never")));
    EXPECT_EQ(cancelled->events().size(), 1u);
}

// Cancelling must close the connection while the response is still awaited, and the read that
// breaks off as a result must not be reported as "failed" after "cancelled".
TEST(NetClientImplTest, CancellingARunningRequestReleasesItsConnectionAndTellsNothingMore) {
    std::mutex mutex;
    std::condition_variable seen;
    // Empty until the handler has stopped waiting; then true if the client closed the connection
    // and false if the wait ran out.
    std::optional<bool> clientClosed;
    TestHttpServer server([&](const TestHttpServer::Request &request, const TestHttpServer::Exchange &exchange) {
        if (request.target == "/stall") {
            bool closed = exchange.waitForClientClose(WAIT);
            std::lock_guard lock(mutex);
            clientClosed = closed;
            seen.notify_all();
        }
        return Response{200, {}, request.target};
    });
    auto client = make<NetClientImpl>(1);
    auto stalled = requestFor("GET", server.url("/stall"));
    auto listener = make<RecordingListener>();
    client->sendHttpRequest(stalled, listener);
    // Makes sure the request is running and not merely queued, as the two are cancelled in
    // different ways.
    ASSERT_TRUE(server.waitForRequests(1, WAIT));

    client->cancelHttpRequest(stalled);
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(seen.wait_for(lock, WAIT, [&] { return clientClosed.has_value(); }));
        EXPECT_TRUE(*clientClosed);
    }
    // The one thread runs requests in turn: once the next is answered, the cancelled one has ended.
    auto next = make<RecordingListener>();
    client->sendHttpRequest(requestFor("GET", server.url("/next")), next);
    EXPECT_EQ(next->only().body, "/next");
    EXPECT_EQ(listener->kinds(), std::vector<std::string>{"cancelled"});
}

} // namespace
} // namespace vuz
