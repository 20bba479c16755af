#include "core/errors/exceptions.h"

namespace kv {

Exception::Exception(QString message) : message_(std::move(message)), text_(toString().toStdString()) {}

const QString& OfflineQueuedException::text() {
    static const QString t = QStringLiteral("Saved offline — will sync automatically when connected.");
    return t;
}

const char* OfflineQueuedException::what() const noexcept {
    static const std::string t = text().toStdString();
    return t.c_str();
}

}  // namespace kv
