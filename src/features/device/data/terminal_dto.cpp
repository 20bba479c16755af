#include "features/device/data/terminal_dto.h"

#include "core/errors/exceptions.h"

namespace kv {
namespace {

const QString kUnreadable = QStringLiteral("The terminal record is unreadable");

}  // namespace

TerminalDto TerminalDto::fromJson(const Json& object) {
    return records::read<TerminalDto>(object, ErrorKind::Cache);
}

TerminalDto TerminalDto::fromJsonText(const QString& text) {
    // The decoder's own message quotes the text it stopped at, which may be the token: say only where.
    const Json parsed = parseJsonOrDiscarded(text.toStdString());
    if (parsed.is_discarded())
        throw Exception(kUnreadable + QStringLiteral(": not valid JSON"), ErrorKind::Cache);
    return fromJson(parsed);
}

}  // namespace kv
