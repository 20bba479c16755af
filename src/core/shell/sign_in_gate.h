#pragma once

#include <QStackedWidget>

namespace kv {

// Chooses between the user selection screen (nobody signed in) and the selling screen (a user is
// signed in).
class SignInGate : public QStackedWidget {
    Q_OBJECT
public:
    explicit SignInGate(QWidget* parent = nullptr);
};

}  // namespace kv
