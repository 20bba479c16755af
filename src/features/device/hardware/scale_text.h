#pragma once

#include <QByteArray>
#include <QString>

namespace kv {

// Texts as network scales take them: one byte per character, ISO 8859-1.

// `name` made safe for one field of a scale record: every character outside Latin-1 becomes "?",
// and every control character (C0 0x00-0x1F, DEL, C1 0x80-0x9F) and each character of `separators`
// is removed, so that no name can end a record, start a new one or slip a command in.
QString scaleFieldText(const QString& name, const QString& separators = {});

// `text` cut to its first `width` characters or padded on the right with spaces to `width`.
QString fitToWidth(const QString& text, int width);

// The bytes of a text that holds Latin-1 characters only; any other character becomes "?".
QByteArray scaleBytes(const QString& text);

}  // namespace kv
