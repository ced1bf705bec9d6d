#pragma once
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace brim {

// What one commit of the store writes: every row first (clearAll), then each row named,
// with no value for a row deleted. Encoded, it is a record of the store's journal.
struct StoreBatch {
    using Value = std::variant<int, float, std::string>;
    using Rows = std::map<std::string, Value, std::less<>>;
    bool clearAll = false;
    std::map<std::string, std::optional<Value>, std::less<>> rows;

    bool empty() const { return !clearAll && rows.empty(); }
    // Bytes for this device only (its byte order), read back by Decode.
    std::string Encode() const;
    // nullopt for bytes Encode did not make.
    static std::optional<StoreBatch> Decode(std::string_view bytes);
    // Decodes records in order up to the first it cannot read; false if there was one.
    static bool DecodeAll(const std::vector<std::string>& records, std::vector<StoreBatch>& out);
    // `rows` as this batch leaves them.
    void ApplyTo(Rows& rows) const;
};

}  // namespace brim
