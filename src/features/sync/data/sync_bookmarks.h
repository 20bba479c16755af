#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

namespace kv {

// Where the catalogue pull records how far it got, in the encrypted store, as UTC ISO-8601 text
// with milliseconds ("2026-01-15T10:00:00.000Z").
struct SyncBookmarks {
    // The time of the last successful pull, full or delta: the `since` of the next delta pull.
    static constexpr auto kLastDeltaKey = "sync_last_delta_at";
    // The time of the last successful full pull: how old the whole catalogue is.
    static constexpr auto kLastFullKey = "sync_last_full_at";

    // The form both bookmarks and the pull's `since` are written in.
    static QString format(const QDateTime& time);
    // Reads a bookmark leniently (with or without milliseconds, "Z" or an offset, a space for "T");
    // nothing for text that is not a date-time. A time without zone is taken as local time.
    static std::optional<QDateTime> parse(const QString& text);
};

}  // namespace kv
