#include "features/units/data/unit_collection.h"

#include "core/di/service_locator.h"
#include "core/i18n/tr_noop.h"
#include "core/network/http_client.h"
#include "core/offline/offline_queue_service.h"

namespace kv {

namespace {

// The texts of the calls' failures, in the shop's language.
CollectionFailureKeys unitFailures() {
    return {
        //% "Failed to fetch units"
        .fetch = KV_TR_NOOP("units_fetch_failed"),
        //% "Failed to create unit"
        .create = KV_TR_NOOP("unit_create_failed"),
        //% "Failed to update unit"
        .update = KV_TR_NOOP("unit_update_failed"),
        //% "Failed to delete unit"
        .remove = KV_TR_NOOP("unit_delete_failed"),
    };
}

}  // namespace

CollectionDescription unitCollectionDescription() {
    return {
        .entity = QStringLiteral("unit"),
        .path = QStringLiteral("/api/v1/catalog/units"),
        .recordWord = QStringLiteral("unit"),
        .recordsWord = QStringLiteral("units"),
        .failures = unitFailures(),
        .listFile = QStringLiteral("units_list"),
        .deleteErrors = CollectionDescription::DeleteErrors::InTheServersWords,
    };
}

std::shared_ptr<UnitCollection> makeUnitCollection() {
    return std::make_shared<UnitCollection>(
        unitCollectionDescription(), Unit::read,
        CollectionCore::Collaborators{sl().get<HttpClient>(), sl().get<OfflineQueueService>(), {}, {}});
}

void addUnitQueueRoutes(OfflineQueueService& queue) {
    addCollectionRoutes(queue, unitCollectionDescription());
}

}  // namespace kv
