#pragma once
#include <stdexcept>
#include <string>

namespace brim {

// Content that cannot be used as it stands: which file, where in it (a line and column, or
// the path of a value such as /tiles/3/row) and why.
class ContentError : public std::runtime_error {
public:
    ContentError(std::string file, std::string where, std::string reason)
        : std::runtime_error(Message(file, where, reason)),
          file_(std::move(file)), where_(std::move(where)), reason_(std::move(reason)) {}

    const std::string& file() const { return file_; }
    const std::string& where() const { return where_; }
    const std::string& reason() const { return reason_; }

private:
    // "file:12:7: reason" for a place in the text, as compilers write it; "file: /a/0: reason"
    // for a value's path.
    static std::string Message(const std::string& file, const std::string& where, const std::string& reason) {
        if (where.empty()) return file + ": " + reason;
        return file + (where[0] == '/' ? ": " : ":") + where + ": " + reason;
    }

    std::string file_, where_, reason_;
};

}  // namespace brim
