/*
 * Sends form posts on worker threads and hands each answer back through the main thread queue. A
 * post stores its callback under a fresh id, then a worker runs the transport and queues the
 * response, and delivery looks the id up again to call back. The callback map has no lock, so post
 * and cancel belong on the thread that drains that queue. The encoding helpers build bodies and
 * vet addresses before anything is sent.
 */
#include "engine/http.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cmath>
#include <mutex>

#include "engine/platform.h"

namespace eng {

namespace {

// Shared by all clients, so a client created after a reset never reuses an id that an older
// request may still answer to.
std::atomic<HttpClient::RequestId> nextRequest{1};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    // libcurl may call this many times for one response, and treats a returned count different
    // from what it passed as a failed transfer.
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

// Only `s` is lowered, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- encoding

std::string formEscape(std::string_view text) {
    // A space becomes "+", so a literal plus has to be escaped: "a b+c" gives "a+b%2Bc". Other
    // bytes are written as two hex digits, high half first.
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else if (c == ' ') {
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields) {
    std::string out;
    for (const auto& [k, v] : fields) {
        // Every pair writes at least "=", so an empty `out` can only mean the first pair, even
        // when its key and value are empty. Order and duplicate keys are kept.
        if (!out.empty()) out += '&';
        out += formEscape(k);
        out += '=';
        out += formEscape(v);
    }
    return out;
}

bool isAcceptedHttpUrl(std::string_view url) {
    size_t scheme = startsWithNoCase(url, "https://") ? 8 : startsWithNoCase(url, "http://") ? 7 : 0;
    if (!scheme) return false;
    std::string_view rest = url.substr(scheme);
    if (rest.empty() || rest.front() == '/' || rest.front() == ':') return false;
    // Control characters and spaces have no place in an address we send.
    for (unsigned char c : url)
        if (c <= ' ' || c == 0x7f) return false;
    return true;
}

// ---------------------------------------------------------------- libcurl

CurlTransport::CurlTransport() {
    static std::once_flag once;
    // Global set-up has to come before the first easy handle; the flag keeps it to one run even if
    // transports are constructed on several threads.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

HttpResponse CurlTransport::perform(const HttpRequest& request) {
    HttpResponse r;
    CURL* curl = curl_easy_init();
    if (!curl) {
        r.error = "cannot start a transfer";
        return r;
    }
    char errorText[CURL_ERROR_SIZE] = {};
    std::string contentType = "Content-Type: " + request.contentType;
    curl_slist* headers = curl_slist_append(nullptr, contentType.c_str());
    // Clamped to at least 1 ms because libcurl reads 0 as no time limit of our own; 2.5 seconds
    // becomes 2500.
    long timeoutMs = long(std::lround(std::max(0.001f, request.timeoutSeconds) * 1000));

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    // Redirects are not followed: a 3xx answer comes back as it is, and counts as succeeded below
    // since its status is under 400.
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are on a worker
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
    // libcurl keeps this pointer without copying, so the request must outlive the transfer. The
    // explicit size lets the body contain zero bytes.
    curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
    curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &r.body);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) {
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &r.status);
        r.succeeded = r.status > 0 && r.status < 400;
        if (!r.succeeded) r.error = "HTTP status " + std::to_string(r.status);
    } else {
        // The error buffer can stay empty on failure, so the general text for the code stands in.
        // Body bytes received before the failure remain in the response.
        r.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    // The transfer reads this list, so it is freed only after perform has returned.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

// ---------------------------------------------------------------- client

HttpClient::HttpClient() : queue_(&Platform::instance().mainThreadQueue()) {}

HttpClient::~HttpClient() = default;

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);
}

HttpClient::RequestId HttpClient::post(const std::string& url, std::string body, Callback done,
                                       float timeoutSeconds) {
    RequestId id = nextRequest++;
    // Stored before any work is queued, so even an immediate answer finds its callback.
    callbacks_[id] = std::move(done);
    if (!isAcceptedHttpUrl(url)) {
        log("HttpClient: refused address \"" + url + "\"");
        HttpResponse refused;
        refused.error = "address refused";
        // A refusal takes the same route as a real response, so callers handle both in one place.
        answer(id, std::move(refused));
        return id;
    }
    if (!transport_) transport_ = std::make_shared<CurlTransport>();
    HttpRequest request{url, std::move(body), "application/x-www-form-urlencoded",
                        timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout};
    // The task holds its own reference to the transport, so setTransport during a transfer does
    // not destroy the one in use.
    workers_.post([this, id, request = std::move(request), transport = transport_] {
        answer(id, transport->perform(request));
    });
    return id;
}

void HttpClient::cancel(RequestId id) {
    // The transfer itself carries on; its answer is dropped on delivery. An unknown id does
    // nothing.
    callbacks_.erase(id);
}

void HttpClient::waitForIdle() {
    // Waits for the transfers only. Their callbacks still need the main thread queue to run.
    workers_.waitIdle();
}

void HttpClient::answer(RequestId id, HttpResponse response) {
    // The client may be reset before the queue drains: the answer then finds no client (or
    // a new one that never sent this request) and is dropped.
    queue_->post([id, r = std::move(response)] {
        if (HttpClient* c = HttpClient::current()) c->deliver(id, r);
    });
}

void HttpClient::deliver(RequestId id, const HttpResponse& response) {
    auto it = callbacks_.find(id);
    if (it == callbacks_.end()) return;  // cancelled
    // Taken out of the map before the call, so the callback may post or cancel without disturbing
    // the entry in use, and runs at most once.
    Callback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(response);
}

}  // namespace eng
