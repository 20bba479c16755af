/*
 * Converts bookmarks between date-times and text, writing one UTC form but accepting several when
 * reading.
 */
#include "features/sync/data/sync_bookmarks.h"

namespace kv {

QString SyncBookmarks::format(const QDateTime& time) {
    return time.toUTC().toString(Qt::ISODateWithMs);
}

std::optional<QDateTime> SyncBookmarks::parse(const QString& text) {
    QString t = text.trimmed();
    // Index 10 is the separator, just after the ten characters of "2026-01-15".
    if (t.size() > 10 && t.at(10) == QLatin1Char(' ')) t[10] = QLatin1Char('T');
    for (const auto form : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime parsed = QDateTime::fromString(t, form);
        if (parsed.isValid()) return parsed;
    }
    return std::nullopt;
}

}  // namespace kv
