#pragma once
// Internal to NetClientImpl: one HTTP exchange over its own libcurl easy handle. It is set up first, the body
// is written to its output stream, connect() performs the exchange, and the response is then read from memory.
// disconnect() may come from any thread: it stops a running exchange at once and releases the handle.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "vuz/utils/Object.h"

namespace vuz {

template <class T> class Array;
template <class K, class V> class ObjectMap;
class ByteArrayOutputStream;
class InputStream;
class OutputStream;

class HttpConnection : public Object {
public:
    using HeaderFields = ObjectMap<std::string, Ref<Array<std::string>>>;
    // Generous for a game's downloads, yet an endless or lying response cannot fill the memory.
    static constexpr int64_t DEFAULT_MAX_RESPONSE_LENGTH = int64_t{256} << 20;

    // Only http and https addresses are taken; a malformed one or any other scheme raises IOException.
    explicit HttpConnection(const std::string &url);
    ~HttpConnection() override;

    // Set-up, before connect(). A method or header that would break the request's framing (not an HTTP token,
    // or a value holding a line break) is an argument error.
    void setDoInput(bool doInput) { doInput_ = doInput; }
    void setDoOutput(bool doOutput) { doOutput_ = doOutput; }
    void setRequestMethod(const std::string &method);
    // Applies to this exchange alone.
    void setInstanceFollowRedirects(bool followRedirects) { followRedirects_ = followRedirects; }
    void addRequestProperty(const std::string &name, const std::string &value);
    // The largest response body taken, whether announced or received; a larger one fails the exchange.
    void setMaxResponseLength(int64_t bytes) { maxResponseLength_ = bytes; }
    // Milliseconds; 0 waits for ever.
    void setConnectTimeout(int32_t millis) { connectTimeout_ = millis; }
    // Longest silence once connected, in milliseconds; 0 waits for ever.
    void setReadTimeout(int32_t millis) { readTimeout_ = millis; }
    // Collects the body; only with output switched on (else an IOException).
    Ref<OutputStream> getOutputStream();

    // The exchange. connect() raises IOException when it fails, times out or was stopped by disconnect(); a
    // second call after a completed exchange does nothing.
    void connect();
    void disconnect();
    // True when disconnect() came before the exchange completed.
    bool wasAborted() const { return aborted_; }

    // The response, after connect().
    // The final status code, or -1 when none could be read.
    int32_t getResponseCode() const;
    // The body; IOException for an error status or when input is switched off.
    Ref<InputStream> getInputStream() const;
    // The body of an error status; null otherwise.
    Ref<InputStream> getErrorStream() const;
    // The last value of the header, whatever the case of its name, or none.
    std::optional<std::string> getHeaderField(const std::string &name) const;
    const Ref<HeaderFields> &getHeaderFields() const { return headerFields_; }

    // Statics
    // Method names compared as the protocol does, ignoring case.
    static bool isMethod(std::string_view method, std::string_view name);

private:
    struct Handles;
    enum class Phase { Idle, Running, Done };
    // Performs the exchange through the handle's own multi handle, so that disconnect() can wake it; a
    // failure is left in failure_.
    void perform();
    void prepare();
    void release();
    static size_t onHeader(char *data, size_t size, size_t count, void *self);
    static size_t onBody(char *data, size_t size, size_t count, void *self);

    const std::string url_;
    bool doInput_ = true;
    bool doOutput_ = false;
    std::string method_ = "GET";
    bool followRedirects_ = true;
    std::vector<std::string> requestLines_;
    int32_t connectTimeout_ = 0;
    int32_t readTimeout_ = 0;
    int64_t maxResponseLength_ = DEFAULT_MAX_RESPONSE_LENGTH;
    bool bodyTooLong_ = false;
    Ref<ByteArrayOutputStream> output_;
    std::vector<int8_t> sent_;

    std::mutex mutex_;
    Handles *handles_;
    Phase phase_ = Phase::Idle;
    std::atomic<bool> aborted_{false};
    std::string failure_;
    // Bytes of headers and body received, which restart the read time-out.
    int64_t received_ = 0;

    int32_t responseCode_ = -1;
    std::vector<int8_t> body_;
    std::vector<std::pair<std::string, std::string>> headers_;
    Ref<HeaderFields> headerFields_;
};

} // namespace vuz
