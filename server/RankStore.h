#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "server/SqlDatabase.h"

namespace brim::server {

// The three lists the game shows, by the number the client's screen uses.
enum class RankBoard { TotalWins = 0, WeekWins = 1, Kills = 2 };

struct RankEntry {
    int rank = 0;  // 1 for first
    std::string playerId;
    std::string alias;
    std::int64_t total = 0;
};

struct RankView {
    std::vector<RankEntry> top;
    // The asking player's row when it is not among `top` (and has a total above 0).
    std::optional<RankEntry> own;
};

// Players and their totals per list, on either database engine with the same statements.
// Times are Unix seconds handed in by the caller, so tests choose the clock.
class RankStore {
public:
    // How fast a total may grow: `burst`, plus one for every `secondsPerStep` since the
    // player got its id (for the weekly list: since the later of that and the week's start).
    struct RisePolicy {
        std::int64_t burst;
        std::int64_t secondsPerStep;
    };
    // A won match takes minutes; a kill takes seconds, and one match has at most 99.
    static constexpr RisePolicy kWins{2, 90};
    static constexpr RisePolicy kKills{99, 2};
    static constexpr int kTopCount = 100;

    explicit RankStore(SqlDatabase& db) : db_(db) {}

    // Creates the tables when they are missing; safe to run from several processes.
    void CreateSchema();

    // A new player with a random id and a random public alias, both 128 bits of hex.
    std::string NewPlayer(std::int64_t now);
    bool PlayerExists(const std::string& playerId);

    enum class Submitted { Stored, Kept, UnknownPlayer };
    // Raises the player's total on the board to `total`; a lower total, or one above what
    // the board's policy allows by now, is Kept unchanged.
    Submitted Submit(RankBoard board, const std::string& playerId, std::int64_t total, std::int64_t now);
    RankView Read(RankBoard board, const std::string& playerId, std::int64_t now, int limit = kTopCount);

    // The board's period at `now`: 0 for the all-time lists, the day number (since
    // 1970-01-01) of this week's Monday, UTC, for the weekly one.
    static std::int64_t PeriodOf(RankBoard board, std::int64_t now);
    // 32 lowercase hex digits from the system's random source.
    static std::string RandomHex128();

private:
    SqlDatabase& db_;
};

}  // namespace brim::server
