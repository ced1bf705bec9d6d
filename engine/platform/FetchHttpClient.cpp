/*
 * Sends HTTP requests through the browser's fetch and holds each answer back until Poll. Send puts
 * all a request needs in a heap Job and gives it to the fetch as a raw pointer; Finish, reached on
 * success and failure alike, takes ownership back, fills in the response and queues the job on the
 * client's finished list. Poll then empties that list and marks the requests done, so callers see
 * done() change only there.
 */
#ifdef __EMSCRIPTEN__
#include "engine/platform/FetchHttpClient.h"

#include <emscripten/fetch.h>

#include <cstring>
#include <utility>

namespace brim {

struct FetchHttpClient::Job {
    std::shared_ptr<HttpRequest> request;
    std::string body;  // kept until the fetch is over
    HttpResponse response;
    std::size_t maxResponseBytes = 0;
    // Weak, so a running fetch does not keep the list of a destroyed client alive, and a job
    // waiting in the list does not own the list that owns it.
    std::weak_ptr<std::vector<std::unique_ptr<Job>>> finished;
};

namespace {

void Finish(emscripten_fetch_t* fetch, bool transportError) {
    std::unique_ptr<FetchHttpClient::Job> job(static_cast<FetchHttpClient::Job*>(fetch->userData));
    HttpResponse& r = job->response;
    r.status = fetch->status;
    // Tested before the copy: an oversized answer keeps its status but leaves the body empty,
    // while an HTTP error below keeps its body.
    if (fetch->numBytes > job->maxResponseBytes) {
        r.error = true;
        r.errorText = "answer larger than " + std::to_string(job->maxResponseBytes) + " bytes";
    } else {
        if (fetch->data && fetch->numBytes > 0) r.body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
        if (transportError || fetch->status < 200 || fetch->status >= 300) {
            r.error = true;
            // Status 0 is the browser's word for no answer at all (refused, offline, timed out).
            r.errorText = fetch->status == 0 ? "no answer" : "HTTP " + std::to_string(fetch->status);
        }
    }
    // Closing frees the fetch and its data, so everything needed must be copied out by now.
    emscripten_fetch_close(fetch);
    // With the client gone the lock fails, the job is freed here and its request never turns done.
    if (auto finished = job->finished.lock()) finished->push_back(std::move(job));
}

void Succeeded(emscripten_fetch_t* fetch) { Finish(fetch, false); }
void Failed(emscripten_fetch_t* fetch) { Finish(fetch, true); }

}  // namespace

FetchHttpClient::FetchHttpClient() : FetchHttpClient(Options{}) {}

FetchHttpClient::FetchHttpClient(Options options)
    : options_(options), finished_(std::make_shared<std::vector<std::unique_ptr<Job>>>()) {}

FetchHttpClient::~FetchHttpClient() = default;

std::shared_ptr<const HttpRequest> FetchHttpClient::PostForm(const std::string& url, const HttpForm& fields) {
    return Send("POST", url, EncodeForm(fields));
}

std::shared_ptr<const HttpRequest> FetchHttpClient::Get(const std::string& url) { return Send("GET", url, {}); }

std::shared_ptr<const HttpRequest> FetchHttpClient::Send(const char* method, const std::string& url, std::string body) {
    auto job = std::make_unique<Job>();
    job->request = NewRequest();
    job->body = std::move(body);
    job->maxResponseBytes = options_.maxResponseBytes;
    job->finished = finished_;
    std::shared_ptr<const HttpRequest> handle = job->request;

    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    // attr_init has zeroed the struct, so stopping one byte short leaves the method name
    // terminated.
    std::strncpy(attr.requestMethod, method, sizeof attr.requestMethod - 1);
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = options_.timeoutMilliseconds;
    attr.onsuccess = Succeeded;
    attr.onerror = Failed;
    static const char* const kFormHeaders[] = {"Content-Type", "application/x-www-form-urlencoded", nullptr};
    if (std::strcmp(method, "POST") == 0) {
        attr.requestHeaders = kFormHeaders;
        attr.requestData = job->body.data();
        attr.requestDataSize = job->body.size();
    }
    attr.userData = job.release();  // back in Finish
    emscripten_fetch(&attr, url.c_str());
    return handle;
}

void FetchHttpClient::Poll() {
    std::vector<std::unique_ptr<Job>> now;
    // Swapped out first, so the shared list is empty again for later answers and these jobs are
    // freed on return.
    now.swap(*finished_);
    for (auto& job : now) Complete(*job->request, std::move(job->response));
}

}  // namespace brim
#endif
