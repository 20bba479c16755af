#pragma once

#include <QString>
#include <QWidget>

#include <functional>
#include <vector>

#include "app/startup/local_damage.h"

class QLabel;

namespace kv {

namespace ui {
class Button;
}

// Shown instead of the terminal when a local file is damaged: for each damaged part (the encrypted
// store, the local database) what it holds, what is wrong, the file, and what to do. Nothing is
// replaced from here without the user asking: a damaged database can be set aside (after a
// question) so that start-up goes on with an empty one; a damaged store is set up again by an
// administrator with `kortiva-pos provision ... --replace-damaged-store`, whose command line the
// screen shows. "Check again" looks at the files once more.
class DamageScreen : public QWidget {
    Q_OBJECT
public:
    struct Actions {
        // Looks again; the screen's owner replaces the screen when nothing is damaged any more.
        std::function<void()> checkAgain;
        // Sets the damaged database aside; gives whether it could.
        std::function<bool()> setAsideDatabase;
        // The server address shown in the provision command; empty when none is set.
        QString serverAddress;
    };

    DamageScreen(std::vector<LocalDamage> damage, Actions actions, QWidget* parent = nullptr);

    // The command that sets a terminal with a damaged store up again.
    static QString provisionCommand(const QString& serverAddress);

    // The whole text of the screen (for tests and for the log).
    QString text() const;
    ui::Button* checkAgainButton() const { return checkAgain_; }
    // Present when the database is damaged.
    ui::Button* setAsideButton() const { return setAside_; }

private:
    void askToSetAside();

    std::vector<LocalDamage> damage_;
    Actions actions_;
    ui::Button* checkAgain_ = nullptr;
    ui::Button* setAside_ = nullptr;
    QLabel* failure_ = nullptr;
};

}  // namespace kv
