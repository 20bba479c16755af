#include "core/shell/sign_in_gate.h"

#include <QLabel>

namespace kv {

SignInGate::SignInGate(QWidget* parent) : QStackedWidget(parent) {
    setObjectName(QStringLiteral("SignInGate"));
    // Stands in for the user selection screen until sign-in exists.
    auto* placeholder = new QLabel(QStringLiteral("Kortiva POS"), this);
    placeholder->setObjectName(QStringLiteral("UserSelectionPlaceholder"));
    placeholder->setAlignment(Qt::AlignCenter);
    addWidget(placeholder);
}

}  // namespace kv
