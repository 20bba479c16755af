#pragma once

#include <QDateTime>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

#include "core/ui/dialog.h"
#include "features/sales/presentation/quote_preview/quote_item_preview.h"

class QLabel;

namespace kv {

class AppSettings;

// The confirmation shown before the cart is saved as a quote (800 × 700): the customer, the quote's
// day and the day 30 days later (as they are when the dialog is drawn), the lines and the totals. It
// only shows; `answer` gets true for "Confirm & Save Quote" and false for "Cancel", the close button
// or any other way out.
class QuotePreviewDialog : public ui::Dialog {
    Q_OBJECT
public:
    QuotePreviewDialog(QWidget* host, QString customerName, std::vector<QuoteItemPreview> items,
                       std::shared_ptr<AppSettings> settings, std::function<void(bool)> answer,
                       QDateTime now = QDateTime::currentDateTime());

    // The texts on screen, for tests.
    QString dateText() const;
    QString validUntilText() const;
    QStringList rowTexts(int row) const;  // Item, Qty, Price, Tax %, Total
    QString subtotalText() const;
    QString taxText() const;
    QString totalText() const;
    QAbstractButton* confirmButton() const { return confirm_; }
    QAbstractButton* cancelButton() const { return cancel_; }

private:
    QString amount(Money value) const;

    std::shared_ptr<AppSettings> settings_;
    std::vector<QStringList> rows_;
    QLabel* date_ = nullptr;
    QLabel* validUntil_ = nullptr;
    QLabel* subtotal_ = nullptr;
    QLabel* tax_ = nullptr;
    QLabel* total_ = nullptr;
    QAbstractButton* confirm_ = nullptr;
    QAbstractButton* cancel_ = nullptr;
};

}  // namespace kv
