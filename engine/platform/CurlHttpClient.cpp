/*
 * Runs HTTP requests on one worker thread and hands the answers back on the thread that calls
 * Poll. A job moves from `queued_` to the worker's own `running` map, then to `finished_`, where
 * Poll picks it up and completes its request. `mutex_` guards the two lists, `inFlight_` and
 * `stopping_`. Easy handles belong to the worker alone; while it runs, other threads only wake its
 * multi handle. Failures take the same road as answers, as a response with `error` set.
 */
#include "engine/platform/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <map>
#include <utility>

namespace brim {

// One request from Submit to Poll. Curl holds raw pointers to the job, its body and its error
// buffer, so the job stays at one heap address and only its unique_ptr moves.
struct CurlHttpClient::Job {
    std::shared_ptr<HttpRequest> request;
    std::string url;
    bool post = false;
    std::string body;
    CURL* easy = nullptr;
    HttpResponse response;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// curl_global_init is not thread-safe in older builds; do it once before any client exists.
void InitCurlOnce() {
    // A static local is initialised once even when several threads build clients together.
    static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
    (void)done;
}

// Curl's write callback, called on the worker for each piece of the answer.
std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* job = static_cast<CurlHttpClient::Job*>(user);
    const std::size_t n = size * count;
    // A body of exactly maxBytes passes; one byte more ends the transfer, and the flag lets Run
    // tell this from other write errors.
    if (job->response.body.size() + n > job->maxBytes) {
        job->tooLarge = true;
        return 0;  // makes curl stop with a write error
    }
    job->response.body.append(data, n);
    return n;
}

}  // namespace

CurlHttpClient::CurlHttpClient() : CurlHttpClient(Options{}) {}

CurlHttpClient::CurlHttpClient(Options options) : options_(options) {
    InitCurlOnce();
    multi_ = curl_multi_init();
    // Without a multi handle no worker starts, and Submit fails each request itself.
    if (multi_) worker_ = std::thread([this] { Run(); });
}

CurlHttpClient::~CurlHttpClient() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    // Cuts short the worker's wait in curl_multi_poll, which could otherwise last a second. The
    // flag is set first, so the woken worker sees it.
    if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    // The join must precede the cleanup: the worker uses the multi handle until Run returns and
    // detaches its remaining easy handles on the way out.
    if (worker_.joinable()) worker_.join();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

std::shared_ptr<const HttpRequest> CurlHttpClient::PostForm(const std::string& url, const HttpForm& fields) {
    auto job = std::make_unique<Job>();
    job->url = url;
    job->post = true;
    job->body = EncodeForm(fields);
    return Submit(std::move(job));
}

std::shared_ptr<const HttpRequest> CurlHttpClient::Get(const std::string& url) {
    auto job = std::make_unique<Job>();
    job->url = url;
    return Submit(std::move(job));
}

std::shared_ptr<const HttpRequest> CurlHttpClient::Submit(std::unique_ptr<Job> job) {
    job->request = NewRequest();
    job->maxBytes = options_.maxResponseBytes;
    // Taken before the job is moved away.
    std::shared_ptr<const HttpRequest> handle = job->request;
    // The failure waits in `finished_` like any answer, so the caller learns of it through Poll.
    if (!multi_) {
        job->response.error = true;
        job->response.errorText = "HTTP client could not start";
        std::lock_guard<std::mutex> lock(mutex_);
        finished_.push_back(std::move(job));
        return handle;
    }
    {
        std::lock_guard<std::mutex> lock(mutex_);
        queued_.push_back(std::move(job));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return handle;
}

void CurlHttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> done;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        done.swap(finished_);
    }
    // Runs outside the lock, so the worker isn't held up and a Submit made meanwhile doesn't lock
    // `mutex_` twice.
    for (auto& job : done) Complete(*job->request, std::move(job->response));
}

std::size_t CurlHttpClient::pending() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return queued_.size() + inFlight_ + finished_.size();
}

void CurlHttpClient::Run() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::map<CURL*, std::unique_ptr<Job>> running;
    for (;;) {
        std::vector<std::unique_ptr<Job>> incoming;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (stopping_) break;
            incoming.swap(queued_);
            // Counted under the same lock as the swap, so pending() can't miss jobs between the
            // two lists.
            inFlight_ += incoming.size();
        }
        for (auto& job : incoming) {
            CURL* easy = curl_easy_init();
            if (!easy) {
                job->response.error = true;
                job->response.errorText = "HTTP client could not start a request";
                std::lock_guard<std::mutex> lock(mutex_);
                --inFlight_;
                finished_.push_back(std::move(job));
                continue;
            }
            job->easy = easy;
            curl_easy_setopt(easy, CURLOPT_URL, job->url.c_str());
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, options_.connectTimeoutSeconds);
            curl_easy_setopt(easy, CURLOPT_TIMEOUT, options_.timeoutSeconds);
            // Refuses an answer early when its announced length is too big; Collect catches those
            // that announce none.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options_.maxResponseBytes));
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, job.get());
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "brimhaul/" BRIMHAUL_VERSION);
            if (job->post) {
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                // Curl keeps this pointer without copying the text, so `body` must stay unchanged
                // until the transfer ends.
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->body.c_str());
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->body.size()));
            }
            curl_multi_add_handle(multi, easy);
            running.emplace(easy, std::move(job));
        }

        int stillRunning = 0;
        // Moves every transfer on as far as it can go without blocking.
        curl_multi_perform(multi, &stillRunning);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURL* easy = msg->easy_handle;
            auto it = running.find(easy);
            if (it == running.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            running.erase(it);
            HttpResponse& r = job->response;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &r.status);
            // Copied out now because `msg` doesn't survive curl_multi_remove_handle below.
            const CURLcode code = msg->data.result;
            // Tested before `code`, since the stopped write also sets an error there and would
            // give a vaguer text.
            if (job->tooLarge) {
                r.error = true;
                r.errorText = "answer larger than " + std::to_string(job->maxBytes) + " bytes";
            } else if (code != CURLE_OK) {
                r.error = true;
                // The buffer holds the more detailed text but may be empty, hence the general one
                // as a fallback.
                r.errorText = job->errorBuffer[0] ? job->errorBuffer : curl_easy_strerror(code);
            } else if (r.status < 200 || r.status >= 300) {
                r.error = true;
                r.errorText = "HTTP status " + std::to_string(r.status);
            }
            curl_multi_remove_handle(multi, easy);
            curl_easy_cleanup(easy);
            job->easy = nullptr;
            std::lock_guard<std::mutex> lock(mutex_);
            --inFlight_;
            finished_.push_back(std::move(job));
        }
        // Wakes for sockets, a new request (curl_multi_wakeup) or a stop.
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
    // Transfers cut off by a stop: their handles go before the map frees the jobs they point into,
    // and their requests are never completed.
    for (auto& [easy, job] : running) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
}

}  // namespace brim
