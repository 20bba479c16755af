#pragma once

#include <QString>

#include <functional>
#include <memory>

#include "core/state/cubit.h"
#include "core/time/clock.h"
#include "features/device/hardware/hardware_service.h"
#include "features/documents/data/receipt_settings.h"
#include "features/documents/data/receipt_settings_storage.h"
#include "features/settings/presentation/bloc/settings_notice.h"

namespace kv {

// Whether a tab's stored values could be read. A tab whose values could not be read shows why and
// offers no save, so that the defaults it shows never overwrite what is stored.
enum class LoadStatus { loading, ready, failed };

// The receipt settings as the receipt tab's controls hold them: texts as typed (the rate too), the
// chosen format and the six switches. The logo path is shared with the terminal tab.
struct ReceiptForm {
    QString merchantName, merchantAddress, merchantPhone, merchantEmail, merchantWebsite, merchantTaxId;
    QString logoPath, taxLabel, taxRate, footerNote;
    ReceiptFormat format = ReceiptFormat::mm80;
    bool showLogo = true;
    bool taxEnabled = true;
    bool showTaxBreakdown = true;
    bool showOrderNumber = true;
    bool showDateTime = true;
    bool showBarcode = false;

    bool operator==(const ReceiptForm&) const = default;
};

// The controls, as loaded: every text as stored, the logo path empty when there is none, the rate
// with exactly two decimals (5.5 shows as "5.50").
ReceiptForm receiptFormFrom(const ReceiptSettings& settings);

// The settings the controls describe now: texts trimmed; an empty name, address, phone, tax label
// or footer note gives the store's default; an empty logo path gives none; a rate that does not read
// as a number ("", ".", "1.2.3") gives 20.
ReceiptSettings receiptSettingsFrom(const ReceiptForm& form);

// The rate typed into the rate field, white space at its ends ignored; 20 when it is not a number.
double parseTaxRate(const QString& text);

struct ReceiptTabState {
    LoadStatus status = LoadStatus::loading;
    QString loadError;  // why the stored settings could not be read
    ReceiptForm form;
    bool printing = false;  // a test print is under way

    // Saving (here and from the terminal tab's logo button) needs settings that were read.
    bool canSave() const { return status == LoadStatus::ready; }

    bool operator==(const ReceiptTabState&) const = default;
};

// The receipt tab (and the terminal tab's branch logo): loads the stored receipt settings into
// the form, stores the form as one change, previews it and prints a test receipt with it.
class ReceiptSettingsCubit : public Cubit<ReceiptTabState> {
public:
    using LanguageSource = std::function<QString()>;

    ReceiptSettingsCubit(std::shared_ptr<SecureStore> store, std::shared_ptr<HardwareService> hardware,
                         LanguageSource language, std::shared_ptr<Clock> clock,
                         std::shared_ptr<SettingsNotices> notices);

    // Reads the stored settings into the form; an unreadable store leaves the form empty, marks
    // the tab failed with the store's error and allows no save.
    void load();

    void edit(const std::function<void(ReceiptForm&)>& change);

    // The settings as the form holds them now (unsaved edits included).
    ReceiptSettings current() const { return receiptSettingsFrom(state().form); }
    // The sample sale of the preview and the test print, made now.
    Order previewOrder() const;

    // Stores all seventeen values as one change (nothing is stored when the store refuses any)
    // and posts "Receipt settings saved", or the error. Does nothing when the settings could not
    // be read. The form is not reloaded.
    void save();

    // Prints the sample sale with the current settings in the interface language: A4 as text,
    // every other format as an ESC/POS job to the preferred printer, falling back to the text when
    // the job cannot be built or printed. Posts "Test receipt printed" or "Test print failed: "
    // with the text path's error.
    void testPrint();

private:
    QCoro::Task<> runTestPrint();

    ReceiptSettingsStorage storage_;
    std::shared_ptr<HardwareService> hardware_;
    LanguageSource language_;
    std::shared_ptr<Clock> clock_;
    std::shared_ptr<SettingsNotices> notices_;
};

}  // namespace kv
