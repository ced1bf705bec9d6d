#pragma once
// A URL opener that keeps what it was asked to open instead of starting a browser.
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/UrlOpener.h"

namespace brim::testkit {

class RecordingOpener final : public UrlOpener {
public:
    std::vector<std::string> opened;
    bool Open(std::string_view url) override {
        opened.emplace_back(url);
        return true;
    }
};

}  // namespace brim::testkit
