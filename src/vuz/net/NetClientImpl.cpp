/*
 * Runs HTTP requests on a thread pool and reports each outcome to the request's listener.
 * sendHttpRequest() configures the connection on the caller's thread, records the request and
 * submits runRequest(), which sends the body, connects and passes the response on. Three maps
 * keyed by the request, guarded by lock_, hold its connection, listener and task while it is under
 * way. The listener's entry decides whether a response is delivered: cancelHttpRequest() takes it
 * out, and runRequest() looks it up before answering.
 */
#include "vuz/net/NetClientImpl.h"

#include "vuz/net/HttpConnection.h"
#include "vuz/net/HttpStatus.h"
#include "vuz/utils/Array.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/ObjectMap.h"
#include "vuz/utils/OutputStream.h"
#include "vuz/utils/StreamUtils.h"
#include "vuz/utils/Text.h"
#include "vuz/utils/VuzRuntimeException.h"

namespace vuz {

// The status is read through connection_, not the parameter, which has been moved from by then.
// This relies on connection_ being declared before status_ in the class, since members are
// initialised in declaration order.
NetClientImpl::HttpClientResponse::HttpClientResponse(Ref<HttpConnection> connection)
    : connection_(std::move(connection)), status_(make<HttpStatus>(connection_->getResponseCode())) {}

std::vector<int8_t> NetClientImpl::HttpClientResponse::getResult() {
    Ref<InputStream> input = getResultAsStream();
    if (!input) return {};
    try {
        // A failure midway drops the bytes read so far, so a caller gets no partial body.
        // Exceptions other than IOException pass through to the caller.
        return StreamUtils::copyStreamToByteArray(*input);
    } catch (const IOException &) {
        return {};
    }
}

std::string NetClientImpl::HttpClientResponse::getResultAsString() {
    Ref<InputStream> input = getResultAsStream();
    if (!input) return "";
    try {
        return StreamUtils::copyStreamToString(*input, input->available(), "UTF8");
    } catch (const IOException &) {
        return "";
    }
}

// An IOException from the normal stream is the cue to use the error stream, and is itself dropped.
// The body should be read inside handleHttpResponse(), because runRequest() disconnects the
// connection as soon as that returns.
Ref<InputStream> NetClientImpl::HttpClientResponse::getResultAsStream() {
    try {
        return connection_->getInputStream();
    } catch (const IOException &) {
        return connection_->getErrorStream();
    }
}

std::optional<std::string> NetClientImpl::HttpClientResponse::getHeader(const std::string &name) {
    return connection_->getHeaderField(name);
}

Ref<ObjectMap<std::string, Ref<Array<std::string>>>> NetClientImpl::HttpClientResponse::getHeaders() {
    return connection_->getHeaderFields();
}

NetClientImpl::NetClientImpl() : NetClientImpl(NetThreadPool::UNBOUNDED) {}

// A maxThreads below 1 makes the pool's constructor raise ArgumentException, so no client comes
// into being.
NetClientImpl::NetClientImpl(int32_t maxThreads)
    : executorService_(make<NetThreadPool>(maxThreads)),
      maxResponseLength_(HttpConnection::DEFAULT_MAX_RESPONSE_LENGTH),
      connections_(make<ObjectMap<Ref<Net::HttpRequest>, Ref<HttpConnection>>>()),
      listeners_(make<ObjectMap<Ref<Net::HttpRequest>, Ref<Net::HttpResponseListener>>>()),
      tasks_(make<ObjectMap<Ref<Net::HttpRequest>, Ref<NetThreadPool::Task>>>()) {}

// Each submitted task holds a reference to the client until it has run or been withdrawn, so
// destruction waits for them and may happen on a pool thread.
NetClientImpl::~NetClientImpl() = default;

void NetClientImpl::sendHttpRequest(const Ref<Net::HttpRequest> &request,
                                    const Ref<Net::HttpResponseListener> &listener) {
    // Checked before anything is recorded, so this path has no map entries to remove.
    if (!request->getUrl()) {
        listener->failed(std::make_exception_ptr(VuzRuntimeException("can't process a HTTP request without URL set")));
        return;
    }
    // Failures from here on, including a pool that cannot start a thread, reach failed() on the
    // caller's thread, not on a pool thread.
    try {
        if (!request->getMethod()) throw VuzRuntimeException("can't process a HTTP request without method set");
        const std::string &method = *request->getMethod();
        // Decides whether runRequest() sends the content as a body. Content of a method outside
        // these three and GET or HEAD, such as DELETE, goes neither into the body nor into the
        // query.
        const bool doingOutput = HttpConnection::isMethod(method, "POST") || HttpConnection::isMethod(method, "PUT") ||
                                 HttpConnection::isMethod(method, "PATCH");
        const bool doingInput = !HttpConnection::isMethod(method, "HEAD");

        std::string address = *request->getUrl();
        const std::optional<std::string> &query = request->getContent();
        // The content is appended as it stands, without escaping. With content "y=2", "/list"
        // becomes "/list?y=2" and "/list?x=1" becomes "/list?x=1&y=2".
        if ((HttpConnection::isMethod(method, "GET") || HttpConnection::isMethod(method, "HEAD")) && query &&
            !query->empty())
            // Joined to a query the URL has already, instead of starting a second one.
            address += (address.find('?') == std::string::npos ? "?" : "&") + *query;

        auto connection = make<HttpConnection>(address);
        connection->setDoOutput(doingOutput);
        connection->setDoInput(doingInput);
        connection->setRequestMethod(method);
        connection->setInstanceFollowRedirects(request->getFollowRedirects());
        connection->setMaxResponseLength(maxResponseLength_);

        // Must come before the submission: runRequest() finds its listener through the map and
        // would drop the response if the entry were not there yet.
        putIntoConnectionsAndListeners(request, listener, connection);

        for (auto &header : *request->getHeaders())
            connection->addRequestProperty(header.key, header.value);
        // The same value limits connecting and reading separately, so it is no cap on the whole
        // exchange: with 2000, each of the two phases gets its own 2000.
        connection->setConnectTimeout(request->getTimeOut());
        connection->setReadTimeout(request->getTimeOut());

        // Keeps the client alive until the task is done, even if the caller lets go of it. It
        // requires that the client is already owned by a Ref.
        auto self = std::static_pointer_cast<NetClientImpl>(shared_from_this());
        // Submitted under the lock: a task that ends at once can then not remove its entries before they exist.
        std::lock_guard lock(lock_);
        // submit() takes the pool's mutex while lock_ is held. Pool threads run tasks with that
        // mutex released, so the two locks are not taken in the opposite order. If submit()
        // throws, unwinding frees lock_ before the handler below takes it again.
        tasks_->put(request, executorService_->submit([self, request, listener, connection, doingOutput] {
            self->runRequest(request, listener, connection, doingOutput);
        }));
    } catch (...) {
        // The entries are removed whether or not failed() itself throws; if it does, its exception
        // goes on to the caller.
        try {
            listener->failed(std::current_exception());
        } catch (...) {
            removeFromConnectionsAndListeners(request);
            throw;
        }
        removeFromConnectionsAndListeners(request);
    }
}

// Runs on a pool thread. An exception that leaves it ends in NetThreadPool::Task::run(), which
// swallows it so that the thread can go on to other tasks.
void NetClientImpl::runRequest(const Ref<Net::HttpRequest> &request, const Ref<Net::HttpResponseListener> &listener,
                               const Ref<HttpConnection> &connection, bool doingOutput) {
    try {
        if (doingOutput) {
            // Content that is set wins over the content stream, even when it is empty; the stream
            // is used only when there is no content. With neither, no output stream is opened.
            if (const std::optional<std::string> &content = request->getContent()) {
                Ref<OutputStream> output = connection->getOutputStream();
                output->write(std::span(reinterpret_cast<const int8_t *>(content->data()), content->size()));
                output->close();
            } else if (const Ref<InputStream> &stream = request->getContentStream()) {
                // The caller's stream stays open: it belongs to the caller.
                Ref<OutputStream> output = connection->getOutputStream();
                StreamUtils::copyStream(*stream, *output);
                output->close();
            }
        }
        connection->connect();
        auto response = make<HttpClientResponse>(connection);
        // Looked up again instead of using the captured listener: after a cancellation the entry
        // is gone, and the response is dropped without a call.
        if (Ref<Net::HttpResponseListener> current = getFromListeners(request)) {
            try {
                current->handleHttpResponse(response);
            } catch (...) {
                connection->disconnect();
                // Goes to the outer handler, which decides about failed() and removes the entries.
                throw;
            }
        }
        removeFromConnectionsAndListeners(request);
        connection->disconnect();
    } catch (...) {
        std::exception_ptr error = std::current_exception();
        // Cut off by a cancellation: the listener has heard cancelled() already and hears nothing more.
        const bool cancelled = connection->wasAborted();
        connection->disconnect();
        try {
            if (!cancelled) listener->failed(error);
        } catch (...) {
            removeFromConnectionsAndListeners(request);
            throw;
        }
        removeFromConnectionsAndListeners(request);
    }
}

void NetClientImpl::cancelHttpRequest(const Ref<Net::HttpRequest> &request) {
    Ref<Net::HttpResponseListener> listener;
    Ref<NetThreadPool::Task> task;
    Ref<HttpConnection> connection;
    {
        // Taken out in one step, so a task ending meanwhile finds no listener to answer as well.
        std::lock_guard lock(lock_);
        listener = listeners_->remove(request);
        task = tasks_->remove(request);
        connection = connections_->remove(request);
    }
    // No entry means the request has finished, was cancelled before or was never sent.
    if (!listener) return;
    // Succeeds only for a task that has not started. For a running one it changes nothing, and the
    // disconnect below is what cuts the exchange off.
    if (task) task->cancel();
    // Released now rather than left open to the end of an exchange nobody will hear of.
    if (connection) connection->disconnect();
    // Called with lock_ released, so the listener can send or cancel requests from here; lock_ is
    // not recursive and would deadlock otherwise.
    listener->cancelled();
}

void NetClientImpl::setMaxResponseLength(int64_t bytes) {
    // Zero is accepted as a limit; -1 is refused and leaves the old limit in place.
    if (bytes < 0) throw ArgumentException("The response length limit cannot be negative: " + toText(bytes));
    maxResponseLength_ = bytes;
}

// Clears the three maps in one locked step, so no other thread sees a half-removed request.
// Callers must not hold lock_. It may also run after cancelHttpRequest() has taken the entries
// out.
void NetClientImpl::removeFromConnectionsAndListeners(const Ref<Net::HttpRequest> &request) {
    std::lock_guard lock(lock_);
    connections_->remove(request);
    listeners_->remove(request);
    tasks_->remove(request);
}

// The task is not recorded here because it exists only once submit() has returned;
// sendHttpRequest() adds it then.
void NetClientImpl::putIntoConnectionsAndListeners(const Ref<Net::HttpRequest> &request,
                                                   const Ref<Net::HttpResponseListener> &listener,
                                                   const Ref<HttpConnection> &connection) {
    std::lock_guard lock(lock_);
    connections_->put(request, connection);
    listeners_->put(request, listener);
}

Ref<Net::HttpResponseListener> NetClientImpl::getFromListeners(const Ref<Net::HttpRequest> &request) {
    std::lock_guard lock(lock_);
    return listeners_->get(request);
}

} // namespace vuz
