/*
 * Works out which slice of a long list is shown and asks for another by its row offset. A click
 * only emits pageRequested; the numbers, text and buttons change when the owner calls setPage,
 * which emits no request itself and so can be called from the handler.
 */
#include "core/ui/pager.h"

#include <QHBoxLayout>

#include <algorithm>

#include "core/ui/button.h"
#include "core/ui/labels.h"
#include "core/ui/theme.h"

namespace kv::ui {

Pager::Pager(std::int64_t pageSize, QWidget* parent)
    : QWidget(parent), pageSize_(std::max<std::int64_t>(1, pageSize)) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    row->addStretch(1);
    // Directional icons turn round right to left by themselves.
    previous_ = new Button(Button::Variant::Icon, {}, "chevron_left", this);
    previous_->setObjectName(QStringLiteral("pagerPrevious"));
    next_ = new Button(Button::Variant::Icon, {}, "chevron_right", this);
    next_->setObjectName(QStringLiteral("pagerNext"));
    label_ = new StartLabel({}, this);
    label_->setInk(color(roles::onSurfaceMuted));
    row->addWidget(previous_);
    row->addWidget(label_);
    row->addWidget(next_);
    connect(previous_, &QAbstractButton::clicked, this,
            [this] { Q_EMIT pageRequested(std::max<std::int64_t>(0, offset_ - pageSize_)); });
    connect(next_, &QAbstractButton::clicked, this, [this] {
        if (offset_ + pageSize_ < total_) Q_EMIT pageRequested(offset_ + pageSize_);
    });
    // Starts empty: text "0", both buttons disabled and the pager hidden.
    setPage(0, 0);
}

void Pager::setPage(std::int64_t offset, std::int64_t total) {
    total_ = std::max<std::int64_t>(0, total);
    // Limits the offset to the last page's start: with 125 rows at 60 a page, 124 / 60 * 60 = 120,
    // so 500 becomes 120. The inner max covers total 0 with a page size of 1, where the sum gives
    // -1.
    offset_ =
        std::clamp<std::int64_t>(offset, 0, std::max<std::int64_t>(0, (total_ - 1) / pageSize_ * pageSize_));
    label_->setText(text());
    previous_->setEnabled(offset_ > 0);
    next_->setEnabled(offset_ + pageSize_ < total_);
    // A list that fits on one page needs no pager.
    setVisible(total_ > pageSize_);
}

QString Pager::text() const {
    if (total_ == 0) return QStringLiteral("0");
    const std::int64_t last = std::min(total_, offset_ + pageSize_);
    // Figures read left to right in every language.
    return QChar(0x2066) + QStringLiteral("%1–%2 / %3").arg(offset_ + 1).arg(last).arg(total_) +
           QChar(0x2069);
}

}  // namespace kv::ui
