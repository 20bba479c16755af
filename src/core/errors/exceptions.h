#pragma once

#include <QString>

#include <exception>
#include <string>

namespace kv {

// A plain error with a message, thrown by data sources when a reply or a record is not what they
// expect. Its text form is "Exception: " followed by the message; friendlyErrorMessage removes that
// prefix again before showing it.
class Exception : public std::exception {
public:
    explicit Exception(QString message);

    const QString& message() const noexcept { return message_; }
    QString toString() const { return QStringLiteral("Exception: ") + message_; }
    const char* what() const noexcept override { return text_.c_str(); }

private:
    QString message_;
    std::string text_;
};

// Thrown by a repository after it put a create on the offline queue: the write is not lost, it will
// be sent at a later sync. Editors show its text as an orange notice.
class OfflineQueuedException : public std::exception {
public:
    static const QString& text();

    QString message() const { return text(); }
    QString toString() const { return text(); }
    const char* what() const noexcept override;
};

}  // namespace kv
