/*
 * Checks the HTTP request object and the protocol names without opening a connection.
 * expectDefaults states what a fresh request holds, and the same checks are applied after reset,
 * so the two can't drift apart.
 */
#include "vuz/Net.h"

#include <gtest/gtest.h>

#include "support/ErrorMessage.h"
#include "support/RecordingApplication.h"
#include "vuz/utils/ByteArrayInputStream.h"
#include "vuz/utils/ObjectMap.h"

namespace vuz {
namespace {

// Leaves out the credentials flag, which reset doesn't touch; the callers check it themselves.
void expectDefaults(const Net::HttpRequest &request) {
    EXPECT_FALSE(request.getMethod());
    EXPECT_FALSE(request.getUrl());
    EXPECT_EQ(request.getHeaders()->size, 0);
    EXPECT_EQ(request.getTimeOut(), 0);
    EXPECT_FALSE(request.getContent());
    EXPECT_EQ(request.getContentStream(), nullptr);
    EXPECT_EQ(request.getContentLength(), 0);
    EXPECT_TRUE(request.getFollowRedirects());
}

TEST(NetTest, ANewRequestHoldsTheDefaults) {
    auto request = make<Net::HttpRequest>();
    expectDefaults(*request);
    EXPECT_FALSE(request->getIncludeCredentials());
    EXPECT_EQ(make<Net::HttpRequest>("POST")->getMethod(), "POST");
}

TEST(NetTest, OnlyTheWebGLPlatformRefusesToTurnRedirectsOff) {
    test::RecordingApplication app;
    auto request = make<Net::HttpRequest>();
    request->setFollowRedirects(false);
    EXPECT_FALSE(request->getFollowRedirects());

    app.setType(Application::ApplicationType::WebGL);
    // Turned on first, so that the last check shows that the refused call left the flag alone. The
    // request was made before the type changed, so the platform is looked up at the call.
    request->setFollowRedirects(true);
    EXPECT_EQ(test::errorMessageOf([&] { request->setFollowRedirects(false); }),
              "Following redirects can't be disabled using the WebGL backend!");
    EXPECT_TRUE(request->getFollowRedirects());
}

TEST(NetTest, ResetRestoresTheDefaultsButKeepsCredentialsAndTheHeaderMap) {
    auto request = make<Net::HttpRequest>("PUT");
    auto headers = request->getHeaders();
    request->setUrl("http://127.0.0.1/");
    request->setHeader("A", "1");
    request->setTimeOut(250);
    request->setContent("body");
    // Both forms of content are set, so reset is checked on the text, the stream and its length.
    request->setContent(make<ByteArrayInputStream>(std::vector<int8_t>{1, 2}), 2);
    request->setFollowRedirects(false);
    request->setIncludeCredentials(true);

    request->reset();
    expectDefaults(*request);
    EXPECT_TRUE(request->getIncludeCredentials());
    // Compares the map itself, not its entries: it is emptied in place, so a caller holding it
    // sees the headers go.
    EXPECT_EQ(request->getHeaders(), headers);
}

TEST(NetTest, SettingAHeaderAgainReplacesIt) {
    auto request = make<Net::HttpRequest>();
    request->setHeader("A", "1");
    request->setHeader("A", "2");
    EXPECT_EQ(request->getHeaders()->size, 1);
    EXPECT_EQ(request->getHeaders()->get("A"), "2");
}

TEST(NetTest, ProtocolsByName) {
    EXPECT_EQ(Net::protocolValueOf("TCP"), Net::Protocol::TCP);
    EXPECT_EQ(Net::nameOf(Net::protocolValues()[0]), "TCP");
    // Names must match in case.
    EXPECT_EQ(test::errorMessageOf([] { Net::protocolValueOf("tcp"); }), "No enum constant vuz::Net::Protocol.tcp");
}

} // namespace
} // namespace vuz
