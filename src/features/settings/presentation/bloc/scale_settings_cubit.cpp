/*
 * Runs the scale tab's device work as coroutines and words their results. A public call marks the
 * state where the work needs it, then launches a run coroutine that awaits the hardware service,
 * keeps a thrown error as text, and checks that its result is still wanted before it touches the
 * state or posts a notice. Push and read-back exclude each other per profile id through isBusy(),
 * while a scan is tied to the number from newScan(), so that a superseded one changes nothing.
 */
#include "features/settings/presentation/bloc/scale_settings_cubit.h"

#include <algorithm>
#include <chrono>
#include <exception>
#include <utility>

#include <qcoro/qcorotask.h>

#include "core/errors/error_helpers.h"
#include "core/i18n/app_translations.h"
#include "core/util/number_format.h"

namespace kv {
namespace {

// Maps are sorted by key, so pairing entries by position is enough, and passing both ends makes
// maps of different size unequal. A field added to ScaleSyncResult has to be added here too, or
// results differing only in it compare equal.
bool sameResults(const std::map<QString, ScaleSyncResult>& a, const std::map<QString, ScaleSyncResult>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](const auto& x, const auto& y) {
        return x.first == y.first && x.second.sent == y.second.sent && x.second.failed == y.second.failed &&
               x.second.unconfirmed == y.second.unconfirmed && x.second.elapsed == y.second.elapsed;
    });
}

QString unconfirmedSuffix(const ScaleSyncResult& r) {
    //% ", %n unconfirmed"
    return r.unconfirmed > 0 ? kv::tr("plu_unconfirmed_suffix", r.unconfirmed) : QString();
}

}  // namespace

bool ScaleTabState::isAdded(const ScaleProfile& found) const {
    // The optionals are compared as they are, so two absent values match. The connection mode
    // plays no part.
    return std::any_of(profiles.begin(), profiles.end(), [&](const ScaleProfile& p) {
        return p.address == found.address && p.port == found.port;
    });
}

std::vector<ScaleProfile> ScaleTabState::pluProfiles() const {
    std::vector<ScaleProfile> out;
    for (const ScaleProfile& p : profiles) {
        if (p.connectionMode == ScaleConnectionMode::networkTcp && p.isConfigured()) out.push_back(p);
    }
    return out;
}

// Written out because pushResults goes through sameResults(). A new member of ScaleTabState must
// be added here, or a change to it alone goes unseen by this comparison.
bool ScaleTabState::operator==(const ScaleTabState& o) const {
    return StoredProfiles::operator==(o) && scanStarted == o.scanStarted && scanning == o.scanning &&
           found == o.found && identifying == o.identifying && pushing == o.pushing && reading == o.reading &&
           sameResults(pushResults, o.pushResults);
}

bool pluResultIsWarning(const ScaleSyncResult& r) {
    // Unconfirmed records alone do not make a warning once something was confirmed: 3 sent and 2
    // unconfirmed is a success, 0 sent and 4 unconfirmed a warning. A result with every count at 0
    // is no warning either.
    return r.failed > 0 || (r.sent == 0 && r.unconfirmed > 0);
}

QString pluResultChipText(const ScaleSyncResult& r) {
    // Needs failed == 0, so a push with 0 sent, 1 failed and 4 unconfirmed skips this case and
    // reads "⚠ 0 ok / 1 failed, 4 unconfirmed".
    if (r.failed == 0 && r.sent == 0 && r.unconfirmed > 0) {
        //% "⚠ %n unconfirmed"
        return kv::tr("plu_chip_unconfirmed", r.unconfirmed);
    }
    if (r.failed > 0) {
        //% "⚠ %1 ok / %2 failed"
        return kv::tr("plu_chip_failed").arg(r.sent).arg(r.failed) + unconfirmedSuffix(r);
    }
    //% "✓ %n pushed"
    return kv::tr("plu_chip_pushed", r.sent) + unconfirmedSuffix(r);
}

QString pluResultNoticeText(const ScaleSyncResult& r, const QString& label) {
    // Failures are tested first, so the texts below can leave them out. 3 sent, 2 unconfirmed and
    // 1 failed begins "⚠ 3 synced, 2 unconfirmed, 1 failed".
    if (r.failed > 0) {
        //% "⚠ %1 synced%2, %3 failed — check scale connection"
        return kv::tr("plu_notice_failed")
            .arg(QString::number(r.sent), unconfirmedSuffix(r), QString::number(r.failed));
    }
    if (r.sent == 0 && r.unconfirmed > 0) {
        //% "⚠ %n PLUs sent to \"%1\", none confirmed — check the scale"
        return kv::tr("plu_notice_unconfirmed", r.unconfirmed).arg(label);
    }
    // The cast drops the fraction, so 812.9 ms shows as 812. Label and time go into one arg() call
    // below, which keeps a label that contains "%2" from being filled in as a placeholder.
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(r.elapsed).count();
    //% "✓ Synced %n PLUs to \"%1\" in %2ms"
    QString text = kv::tr("plu_notice_synced", r.sent).arg(label, QString::number(ms));
    //% " (%n more sent without confirmation)"
    if (r.unconfirmed > 0) text += kv::tr("plu_notice_more_unconfirmed", r.unconfirmed);
    return text;
}

QString weightNoticeText(const QString& label, const ScaleWeight& weight) {
    //% "Scale \"%1\": %2"
    QString text = kv::tr("scale_weight_notice").arg(label, formatFixed(weight.value, 3));
    if (!weight.unit.isEmpty()) text += QLatin1Char(' ') + weight.unit;
    return text;
}

// Hands the base class the service methods that list, save and delete scale profiles, with the
// notice keys for their outcomes. The hardware and notices pointers are moved into the base, so
// code here must use hardware_ and notices_, not the emptied parameters.
ScaleSettingsCubit::ScaleSettingsCubit(std::shared_ptr<HardwareService> hardware,
                                       WeighedProducts weighedProducts,
                                       std::shared_ptr<SettingsNotices> notices)
    : ProfileTabCubit(std::move(hardware),
                      {&HardwareService::getScaleProfiles, &HardwareService::saveScaleProfile,
                       &HardwareService::deleteScaleProfile},
                      //% "Scale \"%1\" saved"
                      {.saved = KV_TR_NOOP("scale_profile_saved"),
                       //% "Scale not saved: %1"
                       .notSaved = KV_TR_NOOP("scale_profile_not_saved"),
                       //% "Scale profile deleted"
                       .deleted = KV_TR_NOOP("scale_profile_deleted"),
                       //% "Scale profile not deleted: %1"
                       .notDeleted = KV_TR_NOOP("scale_profile_not_deleted")},
                      std::move(notices)),
      weighedProducts_(std::move(weighedProducts)) {}

// The table stream belongs to this class, so it is cleared here before the base closes. Coroutines
// still waiting on a scale check isClosed() when they resume.
void ScaleSettingsCubit::close() {
    pluTables_.clear();
    ProfileTabCubit::close();
}

void ScaleSettingsCubit::testRead(const ScaleProfile& profile) {
    launch(runTestRead(profile));
}

// Takes the profile by value, as the other run coroutines do: a reference could dangle once the
// coroutine is suspended and its caller has returned.
QCoro::Task<> ScaleSettingsCubit::runTestRead(ScaleProfile profile) {
    std::optional<ScaleWeight> weight;
    QString failure;
    try {
        weight = co_await hardware_->readWeightFromTcp(profile);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    // The tab may have closed during the wait, so this check comes before any notice.
    if (isClosed()) co_return;
    if (weight) {
        notices_->post(SettingsNotice::saved(weightNoticeText(profile.label, *weight)));
    } else {
        //% "Scale read failed: %1"
        notices_->post(SettingsNotice::error(kv::tr("scale_read_failed").arg(failure)));
    }
}

void ScaleSettingsCubit::scan() {
    if (state().scanning) return;
    // Set before the launch, so a second scan() is turned away from here on. Clearing
    // `identifying` does not stop probes still running; their later erase of a missing id does
    // nothing.
    update([](ScaleTabState& s) {
        s.scanStarted = true;
        s.scanning = true;
        s.found.clear();
        s.identifying.clear();
    });
    launch(runScan(newScan()));
}

QCoro::Task<> ScaleSettingsCubit::runScan(int scan) {
    // Each call brings the whole list so far, so it replaces `found` instead of adding to it. A
    // superseded scan gets false and leaves the state alone.
    ScaleListSink sink = [this, scan](const std::vector<ScaleProfile>& scales) {
        if (!isCurrentScan(scan)) return false;
        update([&](ScaleTabState& s) { s.found = scales; });
        return true;
    };
    try {
        co_await hardware_->scanNetworkScales(std::move(sink));
    } catch (const std::exception&) {
        // A failed scan only ends the scanning state.
    }
    // A superseded scan must not end the scanning state of a newer one.
    if (!isCurrentScan(scan)) co_return;
    update([](ScaleTabState& s) { s.scanning = false; });
}

void ScaleSettingsCubit::identify(const ScaleProfile& found) {
    // runIdentify() dereferences the address unchecked, so a scale without one has to be stopped
    // here.
    if (!found.address || state().identifying.contains(found.id)) return;
    update([&](ScaleTabState& s) { s.identifying.insert(found.id); });
    launch(runIdentify(found));
}

QCoro::Task<> ScaleSettingsCubit::runIdentify(ScaleProfile found) {
    const auto port = static_cast<quint16>(found.port.value_or(ScaleProfile::kDefaultPort));
    std::optional<ScaleProfile> named;
    try {
        named = co_await hardware_->probeScale(*found.address, port);
    } catch (const std::exception&) {
        // The scale keeps the name it was found with.
    }
    if (isClosed()) co_return;
    update([&](ScaleTabState& s) {
        s.identifying.erase(found.id);
        // Leaves only the lambda, after the id was erased, so a failed probe still ends the
        // waiting mark.
        if (!named) return;
        // The list may have been replaced during the probe, so the scale is looked up by id again;
        // if it is gone, the answer is dropped.
        for (ScaleProfile& candidate : s.found) {
            if (candidate.id == found.id) candidate = *named;
        }
    });
}

void ScaleSettingsCubit::push(const ScaleProfile& profile) {
    if (state().isBusy(profile.id)) return;
    // Marked before the launch, so that another push or read-back of this scale is refused from
    // the start.
    update([&](ScaleTabState& s) { s.pushing.insert(profile.id); });
    launch(runPush(profile));
}

QCoro::Task<> ScaleSettingsCubit::runPush(ScaleProfile profile) {
    std::optional<ScaleSyncResult> result;
    QString failure;
    try {
        // Called inside the try because reading the catalogue can throw too, as
        // weighedProductsOf() does; the push then ends in the same error notice as a failed
        // transfer.
        std::vector<Product> products = weighedProducts_();
        std::erase_if(products, [](const Product& p) { return !p.isWeighed; });
        result = co_await hardware_->syncPluToScale(profile, std::move(products));
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (isClosed()) co_return;
    update([&](ScaleTabState& s) {
        s.pushing.erase(profile.id);
        // A push that threw leaves the profile's previous result in place.
        if (result) s.pushResults[profile.id] = *result;
    });
    if (!result) {
        //% "PLU sync failed: %1"
        notices_->post(SettingsNotice::error(kv::tr("plu_sync_failed").arg(failure)));
    } else if (pluResultIsWarning(*result)) {
        notices_->post(SettingsNotice::warning(pluResultNoticeText(*result, profile.label)));
    } else {
        notices_->post(SettingsNotice::success(pluResultNoticeText(*result, profile.label)));
    }
}

void ScaleSettingsCubit::readBack(const ScaleProfile& profile) {
    if (state().isBusy(profile.id)) return;
    update([&](ScaleTabState& s) { s.reading.insert(profile.id); });
    launch(runReadBack(profile));
}

QCoro::Task<> ScaleSettingsCubit::runReadBack(ScaleProfile profile) {
    std::optional<std::vector<ScalePluEntry>> entries;
    QString failure;
    try {
        entries = co_await hardware_->fetchPluFromScale(profile);
    } catch (const std::exception& e) {
        failure = errorText(e);
    }
    if (isClosed()) co_return;
    // The busy mark goes before the notice or table is sent, so a listener that reacts at once
    // finds the scale free.
    update([&](ScaleTabState& s) { s.reading.erase(profile.id); });
    if (!entries) {
        //% "Import failed: %1"
        notices_->post(SettingsNotice::error(kv::tr("plu_import_failed").arg(failure)));
    } else if (entries->empty()) {
        //% "No PLU records found on scale"
        notices_->post(SettingsNotice::plain(kv::tr("plu_none_on_scale")));
    } else {
        // The records go out as an event and are not kept in the state, so a listener that
        // subscribes later has to wait for another read-back.
        pluTables_.emit(PluTable{profile, std::move(*entries)});
    }
}

}  // namespace kv
