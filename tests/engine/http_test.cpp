/*
 * Checks the HTTP client, its form encoding and the libcurl transport beneath it. Client tests
 * replace the transport with a function, so they need no network. A request runs on a worker, its
 * answer waits in a queue, and the callback runs once the main thread is drained. Tests therefore
 * call waitForIdle before drainMainThread, since draining earlier could miss an answer. The
 * libcurl tests call the transport directly against the loopback.
 */
#include "engine/http.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "tests/engine/texture_test_support.h"

namespace eng {
namespace {

class HttpTest : public test::MediaTest {
protected:
    HttpClient& http() { return HttpClient::instance(); }
};

TEST_F(HttpTest, AnAnswerFromTheWorkerIsDeliveredOnTheMainThread) {
    // Atomic because the worker writes it. The plain request copy beside it is read only after
    // waitForIdle, when the worker is done with it.
    std::atomic<bool> onWorker{false};
    HttpRequest seen;
    http().setTransport(std::make_shared<FunctionTransport>([&](const HttpRequest& r) {
        onWorker = !Platform::instance().isMainThread();
        seen = r;
        return HttpResponse{true, 200, "{\"result\":\"ok\"}", ""};
    }));
    std::vector<HttpResponse> answers;
    http().postForm(
        "http://duel.example/login.php", {{"name", "a b"}, {"id", "7&8"}},
        [&](const HttpResponse& r) {
            EXPECT_TRUE(Platform::instance().isMainThread());
            answers.push_back(r);
        },
        5);
    EXPECT_TRUE(answers.empty());
    http().waitForIdle();
    EXPECT_TRUE(answers.empty());  // answered, but not yet delivered
    EXPECT_TRUE(onWorker);
    EXPECT_EQ(seen.url, "http://duel.example/login.php");
    // The space becomes a plus and the ampersand %26, so the "&" inside "7&8" cannot be taken for
    // the start of another field.
    EXPECT_EQ(seen.body, "name=a+b&id=7%268");
    EXPECT_FLOAT_EQ(seen.timeoutSeconds, 5);
    drainMainThread();
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_TRUE(answers[0].succeeded);
    EXPECT_EQ(answers[0].status, 200);
    EXPECT_EQ(answers[0].body, "{\"result\":\"ok\"}");
    EXPECT_EQ(http().pendingCount(), 0u);
}

TEST_F(HttpTest, ACancelledRequestIsNeverAnswered) {
    http().setTransport(std::make_shared<FunctionTransport>([](const HttpRequest&) {
        return HttpResponse{true, 200, "", ""};
    }));
    bool called = false;
    auto id = http().post("http://duel.example/a.php", "x=1", [&](const HttpResponse&) { called = true; });
    // The worker may already have run the exchange by now, so the test only demands that the
    // callback stays silent.
    http().cancel(id);
    http().waitForIdle();
    drainMainThread();
    EXPECT_FALSE(called);
}

TEST_F(HttpTest, SeveralRequestsAreInFlightAtOnce) {
    // Each exchange waits until all of them have started: one worker alone would hang here.
    std::atomic<int> started{0};
    http().setTransport(std::make_shared<FunctionTransport>([&](const HttpRequest&) {
        ++started;
        while (started < 3) std::this_thread::yield();
        return HttpResponse{true, 200, "", ""};
    }));
    // A plain int is enough here, because the callbacks all run on the main thread during the
    // drain.
    int answered = 0;
    for (int i = 0; i < 3; ++i)
        http().post("http://duel.example/a.php", "", [&](const HttpResponse&) { ++answered; });
    http().waitForIdle();
    drainMainThread();
    EXPECT_EQ(answered, 3);
}

TEST_F(HttpTest, AddressesOtherThanHttpAreRefusedWithAFailedAnswer) {
    bool performed = false;
    http().setTransport(std::make_shared<FunctionTransport>([&](const HttpRequest&) {
        performed = true;
        return HttpResponse{true, 200, "", ""};
    }));
    for (const char* url :
         {"file:///etc/passwd", "ftp://host/x", "", "http://", "http://host/a b", "gopher://x"}) {
        SCOPED_TRACE(url);
        // Starts as a success, so the failure checked below can only have come from the callback.
        HttpResponse answer{true, 1, "", ""};
        bool called = false;
        http().post(url, "", [&](const HttpResponse& r) {
            answer = r;
            called = true;
        });
        // Even a request refused at once is not answered inside post. Callers can rely on the
        // callback coming later, as with any other answer.
        EXPECT_FALSE(called);
        drainMainThread();
        EXPECT_TRUE(called);
        EXPECT_FALSE(answer.succeeded);
    }
    EXPECT_FALSE(performed);
    // The scheme is matched without regard to case, and a port and a query are allowed.
    EXPECT_TRUE(isAcceptedHttpUrl("HTTPS://host:8080/x.php?a=1"));
}

TEST(FormEncoding, EscapesEverythingButUnreservedCharacters) {
    EXPECT_EQ(formEscape("AZaz09-_.~"), "AZaz09-_.~");
    // A literal plus becomes %2B to stay distinct from an escaped space, and the two bytes of the
    // accented letter are escaped one by one.
    EXPECT_EQ(formEscape("a b=c&d+e/\xc3\xa9"), "a+b%3Dc%26d%2Be%2F%C3%A9");
    EXPECT_EQ(formEncode({{"k", "v"}, {"x y", ""}}), "k=v&x+y=");
    EXPECT_EQ(formEncode({}), "");
}

TEST_F(HttpTest, TheLibcurlTransportReportsAnUnreachableServerAsAFailedExchange) {
    // Port 9 on the loopback: nothing listens there, so the connection is refused at once.
    CurlTransport curl;
    HttpResponse r =
        curl.perform(HttpRequest{"http://127.0.0.1:9/x.php", "a=1", "application/x-www-form-urlencoded", 2});
    EXPECT_FALSE(r.succeeded);
    // Status 0 means that no HTTP answer arrived, which keeps this apart from a server that
    // replies with an error status.
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(r.error.empty());
}

// A server on the loopback that takes connections (the kernel completes them from the
// backlog) and never answers.
class SilentServer {
public:
    SilentServer() {
        fd_ = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        // The port in the address is still 0, so the system picks a free one and getsockname reads
        // it back. If any step fails, port() stays 0, which the test checks before using it.
        if (fd_ < 0 || bind(fd_, reinterpret_cast<sockaddr*>(&addr), len) != 0 || listen(fd_, 4) != 0 ||
            getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
            return;
        port_ = ntohs(addr.sin_port);
    }
    ~SilentServer() {
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1;
    int port_ = 0;
};

TEST_F(HttpTest, TheLibcurlTransportGivesUpAfterItsTimeOut) {
    SilentServer server;
    ASSERT_NE(server.port(), 0);
    CurlTransport curl;
    // A short limit of 0.3 seconds keeps the test quick, and the server object must live until
    // perform returns.
    HttpRequest request{"http://127.0.0.1:" + std::to_string(server.port()) + "/synchronize.php", "a=1",
                        "application/x-www-form-urlencoded", 0.3f};
    HttpResponse r = curl.perform(request);
    EXPECT_FALSE(r.succeeded);
    EXPECT_EQ(r.status, 0);
    // The first letter is left out so that both "Timed out" and "timed out" match.
    EXPECT_NE(r.error.find("imed out"), std::string::npos) << r.error;
}

}  // namespace
}  // namespace eng
