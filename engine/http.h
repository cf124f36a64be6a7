#pragma once
// The HTTP client: asynchronous POST requests whose answers arrive on the main thread.
//
// `post` hands the request to a worker thread and returns at once. The worker performs the
// exchange through the installed `HttpTransport` (libcurl by default) and posts the answer
// to the main-thread queue; the callback runs when the queue is drained at the start of a
// later frame, never inside `post` and never on the worker. A failed exchange (no
// connection, time-out, refused address) is an answer too: `succeeded` false, with the
// reason in `error`. HTTP statuses of 400 and above count as failed exchanges, with the
// server's body kept.
//
// Only "http://" and "https://" addresses are accepted, certificates are checked, and
// redirects are not followed, so a configured address can never make the client read a
// local file or talk another protocol.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/service.h"
#include "engine/texture_io.h"

namespace eng {

class MainThreadQueue;

struct HttpRequest {
    std::string url;
    std::string body;
    std::string contentType = "application/x-www-form-urlencoded";
    float timeoutSeconds = 30;
};

struct HttpResponse {
    bool succeeded = false;
    long status = 0;  // 0 when no HTTP answer came back
    std::string body;
    std::string error;
};

// Performs one exchange, blocking; runs on a worker thread. Implementations must allow
// calls from several workers at once.
class HttpTransport {
public:
    virtual ~HttpTransport() = default;
    virtual HttpResponse perform(const HttpRequest& request) = 0;
};

// The desktop transport.
class CurlTransport : public HttpTransport {
public:
    CurlTransport();
    HttpResponse perform(const HttpRequest& request) override;
};

// A transport made of a function, for tests.
class FunctionTransport : public HttpTransport {
public:
    explicit FunctionTransport(std::function<HttpResponse(const HttpRequest&)> fn) : fn_(std::move(fn)) {}
    HttpResponse perform(const HttpRequest& request) override { return fn_(request); }

private:
    std::function<HttpResponse(const HttpRequest&)> fn_;
};

// "a b&c" -> "a+b%26c": the form encoding of one key or value.
std::string formEscape(std::string_view text);
// key=value pairs joined by "&", each side escaped.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);
// Whether the client accepts the address (an http or https URL with a host).
bool isAcceptedHttpUrl(std::string_view url);

class HttpClient : public Service<HttpClient> {
public:
    using Callback = std::function<void(const HttpResponse&)>;
    using RequestId = uint64_t;  // 0 is never an id
    static constexpr float kDefaultTimeout = 30;
    static constexpr int kWorkers = 4;

    HttpClient();
    ~HttpClient();

    // `timeoutSeconds` <= 0 uses kDefaultTimeout.
    RequestId post(const std::string& url, std::string body, Callback done,
                   float timeoutSeconds = kDefaultTimeout);
    RequestId postForm(const std::string& url, const std::vector<std::pair<std::string, std::string>>& fields,
                       Callback done, float timeoutSeconds = kDefaultTimeout) {
        return post(url, formEncode(fields), std::move(done), timeoutSeconds);
    }
    // Drops the answer of a request; its callback is never called.
    void cancel(RequestId id);
    // Requests whose answers have not been delivered (cancelled ones excluded).
    size_t pendingCount() const { return callbacks_.size(); }
    // Blocks until every request handed to the workers has been answered; the answers then
    // wait in the main-thread queue. For tests; it delivers nothing itself.
    void waitForIdle();

    // Null goes back to libcurl.
    void setTransport(std::shared_ptr<HttpTransport> transport);

private:
    void deliver(RequestId id, const HttpResponse& response);
    void answer(RequestId id, HttpResponse response);

    std::map<RequestId, Callback> callbacks_;
    std::shared_ptr<HttpTransport> transport_;
    MainThreadQueue* queue_;
    // Last, so it is stopped before anything its jobs use goes away. A worker in the middle
    // of an exchange finishes it (bounded by its time-out); the answer is then dropped.
    media::WorkerPool workers_{kWorkers};
};

}  // namespace eng
