#pragma once

#include <QDateTime>
#include <QStringView>

#include <optional>
#include <string_view>

namespace kv {

// Reads the date-times of the back office's sales documents. Accepted forms:
//   date      YYYY-MM-DD or YYYYMMDD
//   then, optionally, "T" or a blank and a time: HH, HH:MM or HH:MM:SS, the seconds optionally with a
//   fraction after "." or "," (kept to the millisecond)
//   then, optionally, "Z" or an offset +HH:MM / -HH:MM (also +HHMM and +HH).
// Without a zone the value is a local date-time (a date alone: local midnight at the start of that
// day); with one it is the instant it names, in UTC. Anything else (another order of the parts, a
// month 13, a 30 February, text around it) gives nothing.
std::optional<QDateTime> parseIsoDateTime(QStringView text);
// The same, of a UTF-8 text.
std::optional<QDateTime> parseIsoDateTime(std::string_view utf8);

}  // namespace kv
