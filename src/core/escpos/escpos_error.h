#pragma once

#include <QString>

#include <stdexcept>

namespace kv::escpos {

// A print job could not be built (a text the printer cannot show, a logo that cannot be read). No
// bytes are returned when it is thrown; the caller decides what to print instead.
class EscPosError : public std::runtime_error {
public:
    explicit EscPosError(const QString& message)
        : std::runtime_error(message.toStdString()), message_(message) {}
    const QString& message() const noexcept { return message_; }

private:
    QString message_;
};

// A text holds a character that the printer's Latin-1 code page has no byte for (the euro sign, a
// dash, an Arabic letter…). Callers fall back to a plain-text print, which has no such limit.
class EncodeError : public EscPosError {
public:
    EncodeError(const QString& message, char32_t codePoint, QString text)
        : EscPosError(message), codePoint_(codePoint), text_(std::move(text)) {}
    char32_t codePoint() const noexcept { return codePoint_; }
    const QString& text() const noexcept { return text_; }

private:
    char32_t codePoint_;
    QString text_;
};

}  // namespace kv::escpos
