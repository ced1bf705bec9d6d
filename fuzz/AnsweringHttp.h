#pragma once
// An HTTP client for the fuzz targets: every request is answered at the next poll with the
// body given for its kind, as a server would with status 200.
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/HttpClient.h"

namespace brim::fuzz {

class AnsweringHttp final : public HttpClient {
public:
    std::string postAnswer, getAnswer;

    std::shared_ptr<const HttpRequest> PostForm(const std::string&, const HttpForm&) override {
        return Open(postAnswer);
    }
    std::shared_ptr<const HttpRequest> Get(const std::string&) override { return Open(getAnswer); }
    void Poll() override {
        for (auto& [request, body] : open_) Complete(*request, {false, 200, body, ""});
        open_.clear();
    }

private:
    std::shared_ptr<const HttpRequest> Open(const std::string& body) {
        auto request = NewRequest();
        open_.emplace_back(request, body);
        return request;
    }
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> open_;
};

}  // namespace brim::fuzz
