#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QSizeF>
#include <QString>

namespace kv::pdf {

// Sets, as an incremental update appended to a finished file (the bytes already there stay as they
// are), what the PDF writer cannot: every page's media box at the exact page size (the writer rounds
// it to whole points) and the author in the document information. Reads the writer's classic
// cross-reference table; throws kv::Exception when the file is not laid out that way.
QByteArray updatePdfFile(const QByteArray& pdf, QSizeF pageSize, const QString& author);

// The XMP packet of a document: its title, author (dc:creator), the creating tool and time.
QByteArray xmpMetadata(const QString& title, const QString& author, const QDateTime& created);

}  // namespace kv::pdf
