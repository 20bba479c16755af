#include "features/device/domain/terminal.h"

#include <QDebug>

#include <ostream>

#include "features/device/domain/terminal_text.h"

namespace kv {

QString Terminal::toString() const {
    return describeTerminal(QStringLiteral("Terminal"), id, deviceName, tenantId, branchId, apiToken,
                            lastSyncAt, businessType, email, phone, country);
}

QDebug operator<<(QDebug debug, const Terminal& terminal) {
    QDebugStateSaver saver(debug);
    debug.noquote() << terminal.toString();
    return debug;
}

std::ostream& operator<<(std::ostream& out, const Terminal& terminal) {
    return out << terminal.toString().toStdString();
}

}  // namespace kv
