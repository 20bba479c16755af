/*
 * Gathers the settings, language, labels and print time that a document is built from, fixed at
 * construction; variants are made by copying.
 */
#include "features/documents/domain/document_context.h"

#include <utility>

namespace kv {

// Members initialise in declaration order, so labels_ and rightToLeft_ read the stored
// languageCode_, not the parameter, which has been moved from by then.
DocumentContext::DocumentContext(ReceiptSettings settings, QString languageCode, QDateTime now)
    : settings_(std::move(settings)),
      languageCode_(std::move(languageCode)),
      labels_(languageCode_),
      rightToLeft_(languageCode_ == QLatin1String("ar")),
      now_(now.isValid() ? std::move(now) : QDateTime::currentDateTime()) {}

DocumentContext DocumentContext::withFormat(ReceiptFormat format) const {
    // The copy keeps now_, so the same record printed in two formats is judged overdue or expired
    // at the same instant.
    DocumentContext context = *this;
    context.settings_.format = format;
    return context;
}

escpos::Paper DocumentContext::paper() const {
    return format() == ReceiptFormat::mm58 ? escpos::Paper::mm58 : escpos::Paper::mm80;
}

textlayout::Merchant DocumentContext::merchant() const {
    return {settings_.merchantName, settings_.merchantAddress, settings_.merchantPhone};
}

}  // namespace kv
