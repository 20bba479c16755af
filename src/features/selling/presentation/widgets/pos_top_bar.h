#pragma once

#include <QWidget>

#include <memory>
#include <optional>

#include "core/state/broadcast.h"
#include "core/ui/surface.h"
#include "features/auth/domain/entities/user.h"
#include "features/selling/domain/branch_theme.h"

class QLabel;

namespace kv {

class AuthBloc;
class AppSettings;
namespace ui {
class TextField;
}

// The bar above the catalogue: a thin strip in the branch theme's colours, the theme's icon, the
// branch and tenant names, the product search field and the signed-in user's chip. Names fall back
// from the user to the server settings to "Branch" and "Tenant".
//
// The search field has no owner of its text: every edit goes out on searchChanged (the catalogue's
// search) and Enter on searchSubmitted (the scanner entry); only a code taken into the cart clears it
// (clearSearch).
class PosTopBar : public QWidget {
    Q_OBJECT
public:
    // The sign-in machine is the one provided above `parent`; `settings` defaults to the service
    // locator's.
    explicit PosTopBar(QWidget* parent, std::shared_ptr<AppSettings> settings = nullptr);
    ~PosTopBar() override;

    const BranchTheme& theme() const { return *theme_; }
    QString branchText() const;
    QString tenantText() const;
    ui::TextField* searchField() const { return search_; }
    void clearSearch();
    // The user chip's text, or nothing when it is not shown.
    std::optional<QString> userChipText() const;

Q_SIGNALS:
    void searchChanged(const QString& text);
    void searchSubmitted(const QString& text);

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    std::shared_ptr<AuthBloc> auth_;
    std::shared_ptr<AppSettings> settings_;
    Subscription authSubscription_;
    std::optional<User> user_;
    const BranchTheme* theme_ = &branch_themes::pos;

    QLabel* themeIcon_ = nullptr;
    ui::Surface* iconSquare_ = nullptr;
    QLabel* branch_ = nullptr;
    QLabel* tenant_ = nullptr;
    ui::TextField* search_ = nullptr;
    ui::Surface* chip_ = nullptr;
    QLabel* chipIcon_ = nullptr;
    QLabel* chipName_ = nullptr;
};

}  // namespace kv
