/*
 * Passes each call on: HTTP requests go to one shared client, every socket call builds a new
 * socket object, and addresses go to the system's application object.
 */
#include "backends/ios/IOSNet.h"

#include "backends/ios/IOSApplication.h"
#include "backends/ios/IOSApplicationConfiguration.h"
#include "platform/UIKit/UIApplication.h"
#include "vuz/net/NetClientImpl.h"
#include "vuz/net/NetServerSocketImpl.h"
#include "vuz/net/NetSocketImpl.h"

namespace vuz {

// The client gets maxNetThreads once, here, so a later change of the configuration does not reach
// it. The application object is kept as a plain pointer and is not owned.
IOSNet::IOSNet(IOSApplication &app, const IOSApplicationConfiguration &config)
    : netClientImpl_(make<NetClientImpl>(config.maxNetThreads)), uiApp_(app.getUIApplication()) {}

IOSNet::~IOSNet() = default;

void IOSNet::sendHttpRequest(const Ref<HttpRequest> &request, const Ref<HttpResponseListener> &listener) {
    netClientImpl_->sendHttpRequest(request, listener);
}

void IOSNet::cancelHttpRequest(const Ref<HttpRequest> &request) {
    netClientImpl_->cancelHttpRequest(request);
}

Ref<ServerSocket> IOSNet::newServerSocket(Protocol protocol, const std::string &hostname, int32_t port,
                                          const Ref<ServerSocketHints> &hints) {
    return make<NetServerSocketImpl>(protocol, hostname, port, hints);
}

Ref<ServerSocket> IOSNet::newServerSocket(Protocol protocol, int32_t port, const Ref<ServerSocketHints> &hints) {
    return make<NetServerSocketImpl>(protocol, port, hints);
}

Ref<Socket> IOSNet::newClientSocket(Protocol protocol, const std::string &host, int32_t port,
                                    const Ref<SocketHints> &hints) {
    return make<NetSocketImpl>(protocol, host, port, hints);
}

// Without an application object, or when the system says it cannot open the address, the result is
// false and nothing is asked of it.
bool IOSNet::openURI(const std::string &uri) {
    if (uiApp_ == nullptr || !uiApp_->canOpenURL(uri)) return false;
    uiApp_->openURL(uri);
    return true;
}

} // namespace vuz
