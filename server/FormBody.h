#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace brim::server {

// An application/x-www-form-urlencoded body, fields in the order sent.
class FormBody {
public:
    // Nothing when the text is not a form: a bad %-escape, a field without "=", or a
    // field name given twice (which would leave it open which value counts).
    static std::optional<FormBody> Parse(std::string_view body);

    const std::string* Find(std::string_view name) const;
    std::size_t size() const { return fields_.size(); }

private:
    std::vector<std::pair<std::string, std::string>> fields_;
};

}  // namespace brim::server
