#pragma once

#include <QWidget>

#include "core/ui/dialog.h"
#include "features/settings/presentation/bloc/receipt_preview.h"

namespace kv {

// The paper of the receipt preview: the lines of a ReceiptPreview on a white strip of the format's
// width, torn at both ends.
class ReceiptPaper : public QWidget {
    Q_OBJECT
public:
    ReceiptPaper(ReceiptPreview preview, QWidget* parent);
    const ReceiptPreview& preview() const { return preview_; }

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Lays the lines out (painter given) or only measures them; gives the height used.
    qreal layout(QPainter* painter) const;

    ReceiptPreview preview_;
    QImage logo_;
};

// How a receipt would look with the receipt tab's settings, on screen: the sample sale on paper of
// the chosen format. Prints and changes nothing.
class ReceiptPreviewDialog : public ui::Dialog {
    Q_OBJECT
public:
    ReceiptPreviewDialog(QWidget* host, ReceiptPreview preview);
    const ReceiptPreview& preview() const { return paper_->preview(); }
    ReceiptPaper* paper() const { return paper_; }
    QAbstractButton* closeButton() const { return close_; }

private:
    ReceiptPaper* paper_;
    QAbstractButton* close_;
};

}  // namespace kv
