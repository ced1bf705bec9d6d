#pragma once
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace brim {

// The desktop HTTP client: libcurl's multi interface on one worker thread, so many requests
// run at once without a thread each. HTTPS is verified against the system's certificates.
class CurlHttpClient final : public HttpClient {
public:
    struct Options {
        long connectTimeoutSeconds = 5;
        // The whole request, answer included.
        long timeoutSeconds = 15;
        // Larger answers are cut off and count as errors.
        std::size_t maxResponseBytes = 8u << 20;
    };

    CurlHttpClient();
    explicit CurlHttpClient(Options options);
    // Requests still running are abandoned; they never turn done.
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    std::shared_ptr<const HttpRequest> PostForm(const std::string& url, const HttpForm& fields) override;
    std::shared_ptr<const HttpRequest> Get(const std::string& url) override;
    void Poll() override;

    // Requests handed in and not yet delivered by Poll.
    std::size_t pending() const;

    struct Job;

private:
    std::shared_ptr<const HttpRequest> Submit(std::unique_ptr<Job> job);
    void Run();

    Options options_;
    void* multi_ = nullptr;  // CURLM*, touched by the worker only after construction
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> queued_;    // handed in, not yet given to curl
    std::vector<std::unique_ptr<Job>> finished_;  // answered, not yet delivered
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace brim
