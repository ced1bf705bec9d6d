/*
 * Checks form encoding, then runs the HTTP client against a local rank server and against a socket
 * that never answers. Each request comes back at once as a shared handle, and the test thread
 * polls the client until that handle is done before reading the response. Failures arrive as an
 * error flag, status and text in the response. The last test covers time-outs and destroying a
 * client that still has a request open.
 */
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include "engine/platform/CurlHttpClient.h"
#include "tests/server/ServerTestKit.h"

namespace brim::testkit {
namespace {

// Polls on this thread, as the frame loop does, until the request is done. The bound only
// keeps a broken build from hanging; nothing here measures time.
bool PollUntilDone(HttpClient& http, const std::shared_ptr<const HttpRequest>& request) {
    // 2000 rounds of 10 ms allow at least 20 s, longer than the 15 s time-out, so a timed-out
    // request can still finish here.
    for (int i = 0; i < 2000 && !request->done(); ++i) {
        http.Poll();
        if (!request->done()) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return request->done();
}

// A port on loopback that takes connections and never answers.
class SilentPort {
public:
    SilentPort() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        // After listen the kernel completes connections by itself, so a client connects and then
        // waits for a reply although accept is never called.
        listen(fd_, 4);
        // The port was left at zero in bind, which makes the system pick a free one; getsockname
        // reads back which.
        socklen_t len = sizeof addr;
        getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
    }
    ~SilentPort() { close(fd_); }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST(HttpClientTest, FormFieldsAreEncodedInOrderAndSurviveTheTrip) {
    // A space becomes %20 rather than a plus, and & and = are escaped so that they cannot split a
    // field. The é is sent as its two UTF-8 bytes, C3 A9.
    EXPECT_EQ(HttpClient::EncodeForm({{"hash", "a b&c=d"}, {"method", "GetNewID"}, {"id", "x/y|z~é"}}),
              "hash=a%20b%26c%3Dd&method=GetNewID&id=x%2Fy%7Cz~%C3%A9");
    EXPECT_EQ(HttpClient::EncodeForm({}), "");
}

class CurlHttpClientTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(server.ready()) << server.error(); }
    // Declared before the client, so it is destroyed after it and outlives its connections.
    LocalRankServer server{Storage::Sqlite};
    CurlHttpClient http;
};

TEST_F(CurlHttpClientTest, AFormPostReturnsTheBodyOnThePollingThread) {
    auto request = http.PostForm(server.url("brimhaul_rank.php"), {{"hash", "test-token"}, {"method", "GetNewID"}});
    EXPECT_FALSE(request->done()) << "nothing is done before a poll";
    ASSERT_TRUE(PollUntilDone(http, request));
    EXPECT_FALSE(request->response().error) << request->response().errorText;
    EXPECT_EQ(request->response().status, 200);
    EXPECT_EQ(request->response().body.size(), 32u);
    EXPECT_EQ(http.pending(), 0u);
}

TEST_F(CurlHttpClientTest, RefusedAnswersAndTransportFailuresAreErrors) {
    struct Case {
        const char* what;
        std::string url;
        long status;  // 0: no answer at all
    };
    const Case cases[] = {
        {"bad request", server.url("brimhaul_rank.php"), 400},
        {"no such page", server.url("nothing.php"), 404},
        {"nobody listening", "http://127.0.0.1:1/brimhaul_rank.php", 0},
        {"not a web address", "file:///etc/passwd", 0},
    };
    for (const Case& c : cases) {
        // This form lacks the hash field that the successful post sends.
        auto request = http.PostForm(c.url, {{"method", "GetNewID"}});
        ASSERT_TRUE(PollUntilDone(http, request)) << c.what;
        EXPECT_TRUE(request->response().error) << c.what;
        EXPECT_EQ(request->response().status, c.status) << c.what;
        EXPECT_FALSE(request->response().errorText.empty()) << c.what;
    }
}

TEST_F(CurlHttpClientTest, DownloadsComeWholeAndOversizedOnesFail) {
    auto image = http.Get(server.url("ads/ad_landscape.png"));
    ASSERT_TRUE(PollUntilDone(http, image));
    ASSERT_FALSE(image->response().error) << image->response().errorText;
    // A PNG file starts with one non-text byte followed by these three letters.
    EXPECT_EQ(image->response().body.substr(1, 3), "PNG");

    CurlHttpClient small(CurlHttpClient::Options{5, 15, 1000});
    auto tooBig = small.Get(server.url("ads/ad_landscape.png"));
    ASSERT_TRUE(PollUntilDone(small, tooBig));
    EXPECT_TRUE(tooBig->response().error);
    EXPECT_LE(tooBig->response().body.size(), 1000u);
}

TEST(CurlHttpClientLifetimeTest, ASilentServerTimesOutAndClosingAbandonsWhatIsLeft) {
    SilentPort silent;
    const std::string url = "http://127.0.0.1:" + std::to_string(silent.port()) + "/";
    {
        CurlHttpClient http(CurlHttpClient::Options{1, 1, 1 << 20});
        auto request = http.Get(url);
        ASSERT_TRUE(PollUntilDone(http, request));
        EXPECT_TRUE(request->response().error);
    }
    // Declared outside the block so the handle outlives its client, and its state can still be
    // read afterwards.
    std::shared_ptr<const HttpRequest> abandoned;
    {
        CurlHttpClient http;
        abandoned = http.Get(url);
    }  // must not wait out the 15 s time-out
    EXPECT_FALSE(abandoned->done());
}

}  // namespace
}  // namespace brim::testkit
