#pragma once

#include <QString>

#include "core/errors/error.h"

namespace kv {

// A plain error with a message, thrown by data sources when a reply or a record is not what they
// expect and by repositories for their own refusals. Its kind says what it means (a refusal of
// the server, a reply that cannot be read, ...; Other when nothing more is known). Its text form
// is "Exception: " followed by the message; the message users see has no prefix.
class Exception : public Error {
public:
    explicit Exception(QString message, ErrorKind kind = ErrorKind::Other);

    const QString& message() const noexcept { return message_; }
    QString toString() const { return QStringLiteral("Exception: ") + message_; }
    std::optional<QString> ownMessage() const override { return message_; }

private:
    QString message_;
};

// Thrown by a repository after it put a create on the offline queue: the write is not lost, it will
// be sent at a later sync. Editors show its text as an orange notice.
class OfflineQueuedException : public Error {
public:
    static const QString& text();

    OfflineQueuedException();

    QString message() const { return text(); }
    QString toString() const { return text(); }
    std::optional<QString> ownMessage() const override { return text(); }
};

}  // namespace kv
