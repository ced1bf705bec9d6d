/*
 * Splits a form body at "&" and then at "=", and decodes names and values only afterwards. An
 * encoded %26 or %3D therefore ends up as text and is never taken for a separator.
 */
#include "server/FormBody.h"

namespace brim::server {

namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> Decode(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '+') {
            out += ' ';
        } else if (c == '%') {
            // An escape cut off by the end of the text, such as "%4", leaves a digit at -1 and is
            // refused. "%4A" gives 4 * 16 + 10 = 74.
            const int hi = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
            const int lo = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else {
            out += c;
        }
    }
    return out;
}

}  // namespace

std::optional<FormBody> FormBody::Parse(std::string_view body) {
    FormBody form;
    while (!body.empty()) {
        const std::size_t amp = body.find('&');
        const std::string_view field = body.substr(0, amp);
        // The last field needs its own case: npos + 1 wraps to 0, and the loop would never end.
        body = amp == std::string_view::npos ? std::string_view{} : body.substr(amp + 1);
        if (field.empty()) continue;
        // Only the first "=" separates, so a value may contain more of them.
        const std::size_t eq = field.find('=');
        if (eq == std::string_view::npos) return std::nullopt;
        auto name = Decode(field.substr(0, eq));
        auto value = Decode(field.substr(eq + 1));
        if (!name || !value || name->empty() || form.Find(*name)) return std::nullopt;
        form.fields_.emplace_back(std::move(*name), std::move(*value));
    }
    return form;
}

// The pointer refers into this form and is valid only while the form lives.
const std::string* FormBody::Find(std::string_view name) const {
    for (const auto& [n, v] : fields_)
        if (n == name) return &v;
    return nullptr;
}

}  // namespace brim::server
