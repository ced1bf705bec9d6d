/*
 * Ties an HTTP client to a scene, as both a per-frame system and a service, and encodes form
 * fields for posting. Attaching detaches first, so a client serves one scene at a time.
 */
#include "engine/platform/HttpClient.h"

namespace brim {

HttpClient::~HttpClient() { Detach(); }

void HttpClient::Attach(Scene& scene) {
    Detach();
    scene_ = &scene;
    scene.AddSystem(*this);
    scene.Provide<HttpClient>(this);
}

void HttpClient::Detach() {
    if (!scene_) return;
    scene_->RemoveSystem(*this);
    // Withdrawn only if the scene still offers this client, so one provided later stays in place.
    if (scene_->Get<HttpClient>() == this) scene_->Provide<HttpClient>(nullptr);
    scene_ = nullptr;
}

std::string HttpClient::PercentEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (const char ch : text) {
        // Unsigned, because a negative char would index outside kHex. UTF-8 text is encoded byte
        // by byte, and a space (0x20) becomes %20.
        const auto c = static_cast<unsigned char>(ch);
        const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                           c == '.' || c == '_' || c == '~';
        if (plain) {
            out += ch;
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

std::string HttpClient::EncodeForm(const HttpForm& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        body += PercentEncode(name);
        body += '=';
        body += PercentEncode(value);
    }
    return body;
}

}  // namespace brim
