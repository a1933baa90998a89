#pragma once
// The engine's network service on the phone: HTTP requests and TCP sockets through the engine's own network
// code, and addresses handed to the system to open in the application that handles them.

#include "vuz/Net.h"
#include "vuz/utils/Object.h"

namespace platform {
class UIApplication;
}

namespace vuz {

class IOSApplication;
class IOSApplicationConfiguration;
class NetClientImpl;

class IOSNet : public Object, public Net {
public:
    IOSNet(IOSApplication &app, const IOSApplicationConfiguration &config);
    ~IOSNet() override;

    void sendHttpRequest(const Ref<HttpRequest> &request, const Ref<HttpResponseListener> &listener) override;
    void cancelHttpRequest(const Ref<HttpRequest> &request) override;
    Ref<ServerSocket> newServerSocket(Protocol protocol, const std::string &hostname, int32_t port,
                                      const Ref<ServerSocketHints> &hints) override;
    Ref<ServerSocket> newServerSocket(Protocol protocol, int32_t port, const Ref<ServerSocketHints> &hints) override;
    Ref<Socket> newClientSocket(Protocol protocol, const std::string &host, int32_t port,
                                const Ref<SocketHints> &hints) override;
    // True once the system was asked to open an address it can open (web and mail addresses); whether the
    // opening worked is not known.
    bool openURI(const std::string &uri) override;

private:
    Ref<NetClientImpl> netClientImpl_;
    platform::UIApplication *uiApp_;
};

} // namespace vuz
