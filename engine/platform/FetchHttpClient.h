#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace brim {

// The browser's HTTP client: the page's fetch (emscripten_fetch), answers arriving on the
// main thread between frames and handed out by Poll. Web builds only.
class FetchHttpClient final : public HttpClient {
public:
    struct Options {
        // The whole request, answer included.
        unsigned timeoutMilliseconds = 15000;
        // Larger answers count as errors.
        std::size_t maxResponseBytes = 8u << 20;
    };

    FetchHttpClient();
    explicit FetchHttpClient(Options options);
    // Requests still running are abandoned; they never turn done.
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    std::shared_ptr<const HttpRequest> PostForm(const std::string& url, const HttpForm& fields) override;
    std::shared_ptr<const HttpRequest> Get(const std::string& url) override;
    void Poll() override;

    struct Job;

private:
    std::shared_ptr<const HttpRequest> Send(const char* method, const std::string& url, std::string body);

    Options options_;
    // Shared with the fetches in flight, which outlive a client that goes first.
    std::shared_ptr<std::vector<std::unique_ptr<Job>>> finished_;
};

}  // namespace brim
