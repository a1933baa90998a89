#pragma once
// The network service: asynchronous HTTP requests reported to a listener, TCP client and server sockets, and
// opening URIs in another application. The platform layer implements it and publishes it in Vuz::net.

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "vuz/utils/Object.h"
#include "vuz/utils/Pool.h"

namespace vuz {

template <class T> class Array;
template <class K, class V> class ObjectMap;
class HttpStatus;
class InputStream;
class ServerSocket;
class ServerSocketHints;
class Socket;
class SocketHints;

class Net {
public:
    // What to send and how: the record a caller fills before sendHttpRequest. Poolable, so it can be reused.
    class HttpRequest : public Object, public Pool::Poolable {
    public:
        // Construction
        HttpRequest();
        explicit HttpRequest(std::string httpMethod);

        // Changes
        void setUrl(std::optional<std::string> url) { url_ = std::move(url); }
        // Puts one header line, replacing a header of the same name.
        void setHeader(const std::string &name, const std::string &value);
        // The body for POST, PUT and PATCH, or the query text for GET and HEAD.
        void setContent(std::optional<std::string> content) { content_ = std::move(content); }
        // A body read from the stream when no content string is set; the length is the caller's statement.
        void setContent(Ref<InputStream> contentStream, int64_t contentLength);
        // Connect and read time-out in milliseconds; 0 waits for ever.
        void setTimeOut(int32_t timeOut) { timeOut_ = timeOut; }
        // Refused (false) where the platform cannot turn redirects off: the WebGL application type.
        void setFollowRedirects(bool followRedirects);
        void setIncludeCredentials(bool includeCredentials) { includeCredentials_ = includeCredentials; }
        void setMethod(std::optional<std::string> httpMethod) { httpMethod_ = std::move(httpMethod); }
        // Back to the defaults, except includeCredentials; the header map stays the same object, emptied.
        void reset() override;

        // Queries
        int32_t getTimeOut() const { return timeOut_; }
        const std::optional<std::string> &getMethod() const { return httpMethod_; }
        const std::optional<std::string> &getUrl() const { return url_; }
        const std::optional<std::string> &getContent() const { return content_; }
        const Ref<InputStream> &getContentStream() const { return contentStream_; }
        int64_t getContentLength() const { return contentLength_; }
        const Ref<ObjectMap<std::string, std::string>> &getHeaders() const { return headers_; }
        bool getFollowRedirects() const { return followRedirects_; }
        bool getIncludeCredentials() const { return includeCredentials_; }

    private:
        std::optional<std::string> httpMethod_;
        std::optional<std::string> url_;
        const Ref<ObjectMap<std::string, std::string>> headers_;
        int32_t timeOut_ = 0;
        std::optional<std::string> content_;
        Ref<InputStream> contentStream_;
        int64_t contentLength_ = 0;
        bool followRedirects_ = true;
        bool includeCredentials_ = false;
    };

    // A response that arrived, whatever its status code.
    class HttpResponse {
    public:
        virtual ~HttpResponse() = default;
        virtual std::vector<int8_t> getResult() = 0;
        virtual std::string getResultAsString() = 0;
        // The body as a stream; null when there is none.
        virtual Ref<InputStream> getResultAsStream() = 0;
        virtual Ref<HttpStatus> getStatus() = 0;
        // The value of one response header, or none.
        virtual std::optional<std::string> getHeader(const std::string &name) = 0;
        virtual Ref<ObjectMap<std::string, Ref<Array<std::string>>>> getHeaders() = 0;
    };

    // Hears the outcome of one request: exactly one of the three is called (a cancellation is told at once).
    class HttpResponseListener {
    public:
        virtual ~HttpResponseListener() = default;
        virtual void handleHttpResponse(const Ref<HttpResponse> &response) = 0;
        virtual void failed(std::exception_ptr error) = 0;
        virtual void cancelled() = 0;
    };

    enum class Protocol { TCP };

    virtual ~Net() = default;

    // Starts the request and returns at once; never raises (failures reach the listener).
    virtual void sendHttpRequest(const Ref<HttpRequest> &request, const Ref<HttpResponseListener> &listener) = 0;
    virtual void cancelHttpRequest(const Ref<HttpRequest> &request) = 0;
    // A bound server socket on the named local address; hints may be null.
    virtual Ref<ServerSocket> newServerSocket(Protocol protocol, const std::string &hostName, int32_t port,
                                              const Ref<ServerSocketHints> &hints) = 0;
    // The same on every local address.
    virtual Ref<ServerSocket> newServerSocket(Protocol protocol, int32_t port, const Ref<ServerSocketHints> &hints) = 0;
    // A connected socket; hints may be null.
    virtual Ref<Socket> newClientSocket(Protocol protocol, const std::string &host, int32_t port,
                                        const Ref<SocketHints> &hints) = 0;
    // True when another application opened the URI (web page, mail address).
    virtual bool openURI(const std::string &uri) = 0;

    // Statics
    static std::array<Protocol, 1> protocolValues() { return {Protocol::TCP}; }
    // The protocol of exactly that name; any other name raises an argument error.
    static Protocol protocolValueOf(std::string_view name);
    static std::string_view nameOf(Protocol protocol);
};

} // namespace vuz
