#pragma once

#include <QString>
#include <QStringList>

#include <memory>

#include "features/documents/data/receipt_settings.h"
#include "platform/secure_store.h"

namespace kv {

// Keeps the receipt settings in the encrypted store as seventeen text values under keys beginning
// "receipt_". It keeps nothing in memory: callers make one, load just before they print, and hand
// the builder what it needs.
class ReceiptSettingsStorage {
public:
    explicit ReceiptSettingsStorage(std::shared_ptr<SecureStore> store);

    // The seventeen keys, in the order of the record's fields.
    static const QStringList& keys();

    // The settings, read from the store in one go. A missing text gives its default (a stored empty
    // text stays empty); the format is read by receiptFormatFromName; an empty or missing logo path
    // gives none; the display switches are off only for the text "false", the barcode switch on only
    // for "true"; a rate that is not a finite number gives 20. Errors of the store are thrown
    // (SecureStoreError).
    ReceiptSettings load() const;

    // Writes all seventeen values as one change: the texts as they are, the format's name, the logo
    // path or an empty text, "true"/"false", and the rate as its shortest decimal text with a
    // fractional part (20 is stored as "20.0", 7.5 as "7.5"). Nothing is deleted. Errors of the
    // store are thrown.
    void save(const ReceiptSettings& settings) const;

    // The stored text of a rate.
    static QString rateText(double rate);

private:
    std::shared_ptr<SecureStore> store_;
};

}  // namespace kv
