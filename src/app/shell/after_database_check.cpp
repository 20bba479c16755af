/*
 * Shows a spinner until the database check reports its end, then puts the real screen in its
 * place. The constructor calls build() at once if the check has already passed; otherwise the
 * signal calls it.
 */
#include "app/shell/after_database_check.h"

#include <QVBoxLayout>

#include <utility>

#include "core/i18n/app_translations.h"
#include "core/ui/status_views.h"

namespace kv {

AfterDatabaseCheck::AfterDatabaseCheck(std::shared_ptr<DatabaseChecked> checked, SignInGate::Builder builder,
                                       QWidget* parent)
    : QWidget(parent), build_(std::move(builder)), layout_(new QVBoxLayout(this)) {
    setObjectName(QStringLiteral("AfterDatabaseCheck"));
    layout_->setContentsMargins(0, 0, 0, 0);
    if (checked->passed) {
        build();
        return;
    }
    auto* waiting = new ui::LoadingState({}, this);
    //% "Checking the local database…"
    waiting->setText(kv::tr("startup_checking_database"));
    waiting_ = waiting;
    layout_->addWidget(waiting_);
    subscription_ = checked->ended.listen([this](const bool&) { build(); });
}

void AfterDatabaseCheck::build() {
    // Ends the listening first, so that a second signal would not build a second screen beside the
    // first.
    subscription_.cancel();
    if (waiting_) {
        waiting_->hide();
        waiting_->deleteLater();
        waiting_ = nullptr;
    }
    screen_ = build_(this);
    layout_->addWidget(screen_);
}

}  // namespace kv
