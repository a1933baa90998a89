#pragma once
// The engine's HTTP request runner behind the network service: each request runs on a pool of daemon
// threads named "NetThread" and a number, and its listener hears the outcome on that thread.

#include <atomic>
#include <cstdint>
#include <mutex>

#include "vuz/Net.h"
#include "vuz/net/NetThreadPool.h"

namespace vuz {

class HttpConnection;

class NetClientImpl : public Object {
public:
    // A finished exchange as the listener sees it.
    class HttpClientResponse : public Object, public Net::HttpResponse {
    public:
        explicit HttpClientResponse(Ref<HttpConnection> connection);

        // The whole body; empty when there is none or it cannot be read.
        std::vector<int8_t> getResult() override;
        // The body as UTF-8 text; "" when there is none or it cannot be read.
        std::string getResultAsString() override;
        // The body, or the error body of an error status; null when there is neither.
        Ref<InputStream> getResultAsStream() override;
        Ref<HttpStatus> getStatus() override { return status_; }
        std::optional<std::string> getHeader(const std::string &name) override;
        Ref<ObjectMap<std::string, Ref<Array<std::string>>>> getHeaders() override;

    private:
        const Ref<HttpConnection> connection_;
        const Ref<HttpStatus> status_;
    };

    // Construction
    // As many threads as there are requests at a time.
    NetClientImpl();
    // At most maxThreads threads; further requests wait their turn.
    explicit NetClientImpl(int32_t maxThreads);
    ~NetClientImpl() override;

    // Starts the request on a pool thread; every failure reaches the listener's failed(), none this caller.
    void sendHttpRequest(const Ref<Net::HttpRequest> &request, const Ref<Net::HttpResponseListener> &listener);
    // Stops the request, then tells the listener cancelled() on this thread, and nothing else afterwards: one
    // that has not started never runs, and a running one is cut off and its connection released. A request that
    // has finished, or was never sent, is left alone.
    void cancelHttpRequest(const Ref<Net::HttpRequest> &request);
    // The largest response body taken, announced or received, for requests sent from now on; a larger one fails
    // the request ("Response body exceeds the limit of N bytes"). HttpConnection::DEFAULT_MAX_RESPONSE_LENGTH
    // at first.
    void setMaxResponseLength(int64_t bytes);

private:
    void runRequest(const Ref<Net::HttpRequest> &request, const Ref<Net::HttpResponseListener> &listener,
                    const Ref<HttpConnection> &connection, bool doingOutput);
    void removeFromConnectionsAndListeners(const Ref<Net::HttpRequest> &request);
    void putIntoConnectionsAndListeners(const Ref<Net::HttpRequest> &request,
                                        const Ref<Net::HttpResponseListener> &listener,
                                        const Ref<HttpConnection> &connection);
    Ref<Net::HttpResponseListener> getFromListeners(const Ref<Net::HttpRequest> &request);

    const Ref<NetThreadPool> executorService_;
    std::atomic<int64_t> maxResponseLength_;
    std::mutex lock_;
    const Ref<ObjectMap<Ref<Net::HttpRequest>, Ref<HttpConnection>>> connections_;
    const Ref<ObjectMap<Ref<Net::HttpRequest>, Ref<Net::HttpResponseListener>>> listeners_;
    const Ref<ObjectMap<Ref<Net::HttpRequest>, Ref<NetThreadPool::Task>>> tasks_;
};

} // namespace vuz
