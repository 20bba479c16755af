#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <string_view>

#include "core/escpos/escpos_writer.h"
#include "features/device/hardware/receipt_format.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/domain/text/text_layout.h"

namespace kv {

// What every printed document is made with besides its record: the receipt settings as just loaded
// (the merchant's header, the format, the logo, the footer note), the language of its labels ("en",
// "fr" or "ar", the interface language at the time of printing, which also sets the direction of
// the pages) and the time of printing (printed in the pages' footer; it decides whether an invoice
// is overdue or a quote has expired, and ends the duration of a shift still open).
//
// Amounts print through textlayout::money and its kin, dates through textlayout::date and dateTime.
class DocumentContext {
public:
    // The time of printing is `now`, or the current time when it is not given.
    DocumentContext(ReceiptSettings settings, QString languageCode, QDateTime now = {});

    // The same context in another format.
    DocumentContext withFormat(ReceiptFormat format) const;

    const ReceiptSettings& settings() const { return settings_; }
    ReceiptFormat format() const { return settings_.format; }
    // The thermal paper of the format: 58 mm for mm58, 80 mm for every other format (a4 and a5 too).
    escpos::Paper paper() const;
    textlayout::Merchant merchant() const;
    // The logo while it is switched on, else none.
    std::optional<QString> logoPath() const { return settings_.printedLogoPath(); }

    const QString& languageCode() const { return languageCode_; }
    // True in Arabic: the pages are laid out right to left, the thermal lines are painted.
    bool rightToLeft() const { return rightToLeft_; }
    const textlayout::Labels& labels() const { return labels_; }
    // The text of a "doc_" key in the document's language.
    QString t(std::string_view key) const { return labels_(key); }

    const QDateTime& now() const { return now_; }

private:
    ReceiptSettings settings_;
    QString languageCode_;
    textlayout::Labels labels_;
    bool rightToLeft_;
    QDateTime now_;
};

}  // namespace kv
