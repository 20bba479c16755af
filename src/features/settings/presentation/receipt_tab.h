#pragma once

#include <QPointer>
#include <QWidget>

#include <array>
#include <vector>

#include "core/state/broadcast.h"
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"
#include "features/settings/presentation/receipt_preview_dialog.h"
#include "features/settings/presentation/settings_pieces.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QStackedWidget;

namespace kv {

// The receipt tab: the merchant's details and logo, tax, paper format, display switches and footer
// note of every printed receipt, with save, preview and test print.
class ReceiptTab : public QWidget {
    Q_OBJECT
public:
    // The text fields, in the order of the form.
    enum Field { name, address, phone, email, website, taxId, taxLabel, taxRate };

    ReceiptTab(ReceiptSettingsCubit& cubit, QWidget* parent);

    QLineEdit* field(Field which) const;
    QPlainTextEdit* footerField() const { return footer_; }
    QAbstractButton* formatChip(ReceiptFormat format) const {
        return formats_[static_cast<std::size_t>(format)];
    }
    QAbstractButton* taxSwitch() const { return taxSwitch_; }
    QAbstractButton* saveButton() const { return save_; }
    QAbstractButton* previewButton() const { return preview_; }
    QAbstractButton* testPrintButton() const { return testPrint_; }
    QAbstractButton* removeLogoButton() const { return removeLogo_; }
    // The error line shown when the stored settings could not be read; empty otherwise.
    QString loadErrorText() const;
    // The preview opened last, while it is open.
    ReceiptPreviewDialog* openPreview() const { return preview_dialog_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void render(const ReceiptTabState& state);
    void showPreview();
    void pickLogo();

    ReceiptSettingsCubit& cubit_;
    Subscription subscription_;
    settings_ui::Texts texts_;
    QWidget* errorBanner_ = nullptr;
    QLabel* errorText_ = nullptr;
    settings_ui::LogoBox* logo_ = nullptr;
    QAbstractButton* removeLogo_ = nullptr;
    QAbstractButton* showLogo_ = nullptr;
    std::vector<QLineEdit*> fields_;
    QLabel* taxState_ = nullptr;
    QAbstractButton* taxSwitch_ = nullptr;
    QStackedWidget* taxForms_ = nullptr;
    QAbstractButton* breakdown_ = nullptr;
    std::array<QAbstractButton*, 4> formats_{};
    std::array<QAbstractButton*, 3> display_{};
    QPlainTextEdit* footer_ = nullptr;
    QAbstractButton* save_ = nullptr;
    QAbstractButton* preview_ = nullptr;
    ui::Button* testPrint_ = nullptr;
    QPointer<ReceiptPreviewDialog> preview_dialog_;
};

}  // namespace kv
