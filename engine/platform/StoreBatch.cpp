/*
 * Turns a batch of row changes into one byte string and back, and replays a batch onto a map of
 * live rows. Encode and Decode share one layout: a clear flag, then rows back to back until the
 * bytes end, with no row count. Reader does the bounds checking for Decode, and DecodeAll runs
 * Decode over a list of records in order.
 */
#include "engine/platform/StoreBatch.h"

#include <cstdint>
#include <cstring>

namespace brim {

namespace {

// A row: its kind (0 deleted, then the variant's index + 1), the key's length and bytes,
// then the value: 4 bytes for a number, or a length and bytes for a text.
constexpr unsigned char kDeleted = 0;

// Copies the integer in the machine's own byte order, as Take reads it back.
void PutU32(std::string& out, std::uint32_t v) { out.append(reinterpret_cast<const char*>(&v), sizeof v); }

void PutText(std::string& out, std::string_view text) {
    PutU32(out, static_cast<std::uint32_t>(text.size()));
    out.append(text);
}

// Once a read runs short, ok stays false, so a caller can make several reads and check once
// afterwards.
struct Reader {
    std::string_view rest;
    bool ok = true;
    template <class T>
    T Take() {
        T v{};
        if (rest.size() < sizeof v) {
            ok = false;
            return v;
        }
        std::memcpy(&v, rest.data(), sizeof v);
        rest.remove_prefix(sizeof v);
        return v;
    }
    std::string Text() {
        const auto n = Take<std::uint32_t>();
        if (!ok || rest.size() < n) {
            ok = false;
            return {};
        }
        std::string out(rest.substr(0, n));
        rest.remove_prefix(n);
        return out;
    }
};

}  // namespace

std::string StoreBatch::Encode() const {
    std::string out;
    out.push_back(clearAll ? 1 : 0);
    for (const auto& [key, value] : rows) {
        // The kind follows the order of the variant's types, which Decode's switch repeats;
        // reordering them would misread stored records. An int under "hp" takes 1 + 4 + 2 + 4 = 11
        // bytes, its deletion 7.
        out.push_back(static_cast<char>(value ? value->index() + 1 : kDeleted));
        PutText(out, key);
        if (!value) continue;
        if (const int* i = std::get_if<int>(&*value)) {
            out.append(reinterpret_cast<const char*>(i), sizeof *i);
        } else if (const float* f = std::get_if<float>(&*value)) {
            out.append(reinterpret_cast<const char*>(f), sizeof *f);
        } else {
            PutText(out, std::get<std::string>(*value));
        }
    }
    return out;
}

std::optional<StoreBatch> StoreBatch::Decode(std::string_view bytes) {
    Reader in{bytes};
    StoreBatch batch;
    const auto flag = in.Take<unsigned char>();
    if (!in.ok || flag > 1) return std::nullopt;
    batch.clearAll = flag == 1;
    while (in.ok && !in.rest.empty()) {
        const auto kind = in.Take<unsigned char>();
        std::string key = in.Text();
        std::optional<Value> value;
        switch (kind) {
            case kDeleted: break;
            case 1: value = in.Take<int>(); break;
            case 2: value = in.Take<float>(); break;
            case 3: value = in.Text(); break;
            default: return std::nullopt;
        }
        // Checked before the insert, so a row cut short never enters the batch.
        if (!in.ok) return std::nullopt;
        batch.rows.insert_or_assign(std::move(key), std::move(value));
    }
    if (!in.ok) return std::nullopt;
    return batch;
}

// On failure, out keeps the batches decoded before the bad record.
bool StoreBatch::DecodeAll(const std::vector<std::string>& records, std::vector<StoreBatch>& out) {
    for (const std::string& record : records) {
        std::optional<StoreBatch> batch = Decode(record);
        if (!batch) return false;
        out.push_back(std::move(*batch));
    }
    return true;
}

void StoreBatch::ApplyTo(Rows& target) const {
    // Clearing comes first, so the batch's own rows survive it.
    if (clearAll) target.clear();
    for (const auto& [key, value] : rows) {
        if (value) {
            target.insert_or_assign(key, *value);
        } else if (auto it = target.find(key); it != target.end()) {
            target.erase(it);
        }
    }
}

}  // namespace brim
