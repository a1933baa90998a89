/*
 * Holds the parts of the network service that need no platform: the request record's setters and
 * reset, and the conversion between a Protocol and its name. Nothing here sends a request.
 */
#include "vuz/Net.h"

#include "vuz/Application.h"
#include "vuz/Vuz.h"
#include "vuz/utils/EnumNames.h"
#include "vuz/utils/Exceptions.h"
#include "vuz/utils/InputStream.h"
#include "vuz/utils/ObjectMap.h"

namespace vuz {

Net::HttpRequest::HttpRequest() : headers_(make<ObjectMap<std::string, std::string>>()) {}

Net::HttpRequest::HttpRequest(std::string httpMethod) : HttpRequest() {
    httpMethod_ = std::move(httpMethod);
}

void Net::HttpRequest::setFollowRedirects(bool followRedirects) {
    // The null check lets a request be configured before Vuz::app is filled. The throw comes
    // before the assignment, so a refused call keeps the old setting.
    if (!followRedirects && Vuz::app && Vuz::app->getType() == Application::ApplicationType::WebGL)
        throw ArgumentException("Following redirects can't be disabled using the WebGL backend!");
    followRedirects_ = followRedirects;
}

void Net::HttpRequest::setHeader(const std::string &name, const std::string &value) {
    headers_->put(name, value);
}

void Net::HttpRequest::setContent(Ref<InputStream> contentStream, int64_t contentLength) {
    // The content string is left alone, and one set earlier still takes precedence over the
    // stream.
    contentStream_ = std::move(contentStream);
    contentLength_ = contentLength;
}

void Net::HttpRequest::reset() {
    httpMethod_.reset();
    url_.reset();
    headers_->clear();
    timeOut_ = 0;
    content_.reset();
    contentStream_ = nullptr;
    contentLength_ = 0;
    followRedirects_ = true;
}

// Has to stand before the two functions below, whose use of EnumNames would otherwise instantiate
// the primary template.
template <> struct EnumNames<Net::Protocol> {
    static constexpr std::string_view type = "vuz::Net::Protocol";
    static constexpr std::array<std::string_view, 1> names{"TCP"};
};

Net::Protocol Net::protocolValueOf(std::string_view name) {
    return enumValueOf<Protocol>(name);
}

std::string_view Net::nameOf(Protocol protocol) {
    return enumName(protocol);
}

} // namespace vuz
