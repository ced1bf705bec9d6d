#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Scene.h"

namespace brim {

// What came back for one request. `error` covers both a transport failure (no answer)
// and an answer whose HTTP status is not a success; `body` is kept in both cases.
struct HttpResponse {
    bool error = false;
    long status = 0;
    std::string body;
    std::string errorText;
};

// A request in flight. It turns done only on the main thread, inside HttpClient::Poll,
// so a routine may wait for done() and then read response() without a lock.
class HttpRequest {
public:
    bool done() const { return done_; }
    const HttpResponse& response() const { return response_; }

private:
    friend class HttpClient;
    bool done_ = false;
    HttpResponse response_;
};

using HttpForm = std::vector<std::pair<std::string, std::string>>;

// Form posts and downloads off the main thread. Each platform gives one form (libcurl on
// desktop); the game only sees this face, found as a scene service.
class HttpClient : public SceneSystem {
public:
    ~HttpClient() override;

    // application/x-www-form-urlencoded, the fields in the order given.
    virtual std::shared_ptr<const HttpRequest> PostForm(const std::string& url, const HttpForm& fields) = 0;
    virtual std::shared_ptr<const HttpRequest> Get(const std::string& url) = 0;

    // Main thread: marks every request that finished since the last call as done.
    virtual void Poll() = 0;

    // Provides this client to the scene and polls it at the end of every frame.
    void Attach(Scene& scene);
    void Detach();
    void EndOfFrame() override { Poll(); }

    static std::string EncodeForm(const HttpForm& fields);
    // RFC 3986 percent-encoding: everything but letters, digits and "-._~".
    static std::string PercentEncode(std::string_view text);

protected:
    static std::shared_ptr<HttpRequest> NewRequest() { return std::make_shared<HttpRequest>(); }
    static void Complete(HttpRequest& request, HttpResponse response) {
        request.response_ = std::move(response);
        request.done_ = true;
    }

private:
    Scene* scene_ = nullptr;
};

}  // namespace brim
