/*
 * Runs one HTTP request through libcurl and keeps the whole response in memory. The setters only
 * store values; connect has prepare turn them into libcurl options and perform drive the transfer,
 * during which the callbacks fill headers_ and body_ for the getters to read afterwards. The phase
 * goes from Idle through Running to Done, and a failed exchange leaves its text in failure_, which
 * a repeated connect throws again. The mutex guards phase changes and the release of the handles
 * but is not held during the transfer, so disconnect can interrupt it.
 */
#include "vuz/net/HttpConnection.h"

#include <algorithm>
#include <chrono>
#include <curl/curl.h>
#include <tuple>

#include "vuz/utils/Array.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ByteArrayOutputStream.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/Text.h"

namespace vuz {

namespace {

// The characters of an HTTP token: what a method or a header name may hold.
bool isToken(std::string_view text) {
    static constexpr std::string_view SEPARATORS = "()<>@,;:\\\"/[]?={} \t";
    if (text.empty()) return false;
    // Bytes above 127 are refused on either kind of platform: as signed chars they are negative
    // and fall under the first test, as unsigned ones under the second.
    for (char c : text)
        if (c <= 32 || c >= 127 || SEPARATORS.find(c) != std::string_view::npos) return false;
    return true;
}

std::string_view trim(std::string_view text) {
    size_t start = text.find_first_not_of(" \t\r\n");
    if (start == std::string_view::npos) return {};
    // For " text/html\r\n" the first kept index is 1 and the last 9, so 9 characters remain. The
    // result is a view into the caller's text and lives no longer than that.
    return text.substr(start, text.find_last_not_of(" \t\r\n") - start + 1);
}

void initialiseOnce() {
    // A function-local static runs once even when threads arrive together. A failure is
    // remembered, so later connections throw as well.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK) throw IOException(std::string("HTTP client unavailable: ") + curl_easy_strerror(result));
}

} // namespace

// Keeps libcurl's types out of the header. The error buffer and the header list are used by the
// easy handle through plain pointers, so they have to live as long as it may use them.
struct HttpConnection::Handles {
    CURL *easy = nullptr;
    CURLM *multi = nullptr;
    curl_slist *headers = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = "";
};

bool HttpConnection::isMethod(std::string_view method, std::string_view name) {
    return equalsIgnoreCase(method, name);
}

HttpConnection::HttpConnection(const std::string &url)
    : url_(url), handles_(nullptr), headerFields_(make<HeaderFields>()) {
    initialiseOnce();
    CURLU *parsed = curl_url();
    if (!parsed) throw IOException("Out of memory");
    // With no flags set, an address without a scheme is an error instead of being completed by a
    // guess.
    CURLUcode result = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0);
    char *scheme = nullptr;
    if (result == CURLUE_OK) result = curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0);
    // Copied so that libcurl's string and parser are freed before any of the throws below.
    std::string schemeText = scheme ? scheme : "";
    curl_free(scheme);
    curl_url_cleanup(parsed);
    // The address stays out of the message: its query may carry a key.
    if (result != CURLUE_OK) throw IOException(std::string("Malformed URL: ") + curl_url_strerror(result));
    // Only the web: an address from outside must not reach local files or other protocols through this client.
    if (schemeText != "http" && schemeText != "https") throw IOException("Unsupported protocol: " + schemeText);

    handles_ = new Handles();
    handles_->easy = curl_easy_init();
    handles_->multi = curl_multi_init();
    if (!handles_->easy || !handles_->multi) {
        // A constructor that throws gets no destructor call, so whichever handle was created is
        // freed here.
        release();
        throw IOException("Out of memory");
    }
}

HttpConnection::~HttpConnection() {
    release();
}

void HttpConnection::setRequestMethod(const std::string &method) {
    if (!isToken(method)) throw ArgumentException("Invalid HTTP method: " + method);
    method_ = method;
}

void HttpConnection::addRequestProperty(const std::string &name, const std::string &value) {
    if (!isToken(name)) throw ArgumentException("Illegal character(s) in message header field: " + name);
    if (value.find_first_of("\r\n", 0) != std::string::npos || value.find('\0') != std::string::npos)
        // The value stays out of the message: it may be a credential.
        throw ArgumentException("Illegal character(s) in message header value of " + name);
    // The client reads "Name:" as "remove this header"; "Name;" sends it empty.
    requestLines_.push_back(value.empty() ? name + ";" : name + ": " + value);
}

Ref<OutputStream> HttpConnection::getOutputStream() {
    if (!doOutput_) throw IOException("Output is switched off for this connection");
    // Created on first request and then kept, so repeated calls write to the same body.
    if (!output_) output_ = make<ByteArrayOutputStream>();
    return output_;
}

void HttpConnection::connect() {
    {
        // Held for the phase change only; keeping it during the transfer would make disconnect
        // wait for the end of the very exchange it should stop.
        std::lock_guard lock(mutex_);
        if (phase_ == Phase::Done) {
            if (failure_.empty()) return;
            throw IOException(failure_);
        }
        // A disconnect before the start has already freed the handles, so prepare must not be
        // reached.
        if (aborted_) throw IOException("Connection closed");
        phase_ = Phase::Running;
    }
    try {
        prepare();
        perform();
    } catch (const std::exception &e) {
        // Kept instead of passed on, so that the phase reaches Done and the handles are dealt with
        // below.
        failure_ = e.what();
    }
    std::lock_guard lock(mutex_);
    phase_ = Phase::Done;
    // An abort outranks whatever result the transfer had. The handles are freed here because
    // disconnect leaves them alone while the phase is Running.
    if (aborted_) {
        failure_ = "Connection closed";
        release();
    }
    if (!failure_.empty()) throw IOException(failure_);
}

void HttpConnection::disconnect() {
    std::lock_guard lock(mutex_);
    // After completion the outcome stands: only the handles go, and the response stays readable.
    // The flag is set before the wake-up below so that the woken loop finds it.
    if (phase_ != Phase::Done) aborted_ = true;
    // A running exchange is woken and lets go of the handle itself when it returns.
    if (phase_ == Phase::Running) {
        // libcurl allows this call from another thread. The lock keeps connect from freeing the
        // multi handle meanwhile.
        curl_multi_wakeup(handles_->multi);
        return;
    }
    release();
}

void HttpConnection::prepare() {
    CURL *easy = handles_->easy;
    curl_easy_setopt(easy, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirect targets do not pass through the constructor's scheme check, so the limit is set for
    // them here.
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    // Keeps libcurl from using signals, which would affect the whole process and do not suit a
    // program with several threads.
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, handles_->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 20L);
    // The option call is variadic and converts nothing, so numbers must be passed as exactly long
    // or curl_off_t.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(connectTimeout_));
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &HttpConnection::onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &HttpConnection::onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
    // Refused as soon as the length is announced; a body without one is checked as it arrives.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(maxResponseLength_));

    // A copy, so that a line added for this exchange does not end up among the caller's own.
    std::vector<std::string> lines = requestLines_;
    if (isMethod(method_, "HEAD")) {
        // A response to HEAD has no body, whatever its length header says.
        curl_easy_setopt(easy, CURLOPT_NOBODY, 1L);
        // NOBODY already sends HEAD; another spelling such as "head" is sent as the caller wrote
        // it.
        if (method_ != "HEAD") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    } else if (doOutput_) {
        // Held in a member because libcurl keeps only the pointer set below and reads the bytes
        // during the transfer.
        if (output_) sent_ = output_->toByteArray();
        static const char NOTHING[] = "";
        // The explicit size lets the body hold zero bytes. An empty body still needs a non-null
        // pointer, as null would make libcurl ask its read callback for data.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(sent_.size()));
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, sent_.empty() ? NOTHING : reinterpret_cast<char *>(sent_.data()));
        // Setting post fields implies POST, so for PUT and the like only the method word is
        // replaced.
        if (method_ != "POST") curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
        // The body goes at once rather than after a round trip asking whether it is wanted.
        lines.push_back("Expect:");
    } else if (method_ == "GET") {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_CUSTOMREQUEST, method_.c_str());
    }
    for (const std::string &line : lines) {
        // On failure the append returns null and leaves the old list intact; assigning only after
        // the check keeps that list reachable for release.
        curl_slist *appended = curl_slist_append(handles_->headers, line.c_str());
        if (!appended) throw IOException("Out of memory");
        handles_->headers = appended;
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, handles_->headers);
}

void HttpConnection::perform() {
    using Clock = std::chrono::steady_clock;
    CURL *easy = handles_->easy;
    CURLM *multi = handles_->multi;
    curl_multi_add_handle(multi, easy);
    CURLcode result = CURLE_OK;
    // The read time-out counts the silence once connected: every byte that moves starts it again.
    auto lastActivity = Clock::now();
    // The -1 entries match no real count, so the first comparison sees a change and starts the
    // clock.
    std::tuple<bool, curl_off_t, int64_t> seen{false, -1, -1};
    const auto readTimeout = std::chrono::milliseconds(readTimeout_);
    bool timedOut = false;
    while (true) {
        int running = 0;
        CURLMcode multiResult = curl_multi_perform(multi, &running);
        if (multiResult != CURLM_OK) {
            failure_ = curl_multi_strerror(multiResult);
            break;
        }
        if (running == 0) {
            // Nothing is running any more, so the transfer's own result is waiting in the message
            // queue.
            int left = 0;
            while (CURLMsg *message = curl_multi_info_read(multi, &left))
                if (message->msg == CURLMSG_DONE) result = message->data.result;
            break;
        }
        // A wake-up that arrives between this test and the poll is not lost: it makes the next
        // poll return at once.
        if (aborted_) break;
        int waitMillis = 1000;
        if (readTimeout_ > 0) {
            curl_off_t connectTime = 0, uploaded = 0;
            long requestSize = 0;
            curl_easy_getinfo(easy, CURLINFO_CONNECT_TIME_T, &connectTime);
            curl_easy_getinfo(easy, CURLINFO_SIZE_UPLOAD_T, &uploaded);
            curl_easy_getinfo(easy, CURLINFO_REQUEST_SIZE, &requestSize);
            // Until there is a connection, silence is the connect time-out's business and does not
            // count here.
            const bool connected = connectTime > 0 || requestSize > 0;
            auto now = Clock::now();
            std::tuple<bool, curl_off_t, int64_t> activity{connected, uploaded, received_};
            if (activity != seen) {
                seen = activity;
                lastActivity = now;
            } else if (connected && now - lastActivity >= readTimeout) {
                timedOut = true;
                break;
            }
            auto left = std::chrono::duration_cast<std::chrono::milliseconds>(lastActivity + readTimeout - now);
            // With a time-out of 5000 ms, 4700 ms of silence leaves a wait of 300, while 200 ms
            // leaves 4800, cut to 1000. The floor of 1 keeps a remainder below a millisecond from
            // becoming a wait of zero.
            waitMillis = static_cast<int>(std::clamp<int64_t>(left.count(), 1, 1000));
        }
        curl_multi_poll(multi, nullptr, 0, waitMillis, nullptr);
    }
    // libcurl wants the easy handle detached before either handle is cleaned up, so this comes
    // before the early return.
    curl_multi_remove_handle(multi, easy);
    if (!failure_.empty() || aborted_) return;
    if (timedOut) {
        failure_ = "Read timed out";
    } else if (bodyTooLong_ || result == CURLE_FILESIZE_EXCEEDED) {
        // Tested ahead of the general error, because a transfer stopped by onBody reports only a
        // failed write.
        failure_ = "Response body exceeds the limit of " + toText(maxResponseLength_) + " bytes";
    } else if (result != CURLE_OK) {
        failure_ = curl_easy_strerror(result);
        if (handles_->errorBuffer[0] != '\0') failure_ += std::string(": ") + handles_->errorBuffer;
    } else {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        responseCode_ = code > 0 ? static_cast<int32_t>(code) : -1;
        // A header sent twice gives one entry with two values. Names are grouped as the map
        // compares them, whereas getHeaderField ignores case.
        for (const auto &[name, value] : headers_) {
            Ref<Array<std::string>> values = headerFields_->get(name);
            if (!values) headerFields_->put(name, values = make<Array<std::string>>());
            values->add(value);
        }
    }
}

// Clearing the pointer makes a repeated call harmless, as when the destructor follows disconnect.
// The easy handle goes before the header list it refers to.
void HttpConnection::release() {
    if (!handles_) return;
    if (handles_->easy) curl_easy_cleanup(handles_->easy);
    if (handles_->multi) curl_multi_cleanup(handles_->multi);
    curl_slist_free_all(handles_->headers);
    delete handles_;
    handles_ = nullptr;
}

size_t HttpConnection::onHeader(char *data, size_t size, size_t count, void *self) {
    auto &connection = *static_cast<HttpConnection *>(self);
    size_t length = size * count;
    // Headers count as activity too, so a slow but steady header section does not run into the
    // read time-out.
    connection.received_ += static_cast<int64_t>(length);
    std::string_view line(data, length);
    if (line.starts_with("HTTP/")) {
        // Each response of a redirect chain starts afresh; the last one is the answer.
        connection.headers_.clear();
        connection.body_.clear();
        return length;
    }
    // Splits at the first colon, so a value may hold more of them. The blank line that ends the
    // headers has none and is skipped.
    size_t colon = line.find(':');
    if (colon != std::string_view::npos && colon > 0)
        connection.headers_.emplace_back(trim(line.substr(0, colon)), trim(line.substr(colon + 1)));
    return length;
}

size_t HttpConnection::onBody(char *data, size_t size, size_t count, void *self) {
    auto &connection = *static_cast<HttpConnection *>(self);
    size_t length = size * count;
    connection.received_ += static_cast<int64_t>(length);
    // With a limit of 100 and 90 bytes held, 10 more are taken (90 > 90 is false) and 11 are
    // refused (90 > 89). Subtracting from the limit avoids a sum that could overflow.
    if (static_cast<int64_t>(connection.body_.size()) > connection.maxResponseLength_ - static_cast<int64_t>(length)) {
        // Taking fewer bytes than offered stops the transfer.
        connection.bodyTooLong_ = true;
        return 0;
    }
    connection.body_.insert(connection.body_.end(), data, data + length);
    return length;
}

int32_t HttpConnection::getResponseCode() const {
    return responseCode_;
}

Ref<InputStream> HttpConnection::getInputStream() const {
    if (!doInput_) throw IOException("Input is switched off for this connection");
    // For a status such as 404 the body is read through getErrorStream instead.
    if (responseCode_ >= 400) throw IOException("Server returned HTTP response code: " + toText(responseCode_));
    return make<ByteArrayInputStream>(body_);
}

Ref<InputStream> HttpConnection::getErrorStream() const {
    // A status of -1, when no response was read, also gives null here.
    if (!doInput_ || responseCode_ < 400) return nullptr;
    return make<ByteArrayInputStream>(body_);
}

std::optional<std::string> HttpConnection::getHeaderField(const std::string &name) const {
    // Walks backwards, so the first match is the one received last.
    for (auto it = headers_.rbegin(); it != headers_.rend(); ++it)
        if (equalsIgnoreCase(it->first, name)) return it->second;
    return std::nullopt;
}

} // namespace vuz
