#pragma once
#include <string>
#include <string_view>

namespace brim {

// Persistent key-value slots with a default per read. Writes are visible to
// reads at once but become durable only once flushed: Flush() makes them durable
// before it returns; FlushSoon() hands them over and returns at once, and
// WaitForFlushes() (the engine calls it before every frame is shown) returns once
// what was handed over survives the program ending at once (a store may keep it in
// a journal for a while before its commit).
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
    // Starts making every write so far durable without waiting for it.
    virtual void FlushSoon() { Flush(); }
    // Waits until every flush handed over is durable; false when the disk refused
    // some (the store has reported it, and the next flush retries).
    virtual bool WaitForFlushes() { return true; }
};

}  // namespace brim
