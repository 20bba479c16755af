/*
 * Moves receipt settings between the store, an editable form and the printer. Loading turns the
 * stored settings into form texts, and each edit emits a changed copy of the state. The way back
 * trims texts and fills in defaults. A test print builds a sample order from the clock, tries the
 * printer's own job where the format allows, and falls back to plain text. Outcomes of saving and
 * printing go out as notices, while a failed load is kept in the state.
 */
#include "features/settings/presentation/bloc/receipt_settings_cubit.h"

#include <cmath>
#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/util/number_format.h"
#include "features/documents/domain/escpos/document_escpos.h"
#include "features/documents/domain/text/document_texts.h"

namespace kv {
namespace {

// Text made only of spaces counts as empty, so "  " gives the fallback and " Shop " gives "Shop".
QString orDefault(const QString& text, const QString& fallback) {
    const QString trimmed = text.trimmed();
    return trimmed.isEmpty() ? fallback : trimmed;
}

}  // namespace

// A missing logo becomes an empty text and the rate is written with two decimals, so 20.0 reads
// "20.00". receiptSettingsFrom() reverses both.
ReceiptForm receiptFormFrom(const ReceiptSettings& s) {
    return ReceiptForm{.merchantName = s.merchantName,
                       .merchantAddress = s.merchantAddress,
                       .merchantPhone = s.merchantPhone,
                       .merchantEmail = s.merchantEmail,
                       .merchantWebsite = s.merchantWebsite,
                       .merchantTaxId = s.merchantTaxId,
                       .logoPath = s.logoPath.value_or(QString()),
                       .taxLabel = s.taxLabel,
                       .taxRate = formatFixed(s.taxRate, 2),
                       .footerNote = s.footerNote,
                       .format = s.format,
                       .showLogo = s.showLogo,
                       .taxEnabled = s.taxEnabled,
                       .showTaxBreakdown = s.showTaxBreakdown,
                       .showOrderNumber = s.showOrderNumber,
                       .showDateTime = s.showDateTime,
                       .showBarcode = s.showBarcode};
}

double parseTaxRate(const QString& text) {
    bool ok = false;
    const double rate = text.trimmed().toDouble(&ok);
    return ok && std::isfinite(rate) ? rate : 20.0;
}

ReceiptSettings receiptSettingsFrom(const ReceiptForm& f) {
    // A default-constructed object supplies the fallbacks, so they are defined in one place. The
    // e-mail, website and tax id have no fallback: a user who empties them gets them empty.
    const ReceiptSettings defaults;
    const QString logo = f.logoPath.trimmed();
    return ReceiptSettings{.merchantName = orDefault(f.merchantName, defaults.merchantName),
                           .merchantAddress = orDefault(f.merchantAddress, defaults.merchantAddress),
                           .merchantPhone = orDefault(f.merchantPhone, defaults.merchantPhone),
                           .merchantEmail = f.merchantEmail.trimmed(),
                           .merchantWebsite = f.merchantWebsite.trimmed(),
                           .merchantTaxId = f.merchantTaxId.trimmed(),
                           .format = f.format,
                           .logoPath = logo.isEmpty() ? std::nullopt : std::optional<QString>(logo),
                           .showLogo = f.showLogo,
                           .taxEnabled = f.taxEnabled,
                           .taxRate = parseTaxRate(f.taxRate),
                           .taxLabel = orDefault(f.taxLabel, defaults.taxLabel),
                           .showTaxBreakdown = f.showTaxBreakdown,
                           .showOrderNumber = f.showOrderNumber,
                           .showDateTime = f.showDateTime,
                           .showBarcode = f.showBarcode,
                           .footerNote = orDefault(f.footerNote, defaults.footerNote)};
}

ReceiptSettingsCubit::ReceiptSettingsCubit(std::shared_ptr<SecureStore> store,
                                           std::shared_ptr<HardwareService> hardware, LanguageSource language,
                                           std::shared_ptr<Clock> clock,
                                           std::shared_ptr<SettingsNotices> notices)
    : Cubit(ReceiptTabState{}),
      storage_(std::move(store)),
      hardware_(std::move(hardware)),
      language_(std::move(language)),
      clock_(std::move(clock)),
      notices_(std::move(notices)) {}

void ReceiptSettingsCubit::load() {
    ReceiptTabState next = state();
    try {
        // The whole form is built before it is assigned, so when the store throws, the form shown
        // before is kept and only the status and error change.
        next.form = receiptFormFrom(storage_.load());
        next.status = LoadStatus::ready;
        next.loadError.clear();
    } catch (const std::exception& e) {
        next.status = LoadStatus::failed;
        next.loadError = errorText(e);
    }
    emit(std::move(next));
}

void ReceiptSettingsCubit::edit(const std::function<void(ReceiptForm&)>& change) {
    ReceiptTabState next = state();
    // The change runs on a copy, so a callback that sets several fields still causes a single
    // emit.
    change(next.form);
    emit(std::move(next));
}

Order ReceiptSettingsCubit::previewOrder() const {
    return buildPreviewOrder(clock_->now());
}

void ReceiptSettingsCubit::save() {
    // Returns without a notice when the state does not allow saving.
    if (!state().canSave()) return;
    try {
        storage_.save(current());
    } catch (const std::exception& e) {
        //% "Receipt settings not saved: %1"
        if (!isClosed())
            notices_->post(SettingsNotice::error(kv::tr("receipt_settings_not_saved").arg(errorText(e))));
        return;
    }
    //% "Receipt settings saved"
    if (!isClosed()) notices_->post(SettingsNotice::success(kv::tr("receipt_settings_saved")));
}

void ReceiptSettingsCubit::testPrint() {
    // One test print at a time: a second request is dropped while the flag set by runTestPrint()
    // is up.
    if (state().printing) return;
    launch(runTestPrint());
}

QCoro::Task<> ReceiptSettingsCubit::runTestPrint() {
    ReceiptTabState busy = state();
    busy.printing = true;
    emit(std::move(busy));

    // Settings, order and language are taken once, before the first wait. Edits made while the
    // printer works do not reach this print, and the text fallback shows the same receipt as the
    // job it replaces.
    const ReceiptSettings settings = current();
    const Order order = previewOrder();
    const QString language = language_();
    bool printed = false;
    std::optional<QString> failure;

    // A4 sheets print the text; the rolls (and A5) try the printer's own job first.
    if (settings.format != ReceiptFormat::a4) {
        try {
            // Building the job sits inside the try as well, so a failure there also leads to the
            // text.
            QByteArray job = buildSaleReceiptEscPos(DocumentContext(settings, language), order);
            co_await hardware_->printEscPosReceipt(std::move(job));
            printed = true;
        } catch (const std::exception&) {
            // Any failure of the job falls back to the text, which reports its own failure.
        }
    }
    // Reached by A4, which skips the job, and by other formats whose job threw. Only this attempt
    // can set the failure, so a failed job followed by printed text counts as a success.
    if (!printed) {
        try {
            QString text = buildSaleReceiptText(DocumentContext(settings, language), order);
            co_await hardware_->printReceipt(std::move(text));
            printed = true;
        } catch (const std::exception& e) {
            failure = errorText(e);
        }
    }

    if (isClosed()) co_return;
    // The state is read again instead of reusing the copy from the start: the form may have been
    // edited during the waits, and emitting the old copy would undo those edits.
    ReceiptTabState done = state();
    done.printing = false;
    emit(std::move(done));
    if (failure) {
        //% "Test print failed: %1"
        notices_->post(SettingsNotice::error(kv::tr("test_print_failed").arg(*failure)));
    } else {
        //% "Test receipt printed"
        notices_->post(SettingsNotice::plain(kv::tr("test_receipt_printed")));
    }
}

}  // namespace kv
