#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace brim {

// What a store has handed to its writer and the writer has not yet committed, kept in a
// small file beside the store that is mapped into memory. Adding a record is a copy into
// pages the kernel already holds for that file: no system call and no wake of the writer,
// yet it survives the process ending at any moment after the copy (as a WAL commit without
// sync does; a power cut may drop it). The next open hands back what was never committed.
//
// Only one process uses a journal at a time (a second copy of the game gets none). Records
// are added from one thread and forgotten from another; the journal orders the two itself.
// Not available in the browser, which has no threads to commit on.
class StoreJournal {
public:
    static constexpr std::size_t kBytes = 64 * 1024;

    // Opens or creates `file`. Returns nullptr with `error` set when no journal can be had
    // there (another process holds it, the disk is full, no memory maps).
    static std::unique_ptr<StoreJournal> Open(const std::filesystem::path& file, std::string& error);
    // An empty journal's file is removed: it only outlives a run that ended too early.
    ~StoreJournal();
    StoreJournal(const StoreJournal&) = delete;
    StoreJournal& operator=(const StoreJournal&) = delete;

    // The records a previous run added and never forgot, in the order added.
    const std::vector<std::string>& leftover() const { return leftover_; }
    // Set when the file held something unreadable (a torn last record, a foreign file); it
    // says what was dropped.
    const std::string& damage() const { return damage_; }

    // Adds a record and returns its number. Refuses (nullopt) a record that does not fit,
    // and every record after it until the journal is emptied: a journal with a gap would
    // hand back later changes without an earlier one.
    std::optional<std::uint64_t> Add(std::string_view record);
    // The number of the last record added (0 before any).
    std::uint64_t added() const;
    // Everything up to record `upTo` is committed: empties the journal unless a later
    // record was added meanwhile. Also drops the leftover once it is committed.
    void ForgetUpTo(std::uint64_t upTo);
    bool empty() const;

private:
    StoreJournal(std::filesystem::path file, int fd, unsigned char* map);
    void Load();
    void Clear();

    std::filesystem::path file_;
    [[maybe_unused]] int fd_;  // unused in the browser, which has no journal
    unsigned char* map_;
    mutable std::mutex mutex_;
    std::size_t end_ = 0;  // where the next record goes
    std::uint64_t generation_ = 0;
    std::uint64_t added_ = 0;
    bool refusing_ = false;
    std::vector<std::string> leftover_;
    std::string damage_;
};

}  // namespace brim
