#include "engine/http.h"

#include <curl/curl.h>

#include <atomic>
#include <cctype>
#include <cmath>

#include "engine/platform.h"

namespace eng {

namespace {

std::atomic<HttpClient::RequestId> nextRequest{1};

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

bool startsWithNoCase(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}

}  // namespace

// ---------------------------------------------------------------- encoding

std::string formEscape(std::string_view text) {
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
    long timeoutMs = long(std::lround(std::max(0.001f, request.timeoutSeconds) * 1000));

    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);  // time-outs without signals: we are on a worker
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, timeoutMs);
    curl_easy_setopt(curl, CURLOPT_POST, 1L);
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
        r.error = errorText[0] ? errorText : curl_easy_strerror(code);
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);
    return r;
}

// ---------------------------------------------------------------- client

HttpClient::HttpClient() : queue_(&Platform::instance().mainThreadQueue()) {}

HttpClient::~HttpClient() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    // A worker in the middle of an exchange finishes it (bounded by its time-out); its
    // answer finds no client and is dropped.
    for (std::thread& t : workers_) t.join();
}

void HttpClient::setTransport(std::shared_ptr<HttpTransport> transport) {
    transport_ = std::move(transport);
}

HttpClient::RequestId HttpClient::post(const std::string& url, std::string body, Callback done,
                                       float timeoutSeconds) {
    RequestId id = nextRequest++;
    callbacks_[id] = std::move(done);
    if (!isAcceptedHttpUrl(url)) {
        log("HttpClient: refused address \"" + url + "\"");
        HttpResponse refused;
        refused.error = "address refused";
        queue_->post([id, refused] {
            if (HttpClient* c = HttpClient::current()) c->deliver(id, refused);
        });
        return id;
    }
    if (!transport_) transport_ = std::make_shared<CurlTransport>();
    HttpRequest request{url, std::move(body), "application/x-www-form-urlencoded",
                        timeoutSeconds > 0 ? timeoutSeconds : kDefaultTimeout};
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(Job{id, std::move(request), transport_});
        if (workers_.size() < size_t(kWorkers) && size_t(busy_) + jobs_.size() > workers_.size())
            workers_.emplace_back([this] { workerLoop(); });
    }
    wake_.notify_one();
    return id;
}

void HttpClient::cancel(RequestId id) {
    callbacks_.erase(id);
}

void HttpClient::waitForIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
}

void HttpClient::workerLoop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        ++busy_;
        lock.unlock();
        HttpResponse response = job.transport->perform(job.request);
        queue_->post([id = job.id, response = std::move(response)] {
            if (HttpClient* c = HttpClient::current()) c->deliver(id, response);
        });
        lock.lock();
        --busy_;
        if (jobs_.empty() && busy_ == 0) idle_.notify_all();
    }
}

void HttpClient::deliver(RequestId id, const HttpResponse& response) {
    auto it = callbacks_.find(id);
    if (it == callbacks_.end()) return;  // cancelled
    Callback done = std::move(it->second);
    callbacks_.erase(it);
    if (done) done(response);
}

}  // namespace eng
