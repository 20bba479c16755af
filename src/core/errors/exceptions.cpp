/*
 * Each constructor passes its text form to setText in its body, once the members that toString
 * reads have been set.
 */
#include "core/errors/exceptions.h"

namespace kv {

Exception::Exception(QString message, ErrorKind kind) : Error(kind), message_(std::move(message)) {
    setText(toString());
}

const QString& OfflineQueuedException::text() {
    static const QString t = QStringLiteral("Saved offline — will sync automatically when connected.");
    return t;
}

OfflineQueuedException::OfflineQueuedException() : Error(ErrorKind::OfflineQueued) {
    setText(text());
}

}  // namespace kv
