#pragma once
#include <string>
#include <string_view>

namespace brim {

// Persistent key-value slots with a default per read. Writes are visible to
// reads at once but become durable only at Flush().
class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;

    virtual int GetInt(std::string_view key, int defaultValue = 0) const = 0;
    virtual float GetFloat(std::string_view key, float defaultValue = 0.0f) const = 0;
    virtual std::string GetString(std::string_view key, std::string_view defaultValue = {}) const = 0;

    virtual void SetInt(std::string_view key, int value) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;

    virtual bool HasKey(std::string_view key) const = 0;
    virtual void DeleteKey(std::string_view key) = 0;
    virtual void DeleteAll() = 0;

    // Makes every write so far durable; false when the disk refused it.
    virtual bool Flush() = 0;
};

}  // namespace brim
