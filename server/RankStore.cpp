/*
 * Stores players and their totals per board, and computes ranks from them in SQL. CreateSchema
 * must have run on the database before the other queries. NewPlayer issues the id that Submit
 * requires; Submit raises a total within the growth limit, and Read returns the top rows plus the
 * player's own place. Submit and Read both derive the period from the given time, so a new week
 * starts with an empty list while old rows stay in the table.
 */
#include "server/RankStore.h"

#include <sys/random.h>

#include <array>
#include <cerrno>

namespace brim::server {

namespace {

constexpr std::int64_t kDay = 86400;

// Both win boards share one policy; only kills have their own.
RankStore::RisePolicy PolicyOf(RankBoard board) {
    return board == RankBoard::Kills ? RankStore::kKills : RankStore::kWins;
}

// Rounds down where C++ division rounds toward zero, so times before 1970 fall on the right day:
// -1 / 86400 gives 0 in C++ but -1 here. `b` must not be 0.
std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

std::string RankStore::RandomHex128() {
    std::array<unsigned char, 16> bytes{};
    std::size_t got = 0;
    while (got < bytes.size()) {
        // The call may deliver fewer bytes than asked, so the loop continues from `got` until all
        // 16 are filled.
        const ssize_t n = getrandom(bytes.data() + got, bytes.size() - got, 0);
        if (n < 0) {
            // A signal interrupted the call before it delivered anything; trying again is enough.
            if (errno == EINTR) continue;
            throw SqlError("no random source for player ids");
        }
        got += static_cast<std::size_t>(n);
    }
    static constexpr char kHex[] = "0123456789abcdef";
    std::string out;
    for (unsigned char b : bytes) {
        // The high half of each byte comes first: 0xA7 becomes "a7".
        out += kHex[b >> 4];
        out += kHex[b & 15];
    }
    return out;
}

std::int64_t RankStore::PeriodOf(RankBoard board, std::int64_t now) {
    // All-time boards keep their rows under the single period 0.
    if (board != RankBoard::WeekWins) return 0;
    const std::int64_t day = FloorDiv(now, kDay);
    // 1970-01-01 was a Thursday: day + 3 counts from a Monday.
    const std::int64_t sinceMonday = ((day + 3) % 7 + 7) % 7;
    // For now = 864000 the day is 10, (10 + 3) % 7 = 6 days since Monday, so the period is 4,
    // which is 1970-01-05. The second modulo above keeps the remainder in 0 to 6 for negative
    // days.
    return day - sinceMonday;
}

void RankStore::CreateSchema() {
    db_.With([](SqlConnection& c) {
        // `players` has to come first because `totals` refers to it.
        c.Query("CREATE TABLE IF NOT EXISTS players (id TEXT PRIMARY KEY, alias TEXT NOT NULL UNIQUE, "
                "created_at BIGINT NOT NULL)");
        // The primary key allows one row per player, board and period, and it is the conflict
        // target that Submit's upsert names.
        c.Query("CREATE TABLE IF NOT EXISTS totals (board INTEGER NOT NULL, period BIGINT NOT NULL, "
                "player_id TEXT NOT NULL REFERENCES players(id), total BIGINT NOT NULL, updated_at BIGINT NOT NULL, "
                "PRIMARY KEY (board, period, player_id))");
        // The column order follows the ORDER BY in Read; change both together.
        c.Query("CREATE INDEX IF NOT EXISTS totals_by_rank ON totals (board, period, total DESC, updated_at, "
                "player_id)");
    });
}

std::string RankStore::NewPlayer(std::int64_t now) {
    return db_.With([now](SqlConnection& c) {
        // 128 random bits collide never in practice; the loop only guards the constraint.
        for (int attempt = 0;; ++attempt) {
            const std::string id = RandomHex128();
            const std::string alias = RandomHex128();
            // A clash on either the id or the alias inserts nothing and returns no row, so an
            // empty result means both are drawn again.
            const auto rows = c.Query(
                "INSERT INTO players (id, alias, created_at) VALUES ($1, $2, CAST($3 AS BIGINT)) "
                "ON CONFLICT DO NOTHING RETURNING id",
                {id, alias, now});
            if (!rows.empty()) return id;
            // Attempts count from 0, so this gives up after the fourth failed insert.
            if (attempt == 3) throw SqlError("could not store a new player");
        }
    });
}

bool RankStore::PlayerExists(const std::string& playerId) {
    return db_.With([&](SqlConnection& c) {
        return !c.Query("SELECT 1 FROM players WHERE id = $1", {playerId}).empty();
    });
}

RankStore::Submitted RankStore::Submit(RankBoard board, const std::string& playerId, std::int64_t total,
                                       std::int64_t now) {
    // For kills (burst 99, one per 2 seconds), a player whose id is 60 seconds old may post up to
    // 99 + 60 / 2 = 129. For wins (burst 2, one per 90 seconds), 180 seconds allow 2 + 2 = 4.
    const RisePolicy policy = PolicyOf(board);
    const std::int64_t period = PeriodOf(board, now);
    // A first total is measured from when the player, or the week, began.
    const std::int64_t since = board == RankBoard::WeekWins ? period * kDay : 0;
    return db_.With([&](SqlConnection& c) {
        // Without this lookup an unknown player would look like a refused total, since the insert
        // below writes no row in either case.
        if (c.Query("SELECT 1 FROM players WHERE id = $1", {playerId}).empty()) return Submitted::UnknownPlayer;
        // One statement decides and writes, so servers sharing the database cannot race.
        // The cap counts from when the player (or the week) began, not from the last post,
        // so posting often gains nothing.
        c.Query("INSERT INTO totals (board, period, player_id, total, updated_at) "
                "SELECT CAST($1 AS INTEGER), CAST($2 AS BIGINT), p.id, CAST($4 AS BIGINT), CAST($5 AS BIGINT) "
                "FROM players p WHERE p.id = $3 AND CAST($4 AS BIGINT) <= CAST($6 AS BIGINT) + "
                "(CAST($5 AS BIGINT) - CASE WHEN p.created_at > CAST($7 AS BIGINT) THEN p.created_at "
                "ELSE CAST($7 AS BIGINT) END) / CAST($8 AS BIGINT) "
                "ON CONFLICT (board, period, player_id) DO UPDATE SET total = excluded.total, "
                "updated_at = excluded.updated_at WHERE excluded.total > totals.total",
                {static_cast<std::int64_t>(board), period, playerId, total, now, policy.burst, since,
                 policy.secondsPerStep});
        // Zero changes means the total was above the limit or not higher than the stored one. Ask
        // on this same connection before another statement runs.
        return c.Changes() > 0 ? Submitted::Stored : Submitted::Kept;
    });
}

RankView RankStore::Read(RankBoard board, const std::string& playerId, std::int64_t now, int limit) {
    const std::int64_t period = PeriodOf(board, now);
    return db_.With([&](SqlConnection& c) {
        RankView view;
        const auto rows = c.Query(
            "SELECT t.player_id, p.alias, t.total FROM totals t JOIN players p ON p.id = t.player_id "
            "WHERE t.board = CAST($1 AS INTEGER) AND t.period = CAST($2 AS BIGINT) AND t.total > 0 "
            "ORDER BY t.total DESC, t.updated_at ASC, t.player_id ASC LIMIT CAST($3 AS BIGINT)",
            {static_cast<std::int64_t>(board), period, static_cast<std::int64_t>(limit)});
        // Tracks whether the player is already in the list, which spares the second query.
        bool ownShown = false;
        for (const SqlRow& r : rows) {
            // The rank is the position in the sorted result, so equal totals still get different
            // ranks.
            RankEntry e{static_cast<int>(view.top.size()) + 1, r[0], r[1], std::stoll(r[2])};
            ownShown = ownShown || e.playerId == playerId;
            view.top.push_back(std::move(e));
        }
        if (ownShown) return view;
        // Ties go to whoever reached the total first, then by id, as in the list above.
        const auto own = c.Query(
            "SELECT p.alias, t.total, (SELECT COUNT(*) FROM totals o WHERE o.board = t.board AND "
            "o.period = t.period AND o.total > 0 AND (o.total > t.total OR (o.total = t.total AND "
            "(o.updated_at < t.updated_at OR (o.updated_at = t.updated_at AND o.player_id < t.player_id))))) "
            "FROM totals t JOIN players p ON p.id = t.player_id WHERE t.board = CAST($1 AS INTEGER) AND "
            "t.period = CAST($2 AS BIGINT) AND t.player_id = $3 AND t.total > 0",
            {static_cast<std::int64_t>(board), period, playerId});
        // The third column counts the rows ahead of the player: 120 ahead gives rank 121. No row
        // comes back when the player has no total above 0 in this period, and `own` stays empty.
        if (!own.empty())
            view.own = RankEntry{static_cast<int>(std::stoll(own[0][2])) + 1, playerId, own[0][0], std::stoll(own[0][1])};
        return view;
    });
}

}  // namespace brim::server
