#pragma once

#include <QDate>
#include <QString>

namespace kv {

// How the terminal writes a day, on screen as on paper and in every interface language: the day, the
// month, the year ("05/03/2026"), digits as written here. The back office's lists, its editors'
// date fields and the printed documents all read so.
inline const QString& dayPattern() {
    static const QString pattern = QStringLiteral("dd/MM/yyyy");
    return pattern;
}
inline QString dayText(const QDate& day) {
    return day.toString(dayPattern());
}

}  // namespace kv
