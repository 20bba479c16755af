/*
 * Writes a text unquoted to a debug stream, whose settings are then restored, or as UTF-8 to a
 * standard stream.
 */
#include "core/util/text_stream.h"

#include <QDebug>

#include <ostream>

namespace kv {

QDebug writeText(QDebug debug, const QString& text) {
    QDebugStateSaver saver(debug);
    debug.noquote() << text;
    return debug;
}

std::ostream& writeText(std::ostream& out, const QString& text) {
    return out << text.toStdString();
}

}  // namespace kv
