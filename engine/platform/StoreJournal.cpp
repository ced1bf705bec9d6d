#include "engine/platform/StoreJournal.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <utility>

#ifndef __EMSCRIPTEN__
#include <fcntl.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace brim {

namespace {

// The file: the magic, the generation, then records, each [length u32][0 u32][check u64]
// [bytes], and a length of 0 after the last. Emptying the journal starts a new generation,
// so a record a power cut left from an older one never passes its check.
constexpr char kMagic[8] = {'B', 'R', 'I', 'M', 'J', 'R', 'N', '1'};
constexpr std::size_t kHeader = 16;
constexpr std::size_t kRecordHead = 16;

template <class T>
T Read(const unsigned char* at) {
    T v;
    std::memcpy(&v, at, sizeof v);
    return v;
}

template <class T>
void Put(unsigned char* at, T v) {
    std::memcpy(at, &v, sizeof v);
}

// FNV-1a over the generation, the length and the bytes.
std::uint64_t Check(std::uint64_t generation, std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    auto mix = [&h](const unsigned char* p, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
    };
    const auto length = static_cast<std::uint32_t>(bytes.size());
    mix(reinterpret_cast<const unsigned char*>(&generation), sizeof generation);
    mix(reinterpret_cast<const unsigned char*>(&length), sizeof length);
    mix(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    return h;
}

}  // namespace

std::unique_ptr<StoreJournal> StoreJournal::Open(const std::filesystem::path& file, std::string& error) {
#ifdef __EMSCRIPTEN__
    (void)file;
    error = "no journal in the browser";
    return nullptr;
#else
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = std::strerror(errno);
        return nullptr;
    }
    auto fail = [&](const char* step, int code) {
        error = std::string(step) + ": " + std::strerror(code);
        ::close(fd);
        return nullptr;
    };
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) return fail("in use", errno);
    struct stat st {};
    if (::fstat(fd, &st) != 0) return fail("stat", errno);
    // Allocated now, so that a full disk later never meets a write into the map.
    if (st.st_size < static_cast<off_t>(kBytes)) {
        const int rc = ::posix_fallocate(fd, 0, static_cast<off_t>(kBytes));
        if (rc != 0) return fail("allocating", rc);
    }
    void* map = ::mmap(nullptr, kBytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
    if (map == MAP_FAILED) return fail("mapping", errno);
    std::unique_ptr<StoreJournal> journal(new StoreJournal(file, fd, static_cast<unsigned char*>(map)));
    journal->Load();
    return journal;
#endif
}

StoreJournal::StoreJournal(std::filesystem::path file, int fd, unsigned char* map)
    : file_(std::move(file)), fd_(fd), map_(map) {}

StoreJournal::~StoreJournal() {
#ifndef __EMSCRIPTEN__
    // Removed while still locked, so no other copy can be using it.
    if (empty()) ::unlink(file_.c_str());
    ::munmap(map_, kBytes);
    ::close(fd_);
#endif
}

void StoreJournal::Load() {
    end_ = kHeader;
    if (std::memcmp(map_, kMagic, sizeof kMagic) != 0) {
        bool blank = true;
        for (std::size_t i = 0; i < kHeader && blank; ++i) blank = map_[i] == 0;
        if (!blank) damage_ = "it was not a journal; started a new one";
        std::memcpy(map_, kMagic, sizeof kMagic);
        generation_ = 1;
        Put<std::uint32_t>(map_ + kHeader, 0);
        Put<std::uint64_t>(map_ + sizeof kMagic, generation_);
    } else {
        generation_ = Read<std::uint64_t>(map_ + sizeof kMagic);
        while (end_ + 4 <= kBytes) {
            const std::uint32_t length = Read<std::uint32_t>(map_ + end_);
            if (length == 0) break;
            if (end_ + kRecordHead + 4 > kBytes || length > kBytes - end_ - kRecordHead - 4) {
                damage_ = "dropped a record cut short";
                break;
            }
            const std::string_view bytes(reinterpret_cast<const char*>(map_ + end_ + kRecordHead), length);
            if (Read<std::uint64_t>(map_ + end_ + 8) != Check(generation_, bytes)) {
                damage_ = "dropped a torn record";
                break;
            }
            leftover_.emplace_back(bytes);
            end_ += kRecordHead + length;
        }
        // What follows the last good record is never read as one.
        if (end_ + 4 <= kBytes) Put<std::uint32_t>(map_ + end_, 0);
    }
    // Every page written once now: the first write to a clean page of a mapped file takes a
    // fault, which belongs here rather than in the frame that hands something over.
    for (std::size_t page = 0; page < kBytes; page += 4096) {
        volatile unsigned char* p = map_ + page;
        *p = *p;
    }
}

std::optional<std::uint64_t> StoreJournal::Add(std::string_view record) {
    std::lock_guard lock(mutex_);
    if (refusing_) return std::nullopt;
    if (record.empty() || record.size() > kBytes - end_ - kRecordHead - 4) {
        refusing_ = true;
        return std::nullopt;
    }
    const std::size_t next = end_ + kRecordHead + record.size();
    Put<std::uint32_t>(map_ + next, 0);
    Put<std::uint32_t>(map_ + end_ + 4, 0);
    Put<std::uint64_t>(map_ + end_ + 8, Check(generation_, record));
    std::memcpy(map_ + end_ + kRecordHead, record.data(), record.size());
    // The length goes last: a process ended between these writes leaves no record at all.
    std::atomic_signal_fence(std::memory_order_release);
    Put<std::uint32_t>(map_ + end_, static_cast<std::uint32_t>(record.size()));
    end_ = next;
    return ++added_;
}

std::uint64_t StoreJournal::added() const {
    std::lock_guard lock(mutex_);
    return added_;
}

void StoreJournal::ForgetUpTo(std::uint64_t upTo) {
    std::lock_guard lock(mutex_);
    if (added_ == upTo) Clear();
}

bool StoreJournal::empty() const {
    std::lock_guard lock(mutex_);
    return end_ == kHeader;
}

void StoreJournal::Clear() {
    Put<std::uint32_t>(map_ + kHeader, 0);
    std::atomic_signal_fence(std::memory_order_release);
    Put<std::uint64_t>(map_ + sizeof kMagic, ++generation_);
    end_ = kHeader;
    refusing_ = false;
}

}  // namespace brim
